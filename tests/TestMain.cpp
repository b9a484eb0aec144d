// Shared main of the unit tests: JUCE's GUI-level initialisation without a display, and a private
// temporary home so that nothing touches the real user folders.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "tests/host/WindowManagerAtoms.h"

#include <cstdlib>

int main (int argc, char** argv)
{
    char homeTemplate[] = "/tmp/tindrel-test-home-XXXXXX";
    const char* home = ::mkdtemp (homeTemplate);
    if (home == nullptr)
        return 2;

    const std::string config = std::string (home) + "/.config";
    const std::string data = std::string (home) + "/.local/share";
    ::setenv ("HOME", home, 1);
    ::setenv ("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv ("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv ("XDG_DOCUMENTS_DIR", (std::string (home) + "/Documents").c_str(), 1);

    // Before JUCE looks the atoms up: tests that open real windows (peer mouse events) need them on a
    // bare virtual display.
    createWindowManagerAtoms();

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    juce::File (home).deleteRecursively();
    return result;
}
