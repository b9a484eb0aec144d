#pragma once

#include <JuceHeader.h>

#include <vector>

// The seven modulation sources of the workshop: 0-2 LFO 1-3, 3 the sequencer, 4-5 mod envelopes 1-2,
// 6 the amp envelope.

inline constexpr int modulationSourceCount = 7;
inline constexpr int firstLfoSource = 0;
inline constexpr int sequencerSource = 3;
inline constexpr int firstModEnvelopeSource = 4;
inline constexpr int ampEnvelopeSource = 6;

/** The source of a motion page (0-2 LFO 1-3, 3 the sequencer) and of a motion view's layer (-1..-4). */
inline constexpr int motionPageSource (int lfoPage) noexcept { return firstLfoSource + lfoPage; }
inline constexpr int motionLayerSource (int layer) noexcept { return motionPageSource (-1 - layer); }
/** The source of mod envelope page 0-1. */
inline constexpr int modEnvelopePageSource (int envelopePage) noexcept { return firstModEnvelopeSource + envelopePage; }

inline constexpr bool isModulationSource (int source) noexcept { return source >= 0 && source < modulationSourceCount; }
inline constexpr bool isLfoSource (int source) noexcept { return source >= firstLfoSource && source < sequencerSource; }
/** Sources with a 32-value table: the LFOs (table slots 0-2) and the sequencer (slot 3). */
inline constexpr bool hasModulationTable (int source) noexcept { return source >= firstLfoSource && source <= sequencerSource; }
inline constexpr bool isModEnvelopeSource (int source) noexcept { return source == firstModEnvelopeSource || source == firstModEnvelopeSource + 1; }
/** The three envelopes: mod envelopes 1-2 and the amp envelope. */
inline constexpr bool isEnvelopeSource (int source) noexcept { return source >= firstModEnvelopeSource && source <= ampEnvelopeSource; }

/** The preset list of a source as parameter indices, in the order of its "Setting" elements:
    LFO n rate, clock, playback, start phase (4); the sequencer's 103; a mod envelope's 10; the amp
    envelope's 7. Empty for any other source. */
std::vector<int> getModulationParameters (int source);

/** The preset "type" text of a source: "LFO", "Sequence", "Envelope" or "Amplitude"; empty otherwise. */
juce::String getModulationKindName (int source);

/** The preset file extension of a source: ".vornlfo", ".vornseq", ".vornenv" or ".vornamp". */
juce::String getModulationPresetExtension (int source);
