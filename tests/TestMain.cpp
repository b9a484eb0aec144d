// Shared main of the unit tests: JUCE's GUI-level initialisation without a display, and a private
// temporary home so that nothing touches the real user folders.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "tests/WindowManagerAtoms.h"

#include <cstdlib>
#include <sys/stat.h>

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
    // The user's runtime folder, where the cross-process locks live: private to the test run, and
    // shared with the helper processes a test starts, as one user's processes share it.
    std::string runtime = std::string (home) + "/runtime";
    if (const char* inherited = std::getenv ("TINDREL_TEST_RUNTIME_DIR"))
        runtime = inherited;
    else if (::mkdir (runtime.c_str(), 0700) != 0)
        return 2;
    ::setenv ("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv ("TINDREL_TEST_RUNTIME_DIR", runtime.c_str(), 1);

    guitest::createWindowManagerAtoms(); // before JUCE looks them up, for the tests that open windows

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    juce::File (home).deleteRecursively();
    return result;
}
