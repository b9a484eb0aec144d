/*
 * Runs two wave views with their buttons: the upper one starts on oscillator A, the lower one
 * follows the page shown, B to F. Page changes go round through the listener: the selector, + and
 * - ask for a page, and showPage then sets the lower view, the selection and the - button. Which
 * of C-F exist is read from the enable parameters, never stored as a separate truth; listedMask
 * only remembers what the selector lists. addTo makes the knobs, so it comes before place, and
 * tick refreshes the views and Undo buttons.
 */
#include "editor/OscillatorSection.h"

#include "editor/OscillatorPages.h"
#include "ui/Palette.h"
#include "engine/VornProcessor.h"
#include "engine/banks/BuiltInShapes.h"

namespace
{
// The eight controls of each oscillator, position first; C-F's enable boxes are driven by + and -.
std::vector<int> oscillatorParameters()
{
    std::vector<int> list;
    // Each oscillator's eight parameters must be consecutive from its scan index, in the same
    // order for all six; the list holds 6 x 8 = 48 indices.
    for (int first : { vorn::param::aScan, vorn::param::bScan, vorn::param::cScan, vorn::param::dScan,
                       vorn::param::eScan, vorn::param::fScan })
        for (int field = 0; field < 8; ++field)
            list.push_back (first + field);
    return list;
}
} // namespace

OscillatorSection::OscillatorSection (VornProcessor& p, Listener& l, ParameterWidgets::MenuOpener openMenu)
    : processor (p), listener (l), upper (p, 0), lower (p, 1), knobs (p, std::move (openMenu))
{
    upper.setComponentID ("waveA");
    lower.setComponentID ("waveB");

    import[0].onClick = [this] { listener.oscillatorImportAsked (0, importFrameSize()); };
    import[1].onClick = [this] { listener.oscillatorImportAsked (shownPage, importFrameSize()); };

    const juce::String warpedTip = "Switch between the source waveform and local warped preview. Drawing edits the raw frame.";
    for (int k = 0; k < 2; ++k)
    {
        // k is the view, not the oscillator: the "B" buttons serve whichever of B-F the lower view
        // shows.
        const juce::String letter = k == 0 ? "A" : "B";
        auto& view = viewAt (k);
        morph[(size_t) k].setComponentID ("morph" + letter);
        morph[(size_t) k].setTooltip ("Draw two endpoints, build a morph and animate it.");
        morph[(size_t) k].onClick = [this, &view] { listener.oscillatorMorphAsked (view); };
        expand[(size_t) k].setComponentID ("expand" + letter);
        undo[(size_t) k].setComponentID ("undo" + letter);
        warped[(size_t) k].setComponentID ("warped" + letter);
        import[(size_t) k].setComponentID ("import" + letter);
        expand[(size_t) k].onClick = [this, &view] { listener.oscillatorWorkshopAsked (view); };
        undo[(size_t) k].onClick = [&view] { view.undoWaveEdit(); };
        undo[(size_t) k].setEnabled (false);

        auto& button = warped[(size_t) k];
        button.setClickingTogglesState (true);
        button.setToggleState (true, juce::dontSendNotification);
        button.setTooltip (warpedTip);
        // JUCE flips the toggle before calling onClick, so getToggleState is already the new
        // state. The label is taken from the view's answer, so it names what the view really
        // shows.
        button.onClick = [&view, &button]
        {
            view.setShowWarped (button.getToggleState());
            button.setButtonText (view.showsWarped() ? "Warped" : "Raw");
        };

        auto& box = shape[(size_t) k];
        box.setComponentID ("shapeChoice" + juce::String (k));
        box.addItemList (vorn::getShapeNames (false), 1);
        box.setTextWhenNothingSelected ("Shape...");
        box.setTooltip ("Load a shape into the selected frame or motion source. Drawing and Undo remain available. Expand for frame editing and redo.");
        box.onChange = [&box, &view]
        {
            // Silently returning to 0 brings back "Shape..." and lets the same shape be loaded
            // again; a choice is a command here, not a state. Shape numbers start at 0 and item
            // ids at 1, hence id - 1.
            const int id = box.getSelectedId();
            if (id > 0)
            {
                view.loadShape (id - 1);
                box.setSelectedId (0, juce::dontSendNotification);
            }
        };

        view.setStatusCallback ([this] (const juce::String& text) { listener.oscillatorWaveEdited (text); });
    }
    warped[1].setColour (juce::TextButton::textColourOnId, paletteAccent2);

    importSize.setComponentID ("importSize");
    // importFrameSize computes the size from these ids, so the order and the doubling from item to
    // item must stay as they are.
    importSize.addItemList ({ "256 samples", "512 samples", "1024 samples", "2048 samples" }, 1);
    importSize.setSelectedId (3, juce::sendNotificationAsync);
    importSize.setTooltip ("Samples per frame for WAV/AIFF imports");

    oscillatorSelect.setComponentID ("oscillatorSelect");
    oscillatorSelect.setTooltip ("Select oscillator B, C, D, E or F to edit. All enabled oscillators play together.");
    addOscillator.setComponentID ("addOscillator");
    addOscillator.setTooltip ("Add an oscillator, up to six total. Removed slots keep their waveform and settings.");
    removeOscillator.setComponentID ("removeOscillator");
    removeOscillator.setTooltip ("Remove this extra oscillator from the sound. Its settings are retained for re-adding.");
    oscillatorSelect.onChange = [this] { listener.oscillatorPageAsked (oscillatorSelect.getSelectedId() - 1); };
    addOscillator.onClick = [this]
    {
        // With C and E on, the mask is 5 and + turns on D, page 3. With all four on the result is
        // -1, which must not reach oscillatorEnableParameter, as it would index outside its array.
        const int page = vorn::page::oscillatorToAdd (activeMask());
        if (page < 0)
            return;
        // The order matters: the selector's list is built from the enable parameters, and the new
        // page has to be listed before the listener is asked for it, so that showPage can select
        // its item.
        processor.setParameterViaHost (vorn::page::oscillatorEnableParameter (page), 1.0f);
        refreshSelector();
        listener.oscillatorPageAsked (page);
        listener.oscillatorStatus (vorn::page::oscillatorAddedText (page));
    };
    removeOscillator.onClick = [this]
    {
        // Pages 0 and 1, A and B, have no enable parameter, so they stop here. The page is kept in
        // a local so that every later step uses the same one, even if shownPage moves meanwhile.
        const int page = shownPage;
        if (page < 2)
            return;
        processor.setParameterViaHost (vorn::page::oscillatorEnableParameter (page), 0.0f);
        refreshSelector();
        listener.oscillatorPageAsked (page); // no longer active: the page falls back to B
        listener.oscillatorStatus (vorn::page::oscillatorRemovedText);
    };
}

OscillatorSection::~OscillatorSection() = default;

void OscillatorSection::addTo (juce::Component& canvas)
{
    // JUCE puts later children above earlier ones: views and buttons first, then the knobs, then
    // the selector, + and - and the shape boxes on top.
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &upper, &lower, &importSize, &import[0], &import[1], &undo[0], &undo[1], &warped[0], &warped[1],
             &morph[0], &morph[1], &expand[0], &expand[1] })
        canvas.addAndMakeVisible (c);
    knobs.make (oscillatorParameters(), canvas);
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             &oscillatorSelect, &addOscillator, &removeOscillator, &shape[0], &shape[1] })
        canvas.addAndMakeVisible (c);
}

void OscillatorSection::place (const vorn::page::PageLayout& layout)
{
    using W = vorn::page::Widget;
    const auto put = vorn::page::applyPlacement;
    put (importSize, layout[W::importSizeBox]);
    put (oscillatorSelect, layout[W::oscillatorSelect]);
    put (addOscillator, layout[W::addOscillator]);
    put (removeOscillator, layout[W::removeOscillator]);
    put (shape[0], layout[W::shapeChoiceA]);
    put (shape[1], layout[W::shapeChoiceB]);
    put (morph[0], layout[W::morphA]);
    put (morph[1], layout[W::morphB]);
    put (expand[0], layout[W::expandA]);
    put (expand[1], layout[W::expandB]);
    put (warped[0], layout[W::warpedButtonA]);
    put (warped[1], layout[W::warpedButtonB]);
    put (undo[0], layout[W::undoButtonA]);
    put (undo[1], layout[W::undoButtonB]);
    put (import[0], layout[W::importButtonA]);
    put (import[1], layout[W::importButtonB]);
    // The views' places are kept rather than applied at once, because showViewInWorkshop needs
    // them again whenever a view leaves or returns to the page. Calling it here with the current
    // view keeps a new layout from revealing a view that is in the workshop.
    upperPlace = layout[W::waveA];
    lowerPlace = layout[W::waveB];
    showViewInWorkshop (viewInWorkshop);
    knobs.place (layout);
}

void OscillatorSection::showViewInWorkshop (const WaveView* view)
{
    viewInWorkshop = view;
    // Both views get their page bounds, but the one in the workshop stays hidden here. With
    // nullptr neither matches, and the layout alone decides what is visible.
    for (auto [v, place] : { std::pair<WaveView*, vorn::page::Placement> { &upper, upperPlace }, { &lower, lowerPlace } })
    {
        v->setBounds (place.bounds);
        v->setVisible (place.visible && v != viewInWorkshop);
    }
}

void OscillatorSection::showPage (const vorn::page::PageState& state)
{
    // Import and - read this at the moment of the click, so they act on the oscillator last shown
    // here.
    shownPage = state.oscillatorPage();
    lower.showLayer (shownPage);
    // Ids are page + 1, so C, page 2, is id 3. A notification would send the page back to the
    // listener as a new request.
    oscillatorSelect.setSelectedId (shownPage + 1, juce::dontSendNotification);
    removeOscillator.setEnabled (shownPage > 1);
}

int OscillatorSection::activeMask() const
{
    // Reads the live values on each call, so changes made outside this section are seen too.
    return vorn::page::oscillatorMaskOf ([this] (int i) { return processor.rawParameters[(size_t) i]->load(); });
}

bool OscillatorSection::refreshSelector()
{
    const int mask = activeMask();
    // An unchanged mask leaves the list alone, which keeps the current selection and makes
    // repeated calls cheap.
    if (mask == listedMask)
        return false;
    listedMask = mask;
    // Clearing also drops the selection, and nothing here restores it. After a true result the
    // page has to be shown again, as + and - do by asking the listener for one.
    oscillatorSelect.clear (juce::dontSendNotification);
    for (const auto& item : vorn::page::oscillatorSelectorItems (mask))
        oscillatorSelect.addItem (item.text, item.id);
    addOscillator.setEnabled (vorn::page::oscillatorToAdd (mask) >= 0);
    return true;
}

void OscillatorSection::tick (const vorn::page::TickInputs& inputs, vorn::page::TickRepaintLog& log)
{
    for (int k = 0; k < 2; ++k)
    {
        auto& view = viewAt (k);
        // Each view has its own gate, so a change in one doesn't repaint the other. Undo is
        // updated every time, whether or not the picture changed.
        vorn::page::repaintWhenChanged (viewGates[(size_t) k], vorn::page::waveViewKey (view, inputs), view, log);
        undo[(size_t) k].setEnabled (view.canUndo());
    }
}

void OscillatorSection::repaintViews()
{
    upper.repaint();
    lower.repaint();
}

int OscillatorSection::importFrameSize() const
{
    // Id 1 gives 128 << 1 = 256, id 3 gives 1024 and id 4 gives 2048. With nothing selected the id
    // is 0, which the limit raises to 1, so 256 is the smallest result.
    return 128 << juce::jlimit (1, 4, importSize.getSelectedId());
}
