#pragma once

#include <JuceHeader.h>

#include <functional>

class WaveView;

/** The morph builder: a full-page overlay over one oscillator's wave view. Done and Escape call
    onClose; the editor deletes the panel later. */
class MorphPanel : public juce::Component
{
public:
    explicit MorphPanel (WaveView& view);
    ~MorphPanel() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    WaveView& view;
    std::function<void()> onClose;
    juce::TextButton doneButton { "Done" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorphPanel)
};
