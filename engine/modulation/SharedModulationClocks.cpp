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

        reading.lfoPhases[k] = followsHost ? wrapPhase (state.ppqPosition / lfo.clockBeats) : state.lfoClockPositions[k];
        state.lfoClockPositions[k] = wrapPhase (state.lfoClockPositions[k] + rate / subSampleRate);
    }

    reading.sequencePosition = state.ppqValid ? state.ppqPosition / sequenceStepBeats : state.freeSequencePosition;
    state.freeSequencePosition += state.hostTempo / (sequenceStepBeats * 60.0 * subSampleRate);

    if (state.ppqValid && state.hostPlaying)
        state.ppqPosition += state.hostTempo / (60.0 * subSampleRate);

    return reading;
}

} // namespace vorn
