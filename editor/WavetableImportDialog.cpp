// The wavetable import dialog of the editor's oscillator sections.
#include "editor/WavetableImportDialog.h"

#include "editor/MainPage.h"
#include "engine/VornProcessor.h"
#include "workshops/WavetableImportCompletion.h"

void finishWavetableImport (const juce::Component::SafePointer<juce::Component>& safe, int slot, const juce::File& file,
                            int frameSize)
{
    auto* page = getPageFromSafePointer (safe);
    if (page == nullptr)
        return;
    // Oscillator A's view keeps the history of slot 0, the oscillator page's view that of slots 1-5.
    auto& view = page->oscillators().viewForSlot (slot);
    const auto text = vorn::completeWavetableImport (view, slot, file, frameSize);
    if (! text.has_value())
        return;
    // The whole message is the tooltip too: the line is short for a refusal's explanation.
    page->footer().post (*text, *text);
    page->oscillators().repaintViews();
}

void MainPage::openWavetableImport (int slot, int frameSize)
{
    if (slot < 0 || slot > 5)
        return;
    // The slot and the frame size are bound now: later changes of the page or the size box do not
    // affect the pending import.
    juce::Component::SafePointer<juce::Component> safe (&window);
    overlayHost.launchFileChooser (std::make_unique<juce::FileChooser> ("Import wavetable: WAV/AIFF, 1-16 complete frames",
                                                                        juce::File(), "*.wav;*.aif;*.aiff"),
                                   juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                   [safe, slot, frameSize] (const juce::FileChooser& chooser)
                                   { finishWavetableImport (safe, slot, chooser.getResult(), frameSize); });
}
