#pragma once

// An editor built for tests: temporary favorites file and user preset folder, and a not-configured
// update manager put into the process-wide cache first, so that no test ever starts an update check.
#include "tests/editor/GuiTestSupport.h"

#include "editor/VornEditor.h"
#include "ui/Palette.h"
#include "engine/VornProcessor.h"
#include "updates/SharedUpdateManager.h"
#include "updates/UpdateManager.h"

#include <memory>

namespace edittest
{

// The first light theme, for screenshots in both kinds of theme.
inline int firstLightTheme()
{
    for (int t = 0; t < themeCount; ++t)
        if (isLightTheme (t))
            return t;
    return 0;
}

inline std::shared_ptr<vorn::updates::Manager> holdIdleUpdateManager (const juce::File& stateFolder)
{
    return vorn::updates::getOrCreateUpdateManager (vorn::updates::getSharedManagerCache(), [stateFolder]
    {
        return std::make_unique<vorn::updates::Manager> (vorn::updates::Configuration {}, stateFolder, nullptr);
    });
}

/** Runs one editor tick, as the display refresh would about 24 times a second. */
inline void tickEditor (VornEditor& e)
{
    e.tick();
}

class EditorTest : public guitest::GuiTest
{
protected:
    void SetUp() override
    {
        guitest::GuiTest::SetUp();
        folder = std::make_unique<juce::TemporaryFile>();
        folder->getFile().createDirectory();
        manager = holdIdleUpdateManager (folder->getFile().getChildFile ("updates"));
        processor = std::make_unique<VornProcessor>();
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
        manager.reset();
        folder->getFile().deleteRecursively();
        guitest::GuiTest::TearDown();
    }

    VornEditor& openEditor()
    {
        editor = std::make_unique<VornEditor> (*processor, folder->getFile().getChildFile ("favorites.txt"),
                                               folder->getFile().getChildFile ("User Presets"));
        return *editor;
    }

    /** The editor in a window of its own on the (virtual) display, its tick stopped: for tests of the
        keyboard focus and of what the real screen shows. */
    VornEditor& openOnDesktop()
    {
        auto& e = openEditor();
        e.stopTicking();
        e.setVisible (true);
        e.addToDesktop (0);
        guitest::pumpMessages();
        return e;
    }

    std::unique_ptr<juce::TemporaryFile> folder;
    std::shared_ptr<vorn::updates::Manager> manager;
    std::unique_ptr<VornProcessor> processor;
    std::unique_ptr<VornEditor> editor;
};

} // namespace edittest
