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

    /** While on, the panel refreshes itself twice a second (a check's progress, a theme change); its
        owner turns it on while the panel can be seen, so a closed settings page costs nothing. */
    void setRefreshing (bool shouldRefresh);
    bool isRefreshing() const noexcept { return isTimerRunning(); }

    /** Opens the release page (or its notes) when an update is available and the link is trusted by
        the manager's own configuration; nothing otherwise. */
    void openLink (bool releaseNotes);

    // The controls, for the settings page's tests to press and read.
    juce::TextButton& checkButton() noexcept { return checkNowButton; }
    juce::TextButton& viewUpdateButton() noexcept { return viewButton; }
    juce::TextButton& releaseNotesButton() noexcept { return notesButton; }
    const juce::Label& statusLabel() const noexcept { return statusText; }
    juce::String statusTooltip() { return statusText.getTooltip(); }

private:
    vorn::updates::Manager& manager;
    juce::TextButton checkNowButton { "Check for Updates" };
    juce::TextButton viewButton { "View Update" };
    juce::TextButton notesButton { "Release Notes" };
    juce::Label statusText;

    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdatePanel)
};

namespace vorn::updates
{
/** The release link that the panel may open for a status: the release notes or the update page of
    an available update, when that link is trusted by the allowed hosts; empty otherwise. */
juce::String chooseReleaseLink (const UpdateStatus& status, const juce::String& allowedHosts, bool releaseNotes);
} // namespace vorn::updates
