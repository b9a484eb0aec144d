#include "workshops/DrawingOverlay.h"

#include "ui/PanelBox.h"
#include "ui/Palette.h"
#include "ui/UiFont.h"
#include "engine/banks/BuiltInShapes.h"
#include "workshops/MorphStyleNames.h"
#include "workshops/WaveView.h"

DrawingOverlay::DrawingOverlay (WaveView& shown)
    : pageView (shown), view (shown.processor, shown.layer(), shown.sharedSessions())
{
    view.showWarped = shown.showWarped;
    view.onStatus = [this] (const juce::String& text)
    {
        if (pageView.onStatus)
            pageView.onStatus (text);
    };

    setComponentID ("waveWorkshop");
    setWantsKeyboardFocus (true);

    doneButton.setComponentID ("closeDrawing");
    undoButton.setComponentID ("waveUndo");
    redoButton.setComponentID ("waveRedo");
    addSineButton.setComponentID ("addFrame");
    duplicateButton.setComponentID ("duplicateFrame");
    deleteButton.setComponentID ("deleteFrame");
    insertMorphButton.setComponentID ("morphFrames");
    shapeBox.setComponentID ("workshopShape");
    frameBox.setComponentID ("workshopFrame");
    morphCountBox.setComponentID ("morphCount");
    morphStyleBox.setComponentID ("morphStyle");
    matchToggle.setComponentID ("morphMatchLevel");

    shapeBox.addItemList (vorn::getShapeNames (false), 1);
    shapeBox.setTextWhenNothingSelected ("Load shape...");
    shapeBox.setTooltip ("Replace only this frame / motion shape. Drawing stays available. Undo restores the previous shape.");
    morphStyleBox.addItemList (vorn::getMorphStyleNames(), 1);
    morphStyleBox.setSelectedId (2, juce::dontSendNotification);
    morphStyleBox.setTooltip ("Linear: sample crossfade. Spectral: magnitude and phase blend. Sweep: harmonics rise up to 4x and return. Switch: low-to-high harmonic replacement.");
    for (int k = 1; k <= 14; ++k)
        morphCountBox.addItem (juce::String (k) + (k == 1 ? " blend" : " blends"), k);
    morphCountBox.setSelectedId (3, juce::dontSendNotification);
    matchToggle.setTooltip ("Match generated frames to interpolated endpoint RMS, capped at unity peak and 8x correction. Endpoints stay unchanged. This is not perceived-loudness matching.");
    insertMorphButton.setTooltip ("Insert the selected transformation between this frame and its next neighbor. Both endpoints are preserved. Maximum 16 frames.");

    doneButton.onClick = [this] { if (onClose) onClose(); };
    undoButton.onClick = [this] { undo(); };
    redoButton.onClick = [this] { redo(); };
    shapeBox.onChange = [this]
    {
        const int id = shapeBox.getSelectedId();
        if (id > 0)
        {
            view.loadShape (id - 1);
            shapeBox.setSelectedId (0, juce::dontSendNotification);
        }
        refreshControls();
    };
    frameBox.onChange = [this]
    {
        const int id = frameBox.getSelectedId();
        if (id > 0)
            view.setSelectedFrame (id - 1);
        refreshControls();
    };
    addSineButton.onClick = [this] { view.insertFrame (false); refreshControls(); };
    duplicateButton.onClick = [this] { view.insertFrame (true); refreshControls(); };
    deleteButton.onClick = [this] { view.deleteFrame(); refreshControls(); };
    morphCountBox.onChange = [this] { refreshControls(); };
    insertMorphButton.onClick = [this]
    {
        view.insertMorphFrames (morphCountBox.getSelectedId(), morphStyleBox.getSelectedId() - 1, matchToggle.getToggleState());
        refreshControls();
    };

    for (juce::Component* c : { (juce::Component*) &view, (juce::Component*) &doneButton, (juce::Component*) &undoButton,
                                (juce::Component*) &redoButton, (juce::Component*) &addSineButton,
                                (juce::Component*) &duplicateButton, (juce::Component*) &deleteButton,
                                (juce::Component*) &insertMorphButton, (juce::Component*) &shapeBox,
                                (juce::Component*) &frameBox, (juce::Component*) &morphCountBox,
                                (juce::Component*) &morphStyleBox, (juce::Component*) &matchToggle })
        addAndMakeVisible (c);

    refreshControls();
    startTimerHz (12);
}

DrawingOverlay::~DrawingOverlay()
{
    stopTimer();
}

void DrawingOverlay::resized()
{
    view.setBounds (254, 352, 872, 338);
    doneButton.setBounds (1036, 184, 90, 28);
    undoButton.setBounds (848, 184, 82, 28);
    redoButton.setBounds (942, 184, 82, 28);
    shapeBox.setBounds (254, 232, 162, 30);
    frameBox.setBounds (428, 232, 138, 30);
    addSineButton.setBounds (578, 232, 90, 30);
    duplicateButton.setBounds (678, 232, 96, 30);
    deleteButton.setBounds (784, 232, 76, 30);
    morphStyleBox.setBounds (254, 278, 200, 30);
    matchToggle.setBounds (468, 278, 192, 30);
    morphCountBox.setBounds (870, 278, 112, 30);
    insertMorphButton.setBounds (992, 278, 134, 30);
}

void DrawingOverlay::refreshControls()
{
    undoButton.setEnabled (view.canUndo());
    redoButton.setEnabled (view.canRedo());

    const int n = view.getFrameCount();
    if (n != frameBox.getNumItems())
    {
        frameBox.clear (juce::dontSendNotification);
        for (int i = 1; i <= n; ++i)
            frameBox.addItem ("Frame " + juce::String (i) + " / " + juce::String (n), i);
    }
    const int selected = view.getSelectedFrame();
    frameBox.setSelectedId (selected + 1, juce::dontSendNotification);

    addSineButton.setEnabled (n < 16);
    duplicateButton.setEnabled (n < 16);
    deleteButton.setEnabled (n > 1);
    insertMorphButton.setEnabled (selected < n - 1 && n + morphCountBox.getSelectedId() <= 16);
}

void DrawingOverlay::timerCallback()
{
    refreshControls();
}

void DrawingOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.7f));
    drawPanelBox (g, 230, 166, 920, 608);

    const auto letter = juce::String::charToString ((juce::juce_wchar) ('A' + juce::jlimit (0, 5, view.layer())));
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

void DrawingOverlay::undo()
{
    view.undoWaveEdit();
    refreshControls();
}

void DrawingOverlay::redo()
{
    view.redoWaveEdit();
    refreshControls();
}
