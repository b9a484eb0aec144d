/*
 * Moves a layer's shared LFO phases, free sequencer position and host beat position in three
 * forms: one sub-sample, a run that only updates the state, and a run that also stores readings.
 * All three must produce the same bits, so a change to a rate, a wrap or the order of additions
 * has to be made in each. The state struct is passed by value, but its pointer and references make
 * the updates land in the caller's clocks. A reading is taken before the positions move.
 */
#include "engine/modulation/SharedModulationClocks.h"

#include "engine/dsp/PhaseWrap.h"
#include "engine/modulation/ClockDivisions.h"

namespace vorn
{

SharedClockReading advanceSharedClocks (const LfoSettings (&lfos)[3], double sequenceStepBeats, double subSampleRate,
                                        SharedClockState state) noexcept
{
    SharedClockReading reading;

    for (int k = 0; k < 3; ++k)
    {
        const auto& lfo = lfos[k];
        const double rate = lfo.clock != 0 ? lfo.syncedRate : (double) lfo.smoothedRate;
        const bool followsHost = lfo.playback == (int) LfoPlayback::transport && lfo.clock != 0 && state.ppqValid;

        // The clock test also keeps the division away from a clockBeats of 0. At beat 5 with 4
        // beats per cycle, the quotient 1.25 wraps to 0.25.
        reading.lfoPhases[k] = followsHost ? wrapPhase (state.ppqPosition / lfo.clockBeats) : state.lfoClockPositions[k];
        // This clock moves even while the LFO follows the host, so it has a running phase to
        // return to when the host position becomes unknown.
        state.lfoClockPositions[k] = wrapPhase (state.lfoClockPositions[k] + rate / subSampleRate);
    }

    reading.sequencePosition = state.ppqValid ? state.ppqPosition / sequenceStepBeats : state.freeSequencePosition;
    // Steps per sub-sample: at 120 BPM, 0.25 beats per step and 48000 sub-samples per second this
    // is 1/6000, so a step lasts 6000 sub-samples.
    state.freeSequencePosition += state.hostTempo / (sequenceStepBeats * 60.0 * subSampleRate);

    if (state.ppqValid && state.hostPlaying)
        state.ppqPosition += state.hostTempo / (60.0 * subSampleRate);

    return reading;
}

void advanceSharedClocksBy (const LfoSettings (&lfos)[3], double sequenceStepBeats, double subSampleRate,
                            SharedClockState state, int subSamples) noexcept
{
    if (subSamples <= 0)
        return;

    double steps[3];
    for (int k = 0; k < 3; ++k)
    {
        const auto& lfo = lfos[k];
        const double rate = lfo.clock != 0 ? lfo.syncedRate : (double) lfo.smoothedRate;
        steps[k] = rate / subSampleRate;
    }
    double p0 = state.lfoClockPositions[0], p1 = state.lfoClockPositions[1], p2 = state.lfoClockPositions[2];
    // Repeated addition is deliberate: each sum rounds, so a single subSamples * step could differ
    // in the last bits from the one-by-one result.
    for (int n = 0; n < subSamples; ++n)
    {
        p0 = wrapPhase (p0 + steps[0]);
        p1 = wrapPhase (p1 + steps[1]);
        p2 = wrapPhase (p2 + steps[2]);
    }
    state.lfoClockPositions[0] = p0;
    state.lfoClockPositions[1] = p1;
    state.lfoClockPositions[2] = p2;

    const double sequenceStep = state.hostTempo / (sequenceStepBeats * 60.0 * subSampleRate);
    double sequence = state.freeSequencePosition;
    for (int n = 0; n < subSamples; ++n)
        sequence += sequenceStep;
    state.freeSequencePosition = sequence;

    if (state.ppqValid && state.hostPlaying)
    {
        const double beatStep = state.hostTempo / (60.0 * subSampleRate);
        double ppq = state.ppqPosition;
        for (int n = 0; n < subSamples; ++n)
            ppq += beatStep;
        state.ppqPosition = ppq;
    }
}

// Both output arrays need room for subSamples entries. With a count of 0 or less the loop is
// skipped and the state is written back unchanged.
void advanceSharedClocksRun (const LfoSettings (&lfos)[3], double sequenceStepBeats, double subSampleRate,
                             SharedClockState state, int subSamples, SharedClockReading* readings,
                             double* sequencePositions) noexcept
{
    // The steps once (the same expressions as per call, hence the same doubles).
    double steps[3];
    bool followsHost[3];
    for (int k = 0; k < 3; ++k)
    {
        const auto& lfo = lfos[k];
        const double rate = lfo.clock != 0 ? lfo.syncedRate : (double) lfo.smoothedRate;
        steps[k] = rate / subSampleRate;
        // The playback mode, clock and ppqValid cannot change within the run, so the choice is
        // made once per LFO.
        followsHost[k] = lfo.playback == (int) LfoPlayback::transport && lfo.clock != 0 && state.ppqValid;
    }
    const double sequenceStep = state.hostTempo / (sequenceStepBeats * 60.0 * subSampleRate);
    const bool hostMoves = state.ppqValid && state.hostPlaying;
    const double beatStep = hostMoves ? state.hostTempo / (60.0 * subSampleRate) : 0.0;

    // The positions in locals through the run (the readings cannot then be taken to overlap them).
    double positions[3] { state.lfoClockPositions[0], state.lfoClockPositions[1], state.lfoClockPositions[2] };
    double freeSequence = state.freeSequencePosition;
    double ppq = state.ppqPosition;
    for (int n = 0; n < subSamples; ++n)
    {
        auto& reading = readings[n];
        for (int k = 0; k < 3; ++k)
        {
            // The division stays in the loop because multiplying by a precomputed reciprocal could
            // round differently from advanceSharedClocks.
            reading.lfoPhases[k] = followsHost[k] ? wrapPhase (ppq / lfos[k].clockBeats) : positions[k];
            positions[k] = wrapPhase (positions[k] + steps[k]);
        }
        reading.sequencePosition = state.ppqValid ? ppq / sequenceStepBeats : freeSequence;
        // The same value again as a plain array of doubles, the form in which renderSequencerRun
        // takes its shared positions.
        sequencePositions[n] = reading.sequencePosition;
        freeSequence += sequenceStep;
        // The host position moves last, after the phases and the sequence position of this
        // sub-sample have read it.
        if (hostMoves)
            ppq += beatStep;
    }
    for (int k = 0; k < 3; ++k)
        state.lfoClockPositions[k] = positions[k];
    state.freeSequencePosition = freeSequence;
    state.ppqPosition = ppq;
}

} // namespace vorn
