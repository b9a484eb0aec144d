#pragma once

#include <JuceHeader.h>

#include <functional>

/** The page-covering panel in which the user names the current sound, gives it a category and notes,
    and saves it as a new user preset or exports it as a patch file. The editor wires the buttons;
    Cancel (and Escape in a text box) runs onCancel. */
class UserSavePanel : public juce::Component
{
public:
    UserSavePanel();
    ~UserSavePanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextEditor nameEditor;
    juce::TextEditor categoryEditor;
    juce::TextEditor notesEditor;
    juce::Label errorLabel;
    juce::TextButton saveButton { "Save variation" };
    juce::TextButton exportButton { "Export .vorn..." };
    juce::TextButton cancelButton { "Cancel" };
    std::function<void()> onCancel;

private:
    void cancel();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserSavePanel)
};
