/*
 * Builds a plain-text report of build, host, machine and audio state, one fact per line, ready to
 * paste into a problem report. The audio values come from members that hold no usable number until
 * processing has run, so those lines fall back to words.
 */
#include "engine/VornProcessor.h"

#include "engine/exchange/SourceBuildId.h"

#include <charconv>

namespace
{
// printf's %g with six significant digits, independent of the process locale.
juce::String formatGeneral6 (double value)
{
    char text[64] {};
    // The range ends one byte before the array does, and the text length comes from the returned
    // pointer, not from a terminator. 44100.0 gives "44100", while 1234567.0 gives "1.23457e+06".
    const auto result = std::to_chars (text, text + sizeof (text) - 1, value, std::chars_format::general, 6);
    return juce::String (text, (size_t) (result.ptr - text));
}
} // namespace

juce::String VornProcessor::buildSystemInfo() const
{
    // Each value is loaded once, so the test and the printed number below agree even if the member
    // changes meanwhile.
    const double rate = currentSampleRate.load();
    const int blockSize = lastBlockSize.load();

    juce::String text;
    auto line = [&text] (const juce::String& s) { text << s << "\n"; };

    line ("Tindrel " JucePlugin_VersionString);
    line (juce::String ("Source build: ") + vorn::sourceBuildId());
    line (juce::String ("Compiled: ") + vorn::compiledAt());
    line ("Format: " + juce::String (juce::AudioProcessor::getWrapperTypeDescription (wrapperType)));
    line ("Architecture: 64-bit");
    line ("Host (framework detection): " + juce::String (juce::PluginHostType().getHostDescription()));
    line ("Host version: unavailable; please include it in your report");
    line ("OS: " + juce::SystemStats::getOperatingSystemName());
    line ("CPU: " + juce::SystemStats::getCpuModel());
    line ("Physical cores: " + juce::String (juce::SystemStats::getNumPhysicalCpus()));
    line ("RAM: " + juce::String (juce::SystemStats::getMemorySizeInMegabytes()) + " MB");
    line ("Sample rate: " + (rate > 0.0 ? formatGeneral6 (rate) + " Hz" : juce::String ("not running")));
    line ("Last processed block: "
          + (blockSize >= 1 ? juce::String (blockSize) + " samples" : juce::String ("not yet available")));
    return text;
}
