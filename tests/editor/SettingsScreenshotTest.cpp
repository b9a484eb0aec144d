// Screenshots of the settings page (assignments listed, an update available) in a dark and a light
// theme, and of a knob's real parameter menu with route items. The update comes from a real manager
// whose check goes through the real HTTP transport to a loopback server. Saved beside the test
// program ("screenshots") to be looked at.
#include "tests/editor/EditorTestSupport.h"

#include "editor/ParameterMenu.h"
#include "ui/ThemeFile.h"
#include "engine/parameters/RoutingTable.h"
#include "tests/updates/LoopbackHttpServer.h"
#include "tests/updates/ReaimedTransport.h"
#include "tests/updates/UpdateTestSupport.h"

namespace
{
using edittest::EditorTest;
namespace up = vorn::updates;

class SettingsScreenshotTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Replace the idle manager by one that finds an update on the loopback server.
        manager.reset();
        manager = up::getOrCreateUpdateManager (up::getSharedManagerCache(), [this]
        {
            return std::make_unique<up::Manager> (config, updateFolder.get(),
                                                  std::make_unique<up::test::ReaimedTransport> (server.url ("")));
        });
    }

    void TearDown() override
    {
        EditorTest::TearDown();
        up::test::removeLockFile (config);
    }

    up::test::LoopbackHttpServer server { [] (const up::test::LoopbackHttpServer::Request&)
    {
        up::test::LoopbackHttpServer::Reply r;
        r.body = up::test::makeManifest ({ up::test::ReleaseFields() }).toStdString();
        return r;
    } };
    up::test::TemporaryFolder updateFolder;
    up::Configuration config = up::test::makeManagerConfiguration();
};

using edittest::firstLightTheme;

TEST_F (SettingsScreenshotTest, SettingsPageWithAssignmentsAndAnUpdate)
{
    ASSERT_TRUE (up::test::waitForIdle (*manager));
    ASSERT_EQ (manager->getStatus().state, up::UpdateState::updateAvailable);

    processor->midiCcMap[0] = 130;
    processor->midiCcMap[1] = 16 * 128 + 119;
    processor->midiCcMap[290] = 128 + 74;
    processor->midiLearnArmed = 5;
    processor->cpuLoad = 12.5f;
    processor->activeVoiceCount = 3;
    processor->lastBlockSize = 256;

    auto& e = openEditor();
    e.setSize (1380, 940);
    e.overlays().toggleSettings();
    auto& page = *e.overlays().settingsPage();
    ASSERT_TRUE (page.updatePanel().viewUpdateButton().isVisible());
    EXPECT_EQ (page.mappingsBox().getNumItems(), 3);

    for (const bool light : { false, true })
    {
        setUiTheme (light ? firstLightTheme() : 0, light ? 1 : 0, false);
        page.refresh();
        page.updatePanel().refresh();
        const auto image = guitest::paintToImage (e);
        guitest::saveScreenshot (image, juce::String ("settings-page-") + (light ? "light" : "dark"));

        // The panel box is drawn in the panel colour over the veiled page.
        EXPECT_TRUE (guitest::isInk (image.getPixelAt (310, 700), palettePanel, 3));
        // The update line is in accent slot 6.
        EXPECT_EQ (page.updatePanel().statusLabel().findColour (juce::Label::textColourId), currentPalette[6]);
    }
}

TEST_F (SettingsScreenshotTest, KnobMenuWithRouteItems)
{
    for (int r = 0; r < vorn::routeCount; ++r)
        processor->setParameterViaHost (vorn::routeParameters (r).source, 0.0f);
    auto& e = openEditor();
    e.setSize (1380, 940);

    const int target = vorn::routeTargetParameters[0]; // A / position: the oscillator A scan knob
    ASSERT_NE (e.page().findParameterKnob (target), nullptr);
    ASSERT_EQ (processor->connectRoute (1, target), 0);
    ASSERT_EQ (processor->connectRoute (13, target), 1);
    ASSERT_TRUE (processor->setRouteMuted (1, true, 13, target, processor->stateRevision.load()));
    processor->midiCcMap[(size_t) target] = 130;

    // The page's own menu, shown inside the editor (a bare virtual display has no window manager for
    // a menu window of its own).
    auto built = vorn::menu::buildParameterMenu (*processor, target);
    int chosen = -1;
    built.menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&e.page().findParameterKnob (target)->dial())
                                                        .withParentComponent (&e),
                              [&chosen] (int result) { chosen = result; });
    guitest::pumpMessages();

    juce::Component* menuWindow = nullptr;
    for (auto* c : e.getChildren())
        if (c->getName() == "menu")
            menuWindow = c;

    ASSERT_NE (menuWindow, nullptr);
    guitest::saveScreenshot (guitest::paintOnBackground (*menuWindow, juce::Colours::black), "parameter-menu-routes");
    EXPECT_GT (menuWindow->getHeight(), 200);

    juce::PopupMenu::dismissAllActiveMenus();
    guitest::pumpMessages();
    EXPECT_EQ (chosen, 0); // dismissed
}
} // namespace
