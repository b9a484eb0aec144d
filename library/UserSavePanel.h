#pragma once

#include <JuceHeader.h>

#include <functional>

/** The save panel over the page (its fields come with the user preset work): a full-page panel
    that closes with Cancel or Escape. */
class UserSavePanel : public juce::Component
{
public:
    UserSavePanel();
    ~UserSavePanel() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

    juce::TextButton cancelButton { "Cancel" };
    std::function<void()> onClose;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserSavePanel)
};
