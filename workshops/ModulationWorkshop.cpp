/*
 * Builds the workshop page, wires its controls to edits and keeps them in line with the processor.
 * User gestures open an edit, change values inside it and commit it, while a 24 Hz timer calls
 * refresh to pick up changes made elsewhere. The open edit is the state that orders everything:
 * refresh leaves the history and the edited values alone while one is in progress, and changing
 * source, closing and destruction commit it first. Programmatic updates of the controls suppress
 * notifications so that they do not come back as user edits.
 */
#include "workshops/ModulationWorkshop.h"

#include "ui/Palette.h"
#include "ui/TypedValueEntry.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"
#include "engine/banks/BuiltInShapes.h"
#include "engine/parameters/ClockedRates.h"
#include "engine/parameters/RoutingTable.h"
#include "workshops/ModulationPages.h"
#include "workshops/ModulationSources.h"
#include "workshops/ModulationTools.h"

#include <algorithm>

namespace
{
void styleLabel (juce::Label& label, float height, int style, const juce::Colour& colour)
{
    label.setFont (makeUiFont (height, style));
    label.setColour (juce::Label::textColourId, colour);
}

// Typed breakpoint field text: leading "T", "V", "C" and spaces are skipped, then the number.
std::optional<double> parseBreakpointFieldText (const juce::String& text)
{
    // Skipping the prefix lets a field's own display text be typed back: for "V 0.5000" the number
    // is read from the first 0.
    int start = 0;
    while (start < text.length() && juce::String ("TVC ").containsChar (text[start]))
        ++start;
    return leadingNumberOf (text.substring (start));
}
} // namespace

ModulationWorkshop::ModulationWorkshop (VornProcessor& p, int requestedSource) : processor (p), edits (p)
{
    graph.setComponentID ("modulationGraph");
    edits.setOnCommitted ([this] { graph.repaint(); });
    // A breakpoint gesture only needs the point controls brought up to date, while the other graph
    // gestures rebuild the page controls.
    graph.onBreakpointGestureEnded = [this] { refreshBreakpointControls(); };
    graph.onGestureEnded = [this] { buildSourceControls(); };

    setComponentID ("modulationWorkshop");
    setWantsKeyboardFocus (true);

    for (auto* c : std::initializer_list<juce::Component*> { &graph, &sourceBox, &shapeBox, &stepBox, &doneButton, &undoButton,
                                                             &redoButton, &titleLabel, &hintLabel, &connectionsLabel,
                                                             &rowsViewport, &stepValueSlider, &stepValueLabel })
        addAndMakeVisible (c);
    for (auto* c : std::initializer_list<juce::Component*> { &snapBox, &starterBox, &convertButton, &deletePointButton,
                                                             &saveButton, &loadButton, &curveModeBox })
        addAndMakeVisible (c);
    for (auto& field : breakpointFields)
        addAndMakeVisible (field);
    for (auto& button : toolButtons)
        addAndMakeVisible (button);

    // Passing false keeps ownership here: rowsContent is a member, so the viewport must not delete
    // it.
    rowsViewport.setViewedComponent (&rowsContent, false);
    rowsViewport.setScrollBarsShown (true, false);

    // One row per route is created once and kept; refresh then shows, hides and stacks the rows
    // instead of rebuilding them.
    for (int r = 0; r < 12; ++r)
    {
        connectionRows[(size_t) r] = std::make_unique<WorkshopConnection> (processor, r);
        rowsContent.addAndMakeVisible (*connectionRows[(size_t) r]);
    }

    // Source box.
    sourceBox.addItemList ({ "LFO 1", "LFO 2", "LFO 3", "Sequencer", "Mod envelope 1", "Mod envelope 2", "Amp envelope" }, 1);
    // Item ids start at 1 because a JUCE combo box uses 0 for "nothing selected", hence the minus
    // one when an id is turned into a source.
    sourceBox.setComponentID ("expandedModSource");
    sourceBox.onChange = [this] { setSource (sourceBox.getSelectedId() - 1); };

    // Shape box.
    shapeBox.addItemList (vorn::getShapeNames (true), 1);
    shapeBox.setTextWhenNothingSelected ("Load shape...");
    shapeBox.setComponentID ("expandedShape");
    shapeBox.onChange = [this] { applyShape (shapeBox.getSelectedId()); };

    stepBox.setComponentID ("expandedStep");
    stepBox.onChange = [this] { chooseStep (stepBox.getSelectedId()); };

    snapBox.addItemList ({ "Snap off", "1/4 cycle", "1/8 cycle", "1/16 cycle", "1/32 cycle" }, 1);
    snapBox.setSelectedId (1, juce::dontSendNotification);
    snapBox.setComponentID ("breakpointSnap");
    snapBox.setTooltip ("Snap point time to a fraction of the LFO cycle. Tempo sets the cycle's musical duration.");

    starterBox.setTextWhenNothingSelected ("Starter library...");
    starterBox.setComponentID ("modulationStarter");
    starterBox.onChange = [this]
    {
        const int id = starterBox.getSelectedId();
        // Id 0 means that nothing is chosen, so there is no starter to apply.
        if (id == 0)
            return;
        applyStarter (id);
        // Clearing the choice makes the box act like a menu: the same starter can be picked twice
        // in a row, which would otherwise be no change and give no callback.
        starterBox.setSelectedId (0, juce::dontSendNotification);
    };

    convertButton.setComponentID ("convertModulationMode");
    convertButton.onClick = [this] { convertToDrawing(); };
    deletePointButton.setComponentID ("deleteBreakpoint");
    deletePointButton.onClick = [this] { deleteSelectedPoint(); };
    saveButton.setComponentID ("saveModulationPreset");
    saveButton.onClick = [this] { openPresetDialog (true); };
    loadButton.setComponentID ("loadModulationPreset");
    loadButton.onClick = [this] { openPresetDialog (false); };

    const char* const fieldPrefixes[] = { "T ", "V ", "C " };
    const char* const fieldTips[] = { "Time 0-1 cycle", "Value -1 to +1", "Curve -1 to +1; outgoing segment" };
    for (int k = 0; k < 3; ++k)
    {
        auto& field = breakpointFields[(size_t) k];
        field.setSliderStyle (juce::Slider::LinearHorizontal);
        field.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 105, 20);
        // Only time starts at 0; value and curve are bipolar.
        field.setRange (k == 0 ? 0.0 : -1.0, 1.0);
        field.setNumDecimalPlacesToDisplay (4);
        field.setComponentID ("breakpointNumeric" + juce::String (k));
        field.setTooltip (fieldTips[k]);
        // The lambda keeps its own copy of the prefix, because it runs long after the local array
        // is gone.
        const juce::String prefix (fieldPrefixes[k]);
        field.textFromValueFunction = [prefix] (double v) { return prefix + juce::String (v, 4); };
        setTypedValueReader (field, parseBreakpointFieldText);
        // Redraws the text now that the prefix function is installed; otherwise the box would keep
        // its earlier text until the next value change.
        field.updateText();
        // The edit spans the whole drag, so the value changes in between join it. A typed value
        // comes without a drag, and applyBreakpointField then opens and commits an edit of its
        // own.
        field.onDragStart = [this] { beginEdit(); };
        field.onDragEnd = [this] { commitEdit(); };
        field.onValueChange = [this, k] { applyBreakpointField (k); };
    }

    curveModeBox.addItem ("Curve", 1);
    curveModeBox.addItem ("Step / hold", 2);
    curveModeBox.setComponentID ("breakpointCurveMode");
    curveModeBox.onChange = [this] { applyCurveMode(); };

    doneButton.setComponentID ("closeModulation");
    doneButton.onClick = [this] { close(); };
    undoButton.setComponentID ("modulationUndo");
    undoButton.onClick = [this] { undo(); };
    redoButton.setComponentID ("modulationRedo");
    redoButton.onClick = [this] { redo(); };

    for (int i = 0; i < 6; ++i)
    {
        toolButtons[(size_t) i].setComponentID ("modulationTool" + juce::String (i));
        toolButtons[(size_t) i].onClick = [this, i] { applyTool (i); };
    }

    titleLabel.setComponentID ("modulationTitle");
    connectionsLabel.setComponentID ("modulationConnections");
    styleLabel (titleLabel, 18.0f, juce::Font::bold, paletteText);
    styleLabel (hintLabel, 11.0f, juce::Font::plain, paletteMutedText);
    styleLabel (connectionsLabel, 13.0f, juce::Font::bold, paletteAccent4);
    styleLabel (stepValueLabel, 11.0f, juce::Font::bold, paletteMutedText);
    stepValueLabel.setText ("STEP VALUE", juce::dontSendNotification);

    stepValueSlider.setComponentID ("expandedStepValue");
    stepValueSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    stepValueSlider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 105, 20);
    stepValueSlider.setRange (-1.0, 1.0);
    stepValueSlider.setNumDecimalPlacesToDisplay (3);
    setTypedValueReader (stepValueSlider, leadingNumberOf);
    stepValueSlider.onDragStart = [this] { beginEdit(); };
    stepValueSlider.onDragEnd = [this] { commitEdit(); };
    stepValueSlider.onValueChange = [this] { applyStepValue(); };

    showPresetMessage = [] (const juce::String& message)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Modulation preset", message);
    };

    // Comes after the rows and callbacks are set up, because setSource runs refresh, which
    // dereferences every connection row. The timer starts last for the same reason.
    setSource (std::clamp (requestedSource, 0, modulationSourceCount - 1));
    startTimerHz (24);
}

ModulationWorkshop::~ModulationWorkshop()
{
    // The timer stops first so that no refresh can reach rows that are already gone. The open edit
    // is committed next, while the controls and the graph still exist.
    stopTimer();
    commitEdit();
    presetChooser.reset();
    parameterControls.clear();
    for (auto& row : connectionRows)
        row.reset();
}

void ModulationWorkshop::setSource (int newSource)
{
    // Must come before source changes, so that an open edit ends on the source it was started for.
    // The rows finish their own amount edits for the same reason.
    commitEdit();
    for (auto& row : connectionRows)
        if (row != nullptr)
            row->finishAmountEdit();

    source = std::clamp (newSource, 0, modulationSourceCount - 1);
    // Without dontSendNotification the box would call setSource again from its own onChange.
    sourceBox.setSelectedId (source + 1, juce::dontSendNotification);
    // The session has to know the new source before the page is built and refreshed, since both
    // steps work on the source's data.
    edits.chooseSource (source);
    buildSourceControls();
    refresh();
}

void ModulationWorkshop::close()
{
    // Commits before asking, because the owner may act on the request and nothing should be left
    // half edited by then.
    commitEdit();
    requestClose();
}

void ModulationWorkshop::undo()
{
    // The page is refreshed only when a step was really taken, so an empty history costs nothing.
    if (edits.undo())
        refresh();
}

void ModulationWorkshop::redo()
{
    if (edits.redo())
        refresh();
}

void ModulationWorkshop::refresh()
{
    // Closes an edit that the session reports as stale and makes the graph drop its gesture. This
    // comes first because the history sync below is skipped for as long as an edit is open.
    if (edits.isEditStale())
    {
        commitEdit();
        graph.forgetGesture();
    }

    // Syncing in the middle of an edit would mix a half-finished gesture into the history, so it
    // waits until the edit is closed.
    if (! edits.isEditOpen())
    {
        syncHistory();
        refreshBreakpointControls();
    }

    // Both buttons are disabled during an edit, so a history step cannot be started from them in
    // the middle of a gesture.
    undoButton.setEnabled (! edits.isEditOpen() && edits.undoSteps() > 0);
    redoButton.setEnabled (! edits.isEditOpen() && edits.redoSteps() > 0);

    if (source == sequencerSource)
    {
        const int steps = sequencerStepCount (edits.getValue (vorn::param::seqSteps));
        // The step count can shrink under the selection: with step index 12 selected and the count
        // reduced to 8, the selection moves to 7 and the page is rebuilt for it. During an edit
        // the move is put off to a later refresh.
        if (selection.step >= steps && ! edits.isEditOpen())
        {
            selection.step = steps - 1;
            buildSourceControls();
        }

        updatingControls = true;
        // The list is rebuilt only when the count differs. This runs on every timer tick, and
        // clearing the box each time would disturb it while it is in use.
        if (stepBox.getNumItems() != steps)
        {
            stepBox.clear (juce::dontSendNotification);
            for (int i = 1; i <= steps; ++i)
                stepBox.addItem ("Step " + juce::String (i), i);
        }
        stepBox.setSelectedId (selection.step + 1, juce::dontSendNotification);
        // During an edit the slider belongs to the user; writing the table value back would pull
        // it from under the mouse.
        if (! edits.isEditOpen())
            stepValueSlider.setValue ((double) readModulationTable (processor, 3)[(size_t) std::clamp (selection.step, 0, 31)],
                                      juce::dontSendNotification);
        updatingControls = false;
    }

    // The first page control is usable only while the LFO's clock parameter lets the rate run
    // free. The list can be empty, so that is tested before front() is called.
    if (isLfoSource (source) && ! parameterControls.empty())
        parameterControls.front()->setEnabled (vorn::rateRunsFree (edits.getValue (vorn::lfoClockParameters[(size_t) source])));

    // A code of 0 stands for a source without routes, so no row matches it, not even a route whose
    // own source is 0.
    const int code = getWorkshopRouteSource (source);
    int y = 0;
    for (int r = 0; r < 12; ++r)
    {
        auto& row = *connectionRows[(size_t) r];
        const int routeSource = vorn::truncatedCode (edits.getValue (vorn::routeSourceParameters[(size_t) r]));
        if (code != 0 && routeSource == code)
        {
            row.setVisible (true);
            row.refreshRow();
            // Matching rows are packed without holes: 64 pixels of row and a 4 pixel gap. Three
            // matches sit at 0, 68 and 136 and give a content height of 204.
            row.setBounds (0, y, 272, 64);
            y += 68;
        }
        else
        {
            // A row can lose its route while its amount is being dragged; its edit is finished
            // before the row disappears, as the user could no longer end it.
            row.finishAmountEdit();
            row.setVisible (false);
        }
    }
    // Keeps the content at least one pixel high when no route matches.
    rowsContent.setSize (276, std::max (y, 1));

    connectionsLabel.setText (source == ampEnvelopeSource ? "Amplitude controls the voice" : (y == 0 ? "NO CONNECTIONS YET" : "CONNECTED KNOBS"),
                              juce::dontSendNotification);

    graph.repaint();
}

bool ModulationWorkshop::keyPressed (const juce::KeyPress& key)
{
    // The key is consumed only in breakpoint mode. Returning false otherwise lets JUCE offer it to
    // the parent components.
    if (key.getKeyCode() == juce::KeyPress::deleteKey && isBreakpointMode())
    {
        deleteSelectedPoint();
        return true;
    }
    return false;
}

void ModulationWorkshop::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.76f));
    const juce::Rectangle<float> box (230.0f, 76.0f, 1134.0f, 785.0f);
    g.setColour (palettePanel);
    g.fillRoundedRectangle (box, 10.0f);
    g.setColour (paletteOutline);
    g.drawRoundedRectangle (box, 10.0f, 1.0f);
    // Divides the graph side from the presets and connections on the right; it lies between the
    // graph's right edge at 1040 and the routes at 1056.
    g.drawVerticalLine (1048, 135.0f, 837.0f);
}

void ModulationWorkshop::resized()
{
    // The layout uses fixed coordinates that match the box drawn in paint. It also depends on
    // source and on the number of page controls, so it has to run again when either changes.
    titleLabel.setBounds (248, 87, 410, 32);
    sourceBox.setBounds (665, 88, 227, 30);
    undoButton.setBounds (1066, 88, 82, 30);
    redoButton.setBounds (1156, 88, 82, 30);
    doneButton.setBounds (1252, 88, 90, 30);

    shapeBox.setBounds (source == sequencerSource ? juce::Rectangle<int> (250, 135, 145, 30) : juce::Rectangle<int> (250, 135, 176, 30));
    for (int i = 0; i < 6; ++i)
    {
        // Envelope pages keep this one rectangle for all six buttons, as every tool does the same
        // there. On the sequencer page the last button ends at 405 + 400 + 75 = 880, clear of the
        // step box at 922.
        juce::Rectangle<int> bounds (250, 135, 140, 30);
        if (isLfoSource (source))
            bounds = { 436 + 98 * i, 135, 92, 30 };
        else if (source == sequencerSource)
            bounds = { 405 + 80 * i, 135, 75, 30 };
        toolButtons[(size_t) i].setBounds (bounds);
    }
    stepBox.setBounds (922, 135, 118, 30);
    graph.setBounds (250, 180, 790, 400);

    // Six controls to a row: index 7 lands in the second row, second column, at x 381 and y 692.
    for (size_t i = 0; i < parameterControls.size(); ++i)
        parameterControls[i]->setBounds (248 + 133 * (int) (i % 6), 596 + 96 * (int) (i / 6), 127, 84);

    // Takes the fifth cell of the second control row (248 + 4 * 133 = 780), so a page that shows
    // the step value has room for ten controls before they overlap.
    stepValueLabel.setBounds (780, 692, 127, 22);
    stepValueSlider.setBounds (784, 716, 119, 52);
    convertButton.setBounds (250, 779, 132, 27);
    snapBox.setBounds (390, 779, 115, 27);
    deletePointButton.setBounds (513, 779, 104, 27);
    for (int k = 0; k < 3; ++k)
        breakpointFields[(size_t) k].setBounds (624 + 98 * k, 772, 94, 37);
    curveModeBox.setBounds (920, 778, 120, 28);
    hintLabel.setBounds (250, 810, 790, 38);
    saveButton.setBounds (1060, 135, 132, 30);
    loadButton.setBounds (1202, 135, 132, 30);
    starterBox.setBounds (1060, 175, 274, 30);
    connectionsLabel.setBounds (1058, 222, 290, 32);
    rowsViewport.setBounds (1056, 260, 290, 550);
}
