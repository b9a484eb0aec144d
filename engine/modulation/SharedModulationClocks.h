#pragma once

#include "engine/modulation/Lfo.h"

namespace vorn
{

/** This sub-sample's values of a layer's shared clocks. */
struct SharedClockReading
{
    double lfoPhases[3] {};       // shared phase of LFO 1-3 (free-running and transport playback)
    double sequencePosition = 0.0; // shared sequencer position in steps (transport sequencer), not wrapped
};

/** The layer's clock inputs and state that the shared clocks read and advance. */
struct SharedClockState
{
    double* lfoClockPositions;     // 3 positions in cycles, advanced here
    double& freeSequencePosition;  // in steps, advanced here
    double& ppqPosition;           // advanced here while the host plays with a known position
    double hostTempo;              // BPM
    bool ppqValid;
    bool hostPlaying;
};

/** One sub-sample of a layer's shared clocks: returns the phases and position the voices read in
    this sub-sample, then advances the three LFO clocks, the free sequencer position and the host
    position. A clock-synced LFO in transport playback follows the host position when it is known;
    a stopped host with a known position therefore holds transport LFOs and the transport sequencer.
    The shared clock of an unsynced LFO runs at its smoothed rate (route modulation does not reach it).
    The tests' reference (oracle) for advanceSharedClocksRun and advanceSharedClocksBy, which the
    layer's render takes. */
SharedClockReading advanceSharedClocks (const LfoSettings (&lfos)[3], double sequenceStepBeats, double subSampleRate,
                                        SharedClockState state) noexcept;

/** The state after subSamples calls of advanceSharedClocks with the same settings, bit for bit: each
    clock's step is worked out once (the same expression, hence the same double) and added subSamples
    times with the same wrap, without the readings. For layers that render nothing. */
void advanceSharedClocksBy (const LfoSettings (&lfos)[3], double sequenceStepBeats, double subSampleRate,
                            SharedClockState state, int subSamples) noexcept;

/** subSamples calls of advanceSharedClocks with the same settings, bit for bit, their readings into
    readings[0 .. subSamples-1] and their sequence positions also into sequencePositions; the steps
    are worked out once. */
void advanceSharedClocksRun (const LfoSettings (&lfos)[3], double sequenceStepBeats, double subSampleRate,
                             SharedClockState state, int subSamples, SharedClockReading* readings,
                             double* sequencePositions) noexcept;

} // namespace vorn
