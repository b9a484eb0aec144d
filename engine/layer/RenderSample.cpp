#include "engine/layer/RenderSample.h"

#include "engine/layer/EngineLayer.h"
#include "engine/layer/EngineLayerMidi.h"
#include "engine/modulation/EnvelopeParameters.h"
#include "engine/layer/LayerOutputStage.h"
#include "engine/layer/RouteResultSharing.h"
#include "engine/modulation/Lfo.h"
#include "engine/parameters/ParameterSmoothing.h"
#include "engine/dsp/RandomSource.h"
#include "engine/routes/RouteMatrix.h"
#include "engine/modulation/SharedModulationClocks.h"
#include "engine/modulation/StepSequencer.h"
#include "engine/voice/VoiceOscillators.h"
#include "engine/layer/VoiceSound.h"

#include <algorithm>

namespace vorn
{

namespace
{
using Values = std::array<float, parameterCount>;

int channelIndex (const Voice& voice) noexcept
{
    return std::clamp (voice.channel, 1, EngineLayer::numChannels) - 1;
}

ModulationSourceValues voiceSources (const EngineLayer& layer, const Voice& voice, const ModulationCacheEntry& m) noexcept
{
    const auto& current = layer.currentValues;
    const int channel = channelIndex (voice);
    ModulationSourceValues s {};
    s[(size_t) ModSource::lfo1] = m.lfoValues[0];
    s[(size_t) ModSource::modEnvelope] = m.modEnvelopeOutput;
    s[(size_t) ModSource::velocity] = voice.velocity;
    s[(size_t) ModSource::keyTracking] = (float) (voice.note - 60) / 60.0f;
    s[(size_t) ModSource::lfo2] = m.lfoValues[1];
    s[(size_t) ModSource::lfo3] = m.lfoValues[2];
    s[(size_t) ModSource::randomHold] = voice.randomHold;
    s[(size_t) ModSource::randomSmooth] = voice.randomSmooth;
    s[(size_t) ModSource::modWheel] = layer.modWheel[(size_t) channel];
    s[(size_t) ModSource::pressure] = layer.channelPressure[(size_t) channel];
    s[(size_t) ModSource::macro1] = current[(size_t) param::macro1];
    s[(size_t) ModSource::macro2] = current[(size_t) param::macro2];
    s[(size_t) ModSource::sequencer] = m.sequencerValue;
    s[(size_t) ModSource::modEnvelope2] = m.envelope2Output;
    return s;
}

// Which of a voice's modulation values someone reads in this sub-sample: the routes read the routed
// sources of every voice; the displays read the last voice's values (only the last sub-sample's
// survive, but every sub-sample's last voice writes them). The sequencer's output is also state: it
// must be exact where a later sub-sample or call reads it, so it is worked out whenever smoothing
// runs, in the last sub-sample of the call, and when the voice stops after this sub-sample.
struct ModulationReads
{
    bool lfo[3];
    bool sequencer;
};

// A voice's envelopes, LFOs, random sources and sequencer for one sub-sample. Values nothing reads
// are left out (0 in the result); the voice's state lands where computing them would put it.
ModulationCacheEntry computeVoiceModulation (EngineLayer& layer, Voice& voice, const LfoSettings (&lfos)[3],
                                             const SequencerSettings& sequencer, const SharedClockReading& clocks,
                                             float& sequencerDisplayPosition, const ModulationReads& reads,
                                             bool lastSubSample) noexcept
{
    const float* current = layer.currentValues.data();
    const double rate = layer.subSampleRate();

    ModulationCacheEntry m;
    m.active = true;
    m.ampEnvelopeOutput = advanceEnvelope (voice.ampEnvelope, ampEnvelopeParameters, current, rate);
    m.modEnvelopeOutput = advanceEnvelope (voice.modEnvelope, modEnvelopeParameters, current, rate);
    m.envelope2Output = advanceEnvelope (voice.envelope2, envelope2Parameters, current, rate);

    for (int k = 0; k < 3; ++k)
    {
        auto& phase = voice.lfoPhases[(size_t) k];
        const float rateOffset = voice.lfoRateOffsets[(size_t) k];
        bool cycleCompleted;
        if (reads.lfo[k])
        {
            const auto out = renderVoiceLfo (lfos[k], clocks.lfoPhases[k], rate, phase, rateOffset, true);
            m.lfoValues[(size_t) k] = out.value;
            layer.displayPositions[(size_t) k] = out.displayPosition;
            cycleCompleted = out.cycleCompleted;
        }
        else
        {
            cycleCompleted = advanceVoiceLfoPosition (lfos[k], rate, phase, rateOffset);
        }
        // LFO 3's cycles clock "Random / hold".
        if (k == 2 && cycleCompleted)
            drawRandomHold (voice.randomState, voice.randomHold);
    }

    glideRandomSmooth (voice.randomSmooth, voice.randomHold, layer.slowCoefficient);

    const SequencerVoiceState sequencerState { voice.sequencerPosition, voice.sequencerOutput, voice.sequencerStarted,
                                               voice.lastStepCounter, voice.lastSequenceRevision, voice.groupStep,
                                               voice.stepFires, voice.tieContinues };
    if (reads.sequencer)
    {
        const auto step = renderSequencer (sequencer, clocks.sequencePosition, sequencerState);
        m.sequencerValue = step.value;
        m.stepCounter = step.stepCounter;
        m.stepIndex = step.stepIndex;
        m.stepFraction = (float) step.fraction;
        sequencerDisplayPosition = step.displayPosition;
    }
    else if (sequencer.smoothing || lastSubSample || ! voice.isActive())
    {
        renderSequencerValue (sequencer, clocks.sequencePosition, sequencerState);
    }
    else
    {
        advanceSequencerQuietly (sequencer, clocks.sequencePosition, sequencerState);
    }
    return m;
}

// After a call that took layer 0's modulation: the layer keeps layer 0's modulation state, so that
// it stays in step and can compute its own again at any time.
void copyModulationState (EngineLayer& layer, const EngineLayer& source) noexcept
{
    for (int v = 0; v < EngineLayer::numVoices; ++v)
    {
        auto& to = layer.voices[(size_t) v];
        const auto& from = source.voices[(size_t) v];
        to.lfoPhases = from.lfoPhases;
        to.lfoRateOffsets = from.lfoRateOffsets;
        to.randomState = from.randomState;
        to.randomHold = from.randomHold;
        to.randomSmooth = from.randomSmooth;
        to.ampEnvelope = from.ampEnvelope;
        to.modEnvelope = from.modEnvelope;
        to.envelope2 = from.envelope2;
        to.sequencerPosition = from.sequencerPosition;
        to.sequencerOutput = from.sequencerOutput;
        to.sequencerStarted = from.sequencerStarted;
        to.lastStepCounter = from.lastStepCounter;
        to.lastSequenceRevision = from.lastSequenceRevision;
        to.groupStep = from.groupStep;
        to.stepFires = from.stepFires;
        to.tieContinues = from.tieContinues;
    }
    layer.lfoClockPositions = source.lfoClockPositions;
    layer.freeSequencePosition = source.freeSequencePosition;
    layer.ppqPosition = source.ppqPosition;
    layer.displayPositions = source.displayPositions;
}
} // namespace

float renderSample (EngineLayer& layer, const Bank* bankA, const Bank* bankB, const EngineLayer* sharedSource) noexcept
{
    applyVoiceModeChange (layer);

    float* current = layer.currentValues.data();

    // Structural changes switch at once; the layer crossfade hides the jump. Settled values (the
    // usual case) neither change structure nor move.
    if (! parametersSettled (current, layer.targetValues.data()))
    {
        if (structuralChangePending (current, layer.targetValues.data()))
            startLayerDeclick (layer);

        smoothParameters (current, layer.targetValues.data(), layer.smoothingCoefficient);
    }
    updateExtraTuneRatios (layer);

    ActiveRouteList routes;
    const int activeRouteCount = collectActiveRoutes (current, routes);

    // Unison sharing: a layer that allows it either takes layer 0's results or (layer 0) offers its own.
    const bool sharing = canShareModulation (layer.unisonActive, routes.data(), activeRouteCount);
    layer.modulationCacheValid = sharing;
    const bool takeShared = sharing && sharedSource != nullptr && sharedSource->modulationCacheValid;
    if (sharing && ! takeShared)
        for (auto& row : layer.modulationCache)
            for (auto& entry : row)
                entry.active = false;

    // Route results go the same way: a layer that offers its modulation offers them too, and a layer
    // that takes shared modulation takes them when its routes read the same values.
    const bool offerRoutes = sharing && ! takeShared && activeRouteCount > 0;
    layer.routeResultCacheValid = offerRoutes;
    if (offerRoutes)
    {
        layer.cachedRouteCount = activeRouteCount;
        std::copy (routes.begin(), routes.begin() + activeRouteCount, layer.cachedRoutes.begin());
    }
    const bool takeRoutes = takeShared && activeRouteCount > 0
                         && canTakeRouteResults (layer, *sharedSource, routes.data(), activeRouteCount);

    // The LFO and sequencer settings serve only a layer that computes its own modulation.
    LfoSettings lfos[3];
    SequencerSettings sequencer;
    if (! takeShared)
    {
        for (int k = 0; k < 3; ++k)
            lfos[k] = makeLfoSettings (k, current, layer.lfoTables[(size_t) k].data(), layer.contours[(size_t) k], layer.hostTempo);
        sequencer = makeSequencerSettings (current, layer.sequenceTable.data(), layer.sequenceRevision,
                                           layer.hostTempo, layer.sampleRate);
    }

    layer.lfo1Display = layer.lfo2Display = layer.lfo3Display = 0.0f;
    layer.modEnvelopeDisplay = layer.envelope2Display = layer.sequencerDisplay = 0.0f;

    // An LFO's or the sequencer's value is read for the voices only when a route takes it; otherwise
    // only the last voice of each sub-sample reads it, for the displays (they show the last voice's
    // values).
    bool lfoRouted[3] { false, false, false };
    bool sequencerRouted = false;
    for (int r = 0; r < activeRouteCount; ++r)
    {
        const int source = routes[(size_t) r].source;
        lfoRouted[0] = lfoRouted[0] || source == (int) ModSource::lfo1;
        lfoRouted[1] = lfoRouted[1] || source == (int) ModSource::lfo2;
        lfoRouted[2] = lfoRouted[2] || source == (int) ModSource::lfo3;
        sequencerRouted = sequencerRouted || source == (int) ModSource::sequencer;
    }

    Values working;
    bool workingFilled = false;
    const double rate = layer.subSampleRate();
    const bool canSound = bankA != nullptr && bankB != nullptr;

    for (int sub = 0; sub < EngineLayer::subSamples; ++sub)
    {
        float sum = 0.0f;

        SharedClockReading clocks;
        if (! takeShared)
            clocks = advanceSharedClocks (lfos, sequencer.stepBeats, rate,
                                          { layer.lfoClockPositions.data(), layer.freeSequencePosition, layer.ppqPosition,
                                            layer.hostTempo, layer.ppqValid, layer.hostPlaying });

        // The last voice that renders in this sub-sample (rendering a voice never changes another's state).
        int lastVoice = -1;
        if (! takeShared)
            for (int v = 0; v < EngineLayer::numVoices; ++v)
                if (layer.voices[(size_t) v].isActive())
                    lastVoice = v;

        for (int v = 0; v < EngineLayer::numVoices; ++v)
        {
            auto& voice = layer.voices[(size_t) v];

            ModulationCacheEntry m;
            float sequencerPosition = 0.0f;
            if (takeShared)
            {
                const auto& entry = sharedSource->modulationCache[(size_t) sub][(size_t) v];
                if (! entry.active)
                    continue;
                m = entry;
                // The display positions come from layer 0 after the call (copyModulationState).
            }
            else
            {
                if (! voice.isActive())
                    continue;
                const bool last = v == lastVoice;
                const ModulationReads reads { { lfoRouted[0] || last, lfoRouted[1] || last, lfoRouted[2] || last },
                                              sequencerRouted || last };
                m = computeVoiceModulation (layer, voice, lfos, sequencer, clocks, sequencerPosition, reads,
                                            sub == EngineLayer::subSamples - 1);
                if (sharing)
                    layer.modulationCache[(size_t) sub][(size_t) v] = m;
            }

            layer.sequencerStepDisplay = m.stepIndex;

            // The voice's parameter values: the smoothed values plus its route sums.
            const float* values = current;
            if (activeRouteCount > 0)
            {
                if (! workingFilled)
                {
                    working = layer.currentValues;
                    workingFilled = true;
                }
                if (takeRoutes)
                {
                    const auto& taken = sharedSource->routeResultCache[(size_t) sub][(size_t) v];
                    for (int r = 0; r < activeRouteCount; ++r)
                        working[(size_t) routes[(size_t) r].target] = taken[(size_t) r];
                }
                else
                {
                    for (int r = 0; r < activeRouteCount; ++r)
                        working[(size_t) routes[(size_t) r].target] = current[routes[(size_t) r].target];
                    applyRoutes (routes.data(), activeRouteCount, voiceSources (layer, voice, m), working.data());
                    if (offerRoutes)
                    {
                        auto& kept = layer.routeResultCache[(size_t) sub][(size_t) v];
                        for (int r = 0; r < activeRouteCount; ++r)
                            kept[(size_t) r] = working[(size_t) routes[(size_t) r].target];
                    }
                }
                values = working.data();
            }

            // A layer that takes shared modulation takes the rate offsets with it after the call.
            if (! takeShared)
                for (int k = 0; k < 3; ++k)
                {
                    const int rateParameter = lfoRateParameters[(size_t) k];
                    voice.lfoRateOffsets[(size_t) k] = values[rateParameter] - current[rateParameter];
                }

            if (canSound)
                sum += renderVoiceSound (layer, voice, values, *bankA, *bankB, m.ampEnvelopeOutput);

            if (! takeShared)
            {
                layer.displayPositions[3] = sequencerPosition;
                layer.displayPositions[4] = voice.modEnvelope.displayPosition;
                layer.displayPositions[5] = voice.envelope2.displayPosition;
                layer.displayPositions[6] = voice.ampEnvelope.displayPosition;
            }
            layer.lfo1Display = m.lfoValues[0];
            layer.lfo2Display = m.lfoValues[1];
            layer.lfo3Display = m.lfoValues[2];
            layer.modEnvelopeDisplay = m.modEnvelopeOutput;
            layer.envelope2Display = m.envelope2Output;
            layer.sequencerDisplay = m.sequencerValue;
        }

        pushLayerSubSample (layer, sum);
    }

    if (takeShared)
        copyModulationState (layer, *sharedSource);

    // With routes, the last rendered voice's values (the effects chain reads layer 0's).
    layer.modulatedValues = (workingFilled && activeRouteCount > 0) ? working : layer.currentValues;

    return finishLayerOutputSample (layer);
}

bool layerIsSilent (const EngineLayer& layer) noexcept
{
    for (const auto& voice : layer.voices)
        if (voice.isActive())
            return false;
    const auto isZero = [] (float x) { return x == 0.0f; };
    return parametersSettled (layer.currentValues.data(), layer.targetValues.data())
        && layer.declickRemaining == 0
        && layer.silentSubSamples >= DecimationFilter::numTaps
        && isZero (layer.outputFilterState[0]) && isZero (layer.outputFilterState[1]);
}

float renderSilentSamples (EngineLayer& layer, int numSamples, const EngineLayer* sharedSource) noexcept
{
    if (numSamples <= 0)
        return 0.0f;

    // What renderSample does once per call on settled values without a voice: every call repeats it
    // with the same inputs and the same result, so once stands for all.
    const float* current = layer.currentValues.data();
    updateExtraTuneRatios (layer);

    ActiveRouteList routes;
    const int activeRouteCount = collectActiveRoutes (current, routes);
    const bool sharing = canShareModulation (layer.unisonActive, routes.data(), activeRouteCount);
    layer.modulationCacheValid = sharing;
    layer.routeResultCacheValid = false;
    const bool takeShared = sharing && sharedSource != nullptr && sharedSource->modulationCacheValid;
    if (sharing && ! takeShared)
        for (auto& row : layer.modulationCache)
            for (auto& entry : row)
                entry.active = false;

    layer.lfo1Display = layer.lfo2Display = layer.lfo3Display = 0.0f;
    layer.modEnvelopeDisplay = layer.envelope2Display = layer.sequencerDisplay = 0.0f;

    const int subSampleCount = numSamples * EngineLayer::subSamples;
    if (takeShared)
    {
        copyModulationState (layer, *sharedSource);
    }
    else
    {
        const auto lfoSettings = [&] (int k)
        {
            return makeLfoSettings (k, current, layer.lfoTables[(size_t) k].data(), layer.contours[(size_t) k], layer.hostTempo);
        };
        const LfoSettings lfos[3] { lfoSettings (0), lfoSettings (1), lfoSettings (2) };
        const auto sequencer = makeSequencerSettings (current, layer.sequenceTable.data(), layer.sequenceRevision,
                                                      layer.hostTempo, layer.sampleRate);
        advanceSharedClocksBy (lfos, sequencer.stepBeats, layer.subSampleRate(),
                               { layer.lfoClockPositions.data(), layer.freeSequencePosition, layer.ppqPosition,
                                 layer.hostTempo, layer.ppqValid, layer.hostPlaying },
                               subSampleCount);
    }

    layer.modulatedValues = layer.currentValues;

    // Every sub-sample pushes +0: the history's write position moves on and what it passes holds +0.
    layer.lastOutput = 0.0f;
    constexpr int taps = DecimationFilter::numTaps;
    const int written = subSampleCount < taps ? subSampleCount : taps;
    for (int i = 0, k = layer.decimationIndex; i < written; ++i, k = k + 1 < taps ? k + 1 : 0)
        layer.decimationHistory[(size_t) k] = 0.0f;
    layer.decimationIndex = (int) (((std::int64_t) layer.decimationIndex + subSampleCount) % taps);

    // The DC blocker settles on +0 at its first step and the gain is cached then.
    return finishLayerOutputSample (layer);
}

} // namespace vorn
