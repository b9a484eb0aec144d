#pragma once

#include <JuceHeader.h>

#include "library/SavePanelFields.h"
#include "ui/CloseRequest.h"
#include "ui/TextField.h"

#include <functional>

/** The page-covering panel in which the user names the current sound, gives it a category and notes,
    and saves it as a new user preset or exports it as a patch file. The editor answers its save,
    export and close requests. */
class UserSavePanel : public juce::Component,
                      public ui::CloseRequest
{
public:
    UserSavePanel();
    ~UserSavePanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Puts the texts into the three fields. */
    void fill (const vorn::browser::SavePanelFields& fields);
    /** The texts of the three fields as typed. */
    vorn::browser::SavePanelFields fields() const;
    /** Shows why a save was refused. */
    void showError (const juce::String& text);
    /** "Save variation" is disabled while a save runs. */
    void setSaving (bool saving);

    /** What "Save variation" and "Export .vorn..." do; "Cancel" (or Escape in a text box) asks to close. */
    void setOnSave (std::function<void()> callback) { onSave = std::move (callback); }
    void setOnExport (std::function<void()> callback) { onExport = std::move (callback); }

    // The widgets the user types into and clicks.
    juce::TextEditor& nameEditor() noexcept { return nameField; }
    juce::TextEditor& categoryEditor() noexcept { return categoryField; }
    juce::TextEditor& notesEditor() noexcept { return notesField; }
    juce::TextButton& saveButton() noexcept { return saveVariationButton; }
    juce::TextButton& exportButton() noexcept { return exportPatchButton; }
    const juce::Label& errorLabel() const noexcept { return errorText; }

private:
    ui::TextField nameField;
    ui::TextField categoryField;
    ui::TextField notesField;
    juce::Label errorText;
    juce::TextButton saveVariationButton { "Save variation" };
    juce::TextButton exportPatchButton { "Export .vorn..." };
    juce::TextButton cancelButton { "Cancel" };

    std::function<void()> onSave;
    std::function<void()> onExport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserSavePanel)
};
