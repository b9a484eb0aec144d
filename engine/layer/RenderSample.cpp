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
#include <cstring>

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
// runs, where the caller asks (exactOutput: at the end of a sample or run), and when the voice stops
// after this sub-sample.
struct ModulationReads
{
    bool lfo[3];
    bool sequencer;
};

// A voice's envelopes, LFOs, random sources and sequencer for one sub-sample. Values nothing reads
// are left out (0 in the result); the voice's state lands where computing them would put it.
// Written field by field into m (building a whole entry and copying it stalls on the partial stores).
void computeVoiceModulation (EngineLayer& layer, Voice& voice, const LfoSettings (&lfos)[3],
                             const SequencerSettings& sequencer, const SharedClockReading& clocks,
                             float& sequencerDisplayPosition, const ModulationReads& reads,
                             bool exactOutput, ModulationCacheEntry& m) noexcept
{
    const float* current = layer.currentValues.data();
    const double rate = layer.subSampleRate();

    m.active = true;
    m.sequencerValue = 0.0f;
    m.lfoValues = {};
    m.stepCounter = 0;
    m.stepIndex = 0;
    m.stepFraction = 0.0f;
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
    else if (sequencer.smoothing || exactOutput || ! voice.isActive())
    {
        renderSequencerValue (sequencer, clocks.sequencePosition, sequencerState);
    }
    else
    {
        advanceSequencerQuietly (sequencer, clocks.sequencePosition, sequencerState);
    }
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
    float out = 0.0f;
    renderSamples (layer, bankA, bankB, sharedSource, 1, &out);
    return out;
}

bool layerCanRenderRun (const EngineLayer& layer) noexcept
{
    return parametersSettled (layer.currentValues.data(), layer.targetValues.data());
}

int renderSamples (EngineLayer& layer, const Bank* bankA, const Bank* bankB, const EngineLayer* sharedSource,
                   int numSamples, float* out) noexcept
{
    numSamples = std::clamp (numSamples, 1, EngineLayer::maxRunSamples);
    applyVoiceModeChange (layer);

    float* current = layer.currentValues.data();

    // Structural changes switch at once; the layer crossfade hides the jump. Settled values (the
    // usual case) neither change structure nor move, so that everything worked out from them below
    // holds for every sample of the run.
    if (! parametersSettled (current, layer.targetValues.data()))
    {
        numSamples = 1;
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

    layer.runTargetCount = activeRouteCount;
    for (int r = 0; r < activeRouteCount; ++r)
        layer.runTargets[(size_t) r] = routes[(size_t) r].target;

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
    const int subCount = numSamples * EngineLayer::subSamples;

    // First the control pass, sub-sample after sub-sample as the voices' modulation depends on the
    // last sub-sample's routes (LFO rate offsets): per voice whether it renders, its modulation and
    // route results, and its draw of the layer's noise stream, in the order the stream is drawn.
    // Voices leave only through their release and enter only by note-on, so that without a voice in
    // its release the same voices sound through the whole run. Then only the run's last sample reads
    // values for the displays (each sample's displays replace the last's), and the sequencer's output
    // needs to be exact only at the run's end (no smoothing reads it before).
    bool voicesHold = true;
    if (! takeShared)
        for (const auto& voice : layer.voices)
            voicesHold = voicesHold && voice.ampEnvelope.stage != EnvelopeState::releaseStage;

    // The shared clocks' inputs hold for the run (made once: building them anew each sub-sample
    // stalls on the copy of what was just written).
    const SharedClockState clockState { layer.lfoClockPositions.data(), layer.freeSequencePosition, layer.ppqPosition,
                                        layer.hostTempo, layer.ppqValid, layer.hostPlaying };

    // The layer's noise stream, held here for the control pass (nothing else in it draws from it).
    std::uint32_t noiseSeed = layer.layerSeed;

    bool renders[EngineLayer::maxRunSubSamples][EngineLayer::numVoices];
    float noise[EngineLayer::maxRunSubSamples][EngineLayer::numVoices];
    bool voiceRenders[EngineLayer::numVoices] {};

    for (int sample = 0; sample < numSamples; ++sample)
    {
        layer.lfo1Display = layer.lfo2Display = layer.lfo3Display = 0.0f;
        layer.modEnvelopeDisplay = layer.envelope2Display = layer.sequencerDisplay = 0.0f;
        bool sampleFilled = false;

        for (int s = 0; s < EngineLayer::subSamples; ++s)
        {
            const int sub = sample * EngineLayer::subSamples + s;
            const auto subIndex = (size_t) sub;

            SharedClockReading clocks;
            if (! takeShared)
                clocks = advanceSharedClocks (lfos, sequencer.stepBeats, rate, clockState);

            // The last voice that renders in this sub-sample (rendering a voice never changes another's state).
            int lastVoice = -1;
            if (! takeShared)
                for (int v = 0; v < EngineLayer::numVoices; ++v)
                    if (layer.voices[(size_t) v].isActive())
                        lastVoice = v;

            for (int v = 0; v < EngineLayer::numVoices; ++v)
            {
                auto& voice = layer.voices[(size_t) v];
                auto& m = layer.modulationCache[subIndex][(size_t) v];
                renders[sub][v] = false;

                float sequencerPosition = 0.0f;
                if (takeShared)
                {
                    m = sharedSource->modulationCache[subIndex][(size_t) v];
                    if (! m.active)
                        continue;
                    // The display positions come from layer 0 after the call (copyModulationState).
                }
                else
                {
                    if (! voice.isActive())
                    {
                        m.active = false;
                        continue;
                    }
                    const bool last = v == lastVoice && (! voicesHold || sample == numSamples - 1);
                    const ModulationReads reads { { lfoRouted[0] || last, lfoRouted[1] || last, lfoRouted[2] || last },
                                                  sequencerRouted || last };
                    const bool exactOutput = voicesHold ? sub == subCount - 1 : s == EngineLayer::subSamples - 1;
                    computeVoiceModulation (layer, voice, lfos, sequencer, clocks, sequencerPosition, reads,
                                            exactOutput, m);
                }
                renders[sub][v] = true;
                voiceRenders[v] = true;
                if (canSound)
                    noise[sub][v] = drawNoise (noiseSeed);

                layer.sequencerStepDisplay = m.stepIndex;

                // The voice's route results: its parameter values are the smoothed values plus its route sums.
                if (activeRouteCount > 0)
                {
                    if (! workingFilled)
                    {
                        working = layer.currentValues;
                        workingFilled = true;
                    }
                    sampleFilled = true;
                    auto& kept = layer.routeResultCache[subIndex][(size_t) v];
                    if (takeRoutes)
                    {
                        const auto& taken = sharedSource->routeResultCache[subIndex][(size_t) v];
                        for (int r = 0; r < activeRouteCount; ++r)
                        {
                            kept[(size_t) r] = taken[(size_t) r];
                            working[(size_t) routes[(size_t) r].target] = taken[(size_t) r];
                        }
                    }
                    else
                    {
                        for (int r = 0; r < activeRouteCount; ++r)
                            working[(size_t) routes[(size_t) r].target] = current[routes[(size_t) r].target];
                        applyRoutes (routes.data(), activeRouteCount, voiceSources (layer, voice, m), working.data());
                        for (int r = 0; r < activeRouteCount; ++r)
                            kept[(size_t) r] = working[(size_t) routes[(size_t) r].target];
                    }
                }
                const float* values = activeRouteCount > 0 ? working.data() : current;

                // A layer that takes shared modulation takes the rate offsets with it after the call.
                if (! takeShared)
                {
                    for (int k = 0; k < 3; ++k)
                    {
                        const int rateParameter = lfoRateParameters[(size_t) k];
                        voice.lfoRateOffsets[(size_t) k] = values[rateParameter] - current[rateParameter];
                    }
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
        }

        // The effects read the last rendered voice's values of each output sample (selectRunSample).
        auto& targetValues = layer.runTargetValues[(size_t) sample];
        for (int r = 0; r < activeRouteCount; ++r)
        {
            const int target = routes[(size_t) r].target;
            targetValues[(size_t) r] = sampleFilled ? working[(size_t) target] : current[target];
        }
    }

    layer.layerSeed = noiseSeed;

    // Then the audio pass, voice after voice over the whole run: oscillators, filters and amplifier.
    // A voice's sound depends only on its own state, its values and its noise draws.
    // The oscillator settings hold for the whole run unless a route moves a value they take (the
    // shaping values they read through pointers into the values at every sub-sample).
    bool settingsMove = false;
    for (int r = 0; r < activeRouteCount; ++r)
        settingsMove = settingsMove || oscillatorSettingsTake (routes[(size_t) r].target);

    float voiceOutput[EngineLayer::numVoices][EngineLayer::maxRunSubSamples];
    if (canSound)
    {
        // What each route's target feeds: the oscillators, the filters or neither.
        bool routeToOscillators[routeCount] {};
        bool routeToFilters[routeCount] {};
        bool routeToSettings[routeCount] {};
        bool routeToSemitones[routeCount] {};
        for (int r = 0; r < activeRouteCount; ++r)
        {
            const int target = routes[(size_t) r].target;
            routeToSemitones[r] = target == param::aTune || target == param::bTune;
            routeToSettings[r] = oscillatorSettingsTake (target) && ! routeToSemitones[r];
            routeToOscillators[r] = oscillatorsRead (routes[(size_t) r].target);
            routeToFilters[r] = filtersRead (routes[(size_t) r].target);
        }

        OscillatorSettings settings;
        bool settingsMade = false;
        for (int v = 0; v < EngineLayer::numVoices; ++v)
        {
            if (! voiceRenders[v])
                continue;
            auto& voice = layer.voices[(size_t) v];

            // The voice's values at a sub-sample: the smoothed values with its route results.
            struct VoiceRunValues final : RunValues
            {
                const EngineLayer& layer;
                const ActiveRouteList& routes;
                int routeCount;
                int voiceIndex;
                int first;
                Values& working;
                const float* current;

                VoiceRunValues (const EngineLayer& l, const ActiveRouteList& r, int count, int v, int f, Values& w, const float* c) noexcept
                    : layer (l), routes (r), routeCount (count), voiceIndex (v), first (f), working (w), current (c) {}

                const float* at (int subSample) noexcept override
                {
                    if (routeCount == 0)
                        return current;
                    const auto& kept = layer.routeResultCache[(size_t) (first + subSample)][(size_t) voiceIndex];
                    for (int r = 0; r < routeCount; ++r)
                        working[(size_t) routes[(size_t) r].target] = kept[(size_t) r];
                    return working.data();
                }
            };

            bool firstSub = true;
            for (int sub = 0; sub < subCount;)
            {
                if (! renders[sub][v])
                {
                    ++sub;
                    continue;
                }
                // The stretch of sub-samples the voice renders, and which stages' values hold through it.
                int end = sub + 1;
                while (end < subCount && renders[end][v])
                    ++end;
                RunHolds holds;
                holds.settingsMove = settingsMove;
                const auto& first = layer.routeResultCache[(size_t) sub][(size_t) v];
                for (int k = sub + 1; k < end; ++k)
                {
                    const auto& kept = layer.routeResultCache[(size_t) k][(size_t) v];
                    for (int r = 0; r < activeRouteCount; ++r)
                        if (std::memcmp (&kept[(size_t) r], &first[(size_t) r], sizeof (float)) != 0)
                        {
                            holds.oscillators = holds.oscillators && ! routeToOscillators[r];
                            holds.oscillatorSettings = holds.oscillatorSettings && ! routeToSettings[r];
                            holds.semitones = holds.semitones && ! routeToSemitones[r];
                            holds.filters = holds.filters && ! routeToFilters[r];
                        }
                }

                // Pitch bend holds for the run, and the semitone values with the settings.
                const bool frequenciesHold = ! firstSub && ! settingsMove;
                firstSub = false;
                VoiceRunValues values (layer, routes, activeRouteCount, v, sub, working, current);
                if (settingsMove || ! settingsMade)
                {
                    makeOscillatorSettings (layer, values.at (0), settings);
                    settingsMade = true;
                }
                const int length = end - sub;
                float envelope[EngineLayer::maxRunSubSamples];
                float draws[EngineLayer::maxRunSubSamples];
                for (int k = 0; k < length; ++k)
                {
                    envelope[k] = layer.modulationCache[(size_t) (sub + k)][(size_t) v].ampEnvelopeOutput;
                    draws[k] = noise[sub + k][v];
                }
                renderVoiceSoundRun (layer, voice, settings, values, holds, *bankA, *bankB, envelope, draws, length,
                                     frequenciesHold, &voiceOutput[v][sub]);
                sub = end;
            }
        }
    }

    // The layer's sum in voice order, then decimation, DC blocker and output level per output sample.
    for (int sample = 0; sample < numSamples; ++sample)
    {
        for (int s = 0; s < EngineLayer::subSamples; ++s)
        {
            const int sub = sample * EngineLayer::subSamples + s;
            float sum = 0.0f;
            if (canSound)
                for (int v = 0; v < EngineLayer::numVoices; ++v)
                    if (renders[sub][v])
                        sum += voiceOutput[v][sub];
            pushLayerSubSample (layer, sum);
        }
        out[sample] = finishLayerOutputSample (layer);
    }

    if (takeShared)
        copyModulationState (layer, *sharedSource);

    // With routes, the last rendered voice's values of the last sample (the effects chain reads layer 0's).
    layer.modulatedValues = layer.currentValues;
    selectRunSample (layer, numSamples - 1);
    return numSamples;
}

void selectRunSample (EngineLayer& layer, int sample) noexcept
{
    const auto& targetValues = layer.runTargetValues[(size_t) std::clamp (sample, 0, EngineLayer::maxRunSamples - 1)];
    for (int r = 0; r < layer.runTargetCount; ++r)
        layer.modulatedValues[(size_t) layer.runTargets[(size_t) r]] = targetValues[(size_t) r];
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
