#pragma once

#include "engine/dsp/PhaseWrap.h"
#include "engine/modulation/SequenceStepIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vorn
{

/** The sequencer's settings for one output sample, read from the smoothed parameter values. */
struct SequencerSettings
{
    int steps = 1;              // 1-32
    float swing = 0.0f;         // 0-0.75: the first step of each pair lasts 1 + swing step lengths
    int direction = 0;          // `SequenceDirection` code
    bool transport = false;     // read the layer's shared position instead of the voice's own
    double stepBeats = 0.25;    // beats per step
    double stepsPerSubSample = 0.0;
    bool smoothing = false;     // seqSmooth > 0
    float smoothCoefficient = 1.0f;
    const float* gates = nullptr;   // 32 step gates (parameter values)
    const float* chances = nullptr; // 32 step probabilities
    const float* ties = nullptr;    // 32 tie flags
    const float* values = nullptr;  // the 32 sequence values
    std::int64_t revision = 0;      // the layer's sequence revision
};

/** Settings from the smoothed parameter values (all 343), the sequence table, the layer's sequence
    revision, the host tempo and the host sample rate (the voices run at 4 x sampleRate). */
SequencerSettings makeSequencerSettings (const float* smoothedValues, const float* sequenceTable,
                                         std::int64_t sequenceRevision, double hostTempo, double sampleRate) noexcept;

/** A voice's sequencer state (references into the voice). */
struct SequencerVoiceState
{
    double& position;                   // the voice's own position in steps
    float& output;                      // the source value after smoothing
    bool& started;                      // a value has been produced since the voice (re)started
    std::int64_t& lastStepCounter;
    std::int64_t& lastSequenceRevision;
    std::int32_t& groupStep;            // first step of the current tied group
    bool& stepFires;                    // the current group passed its probability
    bool& tieContinues;                 // the current step continues a tied group
};

/** What one sub-sample of the sequencer produced for a voice. */
struct SequencerReading
{
    float value = 0.0f;           // the source value (also stored in the voice's output)
    int stepIndex = 0;            // the step played
    std::int64_t stepCounter = 0; // the counter of that step
    double fraction = 0.0;        // position inside the step, 0-1
    float displayPosition = 0.0f; // (stepIndex + fraction) / steps
};

/** Probability decision of the tied group that starts at step counter groupStart: the same counter
    always gives the same decision. */
bool sequencerStepFires (float chance, std::int64_t groupStart) noexcept;

/** One sub-sample of the sequencer for a voice. sharedPosition is the layer's shared position, used
    in transport mode. Advances the voice's own position by one sub-sample. */
SequencerReading renderSequencer (const SequencerSettings& settings, double sharedPosition,
                                  const SequencerVoiceState& voice) noexcept;

/** renderSequencer for a voice whose step, fraction and display position nothing reads: the same
    value and state, without working out the rest. */
float renderSequencerValue (const SequencerSettings& settings, double sharedPosition,
                            const SequencerVoiceState& voice) noexcept;

/** count calls of renderSequencer in a row, call i with sharedPositions[i] (read in transport mode
    only): values[i * stride] and stepIndices[i * stride] receive each call's value and step; returns the
    last call's display position. The same results and end state bit for bit; the steps are looked up
    once per step (the positions only grow within a run), not per sub-sample. count >= 1. */
float renderSequencerRun (const SequencerSettings& settings, const double* sharedPositions, int count,
                          const SequencerVoiceState& voice, float* values, std::int32_t* stepIndices, int stride) noexcept;

namespace stepSequencerDetail
{
constexpr double positionLimit = 1.0e12;

/** The step bookkeeping when the step counter (or the revision) changes: the first step of the
    tied group, whether it continues one, and the group's probability decision. */
void enterStep (const SequencerSettings& s, std::int64_t stepCounter, int idx, const SequencerVoiceState& voice) noexcept;

/** Where a position falls among the swing pairs: the first step of each pair lasts 1 + swing step
    lengths, the second 1 - swing. */
struct StepPlace
{
    double pos;          // the position, clamped to +-positionLimit
    double r;            // position inside the pair, 0-2
    double longStep;     // 1 + swing
    bool second;         // in the pair's second step
    std::int64_t counter;
};

inline StepPlace stepPlaceAt (const SequencerSettings& s, double position) noexcept
{
    StepPlace p;
    p.pos = std::clamp (position, -positionLimit, positionLimit);
    const double pair = std::floor (p.pos * 0.5);
    p.r = p.pos - 2.0 * pair;
    p.longStep = 1.0 + (double) s.swing;
    p.second = p.r >= p.longStep;
    p.counter = 2 * (std::int64_t) pair + (p.second ? 1 : 0);
    return p;
}

/** The step played by step counter stepCounter at position pos. */
inline int stepIndexAt (const SequencerSettings& s, double pos, std::int64_t stepCounter) noexcept
{
    const int n = s.steps;
    if (s.direction == 0 && s.swing == 0.0f)
        return (int) ((std::int64_t) std::floor (wrapPhase (pos / n) * n) % n);
    return sequenceStepIndex (stepCounter, n, s.direction);
}
} // namespace stepSequencerDetail

/** renderSequencer for a voice whose value this sub-sample nothing reads (no route, no display, no
    smoothing), followed within the same settings by a renderSequencer call that writes the output
    before anything reads it: the position, the step bookkeeping and the started flag land exactly
    where renderSequencer puts them; the output is left alone (the next full call overwrites it, as
    without smoothing it does not read it). Inline: every voice calls it for most sub-samples. */
inline void advanceSequencerQuietly (const SequencerSettings& s, double sharedPosition, const SequencerVoiceState& voice) noexcept
{
    using namespace stepSequencerDetail;
    const auto place = stepPlaceAt (s, s.transport ? sharedPosition : voice.position);

    if (place.counter != voice.lastStepCounter || s.revision != voice.lastSequenceRevision || ! voice.started)
        enterStep (s, place.counter, stepIndexAt (s, place.pos, place.counter), voice);

    voice.started = true;
    voice.position += s.stepsPerSubSample;
}

/** position + step added count times one after another (as the voice's position moves), bit for bit.
    Where position is positive and normal, every sum stays below the next power of two and step is
    neither below the spacing of doubles there nor halfway between two multiples of it, each addition
    adds the same rounded step: then the sum is worked out in one go, else addition by addition. */
double advancePositionBy (double position, double step, int count) noexcept;

/** count calls of advanceSequencerQuietly in a row, call i with sharedPositions[i] (read in transport
    mode only), with the same end state bit for bit. The step counter never falls while the position
    grows, so that where the positions grow and the first and last call play the step the bookkeeping
    already holds, no call between enters a step: then only the voice's own position moves (by the
    same additions). Otherwise call by call. */
void advanceSequencerQuietlyBy (const SequencerSettings& s, const double* sharedPositions, int count,
                                const SequencerVoiceState& voice) noexcept;

} // namespace vorn
