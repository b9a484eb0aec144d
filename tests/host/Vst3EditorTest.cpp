// The module's editor as a VST3 host shows it: opened in a window through JUCE's VST3 hosting
// (under a virtual display), at the full page size for the default interface size, and closed again.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "tests/host/HostedPlugin.h"

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
using tindrel::test::HostedPlugin;

// Runs the message loop for a while, the way a host's idle time does.
void pump (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (5);
}

TEST (Vst3HostEditor, OpensInAWindowAtTheFullPageAndClosesCleanly)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    auto& plugin = *HostedPlugin::get().instance;
    ASSERT_TRUE (plugin.hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    {
        juce::DocumentWindow window ("Tindrel host test", juce::Colours::black, 0);
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (editor.get(), true);
        window.addToDesktop();
        window.setVisible (true);
        pump (1500);

        EXPECT_EQ (editor->getWidth(), 1380);
        EXPECT_EQ (editor->getHeight(), 940);
        EXPECT_TRUE (editor->isShowing());

        window.clearContentComponent();
    }
    editor.reset();
    pump (200);
    EXPECT_EQ (plugin.getActiveEditor(), nullptr);
}

} // namespace
