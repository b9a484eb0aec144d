/*
 * Builds the controls of three LFOs and a sequencer around one drawing view. Choosing a source
 * only asks the listener for its page; the view changes when showPage receives the new page state.
 * Shapes and Undo act on the view directly, while Expand goes to the listener. addTo must come
 * before place, because it makes the knobs that place lays out. tick then keeps the picture and
 * the Undo button in step with the view.
 */
#include "editor/MotionSection.h"

#include "engine/VornProcessor.h"
#include "engine/banks/BuiltInShapes.h"
#include "engine/parameters/RoutingTable.h"

namespace
{
// Each LFO's playback, clock, start phase and rate, then the sequencer's page.
std::vector<int> motionParameters()
{
    namespace param = vorn::param;
    std::vector<int> list;
    // LFO n's mode and phase are reached by adding n to LFO 1's, so those indices must stay
    // consecutive in the parameter table; clock and rate are looked up per LFO.
    for (int n = 0; n < 3; ++n)
        for (int i : { param::lfo1Mode + n, vorn::lfoClockParameters[(size_t) n], param::lfo1Phase + n,
                       vorn::lfoRateParameters[(size_t) n] })
            list.push_back (i);
    for (int i : { param::seqMode, param::seqClock, param::seqSteps, param::seqQuant, param::seqSmooth })
        list.push_back (i);
    return list;
}
} // namespace

MotionSection::MotionSection (VornProcessor& p, Listener& l, ParameterWidgets::MenuOpener openMenu)
    : listener (l), drawView (p, -1), knobs (p, std::move (openMenu))
{
    drawView.setComponentID ("lfoDraw");
    drawView.setStatusCallback ([this] (const juce::String& text) { listener.motionWaveEdited (text); });

    lfoSelect.setComponentID ("lfoSelect");
    lfoSelect.addItemList ({ "LFO 1", "LFO 2", "LFO 3", "Sequencer" }, 1);
    lfoSelect.setSelectedId (1, juce::dontSendNotification);
    lfoSelect.setTooltip ("Select an independent drawable LFO. Each retriggers with the note.");
    // Ids start at 1 since JUCE keeps 0 for no selection; id 4, the sequencer, asks for page 3.
    lfoSelect.onChange = [this] { listener.motionPageAsked (lfoSelect.getSelectedId() - 1); };

    shape.setComponentID ("shapeChoice2");
    shape.addItemList (vorn::getShapeNames (true), 1);
    shape.setTextWhenNothingSelected ("Shape...");
    shape.setTooltip ("Load a shape into the selected frame or motion source. Drawing and Undo remain available. Expand for frame editing and redo.");
    shape.onChange = [this]
    {
        // The box works as a menu: going back to 0 shows "Shape..." again and lets the same shape
        // be picked twice in a row. The reset is silent, so it doesn't run this handler again.
        const int id = shape.getSelectedId();
        if (id > 0)
        {
            drawView.loadShape (id - 1);
            shape.setSelectedId (0, juce::dontSendNotification);
        }
    };

    expand.setComponentID ("expandLfo");
    expand.onClick = [this] { listener.motionWorkshopAsked(); };
    undo.setComponentID ("undoLfo");
    undo.onClick = [this] { drawView.undoWaveEdit(); };
    undo.setEnabled (false);
}

MotionSection::~MotionSection() = default;

void MotionSection::addTo (juce::Component& canvas)
{
    for (juce::Component* c : std::initializer_list<juce::Component*> { &drawView, &undo, &expand, &lfoSelect })
        canvas.addAndMakeVisible (c);
    knobs.make (motionParameters(), canvas);
    // Added last, so the shape box lies above the knobs.
    canvas.addAndMakeVisible (shape);
}

void MotionSection::place (const vorn::page::PageLayout& layout)
{
    using W = vorn::page::Widget;
    const auto put = vorn::page::applyPlacement;
    put (shape, layout[W::shapeChoiceLfo]);
    put (lfoSelect, layout[W::lfoSelect]);
    put (expand, layout[W::expandLfo]);
    put (undo, layout[W::undoButtonLfo]);
    put (drawView, layout[W::lfoDraw]);
    knobs.place (layout);
}

void MotionSection::showPage (const vorn::page::PageState& state)
{
    drawView.showLayer (state.motionLayer());
}

void MotionSection::tick (const vorn::page::TickInputs& inputs, vorn::page::TickRepaintLog& log)
{
    vorn::page::repaintWhenChanged (viewGate, vorn::page::waveViewKey (drawView, inputs), drawView, log);
    undo.setEnabled (drawView.canUndo());
}
