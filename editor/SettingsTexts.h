#pragma once

#include <JuceHeader.h>

/** The settings page's computed texts. */
namespace vorn::settings
{

/** "Processing load: 12.5%   /   Active notes: 3   /   Block: 256 samples". */
juce::String audioStatusText (float loadPercent, int activeNotes, int blockSize);

/** "Sample rate: 48000 Hz   /   Latency: 32 samples", or "Audio engine is not running" when the
    rate is not above 0. */
juce::String audioInformationText (double sampleRate, int latencySamples);

/** "Tindrel " and the display version of the built-in update configuration. */
juce::String versionLineText();

/** "Up to 6 oscillators / 4x oversampling / " + the factory entry count + " factory presets". */
juce::String capabilitiesText();

/** "93% (custom)": the scale box text of an interface size that is none of its items. */
juce::String customScaleText (int percent);

} // namespace vorn::settings
