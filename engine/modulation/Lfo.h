#pragma once

#include "engine/dsp/PhaseWrap.h"
#include "engine/modulation/ClockDivisions.h"
#include "engine/sounddata/Breakpoints.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vorn
{

/** One LFO's settings for one output sample, read from the smoothed parameter values. */
struct LfoSettings
{
    int playback = 0;                     // `LfoPlayback` code
    int clock = 0;                        // `ClockDivision` 0-9; 0 runs at smoothedRate
    double clockBeats = 0.0;              // beats per cycle when clock != 0
    double syncedRate = 0.0;              // Hz at the host tempo when clock != 0
    float smoothedRate = 0.05f;           // Hz
    float startPhase = 0.0f;              // 0-1
    const float* table = nullptr;         // the drawn 32-step shape
    const Breakpoints* contour = nullptr; // replaces the table when set (an enabled, usable contour)

    // The voice position's step per sub-sample without rate modulation, worked out by the first
    // renderVoiceLfo for stepRate (the sub-sample rate; NaN: not yet) and shared by every voice.
    mutable double stepRate = std::numeric_limits<double>::quiet_NaN();
    mutable double step = 0.0;
};

/** Settings of LFO 0-2 from the smoothed parameter values, its drawn table (32 floats), its contour
    and the host tempo. The table and contour must outlive the settings. */
LfoSettings makeLfoSettings (int lfo, const float* smoothedValues, const float* table, const Breakpoints& contour,
                             double hostTempo) noexcept;

/** The drawn table at phase 0-1: linear between steps, step 31 leading back to step 0 (phase 1.0
    reads step 0). */
float readStepTable (const float* table, double phase) noexcept;

/** The contour at phase (clamped to 0-1): the segment containing it, bent by its start point's curve
    or held when that curve is exactly 2; the last point's value at and beyond the last x. */
float readContour (const Breakpoints& contour, double phase) noexcept;

/** The range of an LFO's free rate in Hz. */
constexpr float lfoMinimumRate = 0.05f;
constexpr float lfoMaximumRate = 20.0f;

/** One sub-sample of an LFO for one voice. */
struct LfoOutput
{
    float value = 0.0f;           // the source value
    float displayPosition = 0.0f; // the phase that was read
    bool cycleCompleted = false;  // the voice's own position finished a cycle (clocks the random source)
};

/** The step per sub-sample of a voice's own LFO position: rateOffset is the route modulation of the
    rate, ignored when the LFO is clock-synced. An offset of +-0 leaves the smoothed rate as it is (up
    to the sign of a zero rate, which the clamp removes), so every unmodulated voice takes the same
    step, computed once. */
inline double voiceLfoStep (const LfoSettings& lfo, double subSampleRate, float rateOffset) noexcept
{
    if (lfo.clock != 0 || rateOffset == 0.0f)
    {
        if (! (lfo.stepRate == subSampleRate))
        {
            const double rate = lfo.clock != 0 ? lfo.syncedRate
                                               : (double) std::clamp (lfo.smoothedRate + 0.0f, lfoMinimumRate, lfoMaximumRate);
            lfo.step = rate / subSampleRate;
            lfo.stepRate = subSampleRate;
        }
        return lfo.step;
    }
    return (double) std::clamp (lfo.smoothedRate + rateOffset, lfoMinimumRate, lfoMaximumRate) / subSampleRate;
}

/** Moves a voice's own LFO position voicePhase by step (voiceLfoStep) and returns whether it
    finished a cycle (which clocks the random source). The position runs in every playback mode. */
inline bool moveVoiceLfoPosition (const LfoSettings& lfo, double step, double& voicePhase) noexcept
{
    const bool oneShot = lfo.playback == (int) LfoPlayback::oneShot;
    const double old = voicePhase;
    const double next = old + step;
    voicePhase = oneShot ? std::min (next, 1.0) : wrapPhase (next);
    return next >= 1.0 && ! (oneShot && old >= 1.0);
}

/** Advances a voice's own LFO position voicePhase by one sub-sample (the second half of
    renderVoiceLfo) and returns whether it finished a cycle (which clocks the random source).
    rateOffset is the route modulation of the rate, ignored when the LFO is clock-synced. Inline:
    every voice calls it three times per sub-sample. */
inline bool advanceVoiceLfoPosition (const LfoSettings& lfo, double subSampleRate, double& voicePhase,
                                     float rateOffset) noexcept
{
    return moveVoiceLfoPosition (lfo, voiceLfoStep (lfo, subSampleRate, rateOffset), voicePhase);
}

/** The phase an LFO reads for a voice in this sub-sample (its display position): the shared clock
    phase in free-running and transport playback, else the voice's own position, moved by the start
    phase. */
/** Whether the LFO reads the shared clock's phase (free-running and transport playback), the same for
    every voice, rather than the voice's own. */
inline bool lfoOnSharedClock (const LfoSettings& lfo) noexcept
{
    return lfo.playback == (int) LfoPlayback::freeRunning || lfo.playback == (int) LfoPlayback::transport;
}

inline double voiceLfoReadPhase (const LfoSettings& lfo, double sharedPhase, double voicePhase) noexcept
{
    const bool oneShot = lfo.playback == (int) LfoPlayback::oneShot;
    const bool onSharedClock = lfoOnSharedClock (lfo);

    double phase = onSharedClock ? sharedPhase : voicePhase;
    if (lfo.startPhase != 0.0f)
    {
        phase += (double) lfo.startPhase;
        phase = oneShot ? std::min (phase, 1.0) : wrapPhase (phase);
    }
    return phase;
}

/** The LFO's value at a read phase (voiceLfoReadPhase): the contour, or the drawn table (its last
    step from the end of a one-shot cycle on). */
inline float readVoiceLfoValue (const LfoSettings& lfo, double phase) noexcept
{
    if (lfo.contour != nullptr)
        return readContour (*lfo.contour, phase);
    if (lfo.playback == (int) LfoPlayback::oneShot && phase >= 1.0)
        return lfo.table[31];
    return readStepTable (lfo.table, phase);
}

/** The last phase an LFO was read at and the value read there. */
struct LfoReadMemo
{
    std::uint64_t phaseBits = 0;
    float value = 0.0f;
    bool valid = false;
};

/** readVoiceLfoValue that gives the remembered value where phase is the last phase read, bit for bit
    (voices whose notes started together read their LFOs at the same phases), and remembers what it
    reads. A memo serves one LFO's settings only. */
inline float readVoiceLfoValue (const LfoSettings& lfo, double phase, LfoReadMemo& memo) noexcept
{
    std::uint64_t bits;
    std::memcpy (&bits, &phase, sizeof (bits));
    if (memo.valid && bits == memo.phaseBits)
        return memo.value;
    memo = { bits, readVoiceLfoValue (lfo, phase), true };
    return memo.value;
}

/** Reads LFO `lfo` for a voice and advances the voice's own position voicePhase. sharedPhase is this
    sub-sample's shared clock phase (used in free-running and transport playback); rateOffset is the
    route modulation of the rate, ignored when the LFO is clock-synced. With readValue false the
    table or contour is not read (value stays 0): for a voice whose value nothing uses; the position,
    display position and cycle flag are the same either way. Inline: every voice calls it three times
    per sub-sample. */
inline LfoOutput renderVoiceLfo (const LfoSettings& lfo, double sharedPhase, double subSampleRate, double& voicePhase,
                                 float rateOffset, bool readValue = true) noexcept
{
    const double phase = voiceLfoReadPhase (lfo, sharedPhase, voicePhase);

    LfoOutput out;
    out.value = readValue ? readVoiceLfoValue (lfo, phase) : 0.0f;
    out.displayPosition = (float) phase;
    out.cycleCompleted = advanceVoiceLfoPosition (lfo, subSampleRate, voicePhase, rateOffset);
    return out;
}

} // namespace vorn
