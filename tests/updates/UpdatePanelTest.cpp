// The update panel on a real manager whose checks go through the real HTTP transport to a loopback
// server (the manager's request re-aimed there), so every status the panel shows comes from a check.
#include "updates/UpdatePanel.h"

#include "ui/Palette.h"
#include "updates/BrowserLinkOpener.h"

#include "LoopbackHttpServer.h"
#include "ReaimedTransport.h"
#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

namespace vorn::updates
{
namespace
{
using test::LoopbackHttpServer;
using test::ReaimedTransport;
using test::ReleaseFields;

// What the loopback server answers to the next request. slowUpdate sends the same manifest as
// update, only later, so that a test can look at the panel while a check is still running.
enum class Reply { upToDate, noCompatible, serverError, update, slowUpdate };

// Each test builds its manager and then its panel as locals, so the panel goes before the manager
// it refers to, and both are gone when TearDown runs and the server stops.
class UpdatePanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The palette is global and one of the tests changes it, so each test starts from the same
        // one.
        currentPalette = makeThemePalette (0, 0);
        savedOpener = linkOpener();
        // Records the link instead of starting a browser. The lambda holds this fixture, so
        // TearDown has to put the saved opener back before the fixture is destroyed.
        linkOpener() = [this] (const juce::String& link) { opened.add (link); return true; };
    }

    void TearDown() override
    {
        linkOpener() = savedOpener;
        test::removeLockFile (config);
    }

    // Builds from config as it stands at the call, so a test changes config first. Managers made
    // in one test share the folder, and with it the stored state, and the fake clock.
    std::unique_ptr<Manager> makeManager()
    {
        return std::make_unique<Manager> (config, folder.get(),
                                          std::make_unique<ReaimedTransport> (server.url ("")),
                                          clock.function());
    }

    static juce::Colour labelColour (const UpdatePanel& panel)
    {
        return panel.statusLabel().findColour (juce::Label::textColourId);
    }

    // Atomic because a test changes it while the server is running. It is declared before the
    // server, whose handler reads it, so it is constructed earlier and destroyed later.
    std::atomic<Reply> reply { Reply::upToDate };
    LoopbackHttpServer server { [this] (const LoopbackHttpServer::Request&)
    {
        LoopbackHttpServer::Reply r;

        // The test configuration is 0.19.1 on linux: a release 0.19.1 is not newer, one for
        // windows does not fit, and the unchanged default release 0.20.0-beta.1 is an update.
        switch (reply.load())
        {
            case Reply::upToDate:     r.body = test::makeManifest ({ test::releaseWithVersion ("0.19.1") }).toStdString(); break;
            case Reply::noCompatible: r.body = test::makeManifest ({ ReleaseFields().text ("platform", "windows") }).toStdString(); break;
            case Reply::serverError:  r.status = 500; r.reason = "Server Error"; r.body = "{}"; break;
            // 1500 ms leaves time for the assertions on a running check and stays well inside the
            // five seconds that waitForIdle allows.
            case Reply::slowUpdate:   r.delayBeforeReplyMs = 1500; [[fallthrough]];
            case Reply::update:       r.body = test::makeManifest ({ ReleaseFields() }).toStdString(); break;
        }

        return r;
    } };

    test::TemporaryFolder folder;
    Configuration config = test::makeManagerConfiguration();
    test::FakeClock clock;
    juce::StringArray opened;
    LinkOpener savedOpener;
};

TEST_F (UpdatePanelTest, WithoutAValidConfigurationNothingCanBeChecked)
{
    config.platform = "Windows";
    auto manager = makeManager();
    UpdatePanel panel (*manager);

    EXPECT_FALSE (panel.checkButton().isEnabled());
    EXPECT_EQ (panel.checkButton().getButtonText(), "Check for Updates");
    EXPECT_EQ (panel.statusLabel().getText(), "Update checks are not configured for this build.");
    EXPECT_EQ (labelColour (panel), currentPalette[5]);
    EXPECT_FALSE (panel.viewUpdateButton().isVisible());
    EXPECT_EQ (panel.getComponentID(), "updatePanel");
}

TEST_F (UpdatePanelTest, ShowsEachResultOfACheck)
{
    // slot is the palette index of the text colour: 5 for plain results and failures, 6 for an
    // available update. buttons tells whether both link buttons are visible.
    struct Row { Reply reply; juce::String text; int slot; bool buttons; };
    const Row rows[] {
        { Reply::upToDate, "You are up to date in the beta channel.", 5, false },
        { Reply::noCompatible, "No compatible release in this channel.", 5, false },
        { Reply::serverError, "Update server unavailable. Please try again later.", 5, false },
        { Reply::update, "Update Available: Tindrel 0.20.0-beta.1 is available.\nNew filters and a faster start.", 6, true },
    };

    for (const auto& row : rows)
    {
        reply = row.reply;
        // The state stored for the previous row would otherwise reach the next manager, and the
        // fake clock does not move between rows. The previous manager is already destroyed here,
        // so it no longer uses the folder.
        folder.get().deleteRecursively();
        auto manager = makeManager();
        // The check ends before the panel exists, so the constructor alone has to show the result,
        // without a refresh().
        ASSERT_TRUE (test::waitForIdle (*manager));

        UpdatePanel panel (*manager);
        const auto what = row.text;
        EXPECT_EQ (panel.statusLabel().getText(), row.text) << what;
        EXPECT_EQ (labelColour (panel), currentPalette[(size_t) row.slot]) << what;
        EXPECT_EQ (panel.viewUpdateButton().isVisible(), row.buttons) << what;
        EXPECT_EQ (panel.releaseNotesButton().isVisible(), row.buttons) << what;
        EXPECT_TRUE (panel.checkButton().isEnabled()) << what;
        EXPECT_EQ (panel.checkButton().getButtonText(), "Check for Updates") << what;

        // Only a valid manifest is a successful check: its time ends the tooltip.
        const bool succeeded = row.reply != Reply::serverError;
        EXPECT_EQ (panel.statusTooltip().contains ("\nLast successful check: "), succeeded) << what;
        if (! succeeded)
            EXPECT_EQ (panel.statusTooltip(), row.text);
    }
}

TEST_F (UpdatePanelTest, ChecksOnRequestAndKeepsTheUpdateAfterAFailure)
{
    reply = Reply::slowUpdate;
    auto manager = makeManager();
    UpdatePanel panel (*manager);

    // The first check runs at once: the button waits for it.
    EXPECT_FALSE (panel.checkButton().isEnabled());
    EXPECT_EQ (panel.checkButton().getButtonText(), "Checking...");

    ASSERT_TRUE (test::waitForIdle (*manager));
    // The end of a check is brought into the panel by hand here; until then it still shows the
    // texts of the running check.
    panel.refresh();
    const auto checkedAt = manager->getStatus().lastSuccessTime;
    EXPECT_TRUE (panel.statusTooltip().endsWith (juce::Time (checkedAt).toString (true, true, true, false)));

    // A manual check a minute later fails; the update and its links stay.
    reply = Reply::serverError;
    // Moves only the fake clock, from 1700000000000 to 1700000061000, so the test does not wait
    // for the minute.
    clock.advance (61000);
    panel.checkButton().onClick();
    EXPECT_EQ (panel.checkButton().getButtonText(), "Checking...");
    ASSERT_TRUE (test::waitForIdle (*manager));
    panel.refresh();

    const auto lines = juce::StringArray::fromLines (panel.statusLabel().getText());
    ASSERT_EQ (lines.size(), 2);
    EXPECT_EQ (lines[0], "Update Available: Tindrel 0.20.0-beta.1 is available.");
    EXPECT_TRUE (lines[1].endsWith (" Showing the last successful result.")) << lines[1];
    EXPECT_EQ (labelColour (panel), currentPalette[6]);

    // The failed reply had only {} as its body, so both links must come from the manifest of the
    // first check.
    panel.viewUpdateButton().onClick();
    panel.releaseNotesButton().onClick();
    EXPECT_EQ (opened, (juce::StringArray { "https://updates.tindrel.localhost/download/0.20.0-beta.1",
                                            "https://updates.tindrel.localhost/notes/0.20.0-beta.1" }));
}

TEST_F (UpdatePanelTest, OpensNothingWithoutAnAvailableUpdate)
{
    reply = Reply::upToDate;
    auto manager = makeManager();
    ASSERT_TRUE (test::waitForIdle (*manager));
    UpdatePanel panel (*manager);

    // Called directly because the buttons are hidden in this state. The served release does carry
    // both links, so it is the up-to-date result that keeps them shut.
    panel.openLink (false);
    panel.openLink (true);
    EXPECT_TRUE (opened.isEmpty());
}

TEST_F (UpdatePanelTest, FollowsTheThemeOnEveryRefresh)
{
    reply = Reply::upToDate;
    auto manager = makeManager();
    ASSERT_TRUE (test::waitForIdle (*manager));
    UpdatePanel panel (*manager);

    // Replaced after the panel has taken its colours from the old palette, so the label matches
    // only if refresh() reads the palette again.
    currentPalette = makeThemePalette (3, 2);
    panel.refresh();
    EXPECT_EQ (labelColour (panel), currentPalette[5]);
}
TEST (UpdatePanelLinkTest, OnlyATrustedLinkOfAnAvailableUpdateIsOpened)
{
    // The allowed hosts are the manager's own; a cached link that they no longer trust stays shut.
    const juce::String hosts = "updates.tindrel.localhost";
    struct Row { const char* what; int state; juce::String updateUrl, notesUrl; juce::String expectUpdate, expectNotes; };
    const juce::String good = "https://updates.tindrel.localhost/download/0.20.0";
    const juce::String notes = "https://updates.tindrel.localhost/notes/0.20.0";
    // Each link is judged by itself: a rejected update link leaves the notes link usable, and the
    // reverse. In the user information row the text before the @ only looks like the allowed host;
    // the real host is evil.localhost. An empty expectation means that no link is chosen.
    const Row rows[] {
        { "both trusted", UpdateState::updateAvailable, good, notes, good, notes },
        { "another host", UpdateState::updateAvailable, "https://elsewhere.localhost/download", notes, {}, notes },
        { "plain http", UpdateState::updateAvailable, good, "http://updates.tindrel.localhost/notes", good, {} },
        { "user information", UpdateState::updateAvailable, "https://updates.tindrel.localhost@evil.localhost/x", notes, {}, notes },
        { "empty", UpdateState::updateAvailable, {}, {}, {}, {} },
        { "up to date", UpdateState::upToDate, good, notes, {}, {} },
        { "failed", UpdateState::failed, good, notes, {}, {} },
        { "not configured", UpdateState::notConfigured, good, notes, {}, {} },
    };

    for (const auto& row : rows)
    {
        UpdateStatus s;
        s.state = row.state;
        s.release.updateUrl = row.updateUrl;
        s.release.releaseNotesUrl = row.notesUrl;
        EXPECT_EQ (chooseReleaseLink (s, hosts, false), row.expectUpdate) << row.what;
        EXPECT_EQ (chooseReleaseLink (s, hosts, true), row.expectNotes) << row.what;
    }
}

} // namespace
} // namespace vorn::updates
