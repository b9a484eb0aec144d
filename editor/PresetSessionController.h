#pragma once

#include <JuceHeader.h>

#include "engine/state/StateBlobWriter.h"
#include "library/PresetListEntry.h"
#include "library/PresetSession.h"
#include "library/UserPresetInfo.h"

#include <functional>

class BrowserSection;
class FooterSection;
class HeaderSection;
class OverlayHost;
class VornProcessor;
struct PatchChooserRequest;

/** The playing sound's preset session and what follows from it: loading a browser entry, the header's
    title and A/B buttons, the A/B switches and the copy of A to B, the patch chooser and the save
    panel. It talks to the header, the browser, the footer and the overlay host through their own
    interfaces; when an A/B switch restores a sound it tells onSoundRestored, and the page refreshes
    the controls that depend on the sound. */
class PresetSessionController
{
public:
    /** `window` is the editor, whose safe pointer a patch choice carries. */
    PresetSessionController (VornProcessor& processor, juce::Component& window, OverlayHost& overlays,
                             HeaderSection& header, BrowserSection& browser, FooterSection& footer);
    ~PresetSessionController();

    /** The title, edited mark and A/B follow-ups of the sound that is playing. */
    vorn::browser::PresetSession& presetSession() noexcept { return session; }
    const vorn::browser::PresetSession& presetSession() const noexcept { return session; }

    /** Redraws what a transition of the preset session changed: A/B buttons, header, list. */
    void followPresetSession (vorn::browser::SessionChange change);
    /** Loads a browser entry (factory or user preset) and follows the session's transition. */
    void loadPresetEntry (const PresetListEntry& entry);
    void launchPatchChooser (bool save);
    /** Opens the save panel filled from the live sound. */
    void showUserSavePanel();
    void saveUserVariation();
    /** What a user preset save that the library service finished changes here (message thread). */
    void finishUserVariationSave (const juce::String& error, const UserPresetInfo& saved, vorn::StateContent content);
    /** Switches the A/B comparison; a restored sound is told to onSoundRestored. */
    void switchCompare (int slot);
    void copyCompareAToB();

    /** The page refreshes the controls that depend on the sound an A/B switch restored. */
    std::function<void()> onSoundRestored;

private:
    VornProcessor& processor;
    juce::Component& window;
    OverlayHost& overlayHost;
    HeaderSection& headerSection;
    BrowserSection& browserSection;
    FooterSection& footerSection;
    vorn::browser::PresetSession session; // title, edited mark and its baseline, A/B follow-ups
    bool savingUserVariation = false;     // a save is on the library service's worker

    /** What the controller does with a patch file the user chose (the editor's window may be gone). */
    static void handlePatchChoice (const juce::WeakReference<PresetSessionController>& controller,
                                   const PatchChooserRequest& request, const juce::File& chosen, bool overwriteConfirmed);
    /** The header's title and category from the preset session. */
    void refreshPatchHeader();

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetSessionController)
    JUCE_DECLARE_NON_COPYABLE (PresetSessionController)
};
