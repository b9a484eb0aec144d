/*
 * Builds the settings page's display strings from values handed in, the build configuration and
 * the factory library's size, keeping no state between calls.
 */
#include "editor/SettingsTexts.h"

#include "engine/sounddata/FactoryPreset.h"
#include "updates/UpdateConfiguration.h"

namespace vorn::settings
{

juce::String audioStatusText (float loadPercent, int activeNotes, int blockSize)
{
    return "Processing load: " + juce::String (loadPercent, 1) + "%   /   Active notes: " + juce::String (activeNotes)
           + "   /   Block: " + juce::String (blockSize) + " samples";
}

juce::String audioInformationText (double sampleRate, int latencySamples)
{
    // The negated comparison also catches NaN, which a test for a rate at or below 0 would let
    // through.
    if (! (sampleRate > 0.0))
        return "Audio engine is not running";
    return "Sample rate: " + juce::String (sampleRate) + " Hz   /   Latency: " + juce::String (latencySamples) + " samples";
}

juce::String versionLineText()
{
    return "Tindrel " + vorn::updates::getBuildConfiguration().getDisplayVersion();
}

// The count is read on each call, so a library of 58 entries reads "64 factory presets".
juce::String capabilitiesText()
{
    // Entries 0-5 are the init sounds made in code; the library holds the rest.
    return "Up to 6 oscillators / 4x oversampling / " + juce::String ((int) vorn::getFactoryLibrary().size() + 6)
           + " factory presets";
}

juce::String customScaleText (int percent)
{
    return juce::String (percent) + "% (custom)";
}

} // namespace vorn::settings
