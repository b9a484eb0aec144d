/*
 * Checks the system report that the processor builds as text, by splitting it at line feeds and
 * comparing lines by position. A fresh processor gives the layout and the fallback texts; the
 * other tests store a sample rate and block size directly in the processor and read the last two
 * lines again.
 */
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/VornProcessor.h"

#include <clocale>
#include <regex>

namespace
{
juce::StringArray linesOf (const juce::String& text)
{
    juce::StringArray lines;
    // Empty tokens are kept, so text that ends in a line feed yields one extra empty entry.
    lines.addTokens (text, "\n", "");
    return lines;
}

TEST (SystemInfoTest, ThirteenLinesInOrder)
{
    auto owner = std::make_unique<VornProcessor>();
    auto& p = *owner;
    const auto text = p.buildSystemInfo();

    ASSERT_TRUE (text.endsWith ("\n"));
    EXPECT_FALSE (text.containsChar ('\r'));
    auto lines = linesOf (text);
    // Stops the test on a wrong count, since the checks below go by position.
    ASSERT_EQ (lines.size(), 14); // 13 lines, then the empty remainder after the final line feed
    EXPECT_TRUE (lines[13].isEmpty());

    // Pinned exactly, so a new name or version in the report must be entered here too.
    EXPECT_EQ (lines[0], "Tindrel 0.19.1");
    EXPECT_TRUE (std::regex_match (lines[1].toStdString(), std::regex ("Source build: [0-9a-f]{16}")));
    // The day may start with a space, because the compiler's date pads days below 10 that way.
    EXPECT_TRUE (std::regex_match (lines[2].toStdString(),
                                   std::regex ("Compiled: [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}")));
    EXPECT_TRUE (lines[3].startsWith ("Format: "));
    EXPECT_EQ (lines[4], "Architecture: 64-bit");
    EXPECT_TRUE (lines[5].startsWith ("Host (framework detection): "));
    EXPECT_EQ (lines[6], "Host version: unavailable; please include it in your report");
    // Expected values come from the same JUCE calls, so the test does not depend on the machine.
    EXPECT_EQ (lines[7], "OS: " + juce::SystemStats::getOperatingSystemName());
    EXPECT_EQ (lines[8], "CPU: " + juce::SystemStats::getCpuModel());
    EXPECT_EQ (lines[9], "Physical cores: " + juce::String (juce::SystemStats::getNumPhysicalCpus()));
    EXPECT_EQ (lines[10], "RAM: " + juce::String (juce::SystemStats::getMemorySizeInMegabytes()) + " MB");
    EXPECT_EQ (lines[11], "Sample rate: not running");
    EXPECT_EQ (lines[12], "Last processed block: not yet available");
}

TEST (SystemInfoTest, AudioStateLines)
{
    // The rate is expected with six significant digits: 22050.5 stays whole, 123456.7 becomes
    // 123457. A block size of 0 means none yet, even with a known rate.
    const struct { double rate; int block; const char* rateLine; const char* blockLine; } cases[] = {
        { 48000.0, 512, "Sample rate: 48000 Hz", "Last processed block: 512 samples" },
        { 44100.0, 1, "Sample rate: 44100 Hz", "Last processed block: 1 samples" },
        { 96000.0, 0, "Sample rate: 96000 Hz", "Last processed block: not yet available" },
        { 22050.5, 64, "Sample rate: 22050.5 Hz", "Last processed block: 64 samples" },
        { 123456.7, 64, "Sample rate: 123457 Hz", "Last processed block: 64 samples" },
    };
    auto owner = std::make_unique<VornProcessor>();
    auto& p = *owner;
    for (const auto& c : cases)
    {
        p.currentSampleRate.store (c.rate);
        p.lastBlockSize.store (c.block);
        const auto lines = linesOf (p.buildSystemInfo());
        EXPECT_EQ (lines[11], c.rateLine);
        EXPECT_EQ (lines[12], c.blockLine);
    }

    // After release the audio lines fall back.
    p.releaseResources();
    // The last case left 123456.7 and 64 stored, so the fallback texts show that the release took
    // effect.
    const auto lines = linesOf (p.buildSystemInfo());
    EXPECT_EQ (lines[11], "Sample rate: not running");
    EXPECT_EQ (lines[12], "Last processed block: not yet available");
}

TEST (SystemInfoTest, NumberFormatIgnoresTheProcessLocale)
{
    // A comma-decimal locale must not change the text, where one is installed.
    const char* previous = std::setlocale (LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string that previous points to.
    const std::string saved = previous != nullptr ? previous : "C";
    const bool switched = std::setlocale (LC_ALL, "de_DE.UTF-8") != nullptr;

    auto owner = std::make_unique<VornProcessor>();
    auto& p = *owner;
    p.currentSampleRate.store (22050.5);
    const auto lines = linesOf (p.buildSystemInfo());
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale (LC_ALL, saved.c_str());

    EXPECT_EQ (lines[11], "Sample rate: 22050.5 Hz");
    if (! switched)
        GTEST_LOG_ (INFO) << "de_DE.UTF-8 is not installed; checked in the current locale only";
}
} // namespace
