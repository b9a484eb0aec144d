#pragma once

#include <JuceHeader.h>

#include <functional>

class WaveView;

/** The wave workshop: a full-page overlay that borrows an oscillator's wave view, shows it larger and
    gives it back when it closes. Done and Escape call onClose; the editor deletes the overlay later. */
class DrawingOverlay : public juce::Component
{
public:
    explicit DrawingOverlay (WaveView& view);
    ~DrawingOverlay() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    /** The borrowed view, which the editor takes back when the overlay closes. */
    WaveView& getView() noexcept { return view; }

    WaveView& view;
    std::function<void()> onClose;
    juce::TextButton doneButton { "Done" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawingOverlay)
};
