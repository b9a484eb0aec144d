#pragma once

#include "engine/modulation/EnvelopeState.h"

#include <array>
#include <cstdint>

namespace vorn
{

struct EngineLayer;

/** Calls f (a.x, b.x) for every field of a voice's modulation state: what its envelopes, LFOs,
    random sources and sequencer carry from one sub-sample to the next. A and B are Voice or
    VoiceModulationStart, which name these fields alike. */
template <typename A, typename B, typename F>
void forEachModulationField (A& a, B& b, F&& f)
{
    f (a.lfoPhases, b.lfoPhases);
    f (a.lfoRateOffsets, b.lfoRateOffsets);
    f (a.randomState, b.randomState);
    f (a.randomHold, b.randomHold);
    f (a.randomSmooth, b.randomSmooth);
    f (a.ampEnvelope, b.ampEnvelope);
    f (a.modEnvelope, b.modEnvelope);
    f (a.envelope2, b.envelope2);
    f (a.sequencerPosition, b.sequencerPosition);
    f (a.sequencerOutput, b.sequencerOutput);
    f (a.sequencerStarted, b.sequencerStarted);
    f (a.lastStepCounter, b.lastStepCounter);
    f (a.lastSequenceRevision, b.lastSequenceRevision);
    f (a.groupStep, b.groupStep);
    f (a.stepFires, b.stepFires);
    f (a.tieContinues, b.tieContinues);
}

/** A voice's modulation state and the note values its routes read, as a run found them. */
struct VoiceModulationStart
{
    std::array<double, 3> lfoPhases {};
    std::array<float, 3> lfoRateOffsets {};
    std::uint32_t randomState = 0;
    float randomHold = 0.0f;
    float randomSmooth = 0.0f;
    EnvelopeState ampEnvelope {};
    EnvelopeState modEnvelope {};
    EnvelopeState envelope2 {};
    double sequencerPosition = 0.0;
    float sequencerOutput = 0.0f;
    bool sequencerStarted = false;
    std::int64_t lastStepCounter = 0;
    std::int64_t lastSequenceRevision = 0;
    std::int32_t groupStep = 0;
    bool stepFires = true;
    bool tieContinues = false;
    int note = -1;
    int channel = 1;
    float velocity = 0.0f;
};

/** The modulation state a layer's last run started from, kept by a layer that worked out its own
    modulation in a unison run (layer 0), so that a unison layer can tell whether working out its
    own would give the same: valid only for a run of subCount sub-samples whose modulation, random
    source rows and route results the layer worked out run-wide. */
struct ModulationRunStart
{
    std::array<VoiceModulationStart, 8> voices {};
    std::array<double, 3> lfoClockPositions {};
    double freeSequencePosition = 0.0;
    double ppqPosition = 0.0;
    int subCount = 0;
    bool valid = false;
};

/** Keeps the layer's modulation state in its modulationStart (before a run works out its modulation). */
void recordModulationRunStart (EngineLayer& layer) noexcept;

/** Whether layer, about to render a run, would work out exactly the envelopes, LFOs, random sources
    and sequencer that source worked out in its last run: source's run start is valid for subCount
    sub-samples, the layer's voices and clocks stand where source's stood, bit for bit, and every
    value that modulation and the routes' sources read is the same (smoothed parameters but the
    detuned semitones, tables, contours, tempo and host position, controllers, notes). Pure. */
bool modulationStartsAlike (const EngineLayer& layer, const EngineLayer& source, int subCount) noexcept;

} // namespace vorn
