#include "plugin/QuitSignals.h"

#include "tests/updates/ChildProcessSupport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>
#include <unistd.h>

// SIGINT and SIGTERM end the program even when its message thread never comes back: this test program
// is started again as a helper whose message thread sleeps for ever after the signals are set up.

namespace
{
using vorn::updates::test::getTestProgramPath;
using vorn::updates::test::hasCommandLineFlag;

const std::string stuckFlag = "--tindrel-stuck-message-thread";
const char* const readyMarker = "TINDREL-QUIT-SIGNALS-READY";

class StuckHelperTest final : public ::testing::Test
{
public:
    void TestBody() override
    {
        const QuitSignals signals;
        std::cout << readyMarker << " " << ::getpid() << std::endl;
        for (;;)
            std::this_thread::sleep_for (std::chrono::seconds (1));
    }
};

[[maybe_unused]] const bool stuckHelperRegistered = []
{
    if (hasCommandLineFlag (stuckFlag))
        ::testing::RegisterTest ("QuitSignalsHelper", "StuckMessageThread", nullptr, nullptr, __FILE__, __LINE__,
                                 []() -> ::testing::Test* { return new StuckHelperTest(); });
    return true;
}();

TEST (QuitSignalsTest, ASignalEndsAProcessWhoseMessageThreadIsStuck)
{
    for (const int signal : { SIGINT, SIGTERM })
    {
        juce::ChildProcess helper;
        ASSERT_TRUE (helper.start (juce::StringArray { getTestProgramPath(), "--gtest_filter=QuitSignalsHelper.*", stuckFlag }));

        // The helper's process id follows the marker on its line.
        juce::String output;
        char byte = 0;
        while (! (output.contains (readyMarker) && output.endsWithChar ('\n')) && helper.readProcessOutput (&byte, 1) == 1)
            output += byte;
        const auto pidText = output.fromFirstOccurrenceOf (readyMarker, false, false).trim().toStdString();
        int pid = 0;
        ASSERT_EQ (std::from_chars (pidText.data(), pidText.data() + pidText.size(), pid).ec, std::errc()) << output;

        ASSERT_EQ (::kill (pid, signal), 0);
        ASSERT_TRUE (helper.waitForProcessToFinish (30000)) << signal;
        EXPECT_EQ (helper.getExitCode(), (juce::uint32) (128 + signal));
    }
}

} // namespace
