// The wavetable import dialog of the editor's oscillator sections.
#include "editor/VornEditor.h"

#include "engine/VornProcessor.h"

void VornEditor::openWavetableImport (int slot)
{
    if (slot < 0 || slot > 5)
        return;
    // Ids 1-4 give 256, 512, 1024 and 2048 samples; with no selection the id is 0 and counts as 1.
    // The size is read before the dialog opens, so a later change of the box does not affect this
    // import.
    const int frameSize = 128 << juce::jlimit (1, 4, importSizeBox.getSelectedId());
    // Kept in a member because launchAsync returns at once and the chooser must outlive this call.
    activeFileChooser = std::make_unique<juce::FileChooser> ("Import wavetable: WAV/AIFF, 1-16 complete frames",
                                                             juce::File(), "*.wav;*.aif;*.aiff");
    // Turns null when the editor is deleted while the dialog is open; the callback then does
    // nothing.
    juce::Component::SafePointer<juce::Component> safe (this);
    activeFileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                    [safe, slot, frameSize] (const juce::FileChooser& chooser)
                                    {
                                        auto* editor = getEditorFromSafePointer (safe);
                                        const auto file = chooser.getResult();
                                        if (editor == nullptr || file == juce::File())
                                            return;
                                        const auto status = editor->processor.importWavetableFile (slot, file, frameSize);
                                        // An empty status stands for success and is replaced by a
                                        // text of its own.
                                        editor->statusMessage.setText (status.isNotEmpty() ? status : "Wavetable imported. Frames are embedded when you save.",
                                                                       juce::dontSendNotification);
                                        // The import goes through the processor, not through a
                                        // view's own edit path, so the views are repainted here.
                                        editor->waveA.repaint();
                                        editor->waveB.repaint();
                                    });
}
