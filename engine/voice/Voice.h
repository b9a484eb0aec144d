#pragma once

#include "engine/modulation/EnvelopeState.h"
#include "engine/voice/BendExponentCache.h"
#include "engine/voice/MipCache.h"
#include "engine/voice/PitchCache.h"
#include "engine/voice/VoiceFilter.h"

#include <array>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace vorn
{

/** One voice of an engine layer: its note, the envelopes, glide and declick, and the running state
    of its oscillators, filters and modulation. The defaults below are the voice's initial state; a
    voice is reset by copying voiceResetImage over it. A voice is active while its amplitude envelope
    is not idle. */
struct Voice
{
    // Filters: filter 1, filter 2 after filter 1, filter 2 on the oscillator signal; smoothed routing.
    VoiceFilter filter1 {};
    VoiceFilter filter2Serial {};
    VoiceFilter filter2Parallel {};
    float routingMix = 0.0f;

    // Mip-level and bend-exponent caches of oscillators A-F and the frequency cache.
    std::array<MipCache, 6> mipCaches {};
    std::array<BendExponentCache, 6> bendCaches {};
    PitchCache pitchCache {};

    // Note.
    int note = -1;
    int channel = 1;
    bool gate = false;
    float velocity = 0.0f;

    // Oscillators C-F: phases and the running means of their last cycle.
    std::array<double, 4> extraPhases {};
    std::array<double, 4> extraSums {};
    std::array<std::int32_t, 4> extraCounts {};
    std::array<float, 4> extraMeans {};

    // Oscillators A, B and the sub sine.
    double phaseA = 0.0;
    double phaseB = 0.0;
    double subPhase = 0.0;

    // Running mean of the modulating oscillator (B when B modulates A, else A).
    double modulatorSum = 0.0;
    std::int32_t modulatorCount = 0;
    float modulatorMean = 0.0f;

    // The voice's LFO positions and rate offsets (together its modulation state).
    std::array<double, 3> lfoPhases {};
    std::array<float, 3> lfoRateOffsets {};

    // Random sources.
    std::uint32_t randomState = 0x6d2b79f5u;
    float randomHold = 0.0f;
    float randomSmooth = 0.0f;

    // Envelopes.
    EnvelopeState ampEnvelope {};
    EnvelopeState modEnvelope {};
    EnvelopeState envelope2 {};

    // Pitch and glide, sequencer position, voice declick.
    double pitch = 0.0;
    double glideStep = 0.0;
    double sequencerPosition = 0.0;
    int glideRemaining = 0;
    int declickRemaining = 0;
    float sequencerOutput = 0.0f;
    float lastOutput = 0.0f;
    float declickFrom = 0.0f;

    // Sequencer step bookkeeping.
    bool sequencerStarted = false;
    std::int64_t lastStepCounter = std::numeric_limits<std::int64_t>::min();
    std::int64_t lastSequenceRevision = 0;
    std::int32_t groupStep = 0;
    bool stepFires = true;
    bool tieContinues = false;

    // Order of the last poly note-on (the oldest voice is stolen first).
    std::uint64_t age = 0;

    bool isActive() const noexcept { return ampEnvelope.stage != EnvelopeState::idle; }

    /** Back to the initial state: copies voiceResetImage over the voice. */
    void reset() noexcept;
};

static_assert (std::is_trivially_copyable_v<Voice>, "voices are reset and unison layers copied byte for byte");

/** The initial state of every voice. */
inline constexpr Voice voiceResetImage {};

inline void Voice::reset() noexcept
{
    *this = voiceResetImage;
}

} // namespace vorn
