#pragma once

#include <JuceHeader.h>

#include <cstddef>

namespace vorn
{

/** The saved state: JUCE binary XML with root "Tindrel". These are its names and fixed sizes, shared
    by the writer and the reader. */
namespace stateFormat
{
    inline constexpr int currentVersion = 11;

    /** A blob is 1 byte to 2 MiB wherever it is read (host, patch files, user presets, A/B store);
        the writer keeps every blob it makes within the same limit. */
    inline constexpr int maxBlobBytes = 2097152;

    /** Bank samples: all 16 frames of 1024 little-endian floats. Tables: 32 little-endian floats. */
    inline constexpr size_t bankSampleBytes = 16 * 1024 * sizeof (float);
    inline constexpr size_t tableBytes = 32 * sizeof (float);

    inline constexpr float maxBankSampleMagnitude = 1.01f;
    inline constexpr float maxTableValueMagnitude = 1.0f;

    inline constexpr int defaultUiScale = 100;
    inline constexpr int minUiScale = 70;
    inline constexpr int maxUiScale = 125;
    inline constexpr int defaultMaxPolyphony = 8;
    inline constexpr int defaultPitchBendRange = 2;
    inline constexpr int minPitchBendRange = 1;
    inline constexpr int maxPitchBendRange = 24;
    inline constexpr int maxLearnableController = 119;

    // Element and property names.
    inline const juce::Identifier rootType { "Tindrel" };
    inline const juce::Identifier paramType { "PARAM" };
    inline const juce::Identifier midiMappingType { "MidiMapping" };
    inline const juce::Identifier breakpointsType { "Breakpoints" };
    inline const juce::Identifier bankType { "Bank" };

    inline const juce::Identifier version { "version" };
    inline const juce::Identifier uiScale { "uiScale" };
    inline const juce::Identifier maxPolyphony { "maxPolyphony" };
    inline const juce::Identifier pitchBendRange { "pitchBendRange" };
    inline const juce::Identifier id { "id" };
    inline const juce::Identifier value { "value" };
    inline const juce::Identifier parameter { "parameter" };
    inline const juce::Identifier cc { "cc" };
    inline const juce::Identifier channel { "channel" };
    inline const juce::Identifier index { "index" };
    inline const juce::Identifier frames { "frames" };
    inline const juce::Identifier samples { "samples" };

    /** The table texts: LFO 1-3 drawn shapes and the sequence values (table slots 0-3). */
    inline const juce::Identifier tableProperties[4] { "lfo", "lfo2", "lfo3", "lfo4" };

    /** The sound identity properties that the sound library writes into the parameter tree. */
    inline const juce::Identifier identityProperties[6] { "factoryIndex", "factoryRevision", "userPresetId",
                                                         "userPresetName", "userPresetCategory", "userPresetNotes" };
} // namespace stateFormat

} // namespace vorn
