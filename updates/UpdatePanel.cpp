/*
 * Shows the manager's status in a label and three buttons, and turns clicks into check requests or
 * opened links. Every path that changes the display goes through refresh, which works from one
 * status copy so that texts, colours and buttons agree. A timer repeats it while the owner has
 * refreshing switched on.
 */
#include "updates/UpdatePanel.h"

#include "ui/Palette.h"
#include "ui/UiFont.h"
#include "updates/BrowserLinkOpener.h"
#include "updates/TrustedUpdateLink.h"

using vorn::updates::UpdateState;

UpdatePanel::UpdatePanel (vorn::updates::Manager& m) : manager (m)
{
    setComponentID ("updatePanel");
    addAndMakeVisible (checkNowButton);
    addAndMakeVisible (viewButton);
    addAndMakeVisible (notesButton);
    addAndMakeVisible (statusText);
    checkNowButton.setComponentID ("checkForUpdates");
    viewButton.setComponentID ("viewUpdate");
    notesButton.setComponentID ("updateReleaseNotes");
    statusText.setFont (makeUiFont (14.0f, juce::Font::plain));

    checkNowButton.onClick = [this]
    {
        // The request sets the checking flag before it returns, so the refresh that follows can
        // already see it.
        manager.requestCheck (true);
        refresh(); // shows "Checking..." at once
    };
    viewButton.onClick = [this] { openLink (false); };
    notesButton.onClick = [this] { openLink (true); };

    refresh();
}

UpdatePanel::~UpdatePanel() = default;

// The buttons have fixed widths with gaps of 14 pixels: 176 + 14 = 190, and 190 + 135 + 14 = 339.
// The row ends at 484 and the label at 31 + 49 = 80, so a smaller panel cuts them off.
void UpdatePanel::resized()
{
    checkNowButton.setBounds (0, 0, 176, 28);
    viewButton.setBounds (190, 0, 135, 28);
    notesButton.setBounds (339, 0, 145, 28);
    statusText.setBounds (0, 31, getWidth(), 49);
}

void UpdatePanel::setRefreshing (bool shouldRefresh)
{
    // The timer itself is the on/off state, so repeated calls with the same value neither restart
    // it nor refresh again.
    if (shouldRefresh == isTimerRunning())
        return;

    if (shouldRefresh)
    {
        refresh();
        startTimerHz (2);
    }
    else
    {
        stopTimer();
    }
}

void UpdatePanel::timerCallback()
{
    if (isShowing())
        refresh();
}

void UpdatePanel::refresh()
{
    const auto s = manager.getStatus();
    const bool available = s.state == UpdateState::updateAvailable;

    // Matches requestCheck, which ignores a request in these two states.
    checkNowButton.setEnabled (! s.checking && s.state != UpdateState::notConfigured);
    checkNowButton.setButtonText (s.checking ? "Checking..." : "Check for Updates");
    viewButton.setVisible (available);
    notesButton.setVisible (available);

    // Set every time, so a theme change shows within half a second.
    statusText.setColour (juce::Label::textColourId, currentPalette[available ? 6 : 5]);

    juce::String text = s.message;

    if (available)
    {
        // A plain result (fresh or cached) starts with the product name; anything else is a failure
        // text that still shows the last successful result.
        const auto secondLine = s.message.startsWith ("Tindrel ") ? s.release.message : s.message;
        text = "Update Available: Tindrel " + s.release.version + " is available.\n" + secondLine;
    }

    statusText.setText (text, juce::dontSendNotification);

    // The tooltip carries the full message, which the label replaces with the release's own text
    // after a plain result.
    juce::String tip = s.message;

    if (s.lastSuccessTime >= 1)
        tip << "\nLast successful check: " << juce::Time (s.lastSuccessTime).toString (true, true, true, false);

    statusText.setTooltip (tip);
}

void UpdatePanel::openLink (bool releaseNotes)
{
    // A fresh status, checked against the manager's own allowed hosts.
    const auto link = vorn::updates::chooseReleaseLink (manager.getStatus(), manager.getConfiguration().allowedHosts,
                                                        releaseNotes);
    if (link.isNotEmpty())
        vorn::updates::linkOpener() (link);
}

namespace vorn::updates
{
// The state is tested as well as the link, so a leftover address in a status without an available
// update is never returned.
juce::String chooseReleaseLink (const UpdateStatus& status, const juce::String& allowedHosts, bool releaseNotes)
{
    const auto& link = releaseNotes ? status.release.releaseNotesUrl : status.release.updateUrl;
    if (status.state != UpdateState::updateAvailable || ! isTrustedUpdateLink (link, allowedHosts))
        return {};
    return link;
}
} // namespace vorn::updates
