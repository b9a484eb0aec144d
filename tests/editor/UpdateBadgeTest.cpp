// The header's update badge on a real editor whose update manager fetches through a scripted
// transport (no network): "Update!" while an update is available, whatever page is open, through a
// failed re-check that keeps the update, and "Settings" again once a check finds nothing newer.
#include "tests/editor/EditorTestSupport.h"

#include "editor/SettingsOverlay.h"
#include "tests/updates/UpdateTestSupport.h"
#include "workshops/ModulationWorkshop.h"

namespace
{
namespace up = vorn::updates;

class UpdateBadgeTest : public edittest::EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The idle manager leaves the cache; the editor takes this one.
        manager.reset();
        manager = up::getOrCreateUpdateManager (up::getSharedManagerCache(), [this]
        {
            return std::make_unique<up::Manager> (config, updateFolder.get(), up::test::makeScriptedTransport (script),
                                                  clock.function());
        });
    }

    void TearDown() override
    {
        EditorTest::TearDown();
        up::test::removeLockFile (config);
    }

    juce::String badgeAfterTick()
    {
        editor->tick();
        return guitest::widgetById<juce::Button> (editor->page().header(), "settingsButton").getButtonText();
    }

    // The settings page's own "Check for Updates" button, a minute after the last attempt.
    void checkAgainFromSettings()
    {
        clock.advance (up::Manager::manualRetryMs + 1000);
        editor->overlays().settingsPage()->updatePanel().checkButton().onClick();
        ASSERT_TRUE (up::test::waitForIdle (*manager));
    }

    std::shared_ptr<up::test::TransportScript> script = std::make_shared<up::test::TransportScript>();
    up::test::FakeClock clock;
    up::test::TemporaryFolder updateFolder;
    up::Configuration config = up::test::makeManagerConfiguration();
};

TEST_F (UpdateBadgeTest, ShowsWhileAnUpdateIsAvailableOnEveryPage)
{
    // 1. The first check is held: nothing is known yet.
    up::test::ScriptedStep held;
    held.blockUntilReleased = true;
    held.response = { 200, up::test::makeManifest ({ up::test::ReleaseFields() }), {} }; // 0.20.0-beta.1
    script->push (held);
    // 2. A failed re-check keeps the update; 3. a manifest whose release is this build's own version.
    script->pushResponse (0, {}, up::test::couldNotCheckText);
    script->pushResponse (200, up::test::makeManifest ({ up::test::releaseWithVersion ("0.19.1") }));

    auto& e = openEditor();
    e.setSize (1380, 940);
    ASSERT_TRUE (script->waitForBlockedFetch());
    EXPECT_EQ (badgeAfterTick(), "Settings");

    script->release();
    ASSERT_TRUE (up::test::waitForIdle (*manager));
    ASSERT_EQ (manager->getStatus().state, up::UpdateState::updateAvailable);
    EXPECT_EQ (badgeAfterTick(), "Update!");
    guitest::saveScreenshot (guitest::paintToImage (e), "update-badge");

    // The badge is the header's: it stays with the settings page and a workshop over the page.
    e.overlays().toggleSettings();
    ASSERT_NE (e.overlays().settingsPage(), nullptr);
    ASSERT_TRUE (e.overlays().settingsPage()->isVisible());
    EXPECT_EQ (badgeAfterTick(), "Update!");

    checkAgainFromSettings();
    ASSERT_EQ (manager->getStatus().state, up::UpdateState::updateAvailable);
    EXPECT_TRUE (manager->getStatus().message.startsWith (up::test::couldNotCheckText));
    EXPECT_EQ (badgeAfterTick(), "Update!");

    e.overlays().openModulationWorkshop (0);
    ASSERT_NE (e.overlays().modulationWorkshop(), nullptr);
    EXPECT_EQ (badgeAfterTick(), "Update!");
    e.overlays().closeWaveTools();

    // Nothing newer any more: the header reads "Settings" again, on the main page as well.
    e.overlays().toggleSettings();
    checkAgainFromSettings();
    ASSERT_EQ (manager->getStatus().state, up::UpdateState::upToDate);
    EXPECT_EQ (badgeAfterTick(), "Settings");
    e.overlays().toggleSettings();
    EXPECT_FALSE (e.overlays().settingsPage() != nullptr && e.overlays().settingsPage()->isVisible());
    EXPECT_EQ (badgeAfterTick(), "Settings");
    EXPECT_EQ (script->fetches(), 3);
}

} // namespace
