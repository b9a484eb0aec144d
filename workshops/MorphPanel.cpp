/*
 * Runs the morph panel: the user picks a frame range, edits two endpoint drafts, builds the frames
 * between them and sweeps or animates the position. The panel keeps a snapshot of the oscillator's
 * bank, and the range and drafts belong to that snapshot. User actions and a 12 Hz timer compare
 * it with the live bank through checkTable; when they differ, the panel reloads and the pending
 * action is dropped. Edits to the drafts or settings set dirtySettings, which a build or a reload
 * clears.
 */
#include "workshops/MorphPanel.h"

#include "ui/Palette.h"
#include "ui/TypedValueEntry.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"
#include "engine/banks/BuiltInShapes.h"
#include "engine/parameters/RoutingTable.h"
#include "workshops/AnimatePlan.h"
#include "workshops/MorphPosition.h"
#include "workshops/MorphStyleNames.h"
#include "workshops/WaveView.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
constexpr int morphSourceCodeLimit = 14;

const char* const tableChangedText = "Table changed: endpoints refreshed. Choose a range before building again.";
const char* const chooseShapesText = "Choose shapes or draw both waves, then Build morph. Play a note and move Morph Position.";
const char* const draftChangedText = "Endpoint draft changed. Click Build morph to hear it; Done discards unbuilt edits.";
const char* const settingsChangedText = "Morph settings changed. Click Build morph to apply them.";
const char* const noRoomText = "Not enough room: select a wider frame range or fewer intermediate frames (maximum 16 total).";
const char* const builtText = "Morph built. Hold a note and sweep Morph Position, or click Animate. Undo restores the previous table.";
const char* const stoppedText = "Added animation route disabled. Other routes and LFO settings retained.";
} // namespace

// Fills and wires the controls before it loads the table, because loading reads the selected count
// and refreshes the buttons. The timer starts last.
MorphPanel::MorphPanel (WaveView& v) : view (v), processor (v.getProcessor())
{
    setComponentID ("morphPanel");
    setWantsKeyboardFocus (true);

    startDraft.setComponentID ("morphStartWave");
    endDraft.setComponentID ("morphEndWave");
    startFrameChoice.setComponentID ("morphStartFrame");
    startShapeChoice.setComponentID ("morphStartShape");
    endFrameChoice.setComponentID ("morphEndFrame");
    endShapeChoice.setComponentID ("morphEndShape");
    styleChoice.setComponentID ("easyMorphStyle");
    countChoice.setComponentID ("easyMorphCount");
    matchRmsToggle.setComponentID ("easyMorphMatch");
    buildMorphButton.setComponentID ("buildEasyMorph");
    animateScanButton.setComponentID ("animateMorph");
    stopRouteButton.setComponentID ("stopMorph");
    finishButton.setComponentID ("closeMorph");
    undoStepButton.setComponentID ("easyMorphUndo");
    redoStepButton.setComponentID ("easyMorphRedo");
    positionControl.setComponentID ("morphPosition");
    messageText.setComponentID ("morphMessage");

    for (auto* box : { &startShapeChoice, &endShapeChoice })
    {
        // Item ids start at 1, since 0 means no selection in a combo box; the shape code is the id
        // minus 1.
        box->addItemList (vorn::getShapeNames (false), 1);
        box->setTextWhenNothingSelected ("Load shape...");
    }
    styleChoice.addItemList (vorn::getMorphStyleNames(), 1);
    // The id is the style plus 1, so 2 preselects the spectral blend.
    styleChoice.setSelectedId (2, juce::dontSendNotification);
    // Here the id is the count itself, so getSelectedId is used directly as the number of
    // intermediate frames.
    for (int j = 1; j <= 14; ++j)
        countChoice.addItem (juce::String (j) + " intermediate frames", j);
    countChoice.setSelectedId (3, juce::dontSendNotification);

    positionControl.setSliderStyle (juce::Slider::LinearHorizontal);
    positionControl.setTextBoxStyle (juce::Slider::TextBoxRight, false, 70, 28);
    positionControl.setRange (0.0, 100.0, 0.01);
    positionControl.setTextValueSuffix (" %");
    setTypedValueReader (positionControl, leadingNumberOf);
    positionControl.setTooltip ("Moves the existing oscillator Position between the displayed endpoint frames. Play a MIDI note to hear it. Modulation can move the sound beyond this base value.");
    animateScanButton.setTooltip ("Add a 0.25 Hz sine LFO using an unused LFO and an Off matrix slot. Existing active Position modulation is preserved.");
    matchRmsToggle.setTooltip ("Bake endpoint RMS matching into generated frames, subject to unity peak and 8x gain limits.");
    buildMorphButton.setTooltip ("Replace the selected frame range with these two endpoints and generated frames. Frames outside the range are preserved. Undo restores the complete previous table.");
    messageText.setColour (juce::Label::textColourId, paletteText);
    messageText.setFont (makeUiFont (12.0f, 0));

    // Runs for drawn strokes and loaded shapes. Loading frames from the table uses setSamples,
    // which has no callback and so does not mark the panel as changed.
    startDraft.setOnEdited ([this] { markDirty (draftChangedText); });
    endDraft.setOnEdited ([this] { markDirty (draftChangedText); });
    startShapeChoice.onChange = [this]
    {
        if (const int id = startShapeChoice.getSelectedId(); id > 0)
        {
            startDraft.loadShape (id - 1);
            // Clearing the selection brings the prompt text back and lets the same shape be loaded
            // twice in a row.
            startShapeChoice.setSelectedId (0, juce::dontSendNotification);
        }
    };
    endShapeChoice.onChange = [this]
    {
        if (const int id = endShapeChoice.getSelectedId(); id > 0)
        {
            endDraft.loadShape (id - 1);
            endShapeChoice.setSelectedId (0, juce::dontSendNotification);
        }
    };
    // If the table was replaced, checkTable has just refilled the boxes, so the choice no longer
    // applies and is dropped.
    startFrameChoice.onChange = [this]
    {
        if (! checkTable() || startFrameChoice.getSelectedId() <= 0)
            return;
        rangeFirst = startFrameChoice.getSelectedId() - 1;
        // Keeps rangeFirst <= rangeLast by pulling the end along: with range 2-4, choosing Frame 7
        // gives 6-6, a single frame.
        if (rangeLast < rangeFirst)
        {
            rangeLast = rangeFirst;
            endFrameChoice.setSelectedId (rangeLast + 1, juce::dontSendNotification);
        }
        loadEndpointsFromRange();
    };
    endFrameChoice.onChange = [this]
    {
        if (! checkTable() || endFrameChoice.getSelectedId() <= 0)
            return;
        rangeLast = endFrameChoice.getSelectedId() - 1;
        // The mirror case: an end before the start pulls the start back to it.
        if (rangeLast < rangeFirst)
        {
            rangeFirst = rangeLast;
            startFrameChoice.setSelectedId (rangeFirst + 1, juce::dontSendNotification);
        }
        loadEndpointsFromRange();
    };
    styleChoice.onChange = [this] { markDirty (settingsChangedText); refresh(); };
    countChoice.onChange = [this] { markDirty (settingsChangedText); refresh(); };
    matchRmsToggle.onClick = [this] { markDirty (settingsChangedText); refresh(); };
    buildMorphButton.onClick = [this] { build(); };
    animateScanButton.onClick = [this] { animate(); };
    stopRouteButton.onClick = [this] { stopAddedRoute(); };
    finishButton.onClick = [this] { requestClose(); };
    undoStepButton.onClick = [this] { undo(); };
    redoStepButton.onClick = [this] { redo(); };
    // One host gesture per drag (or typed value): begun when the slider starts being dragged, ended
    // when it is let go, with every move in between.
    positionControl.onDragStart = [this] { beginPositionGesture(); };
    positionControl.onDragEnd = [this] { endPositionGesture(); };
    positionControl.onValueChange = [this]
    {
        if (! checkTable())
            return;
        const float scan = vorn::morphPositionToScan (rangeFirst, rangeLast, frameCountOfSnapshot(), positionControl.getValue());
        // A value change outside a drag has no open gesture and goes through setParameterViaHost
        // instead.
        if (positionGestureParameter < 0)
        {
            processor.setParameterViaHost (scanParameter(), scan);
            return;
        }
        // Writes to the parameter whose gesture was begun, even if the view has moved to another
        // oscillator since. The host takes normalised values, hence the conversion.
        auto* parameter = processor.parameterObjects[(size_t) positionGestureParameter];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (scan));
    };

    for (juce::Component* c : { (juce::Component*) &startDraft, (juce::Component*) &endDraft,
                                (juce::Component*) &startFrameChoice, (juce::Component*) &endFrameChoice,
                                (juce::Component*) &startShapeChoice, (juce::Component*) &endShapeChoice,
                                (juce::Component*) &styleChoice, (juce::Component*) &countChoice,
                                (juce::Component*) &matchRmsToggle, (juce::Component*) &buildMorphButton,
                                (juce::Component*) &animateScanButton, (juce::Component*) &stopRouteButton,
                                (juce::Component*) &finishButton, (juce::Component*) &undoStepButton,
                                (juce::Component*) &redoStepButton, (juce::Component*) &positionControl,
                                (juce::Component*) &messageText })
        addAndMakeVisible (c);

    reloadFromTable();
    startTimerHz (12);
}

MorphPanel::~MorphPanel()
{
    // Stopped first, so that no refresh runs while the panel is being taken down.
    stopTimer();
    // A drag cut short by closing the panel still ends its gesture.
    positionControl.onDragStart = nullptr;
    positionControl.onDragEnd = nullptr;
    endPositionGesture();
}

void MorphPanel::beginPositionGesture()
{
    if (positionGestureParameter >= 0)
        return;
    // The index is remembered because scanParameter follows the view's layer, which may change
    // during a drag. Begin and end must reach the same parameter.
    positionGestureParameter = scanParameter();
    processor.parameterObjects[(size_t) positionGestureParameter]->beginChangeGesture();
}

void MorphPanel::endPositionGesture()
{
    // Does nothing without an open gesture, so the end of a drag and the destructor can both call
    // it.
    if (positionGestureParameter < 0)
        return;
    processor.parameterObjects[(size_t) positionGestureParameter]->endChangeGesture();
    positionGestureParameter = -1;
}

// Fixed positions that match the panel rectangle and the captions drawn in paint, so move them
// together.
void MorphPanel::resized()
{
    startDraft.setBounds (254, 290, 410, 185);
    endDraft.setBounds (704, 290, 422, 185);
    startFrameChoice.setBounds (254, 250, 120, 28);
    startShapeChoice.setBounds (384, 250, 280, 28);
    endFrameChoice.setBounds (704, 250, 120, 28);
    endShapeChoice.setBounds (834, 250, 292, 28);
    styleChoice.setBounds (254, 497, 190, 30);
    countChoice.setBounds (454, 497, 190, 30);
    matchRmsToggle.setBounds (659, 497, 200, 30);
    buildMorphButton.setBounds (936, 497, 190, 30);
    animateScanButton.setBounds (918, 552, 208, 30);
    stopRouteButton.setBounds (918, 590, 208, 30);
    finishButton.setBounds (1036, 180, 90, 28);
    undoStepButton.setBounds (848, 180, 82, 28);
    redoStepButton.setBounds (942, 180, 82, 28);
    positionControl.setBounds (254, 583, 640, 32);
    messageText.setBounds (254, 632, 872, 40);
}

int MorphPanel::oscillator() const
{
    // The clamp keeps the result a valid index for the six oscillators, whatever layer the view
    // reports.
    return juce::jlimit (0, 5, view.layer());
}

int MorphPanel::scanParameter() const
{
    return vorn::oscillatorScanParameter (oscillator());
}

int MorphPanel::frameCountOfSnapshot() const
{
    // 0 while the oscillator has no table, which leaves the frame boxes empty.
    return tableSnapshot != nullptr ? tableSnapshot->framesInUse() : 0;
}

void MorphPanel::showMessage (const juce::String& text)
{
    messageText.setText (text, juce::dontSendNotification);
}

void MorphPanel::markDirty (const juce::String& text)
{
    // Set before the refresh, which reads it to put the star on the build button.
    dirtySettings = true;
    showMessage (text);
    refresh();
}

// Returns true while the snapshot is still the current oscillator's bank, so a change of
// oscillator counts as well as a replaced table. Otherwise it reloads the panel and returns false,
// and the caller must stop, because its range and drafts are gone. The comparison is by pointer;
// the snapshot keeps the old bank alive, so its address cannot be reused.
bool MorphPanel::checkTable()
{
    if (std::atomic_load (&processor.banks[(size_t) oscillator()]) == tableSnapshot)
        return true;
    // Only forgotten here, not switched off: the route stays in the matrix.
    addedRoute = -1;
    // Comes before the message, because the reload shows its own text. It also ends in refresh,
    // which calls checkTable again; that call returns true, as the snapshot is already the new
    // bank.
    reloadFromTable();
    showMessage (tableChangedText);
    return false;
}

void MorphPanel::fillFrameBoxes()
{
    const int n = frameCountOfSnapshot();
    for (auto* box : { &startFrameChoice, &endFrameChoice })
    {
        // Boxes are cleared and set without notification, so the range handlers do not run in the
        // middle of the refill.
        box->clear (juce::dontSendNotification);
        for (int i = 1; i <= n; ++i)
            box->addItem ("Frame " + juce::String (i), i);
    }
    startFrameChoice.setSelectedId (rangeFirst + 1, juce::dontSendNotification);
    endFrameChoice.setSelectedId (rangeLast + 1, juce::dontSendNotification);
}

void MorphPanel::reloadFromTable()
{
    tableSnapshot = std::atomic_load (&processor.banks[(size_t) oscillator()]);
    const int n = frameCountOfSnapshot();
    const int s = view.getSelectedFrame();
    // Starts at the selected frame but leaves room for a second one: of 8 frames, frame index 7
    // gives range 6-7 and index 3 gives 3-4. A table of one frame gives 0-0.
    rangeFirst = std::min (std::max (n - 2, 0), s);
    rangeLast = std::min (n - 1, rangeFirst + 1);
    fillFrameBoxes();
    loadEndpointsFromRange();
}

// Replaces both drafts with the table's frames, so strokes that were not built are lost.
void MorphPanel::loadEndpointsFromRange()
{
    if (tableSnapshot != nullptr)
    {
        startDraft.setSamples (tableSnapshot->frames[(size_t) juce::jlimit (0, 15, rangeFirst)]);
        endDraft.setSamples (tableSnapshot->frames[(size_t) juce::jlimit (0, 15, rangeLast)]);
    }
    dirtySettings = false;
    showMessage (chooseShapesText);
    const int n = frameCountOfSnapshot();
    // The largest count that still fits into 16 frames. With 14 frames and range 0-1 it is 1 - 14
    // - 0 + 15 = 2, so a selected 3 drops to 2. With 16 frames it is 0; the count then stays and
    // refresh disables the build button.
    const int a = rangeLast - n - rangeFirst + 15;
    if (a > 0 && a < countChoice.getSelectedId())
        countChoice.setSelectedId (a, juce::dontSendNotification);
    refresh();
}

// Tells whether the route set up by animate still has the source it was given and still targets
// the current oscillator's position. If either was changed elsewhere, the route counts as the
// user's own and the panel lets go of it.
bool MorphPanel::animationRouteHolds() const
{
    if (addedRoute < 0 || addedRoute >= vorn::routeCount)
        return false;
    const auto p = vorn::routeParameters (addedRoute);
    auto value = [this] (int index) { return processor.rawParameters[(size_t) index]->load(); };
    return vorn::routeCode (value (p.source), morphSourceCodeLimit) == addedSource
           && vorn::routeTargetParameter (value (p.mainTarget), value (p.extraTarget), value (p.interactionTarget),
                                          value (p.fxTarget))
                  == scanParameter();
}

// Brings the buttons and the slider in line with the current state. It runs after most actions and
// on each timer tick, so it must not send notifications.
void MorphPanel::refresh()
{
    if (! checkTable())
        return;
    undoStepButton.setEnabled (view.canUndo());
    redoStepButton.setEnabled (view.canRedo());

    const int n = frameCountOfSnapshot();
    const int count = countChoice.getSelectedId();
    // The same total that buildMorphBank computes, so the button is off when the build would be
    // refused for lack of room. Range 2-4 of 8 frames with count 3 gives 2 + 3 + 8 - 4 + 1 = 10.
    buildMorphButton.setEnabled (rangeFirst + count + n - rangeLast + 1 <= 16);
    buildMorphButton.setButtonText (dirtySettings ? "Build morph *" : "Build morph");

    // Left alone while the mouse is held, so a refresh does not move the slider under the pointer.
    if (! positionControl.isMouseButtonDown())
    {
        const float scan = processor.rawParameters[(size_t) scanParameter()]->load();
        // Without notification, as the slider's handler would write the value back to the
        // parameter.
        positionControl.setValue (vorn::scanToMorphPosition (rangeFirst, rangeLast, n, scan), juce::dontSendNotification);
    }

    if (addedRoute >= 0 && ! animationRouteHolds())
        addedRoute = -1;
    stopRouteButton.setEnabled (addedRoute >= 0);
    repaint();
}

void MorphPanel::timerCallback()
{
    // Polling is how host automation, matrix changes and a replaced table show up in the panel.
    refresh();
}

void MorphPanel::build()
{
    if (! checkTable())
        return;
    const int count = countChoice.getSelectedId();
    // A refused build changes nothing here: drafts, range and the changed mark stay, so the user
    // can adjust and try again.
    if (! view.buildMorph (rangeFirst, rangeLast, startDraft.getSamples().data(), endDraft.getSamples().data(), count,
                           styleChoice.getSelectedId() - 1, matchRmsToggle.getToggleState()))
    {
        showMessage (noRoomText);
        return;
    }
    // Takes over the new bank before anything calls checkTable, which would otherwise treat this
    // build as an outside change and reload the panel.
    tableSnapshot = std::atomic_load (&processor.banks[(size_t) oscillator()]);
    // The range now covers the built morph, from start wave to end wave: first 2 with count 3
    // becomes 2-6. Another build replaces these same frames.
    rangeLast = rangeFirst + count + 1;
    fillFrameBoxes();
    dirtySettings = false;
    showMessage (builtText);
    refresh();
}

// Asks planAnimate for a list of writes and then carries them out in the listed order. A refused
// plan returns before the first write, so nothing is left half set up.
void MorphPanel::animate()
{
    if (! checkTable())
        return;

    vorn::AnimateRequest request;
    // The plan reads live values through these callbacks and does not need the processor itself.
    request.parameterValue = [this] (int index) { return processor.rawParameters[(size_t) index]->load(); };
    request.hasMidiController = [this] (int index) { return processor.midiCcMap[(size_t) index].load() >= 0; };
    request.oscillator = oscillator();
    request.rangeStart = rangeFirst;
    request.rangeEnd = rangeLast;
    request.frameCount = frameCountOfSnapshot();
    request.settingsDirty = dirtySettings;

    const auto plan = vorn::planAnimate (request);
    if (plan.refused)
    {
        showMessage (plan.message);
        return;
    }

    using Kind = vorn::AnimateWrite::Kind;
    for (const auto& write : plan.writes)
    {
        switch (write.kind)
        {
            case Kind::sineTable:
            {
                vorn::StepTable sine {};
                // One full sine cycle over 32 steps: step 8 is 1, step 16 is about 0 and step 24
                // is -1.
                for (int k = 0; k < 32; ++k)
                    sine[(size_t) k] = (float) std::sin (6.283185307179586 * k / 32.0);
                processor.installTable (sine, write.index);
                break;
            }
            case Kind::disableContour:
            {
                // Read, changed and written back, so the contour keeps its points and only the
                // enabled flag is cleared.
                auto contour = processor.readContour (write.index);
                contour.enabled = false;
                processor.setContour (write.index, contour);
                break;
            }
            case Kind::parameter:
                processor.setParameterViaHost (write.index, write.value);
                break;
        }
    }

    // Both are kept so that animationRouteHolds can later recognise the route as the one added
    // here.
    addedRoute = plan.route;
    addedSource = plan.sourceCode;
    showMessage (plan.message);
    refresh();
}

void MorphPanel::stopAddedRoute()
{
    if (! checkTable())
        return;
    // Checked again at the click, since the route may have changed after the last refresh.
    if (addedRoute >= 0 && animationRouteHolds())
    {
        // Only the source is set to 0; the route's other parameters and the LFO keep their values.
        processor.setParameterViaHost (vorn::routeParameters (addedRoute).source, 0.0f);
        showMessage (stoppedText);
    }
    // Forgotten in either case, so the stop button goes off until animate adds a route again.
    addedRoute = -1;
    refresh();
}

void MorphPanel::undo()
{
    view.undoWaveEdit();
    // If the undo put another bank in place, checkTable notices it here and reloads the range and
    // the drafts.
    refresh();
}

void MorphPanel::redo()
{
    view.redoWaveEdit();
    refresh();
}

void MorphPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.7f));
    g.setColour (palettePanel);
    g.fillRoundedRectangle (juce::Rectangle<float> (230.0f, 160.0f, 920.0f, 620.0f), 10.0f);

    // Oscillator 0 is shown as A and 5 as F.
    const auto letter = juce::String::charToString ((juce::juce_wchar) ('A' + oscillator()));
    g.setColour (paletteText);
    auto text = [&g] (const juce::String& s, float size, int x, int y, int w, int h)
    {
        g.setFont (makeUiFont (size, 0));
        g.drawText (s, x, y, w, h, juce::Justification::centredLeft, true);
    };
    text ("OSCILLATOR " + letter + " / MORPH", 20.0f, 254, 177, 490, 30);
    text ("START WAVE - draw or load", 13.0f, 254, 220, 400, 24);
    text ("END WAVE - draw or load", 13.0f, 704, 220, 400, 24);
    text ("Morph Position - play a note, then sweep", 13.0f, 254, 550, 600, 24);
    text ("Build replaces only the selected frame range. Outside frames stay intact. Maximum 16 frames.", 12.0f, 254, 702, 870, 22);
    text ("Endpoint drawings are drafts until Build. Undo / redo restores tables; it does not undo Animate.", 12.0f, 254, 731, 870, 22);

    const int n = frameCountOfSnapshot();
    // The opposite of the build button's condition, so this text explains why the button is off.
    // 16 frames with range 0-1 and count 3 would give 0 + 3 + 16 - 1 + 1 = 19.
    if (tableSnapshot != nullptr && rangeFirst + countChoice.getSelectedId() + n - rangeLast + 1 > 16)
        text ("Too many frames: choose fewer intermediates or a wider endpoint range.", 12.0f, 254, 676, 870, 22);
}
