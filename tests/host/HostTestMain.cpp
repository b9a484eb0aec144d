// Main of the VST3 host tests: JUCE's GUI initialised (the editor test opens a window on the virtual
// display CTest provides), a private temporary home.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "tests/host/HostedPlugin.h"

#include "tests/WindowManagerAtoms.h"

#include <cstdlib>

int main (int argc, char** argv)
{
    char homeTemplate[] = "/tmp/tindrel-host-home-XXXXXX";
    const char* home = ::mkdtemp (homeTemplate);
    if (home == nullptr)
        return 2;
    ::setenv ("HOME", home, 1);
    ::setenv ("XDG_CONFIG_HOME", (std::string (home) + "/.config").c_str(), 1);
    ::setenv ("XDG_DATA_HOME", (std::string (home) + "/.local/share").c_str(), 1);

    guitest::createWindowManagerAtoms();

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
        try { tindrel::test::HostedPlugin::get().instance.reset(); } catch (...) {}
    }
    juce::File (home).deleteRecursively();
    return result;
}
