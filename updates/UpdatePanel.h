#pragma once

#include <JuceHeader.h>

#include "updates/UpdateManager.h"

/** The strip of the settings page that shows the update status, checks on request and opens the
    matched release's page or notes. It only reads copies of the manager's status; the manager
    outlives the panel. */
class UpdatePanel final : public juce::Component, private juce::Timer
{
public:
    explicit UpdatePanel (vorn::updates::Manager& manager);
    ~UpdatePanel() override;

    void resized() override;

    /** Rebuilds texts, colours, visibility and enablement from one status copy. */
    void refresh();

    /** Opens the release page (or its notes) when an update is available and the link is trusted by
        the manager's own configuration; nothing otherwise. */
    void openLink (bool releaseNotes);

    vorn::updates::Manager& manager;
    juce::TextButton checkButton { "Check for Updates" };
    juce::TextButton viewUpdateButton { "View Update" };
    juce::TextButton releaseNotesButton { "Release Notes" };
    juce::Label statusLabel;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdatePanel)
};

namespace vorn::updates
{
/** The release link that the panel may open for a status: the release notes or the update page of
    an available update, when that link is trusted by the allowed hosts; empty otherwise. */
juce::String chooseReleaseLink (const UpdateStatus& status, const juce::String& allowedHosts, bool releaseNotes);
} // namespace vorn::updates
