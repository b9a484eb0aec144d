#pragma once

#include <JuceHeader.h>

#include "ui/CloseRequest.h"
#include "workshops/WaveView.h"

#include <functional>

/** The wave workshop: a full-page overlay with a larger view of the oscillator a page view shows,
    editing through that view's edit sessions (one history for both), with undo and redo, shapes,
    frame selection, adding, duplicating and deleting frames and inserting morph frames. Every action
    is one call of its view (one undo step). Done asks to close; the editor deletes the
    overlay later, never inside the overlay's own handler. */
class DrawingOverlay : public juce::Component,
                       public ui::CloseRequest,
                       private juce::Timer
{
public:
    /** Shows the source of `pageView`, sharing its sessions, preview mode and status reports. */
    explicit DrawingOverlay (WaveView& pageView);
    ~DrawingOverlay() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** One step back or forward in the view's edit history. */
    void undo();
    void redo();

    /** Brings the buttons and boxes in line with the view's source (frame count, selection, history). */
    void refreshControls();

    /** The page view whose source the workshop shows. */
    WaveView& getPageView() noexcept { return pageView; }

    // The workshop's view and the controls the user works.
    WaveView& view() noexcept { return workshopView; }
    juce::TextButton& doneButton() noexcept { return finishButton; }
    juce::TextButton& undoButton() noexcept { return undoStepButton; }
    juce::TextButton& redoButton() noexcept { return redoStepButton; }
    juce::TextButton& addSineButton() noexcept { return addSineFrameButton; }
    juce::TextButton& duplicateButton() noexcept { return duplicateFrameButton; }
    juce::TextButton& deleteButton() noexcept { return deleteFrameButton; }
    juce::TextButton& insertMorphButton() noexcept { return insertMorphFramesButton; }
    juce::ComboBox& shapeBox() noexcept { return shapeChoice; }
    juce::ComboBox& frameBox() noexcept { return frameChoice; }
    juce::ComboBox& morphCountBox() noexcept { return morphCountChoice; }
    juce::ComboBox& morphStyleBox() noexcept { return morphStyleChoice; }
    juce::ToggleButton& matchToggle() noexcept { return matchRmsToggle; }

private:
    WaveView& pageView;
    WaveView workshopView;

    juce::TextButton finishButton { "Done" };
    juce::TextButton undoStepButton { "Undo" };
    juce::TextButton redoStepButton { "Redo" };
    juce::TextButton addSineFrameButton { "Add sine" };
    juce::TextButton duplicateFrameButton { "Duplicate" };
    juce::TextButton deleteFrameButton { "Delete" };
    juce::TextButton insertMorphFramesButton { "Insert morph" };
    juce::ComboBox shapeChoice;
    juce::ComboBox frameChoice;
    juce::ComboBox morphCountChoice;
    juce::ComboBox morphStyleChoice;
    juce::ToggleButton matchRmsToggle { "Match frame RMS" };

    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawingOverlay)
};
