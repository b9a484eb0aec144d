#pragma once

#include <JuceHeader.h>

#include "workshops/WaveView.h"

#include <functional>

/** The wave workshop: a full-page overlay with a larger view of the oscillator a page view shows,
    editing through that view's edit sessions (one history for both), with undo and redo, shapes,
    frame selection, adding, duplicating and deleting frames and inserting morph frames. Every action
    is one call of its view (one undo step). Done calls onClose; the editor deletes the
    overlay later, never inside the overlay's own handler. */
class DrawingOverlay : public juce::Component, private juce::Timer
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

    WaveView& pageView;
    WaveView view;
    std::function<void()> onClose;

    juce::TextButton doneButton { "Done" };
    juce::TextButton undoButton { "Undo" };
    juce::TextButton redoButton { "Redo" };
    juce::TextButton addSineButton { "Add sine" };
    juce::TextButton duplicateButton { "Duplicate" };
    juce::TextButton deleteButton { "Delete" };
    juce::TextButton insertMorphButton { "Insert morph" };
    juce::ComboBox shapeBox;
    juce::ComboBox frameBox;
    juce::ComboBox morphCountBox;
    juce::ComboBox morphStyleBox;
    juce::ToggleButton matchToggle { "Match frame RMS" };

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawingOverlay)
};
