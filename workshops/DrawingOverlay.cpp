/*
 * Lays a second, larger wave view over the page and turns button and box actions into calls on it,
 * followed by refreshControls. The view is built on the page view's processor, layer and shared
 * sessions, so edits made in either one land in the same history. A 12 Hz timer runs the same
 * refresh and so picks up changes that bypass the handlers, such as a drawn stroke. Controls and
 * painted text sit at fixed coordinates, which have to be changed together.
 */
#include "workshops/DrawingOverlay.h"

#include "ui/PanelBox.h"
#include "ui/Palette.h"
#include "ui/UiFont.h"
#include "engine/banks/BuiltInShapes.h"
#include "workshops/MorphStyleNames.h"
#include "workshops/WaveView.h"

// The page view is held by reference and used by the status callback, so it must outlive the
// overlay.
DrawingOverlay::DrawingOverlay (WaveView& shown)
    : pageView (shown), workshopView (shown.getProcessor(), shown.layer(), shown.sharedSessions())
{
    // The preview mode is copied once, when the overlay opens.
    workshopView.setShowWarped (shown.showsWarped());
    workshopView.setStatusCallback ([this] (const juce::String& text) { pageView.reportStatus (text); });

    setComponentID ("waveWorkshop");
    setWantsKeyboardFocus (true);

    finishButton.setComponentID ("closeDrawing");
    undoStepButton.setComponentID ("waveUndo");
    redoStepButton.setComponentID ("waveRedo");
    addSineFrameButton.setComponentID ("addFrame");
    duplicateFrameButton.setComponentID ("duplicateFrame");
    deleteFrameButton.setComponentID ("deleteFrame");
    insertMorphFramesButton.setComponentID ("morphFrames");
    shapeChoice.setComponentID ("workshopShape");
    frameChoice.setComponentID ("workshopFrame");
    morphCountChoice.setComponentID ("morphCount");
    morphStyleChoice.setComponentID ("morphStyle");
    matchRmsToggle.setComponentID ("morphMatchLevel");

    // Item ids start at 1 because a JUCE combo box uses 0 for no selection. The handlers subtract
    // 1 to get the index of a shape, frame or style.
    shapeChoice.addItemList (vorn::getShapeNames (false), 1);
    shapeChoice.setTextWhenNothingSelected ("Load shape...");
    shapeChoice.setTooltip ("Replace only this frame / motion shape. Drawing stays available. Undo restores the previous shape.");
    morphStyleChoice.addItemList (vorn::getMorphStyleNames(), 1);
    morphStyleChoice.setSelectedId (2, juce::dontSendNotification);
    morphStyleChoice.setTooltip ("Linear: sample crossfade. Spectral: magnitude and phase blend. Sweep: harmonics rise up to 4x and return. Switch: low-to-high harmonic replacement.");
    // Here the id is the blend count itself. 14 is the most that fits, since the two endpoints and
    // 14 blends make 16 frames.
    for (int k = 1; k <= 14; ++k)
        morphCountChoice.addItem (juce::String (k) + (k == 1 ? " blend" : " blends"), k);
    morphCountChoice.setSelectedId (3, juce::dontSendNotification);
    matchRmsToggle.setTooltip ("Match generated frames to interpolated endpoint RMS, capped at unity peak and 8x correction. Endpoints stay unchanged. This is not perceived-loudness matching.");
    insertMorphFramesButton.setTooltip ("Insert the selected transformation between this frame and its next neighbor. Both endpoints are preserved. Maximum 16 frames.");

    finishButton.onClick = [this] { requestClose(); };
    undoStepButton.onClick = [this] { undo(); };
    redoStepButton.onClick = [this] { redo(); };
    shapeChoice.onChange = [this]
    {
        const int id = shapeChoice.getSelectedId();
        if (id > 0)
        {
            workshopView.loadShape (id - 1);
            // Going back to id 0 shows the prompt again and lets the same shape be picked twice in
            // a row, as a repeated selection would not count as a change.
            shapeChoice.setSelectedId (0, juce::dontSendNotification);
        }
        refreshControls();
    };
    frameChoice.onChange = [this]
    {
        const int id = frameChoice.getSelectedId();
        if (id > 0)
            workshopView.setSelectedFrame (id - 1);
        refreshControls();
    };
    addSineFrameButton.onClick = [this] { workshopView.insertFrame (false); refreshControls(); };
    duplicateFrameButton.onClick = [this] { workshopView.insertFrame (true); refreshControls(); };
    deleteFrameButton.onClick = [this] { workshopView.deleteFrame(); refreshControls(); };
    morphCountChoice.onChange = [this] { refreshControls(); };
    insertMorphFramesButton.onClick = [this]
    {
        // The count id is passed as it is, while the style id is one above its index: the preset
        // id 2 means style 1.
        workshopView.insertMorphFrames (morphCountChoice.getSelectedId(), morphStyleChoice.getSelectedId() - 1, matchRmsToggle.getToggleState());
        refreshControls();
    };

    // The casts give the braced list a single element type, without which the loop could not
    // deduce one.
    for (juce::Component* c : { (juce::Component*) &workshopView, (juce::Component*) &finishButton, (juce::Component*) &undoStepButton,
                                (juce::Component*) &redoStepButton, (juce::Component*) &addSineFrameButton,
                                (juce::Component*) &duplicateFrameButton, (juce::Component*) &deleteFrameButton,
                                (juce::Component*) &insertMorphFramesButton, (juce::Component*) &shapeChoice,
                                (juce::Component*) &frameChoice, (juce::Component*) &morphCountChoice,
                                (juce::Component*) &morphStyleChoice, (juce::Component*) &matchRmsToggle })
        addAndMakeVisible (c);

    // Fills the frame box and sets the enabled states now, before the first timer tick.
    refreshControls();
    startTimerHz (12);
}

DrawingOverlay::~DrawingOverlay()
{
    // Ends the ticks before the controls that refreshControls touches are destroyed.
    stopTimer();
}

void DrawingOverlay::resized()
{
    // Absolute positions that match the panel drawn in paint: the content runs from x = 254 to
    // 1126, 24 pixels inside the panel's edges at 230 and 1150.
    workshopView.setBounds (254, 352, 872, 338);
    finishButton.setBounds (1036, 184, 90, 28);
    undoStepButton.setBounds (848, 184, 82, 28);
    redoStepButton.setBounds (942, 184, 82, 28);
    shapeChoice.setBounds (254, 232, 162, 30);
    frameChoice.setBounds (428, 232, 138, 30);
    addSineFrameButton.setBounds (578, 232, 90, 30);
    duplicateFrameButton.setBounds (678, 232, 96, 30);
    deleteFrameButton.setBounds (784, 232, 76, 30);
    morphStyleChoice.setBounds (254, 278, 200, 30);
    matchRmsToggle.setBounds (468, 278, 192, 30);
    morphCountChoice.setBounds (870, 278, 112, 30);
    insertMorphFramesButton.setBounds (992, 278, 134, 30);
}

void DrawingOverlay::refreshControls()
{
    undoStepButton.setEnabled (workshopView.canUndo());
    redoStepButton.setEnabled (workshopView.canRedo());

    const int n = workshopView.getFrameCount();
    // The list is rebuilt only when the count changes, because each label contains the total.
    // Rebuilding it on every tick would needlessly clear the box.
    if (n != frameChoice.getNumItems())
    {
        frameChoice.clear (juce::dontSendNotification);
        for (int i = 1; i <= n; ++i)
            frameChoice.addItem ("Frame " + juce::String (i) + " / " + juce::String (n), i);
    }
    const int selected = workshopView.getSelectedFrame();
    // Set without notification: otherwise each refresh that moves the selection would run
    // onChange, which selects a frame and refreshes again.
    frameChoice.setSelectedId (selected + 1, juce::dontSendNotification);

    addSineFrameButton.setEnabled (n < 16);
    duplicateFrameButton.setEnabled (n < 16);
    deleteFrameButton.setEnabled (n > 1);
    // Needs a next frame to blend towards and room for the blends: 14 frames leave room for 2, so
    // a count of 3 disables the button.
    insertMorphFramesButton.setEnabled (selected < n - 1 && n + morphCountChoice.getSelectedId() <= 16);
}

void DrawingOverlay::timerCallback()
{
    refreshControls();
}

void DrawingOverlay::paint (juce::Graphics& g)
{
    // Darkens the whole page first, so the panel drawn next stands out from it.
    g.fillAll (juce::Colours::black.withAlpha (0.7f));
    drawPanelBox (g, 230, 166, 920, 608);

    // The layer is limited to 0-5, which keeps the letter within A to F.
    const auto letter = juce::String::charToString ((juce::juce_wchar) ('A' + juce::jlimit (0, 5, workshopView.layer())));
    g.setColour (paletteText);
    g.setFont (makeUiFont (18.0f, juce::Font::bold));
    g.drawText ("OSCILLATOR " + letter + " / WAVETABLE EDITOR", 254, 182, 540, 30, juce::Justification::centredLeft, false);

    g.setColour (paletteMutedText);
    g.setFont (makeUiFont (12.0f, 0));
    g.drawText ("Draw or load two neighboring waves; select the first, choose a style, then Insert morph.",
                254, 318, 872, 24, juce::Justification::centredLeft, true);
    g.drawText ("Play and move Position to audition. Endpoints stay intact; Undo restores the table. Maximum 16 frames.",
                254, 706, 872, 23, juce::Justification::centredLeft, true);
    g.setFont (makeUiFont (11.0f, 0));
    g.drawText ("Drag to draw. Undo / redo: Ctrl+Z / Ctrl+Y. History lasts while this editor stays open.",
                254, 734, 872, 22, juce::Justification::centredLeft, true);
}

// Refreshes at once, so the buttons and frame box don't lag until the next tick.
void DrawingOverlay::undo()
{
    workshopView.undoWaveEdit();
    refreshControls();
}

void DrawingOverlay::redo()
{
    workshopView.redoWaveEdit();
    refreshControls();
}
