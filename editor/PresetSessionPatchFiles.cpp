// The preset session's patch chooser and save panel: launching the dialog, what the page refreshes after
// completePatchChoice (PatchFiles), opening the panel filled from the live sound, and saving a variation.
#include "editor/PresetSessionController.h"

#include "editor/BrowserSection.h"
#include "editor/FooterSection.h"
#include "editor/OverlayHost.h"
#include "engine/VornProcessor.h"
#include "library/PatchFiles.h"
#include "library/PresetIdentity.h"
#include "library/PresetListFilter.h"
#include "library/SavePanelFields.h"
#include "library/UserSavePanel.h"
#include "library/UserPresetLibrary.h"

// What the editor does with a patch file the user chose: the file work is completePatchChoice's
// (regular files within the size limit only, a checked temporary file replacing the target); the
// editor shows the status and refreshes what a new sound or a saved one changes.
void PresetSessionController::handlePatchChoice (const juce::WeakReference<PresetSessionController>& controller,
                                                  const PatchChooserRequest& request, const juce::File& chosen, bool overwriteConfirmed)
{
    auto* page = controller.get();

    if (page == nullptr)
        return;

    const auto result = completePatchChoice (page->processor, request, chosen, overwriteConfirmed);

    if (result.outcome == PatchOutcome::needsOverwriteConfirmation)
    {
        // The chosen name was given the ".vorn" extension after the dialog's own overwrite question.
        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, "Save patch",
                                            result.target.getFileName() + " already exists. Do you want to replace it?",
                                            "Replace", "Cancel", nullptr,
                                            juce::ModalCallbackFunction::create ([controller, request, chosen] (int choice)
                                            {
                                                if (choice == 1)
                                                    handlePatchChoice (controller, request, chosen, true);
                                            }));
        return;
    }

    if (result.status.isNotEmpty())
        page->footerSection.post (result.status);

    if (result.outcome == PatchOutcome::opened)
        page->followPresetSession (page->session.soundArrived (vorn::browser::SoundOrigin::loaded));
    else if (result.outcome == PatchOutcome::saved)
        page->followPresetSession (page->session.saved());
}

void PresetSessionController::launchPatchChooser (bool save)
{
    // An export from the save panel (shown or hidden) carries the panel's identity, fixed now.
    PatchChooserRequest request { juce::Component::SafePointer<juce::Component> (&window), save, {} };

    if (auto* panel = overlayHost.savePanel(); save && panel != nullptr)
        request.exportIdentity = vorn::browser::exportIdentityOf (panel->fields(), session.title().name);
    const auto suggested = save ? vorn::browser::suggestedExportFile (request.exportIdentity, session.title().name) : juce::File();

    const int flags = save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                 | juce::FileBrowserComponent::warnAboutOverwriting
                           : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    overlayHost.launchFileChooser (std::make_unique<juce::FileChooser> (save ? "Save Tindrel patch" : "Open Tindrel patch",
                                                                        suggested, "*.vorn", true, false, nullptr),
                                   flags, [controller = juce::WeakReference<PresetSessionController> (this), request] (const juce::FileChooser& chooser)
                                   {
                                       handlePatchChoice (controller, request, chooser.getResult(), false);
                                   });
}

void PresetSessionController::showUserSavePanel()
{
    auto& panel = overlayHost.openSavePanel (
        vorn::browser::prefillSavePanel (session.title().name, processor.parameters.state));

    juce::WeakReference<PresetSessionController> safe (this);
    panel.setOnSave ([safe]
    {
        if (auto* page = safe.get())
            page->saveUserVariation();
    });
    panel.setOnExport ([safe]
    {
        if (auto* page = safe.get())
        {
            page->overlayHost.close (vorn::page::Overlay::savePanel);
            page->launchPatchChooser (true);
        }
    });
}

void PresetSessionController::saveUserVariation()
{
    auto* savePanel = overlayHost.savePanel();
    if (savePanel == nullptr || savingUserVariation)
        return;

    juce::MemoryBlock state;
    const auto content = processor.getPresetState (state);

    auto [name, category, notes] = savePanel->fields();

    // Typing mistakes are told at once; the save itself, which may wait for another instance's lock,
    // runs on the library service's worker.
    if (const auto refusal = UserPresetLibrary::checkNewPreset (state, name, category, notes); refusal.isNotEmpty())
    {
        savePanel->showError (refusal);
        return;
    }

    savingUserVariation = true;
    savePanel->setSaving (true);
    juce::WeakReference<PresetSessionController> safe (this);
    browserSection.userLibrary().saveNew (state, name, category, notes, [safe, content] (const juce::String& error, const UserPresetInfo& saved)
    {
        if (auto* page = safe.get())
            page->finishUserVariationSave (error, saved, content);
    });
}

void PresetSessionController::finishUserVariationSave (const juce::String& error, const UserPresetInfo& saved,
                                        vorn::StateContent content)
{
    savingUserVariation = false;

    auto* savePanel = overlayHost.savePanel();
    if (savePanel != nullptr)
        savePanel->setSaving (false);

    if (error.isNotEmpty())
    {
        if (savePanel != nullptr)
            savePanel->showError (error);
        return;
    }

    // The live sound is now the new preset.
    setLivePresetIdentity (processor, saved);
    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));

    // The menu first: the title finds the new preset's entry among the rebuilt user entries.
    browserSection.takeUserPresets();
    followPresetSession (session.saved());
    browserSection.showUserPresets();

    footerSection.post (vorn::browser::savedVariationStatus (saved, content), saved.notes);

    overlayHost.close (vorn::page::Overlay::savePanel);
}
