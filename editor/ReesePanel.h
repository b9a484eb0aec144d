#pragma once

#include <JuceHeader.h>

#include <functional>

/** The unison page: a full-page panel holding the unison voice count, detune and spread controls
    (moved in by the editor) and a Done button. */
class ReesePanel : public juce::Component
{
public:
    ReesePanel();
    ~ReesePanel() override;

    void paint (juce::Graphics&) override;

    juce::TextButton doneButton { "Done" };
    std::function<void()> onClose;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReesePanel)
};
