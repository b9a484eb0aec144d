#pragma once

#include <JuceHeader.h>

#include <functional>

class WaveView;

/** The wave workshop: a full-page overlay that borrows an oscillator's wave view, shows it larger and
    offers undo and redo, shapes, frame selection, adding, duplicating and deleting frames and
    inserting morph frames. Every action is one call of the view (one undo step). Done calls onClose; the editor takes the view back and deletes the overlay later, never inside the
    overlay's own handler. */
class DrawingOverlay : public juce::Component, private juce::Timer
{
public:
    explicit DrawingOverlay (WaveView& view);
    ~DrawingOverlay() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** One step back or forward in the view's edit history. */
    void undo();
    void redo();

    /** Brings the buttons and boxes in line with the view's source (frame count, selection, history). */
    void refreshControls();

    /** The borrowed view, which the editor takes back when the overlay closes. */
    WaveView& getView() noexcept { return view; }

    WaveView& view;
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
