#include "engine/layer/RenderSample.h"
#include "engine/layer/UnmadeStorage.h"

#include "engine/layer/EngineLayer.h"
#include "engine/layer/EngineLayerMidi.h"
#include "engine/layer/GlidingRunRows.h"
#include "engine/modulation/EnvelopeParameters.h"
#include "engine/layer/LayerOutputStage.h"
#include "engine/layer/ModulationRunStart.h"
#include "engine/layer/NoiseSeedJump.h"
#include "engine/layer/RouteResultSharing.h"
#include "engine/layer/RouteResultStamps.h"
#include "engine/dsp/SameBits.h"
#include "engine/modulation/Lfo.h"
#include "engine/modulation/LfoPositionRun.h"
#include "engine/parameters/ParameterSmoothing.h"
#include "engine/dsp/RandomSource.h"
#include "engine/routes/RouteMatrix.h"
#include "engine/modulation/SharedModulationClocks.h"
#include "engine/modulation/StepSequencer.h"
#include "engine/voice/VoiceOscillators.h"
#include "engine/layer/VoiceSound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <type_traits>

namespace vorn
{

namespace
{
using Values = std::array<float, parameterCount>;

// Copies and fills of a few hundred bytes per run through the library's routines, the size hidden
// from the compiler: inlined, they become `rep` string instructions, which start slowly on some
// processors.
#if defined(__GNUC__)
 #define VORN_SIZE_UNSEEN __attribute__ ((noipa))
#else
 #define VORN_SIZE_UNSEEN
#endif
VORN_SIZE_UNSEEN void copyBytes (void* to, const void* from, std::size_t size) noexcept
{
    std::memcpy (to, from, size);
}
VORN_SIZE_UNSEEN void fillBytes (void* to, int value, std::size_t size) noexcept
{
    std::memset (to, value, size);
}
#undef VORN_SIZE_UNSEEN

template <typename T, std::size_t n>
void copyArray (std::array<T, n>& to, const std::array<T, n>& from) noexcept
{
    static_assert (std::is_trivially_copyable_v<T>);
    copyBytes (to.data(), from.data(), sizeof (T) * n);
}

int channelIndex (const Voice& voice) noexcept
{
    return std::clamp (voice.channel, 1, EngineLayer::numChannels) - 1;
}

// The random sources are passed apart: a voice run through a whole run at once keeps them per sub-sample.
ModulationSourceValues voiceSources (const EngineLayer& layer, const Voice& voice, const ModulationRows& m, int v,
                                     int sub, float randomHold, float randomSmooth) noexcept
{
    const auto& current = layer.currentValues;
    const int channel = channelIndex (voice);
    ModulationSourceValues s {};
    s[(size_t) ModSource::lfo1] = m.lfo[0][(size_t) v][(size_t) sub];
    s[(size_t) ModSource::modEnvelope] = m.modEnvelope[(size_t) v][(size_t) sub];
    s[(size_t) ModSource::velocity] = voice.velocity;
    s[(size_t) ModSource::keyTracking] = (float) (voice.note - 60) / 60.0f;
    s[(size_t) ModSource::lfo2] = m.lfo[1][(size_t) v][(size_t) sub];
    s[(size_t) ModSource::lfo3] = m.lfo[2][(size_t) v][(size_t) sub];
    s[(size_t) ModSource::randomHold] = randomHold;
    s[(size_t) ModSource::randomSmooth] = randomSmooth;
    s[(size_t) ModSource::modWheel] = layer.modWheel[(size_t) channel];
    s[(size_t) ModSource::pressure] = layer.channelPressure[(size_t) channel];
    s[(size_t) ModSource::macro1] = current[(size_t) param::macro1];
    s[(size_t) ModSource::macro2] = current[(size_t) param::macro2];
    s[(size_t) ModSource::sequencer] = m.sequencer[(size_t) v][(size_t) sub];
    s[(size_t) ModSource::modEnvelope2] = m.envelope2[(size_t) v][(size_t) sub];
    return s;
}

// A voice's route sources over a run: its modulation values from its rows, the random sources from
// hold and smooth (randomStride 0 holds them), the rest held from fixed (voiceSources).
RouteSourceRun voiceSourceRun (const ModulationSourceValues& fixed, const ModulationRows& m, int v,
                               const float* hold, const float* smooth, int randomStride) noexcept
{
    RouteSourceRun run;
    for (int s = 0; s < modSourceCount; ++s)
        run.values[s] = &fixed[(size_t) s];
    const auto take = [&run] (ModSource source, const float* values, int stride)
    {
        run.values[(int) source] = values;
        run.strides[(int) source] = stride;
    };
    const auto row = [&] (const ModulationRows::Rows& rows) { return rows[(size_t) v].data(); };
    take (ModSource::lfo1, row (m.lfo[0]), 1);
    take (ModSource::lfo2, row (m.lfo[1]), 1);
    take (ModSource::lfo3, row (m.lfo[2]), 1);
    take (ModSource::modEnvelope, row (m.modEnvelope), 1);
    take (ModSource::modEnvelope2, row (m.envelope2), 1);
    take (ModSource::sequencer, row (m.sequencer), 1);
    take (ModSource::randomHold, hold, randomStride);
    take (ModSource::randomSmooth, smooth, randomStride);
    return run;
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

// The run's sub-samples (count, whole samples' worth) of a row of a voice's results set to value: the
// whole row unrolled, or a sample's sub-samples at a time, so that the stores go four at a time and no
// library call (with its start-up cost) replaces a fill this short.
template <typename Row, typename T>
void fillRow (Row& row, T value, int count) noexcept
{
    if (count == (int) row.size())
    {
#pragma GCC unroll 64
        for (auto& x : row)
            x = value;
        return;
    }
    for (int i = 0; i < count; i += EngineLayer::subSamples)
    {
#pragma GCC unroll 4
        for (int j = 0; j < EngineLayer::subSamples; ++j)
            row[(size_t) (i + j)] = value;
    }
}

SequencerVoiceState sequencerStateOf (Voice& voice) noexcept
{
    return { voice.sequencerPosition, voice.sequencerOutput, voice.sequencerStarted, voice.lastStepCounter,
             voice.lastSequenceRevision, voice.groupStep, voice.stepFires, voice.tieContinues };
}

// The sequencer steps of a voice that nothing reads wait here (pending, from the run's sub-sample
// first on) until a step that must be worked out, or the run's end, takes them in one go.
struct QuietSequencerSteps
{
    int first = 0;
    int pending = 0;
};

void catchUpSequencer (const SequencerSettings& sequencer, const double* sequencePositions,
                       const SequencerVoiceState& state, QuietSequencerSteps& quiet) noexcept
{
    advanceSequencerQuietlyBy (sequencer, sequencePositions + quiet.first, quiet.pending, state);
    quiet.pending = 0;
}

// A voice's envelopes, LFOs, random sources and sequencer for one sub-sample. Values nothing reads
// are left out (0 in the result); the voice's state lands where computing them would put it (the
// quiet sequencer steps once caught up). Written into voice v's rows of m at sub-sample sub, whose
// end it moves past sub. sequencePositions holds the run's shared sequencer positions up to sub.
void computeVoiceModulation (EngineLayer& layer, Voice& voice, const LfoSettings (&lfos)[3],
                             const SequencerSettings& sequencer, const SharedClockReading& clocks,
                             const double* sequencePositions, int sub, QuietSequencerSteps& quiet,
                             float& sequencerDisplayPosition, const ModulationReads& reads,
                             bool exactOutput, ModulationRows& m, int v) noexcept
{
    const float* current = layer.currentValues.data();
    const double rate = layer.subSampleRate();
    const auto vi = (size_t) v, i = (size_t) sub;

    m.end[vi] = sub + 1;
    m.sequencer[vi][i] = 0.0f;
    for (auto& lfo : m.lfo)
        lfo[vi][i] = 0.0f;
    m.stepIndex[vi][i] = 0;
    m.ampEnvelope[vi][i] = advanceEnvelope (voice.ampEnvelope, ampEnvelopeParameters, current, rate);
    m.modEnvelope[vi][i] = advanceEnvelope (voice.modEnvelope, modEnvelopeParameters, current, rate);
    m.envelope2[vi][i] = advanceEnvelope (voice.envelope2, envelope2Parameters, current, rate);

    for (int k = 0; k < 3; ++k)
    {
        auto& phase = voice.lfoPhases[(size_t) k];
        const float rateOffset = voice.lfoRateOffsets[(size_t) k];
        bool cycleCompleted;
        if (reads.lfo[k])
        {
            const auto out = renderVoiceLfo (lfos[k], clocks.lfoPhases[k], rate, phase, rateOffset, true);
            m.lfo[(size_t) k][vi][i] = out.value;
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

    const SequencerVoiceState sequencerState = sequencerStateOf (voice);
    if (! reads.sequencer && ! sequencer.smoothing && ! exactOutput && voice.isActive())
    {
        if (quiet.pending == 0)
            quiet.first = sub;
        ++quiet.pending;
        return;
    }
    catchUpSequencer (sequencer, sequencePositions, sequencerState, quiet);
    if (reads.sequencer)
    {
        const auto step = renderSequencer (sequencer, clocks.sequencePosition, sequencerState);
        m.sequencer[vi][i] = step.value;
        m.stepIndex[vi][i] = step.stepIndex;
        sequencerDisplayPosition = step.displayPosition;
    }
    else
    {
        renderSequencerValue (sequencer, clocks.sequencePosition, sequencerState);
    }
}

// Where a voice run through a whole run at once keeps what the routes and displays read.
struct VoiceRunSources
{
    float sequencerDisplayPosition = 0.0f;
    int end = 0;       // the voice renders the run's sub-samples before end
    int readsFrom = 0; // the displays read its values from this sub-sample on
};

static_assert (EngineLayer::maxRunSubSamples == lfoRunSubSamples && EngineLayer::numVoices == lfoRunVoices);

// Whether voices u and v of LFO k start the run at the same position (bit for bit, before it moves)
// and take the same first step: then they move through the same positions.
bool sameLfoStart (const EngineLayer& layer, const LfoPositionRun& run, int k, int u, int v) noexcept
{
    const double startU = layer.voices[(size_t) u].lfoPhases[(size_t) k], startV = layer.voices[(size_t) v].lfoPhases[(size_t) k];
    return sameBits (startU, startV) && sameBits (run.firstSteps[u], run.firstSteps[v]);
}

// The LFOs and random sources of the voices that sound in a run (active; each up to its sources'
// end), side by side over the run. What computeVoiceModulation does for them, bit for bit: the
// values of routed LFOs (and from the sources' readsFrom on, for the displays) into the entries, the
// display positions, the positions with the rate offsets taking rateOffsets after the first
// sub-sample, and the random sources, which also go into rows for the routes.
void advanceLfosAndRandomRun (EngineLayer& layer, const LfoSettings (&lfos)[3], const SharedClockReading* clocks,
                              const bool* active, const bool (&lfoRouted)[3], const float (&rateOffsets)[3],
                              int subCount, const VoiceRunSources* sources, RandomSourceRows& rows,
                              ModulationRows& cache) noexcept
{
    constexpr int numVoices = EngineLayer::numVoices;
    const double rate = layer.subSampleRate();
    const float coefficient = layer.slowCoefficient;

    int ends[numVoices];
    for (int v = 0; v < numVoices; ++v)
        ends[v] = active[v] ? sources[v].end : 0;

    // The voices' positions over the run.
    LfoPositionRun runs[3];
    int readFrom[3][numVoices];
    int firstRead[3];
    for (int k = 0; k < 3; ++k)
    {
        auto& run = runs[k];
        run.lfo = &lfos[k];
        run.step = voiceLfoStep (lfos[k], rate, rateOffsets[k]);
        firstRead[k] = subCount;
        for (int v = 0; v < numVoices; ++v)
        {
            const auto& voice = layer.voices[(size_t) v];
            run.phases[v] = voice.lfoPhases[(size_t) k];
            run.firstSteps[v] = ends[v] > 0 ? voiceLfoStep (lfos[k], rate, voice.lfoRateOffsets[(size_t) k]) : run.step;
            readFrom[k][v] = lfoRouted[k] ? 0 : sources[v].readsFrom;
            if (readFrom[k][v] < ends[v])
                firstRead[k] = std::min (firstRead[k], readFrom[k][v]);
        }
        run.recordsFrom = firstRead[k];
    }
    moveLfoPositionsRun (runs, ends, subCount);

    for (int k = 0; k < 3; ++k)
    {
        const auto& lfo = lfos[k];
        const auto& run = runs[k];
        // The values read (sub-sample by sub-sample, voice by voice: the display takes the last).
        bool displayed = false;
        float displayPosition = 0.0f;
        LfoReadMemo memo;
        if (lfoOnSharedClock (lfo))
        {
            // Every voice reads the shared phase: each sub-sample's value once, then each voice's stretch.
            int readEnd = firstRead[k];
            for (int v = 0; v < numVoices; ++v)
                if (readFrom[k][v] < ends[v])
                    readEnd = std::max (readEnd, ends[v]);
            float values[EngineLayer::maxRunSubSamples];
            for (int i = firstRead[k]; i < readEnd; ++i)
            {
                const double phase = voiceLfoReadPhase (lfo, clocks[i].lfoPhases[k], 0.0);
                values[i] = readVoiceLfoValue (lfo, phase, memo);
                displayPosition = (float) phase;
                displayed = true;
            }
            for (int v = 0; v < numVoices; ++v)
                if (readFrom[k][v] < ends[v])
                    std::copy (values + readFrom[k][v], values + ends[v], cache.lfo[(size_t) k][(size_t) v].data() + readFrom[k][v]);
        }
        else
        {
            // Voice by voice. A voice that started where an earlier one did and took the same first
            // step is at the same positions through the run (chords start their notes together): it
            // copies that voice's values where that voice read them.
            int shownAt = -1, shownVoice = -1; // the last value read: its sub-sample, and the last voice there
            for (int v = 0; v < numVoices; ++v)
            {
                const int from = readFrom[k][v];
                if (from >= ends[v])
                    continue;
                if (ends[v] - 1 >= shownAt)
                {
                    shownAt = ends[v] - 1;
                    shownVoice = v;
                }
                auto* row = cache.lfo[(size_t) k][(size_t) v].data();
                int alike = -1;
                for (int u = 0; u < v && alike < 0; ++u)
                    if (readFrom[k][u] <= from && ends[u] >= ends[v] && sameLfoStart (layer, runs[k], k, u, v))
                        alike = u;
                if (alike >= 0)
                {
                    const auto* source = cache.lfo[(size_t) k][(size_t) alike].data();
                    std::copy (source + from, source + ends[v], row + from);
                    continue;
                }
                for (int i = from; i < ends[v]; ++i)
                    row[i] = readVoiceLfoValue (lfo, voiceLfoReadPhase (lfo, clocks[i].lfoPhases[k], run.before[i][v]), memo);
            }
            if (shownAt >= 0)
            {
                displayPosition = (float) voiceLfoReadPhase (lfo, clocks[shownAt].lfoPhases[k], run.before[shownAt][shownVoice]);
                displayed = true;
            }
        }
        if (displayed)
            layer.displayPositions[(size_t) k] = displayPosition;

        for (int v = 0; v < numVoices; ++v)
            if (ends[v] > 0)
            {
                auto& voice = layer.voices[(size_t) v];
                voice.lfoPhases[(size_t) k] = run.phases[v];
                voice.lfoRateOffsets[(size_t) k] = rateOffsets[k];
            }
    }

    // LFO 3's cycles clock "Random / hold", which "Random / smooth" follows: the glide over all
    // voices side by side (those that do not sound start from 0 and are not kept), a voice's last
    // value being that of the last sub-sample it renders.
    alignas (16) float hold[numVoices];
    alignas (16) float smooth[numVoices];
    for (int v = 0; v < numVoices; ++v)
    {
        hold[v] = ends[v] > 0 ? layer.voices[(size_t) v].randomHold : 0.0f;
        smooth[v] = ends[v] > 0 ? layer.voices[(size_t) v].randomSmooth : 0.0f;
    }
    for (int i = 0; i < subCount; ++i)
    {
        if (const int cycles = runs[2].cycles[i]; cycles != 0)
            for (int v = 0; v < numVoices; ++v)
                if ((cycles >> v) & 1)
                    drawRandomHold (layer.voices[(size_t) v].randomState, hold[v]);
        // All voices in one loop of fixed length, which the compiler turns into vector operations.
        for (int v = 0; v < numVoices; ++v)
            smooth[v] = smooth[v] + (hold[v] - smooth[v]) * coefficient;
        std::memcpy (rows.hold[i], hold, sizeof (hold));
        std::memcpy (rows.smooth[i], smooth, sizeof (smooth));
    }
    for (int v = 0; v < numVoices; ++v)
        if (ends[v] > 0)
        {
            layer.voices[(size_t) v].randomHold = rows.hold[ends[v] - 1][v];
            layer.voices[(size_t) v].randomSmooth = rows.smooth[ends[v] - 1][v];
        }
}

// computeVoiceModulation for a voice over a run in which no route moves its LFO rates, source by
// source, with the same results and end state bit for bit once advanceLfosAndRandomRun has run for
// it: voice v's rows of m receive its results (the LFO values 0 until then). The voice
// renders until its amplitude envelope ends (sources.end, the run's end when it sounds on); its values
// are read from sources.readsFrom on (the displays) or where routed. The sequencer's output is exact
// where exactEvery says (every fourth sub-sample's last, or only the run's last: 4 or subCount) and
// where the voice ends.
void computeVoiceModulationRun (EngineLayer& layer, Voice& voice, const SequencerSettings& sequencer,
                                const double* sequencePositions, int subCount, int exactEvery, bool sequencerRouted,
                                VoiceRunSources& sources, ModulationRows& m, int v) noexcept
{
    const auto vi = (size_t) v;
    const float* current = layer.currentValues.data();
    const double rate = layer.subSampleRate();

    // A sustain that does not loop holds its value through the run.
    const auto holdsSustain = [current] (const EnvelopeState& envelope, const EnvelopeParameters& parameters)
    {
        return envelope.stage == EnvelopeState::sustainStage && ! (parameters.loop >= 0 && current[parameters.loop] > 0.5f);
    };

    // The amplitude envelope first: the voice renders up to and including the sub-sample it ends in.
    int end = subCount;
    if (holdsSustain (voice.ampEnvelope, ampEnvelopeParameters))
    {
        const float sustain = advanceEnvelope (voice.ampEnvelope, ampEnvelopeParameters, current, rate);
        fillRow (m.ampEnvelope[vi], sustain, subCount);
    }
    else
    {
        end = advanceEnvelopeRun (voice.ampEnvelope, ampEnvelopeParameters, current, rate, m.ampEnvelope[vi].data(),
                                  subCount, true);
    }
    const bool ends = ! voice.isActive();
    sources.end = end;
    m.end[vi] = end;

    // The run's sub-samples (past the end nothing is read).
    fillRow (m.sequencer[vi], 0.0f, subCount);
    for (auto& lfo : m.lfo)
        fillRow (lfo[vi], 0.0f, subCount);
    fillRow (m.stepIndex[vi], std::int32_t { 0 }, subCount);

    const auto envelopeRun = [&] (EnvelopeState& envelope, const EnvelopeParameters& parameters, ModulationRows::Row& output)
    {
        if (holdsSustain (envelope, parameters))
        {
            const float sustain = advanceEnvelope (envelope, parameters, current, rate);
            fillRow (output, sustain, subCount);
            return;
        }
        advanceEnvelopeRun (envelope, parameters, current, rate, output.data(), end, false);
    };
    envelopeRun (voice.modEnvelope, modEnvelopeParameters, m.modEnvelope[vi]);
    envelopeRun (voice.envelope2, envelope2Parameters, m.envelope2[vi]);

    const SequencerVoiceState state = sequencerStateOf (voice);
    QuietSequencerSteps quiet;
    sources.sequencerDisplayPosition = 0.0f;
    // Before the first sub-sample read: without smoothing, the sub-samples before the next one that
    // must be exact (every exactEvery-th's last, the last of a voice that ends) are quiet, counted in
    // one go. From the first read on, every one is read: those in one go.
    const int firstRead = sequencerRouted ? 0 : std::min (sources.readsFrom, end);
    for (int i = 0; i < firstRead; ++i)
    {
        if (! sequencer.smoothing)
        {
            const int nextExact = (i + exactEvery) / exactEvery * exactEvery - 1;
            const int next = std::min ({ firstRead, nextExact, ends ? end - 1 : end });
            if (next > i)
            {
                if (quiet.pending == 0)
                    quiet.first = i;
                quiet.pending += next - i;
                i = next;
                if (i >= firstRead)
                    break;
            }
        }
        catchUpSequencer (sequencer, sequencePositions, state, quiet);
        renderSequencerValue (sequencer, sequencePositions[i], state);
    }
    catchUpSequencer (sequencer, sequencePositions, state, quiet);
    if (firstRead < end)
        sources.sequencerDisplayPosition = renderSequencerRun (sequencer, sequencePositions + firstRead, end - firstRead, state,
                                                               &m.sequencer[vi][(size_t) firstRead],
                                                               &m.stepIndex[vi][(size_t) firstRead], 1);
}

// After a call that took layer 0's modulation: the layer keeps layer 0's modulation state, so that
// it stays in step and can compute its own again at any time.
void copyModulationState (EngineLayer& layer, const EngineLayer& source) noexcept
{
    for (int v = 0; v < EngineLayer::numVoices; ++v)
        forEachModulationField (layer.voices[(size_t) v], source.voices[(size_t) v],
                                [] (auto& to, const auto& from) { to = from; });
    layer.lfoClockPositions = source.lfoClockPositions;
    layer.freeSequencePosition = source.freeSequencePosition;
    layer.ppqPosition = source.ppqPosition;
    layer.displayPositions = source.displayPositions;
}

// Of layer 0's modulation state, what a layer that takes layer 0's modulation by the sharing rule
// reads in its next sample: its voices' random sources (routeTakenModulation).
void copyRandomSources (EngineLayer& layer, const EngineLayer& source) noexcept
{
    for (int v = 0; v < EngineLayer::numVoices; ++v)
    {
        layer.voices[(size_t) v].randomHold = source.voices[(size_t) v].randomHold;
        layer.voices[(size_t) v].randomSmooth = source.voices[(size_t) v].randomSmooth;
    }
}

// One sample's smoothing of values that have not settled. Structural changes switch at once; the
// layer crossfade hides the jump.
void smoothOneSample (EngineLayer& layer) noexcept
{
    float* current = layer.currentValues.data();
    if (structuralChangePending (current, layer.targetValues.data()))
        startLayerDeclick (layer);
    smoothParameters (current, layer.targetValues.data(), layer.smoothingCoefficient);
}

// The stages of a run, in the order renderSamples takes them.

// What a run works out once, before any voice moves: its length, its active routes and what they
// read, and whose modulation and route results its voices read (the layer's own or layer 0's).
struct RunPlan
{
    int numSamples = 1;
    int subCount = 0;
    bool canSound = false; // both banks there: without them the modulation runs but no voice sounds
    ActiveRouteList routes;
    std::int8_t routeNumbers[routeCount]; // per active route, its number
    int activeRouteCount = 0;
    bool rateRouted = false; // a route moves an LFO's rate
    bool lfoRouted[3] {};    // a route reads the LFO (else only the displays do)
    bool sequencerRouted = false;
    bool takeShared = false; // takes layer 0's modulation by the unison sharing rule
    bool takeAlike = false;  // takes layer 0's modulation because it starts alike
    bool takesModulation = false;
    const ModulationRows* modulation = nullptr; // the rows the voices' modulation lies in
    std::uint32_t allRoutes = 0;
    std::uint32_t takenRoutes = 0;                 // bit r: route r's results are layer 0's
    const RouteResultRows* resultsOf[routeCount];  // per route, the rows its results lie in
    const RouteResultRows* ownResults = nullptr;   // the rows of the results the layer works out
    int ownRoutesEnd = 0;                          // the routes up to the last whose results are the layer's own
    // The layer whose audio pass of this run looked just before at the very rows every route's results
    // lie in (layer 0): its findings per voice (which results move, whose results a voice's repeat)
    // serve where it looked over the same sub-samples. Null where the layer looks for itself.
    const EngineLayer* findingsFrom = nullptr;
    const GlidingRunRows* glide = nullptr;         // the smoothed values move from sample to sample (the audio pass)
};

// The run's active routes and what they read, their targets kept for the effects (selectRunSample).
// An LFO's or the sequencer's value is read for the voices only when a route takes it; otherwise
// only the last voice of each sub-sample reads it, for the displays (they show the last voice's
// values).
// In a gliding run (glide) after its first sample, the routes that act are those of that sample
// (glidingRunLength) with their depths and mutes read again (unless amountsRead is false: nothing in
// this sample reads them); what they read is that sample's answer, kept in glide.
void collectRunRoutes (EngineLayer& layer, RunPlan& plan, const GlidingRunRows* glide = nullptr, bool amountsRead = true) noexcept
{
    const float* current = layer.currentValues.data();
    int count;
    if (glide != nullptr && glide->gathered > 0)
    {
        count = glide->actingRouteCount;
        std::copy (glide->routes.begin(), glide->routes.begin() + count, plan.routes.begin());
        std::copy (glide->routeNumbers.begin(), glide->routeNumbers.begin() + count, plan.routeNumbers);
        if (amountsRead)
            refreshRouteAmounts (current, plan.routes.data(), plan.routeNumbers, count);
    }
    else
    {
        count = collectActiveRoutes (current, plan.routes, plan.routeNumbers);
    }
    layer.runTargetCount = count;
    plan.activeRouteCount = count;
    if (glide != nullptr && glide->gathered > 0)
    {
        for (int r = 0; r < count; ++r)
            layer.runTargets[(size_t) r] = plan.routes[(size_t) r].target;
        plan.rateRouted = glide->rateRouted;
        plan.sequencerRouted = glide->sequencerRouted;
        std::copy (glide->lfoRouted, glide->lfoRouted + 3, plan.lfoRouted);
        return;
    }
    bool rateRouted = false, sequencerRouted = false;
    bool lfoRouted[3] { false, false, false };
    for (int r = 0; r < count; ++r)
    {
        const ActiveRoute& route = plan.routes[(size_t) r];
        for (const int rateParameter : lfoRateParameters)
            rateRouted = rateRouted || route.target == rateParameter;
        lfoRouted[0] = lfoRouted[0] || route.source == (int) ModSource::lfo1;
        lfoRouted[1] = lfoRouted[1] || route.source == (int) ModSource::lfo2;
        lfoRouted[2] = lfoRouted[2] || route.source == (int) ModSource::lfo3;
        sequencerRouted = sequencerRouted || route.source == (int) ModSource::sequencer;
        layer.runTargets[(size_t) r] = route.target;
    }
    plan.rateRouted = rateRouted;
    plan.sequencerRouted = sequencerRouted;
    for (int k = 0; k < 3; ++k)
        plan.lfoRouted[k] = lfoRouted[k];
}

// Unison sharing: a layer that allows it either takes layer 0's modulation or (layer 0) offers its
// own, and its route results with it. A unison layer that may not take layer 0's modulation by that
// rule still takes what layer 0 worked out in this run where working it out again would give the
// same bits: its voices and clocks start where layer 0's started and it reads the same values (only
// the detuned semitones differ, which no modulation source reads). It takes the modulation rows, the
// random sources and the results of the routes whose targets hold the same value in both layers.
// In a gliding run after its first sample (glide), whether the routes allow sharing is the first's answer.
void chooseModulationSource (EngineLayer& layer, const EngineLayer* sharedSource, RunPlan& plan,
                             const GlidingRunRows* glide = nullptr) noexcept
{
    const auto& routes = plan.routes;
    const int activeRouteCount = plan.activeRouteCount;
    const bool sharing = glide != nullptr && glide->gathered > 0 ? glide->sharing
                                                                  : canShareModulation (layer.unisonActive, routes.data(), activeRouteCount);
    layer.modulationCacheValid = sharing;
    plan.takeShared = sharing && sharedSource != nullptr && sharedSource->modulationCacheValid;

    const bool offerRoutes = sharing && ! plan.takeShared && activeRouteCount > 0;
    layer.routeResultCacheValid = offerRoutes;
    if (offerRoutes)
    {
        layer.cachedRouteCount = activeRouteCount;
        std::copy (routes.begin(), routes.begin() + activeRouteCount, layer.cachedRoutes.begin());
    }

    plan.takeAlike = ! plan.takeShared && sharedSource != nullptr && ! plan.rateRouted
                  && modulationStartsAlike (layer, *sharedSource, plan.subCount);
    plan.takesModulation = plan.takeShared || plan.takeAlike;
    layer.modulationStart.valid = false;
    if (sharedSource == nullptr && layer.unisonActive && ! sharing && ! plan.rateRouted)
    {
        // Layer 0 works its modulation out run-wide: where it starts, and its routes, for takeAlike.
        recordModulationRunStart (layer);
        layer.modulationStart.subCount = plan.subCount;
        layer.modulationStart.valid = true;
        layer.cachedRouteCount = activeRouteCount;
        std::copy (routes.begin(), routes.begin() + activeRouteCount, layer.cachedRoutes.begin());
    }
    // A layer that takes shared modulation (and route results) reads layer 0's rows in place.
    plan.modulation = plan.takesModulation ? &sharedSource->modulationCache : &layer.modulationCache;
}

// Per route, whose results the voices read: layer 0's where this layer takes them (those whose
// routes read the same values), else its own. takesAll: the layer takes them all without comparing
// (GlidingRunRows::takesRoutesThrough).
void chooseRouteResults (const EngineLayer& layer, const EngineLayer* sharedSource, RunPlan& plan, bool takesAll = false) noexcept
{
    const int activeRouteCount = plan.activeRouteCount;
    plan.ownResults = &layer.routeResultCache;
    plan.allRoutes = (1u << activeRouteCount) - 1u;
    plan.takenRoutes =
        takesAll ? plan.allRoutes
        : plan.takeShared && sharedSource->routeResultCacheValid ? routeResultsToTake (layer, *sharedSource, plan.routes.data(), activeRouteCount, false)
        : plan.takeAlike ? routeResultsToTake (layer, *sharedSource, plan.routes.data(), activeRouteCount, true)
                         : 0u;
    int ownRoutesEnd = 0;
    for (int r = 0; r < routeCount; ++r)
    {
        const bool taken = ((plan.takenRoutes >> r) & 1) != 0;
        plan.resultsOf[r] = taken ? &sharedSource->routeResultCache : plan.ownResults;
        ownRoutesEnd = ! taken && r < activeRouteCount ? r + 1 : ownRoutesEnd;
    }
    plan.ownRoutesEnd = ownRoutesEnd;
    plan.findingsFrom = plan.takenRoutes != 0u && plan.takenRoutes == plan.allRoutes ? sharedSource : nullptr;
}

// Works out voices' route results into the layer's routeResultCache: a voice's parameter values are
// the smoothed values plus its route sums, kept per route. Per sub-sample (applyAt), or over a run's
// sub-samples before end, route by route (applyRun; only a layer that works out route results of its
// own orders them, and only those). In a run, a voice whose routed sources are an earlier voice's
// over its stretch (the notes of a chord, whose envelopes and LFOs move alike) copies that voice's
// results.
class VoiceRouteResults
{
public:
    VoiceRouteResults (EngineLayer& l, const RunPlan& p, Values& w) noexcept
        : layer (l), plan (p), working (w), current (l.currentValues.data()),
          order (p.takenRoutes == p.allRoutes ? RouteRunOrder {}
                 : p.takenRoutes == 0u        ? orderRoutesByTarget (p.routes.data(), p.activeRouteCount)
                                              : keepRouteGroups (orderRoutesByTarget (p.routes.data(), p.activeRouteCount), p.takenRoutes)),
          resultWidth (routeRunWidth (order))
    {
        std::fill (resultsOrigin, resultsOrigin + EngineLayer::numVoices, -1);
    }

    // Voice v's results at sub-sample sub, its random sources randomHold and randomSmooth. Only the
    // targets of working change (they are reset here first).
    void applyAt (int sub, int v, const ModulationRows& m, float randomHold, float randomSmooth) noexcept
    {
        const auto& routes = plan.routes;
        const int count = plan.activeRouteCount;
        auto& kept = layer.routeResultCache[(size_t) sub][(size_t) v];
        for (int r = 0; r < count; ++r)
            working[(size_t) routes[(size_t) r].target] = current[routes[(size_t) r].target];
        applyRoutes (routes.data(), count, voiceSources (layer, layer.voices[(size_t) v], m, v, sub, randomHold, randomSmooth),
                     working.data());
        for (int r = 0; r < count; ++r)
            kept[(size_t) r] = working[(size_t) routes[(size_t) r].target];
    }

    // Voice v's results at the run's sub-samples before end, its random sources from hold and smooth
    // (randomStride 0 holds them).
    void applyRun (const ModulationRows& m, int end, int v, const float* hold, const float* smooth, int randomStride) noexcept
    {
        constexpr int resultStride = EngineLayer::numVoices * routeCount;
        const auto& routes = plan.routes;
        fixedSources[v] = voiceSources (layer, layer.voices[(size_t) v], m, v, 0, 0.0f, 0.0f);
        new (&sourceRuns[v]) RouteSourceRun (voiceSourceRun (fixedSources[v], m, v, hold, smooth, randomStride));
        float* results = layer.routeResultCache[0][(size_t) v].data();
        for (int u = 0; u < v; ++u)
            if (resultsOrigin[u] == u && workedOutEnds[u] >= end
                && sameRouteSourcesRun (routes.data(), order, sourceRuns[u], sourceRuns[v], end))
            {
                copyRouteResultsRun (layer.routeResultCache[0][(size_t) u].data(), results, end, resultWidth, resultStride);
                resultsOrigin[v] = u;
                return;
            }
        applyRoutesRun (routes.data(), order, sourceRuns[v], end, current, results, resultStride);
        resultsOrigin[v] = v;
        workedOutEnds[v] = end;
    }

    // Whether voices u and v both took their results in this run (applyRun) from the same voice's.
    bool sameOrigin (int u, int v) const noexcept { return resultsOrigin[v] >= 0 && resultsOrigin[v] == resultsOrigin[u]; }

private:
    EngineLayer& layer;
    const RunPlan& plan;
    Values& working;
    const float* current;
    const RouteRunOrder order;
    const int resultWidth;
    // Per voice whose results are worked out in this run, the first voice with the same results
    // (itself where it worked them out), or -1.
    int resultsOrigin[EngineLayer::numVoices];
    ModulationSourceValues fixedSources[EngineLayer::numVoices];
    Unmade<RouteSourceRun, EngineLayer::numVoices> sourceRuns;
    int workedOutEnds[EngineLayer::numVoices] {};
};

// The control pass of a layer without an LFO rate routed: a voice's modulation depends on nothing
// another voice or a route does within the run (its rate offsets take the smoothed rates' own
// difference from the second sub-sample on), so each voice runs through the run in turn, source by
// source, and the LFOs of all voices side by side; then each voice's route results over its stretch.
// Voices only end: the last voice of a sub-sample, whose values the displays read, is a voice from
// the sub-sample where every voice above it has ended. Voices from the highest down, so that this is
// known.
void modulateVoiceByVoice (EngineLayer& layer, const RunPlan& plan, const LfoSettings (&lfos)[3],
                           const SequencerSettings& sequencer, const SharedClockReading* clocks,
                           const double* sequencePositions, const bool* active, bool voicesHold,
                           VoiceRouteResults& routeResults, float* sequencerDisplayPositions) noexcept
{
    const float* current = layer.currentValues.data();
    const int subCount = plan.subCount;
    auto& cache = layer.modulationCache;
    float rateOffsets[3];
    for (int k = 0; k < 3; ++k)
    {
        const int rateParameter = lfoRateParameters[(size_t) k];
        rateOffsets[k] = current[rateParameter] - current[rateParameter];
    }
    VoiceRunSources sources[EngineLayer::numVoices];
    int endOfHigher = 0;
    for (int v = EngineLayer::numVoices - 1; v >= 0; --v)
    {
        if (! active[v])
        {
            cache.end[(size_t) v] = 0;
            continue;
        }
        // Holding voices show only the run's last sample.
        sources[v].readsFrom = voicesHold ? std::max (endOfHigher, subCount - EngineLayer::subSamples) : endOfHigher;
        computeVoiceModulationRun (layer, layer.voices[(size_t) v], sequencer, sequencePositions, subCount,
                                   voicesHold ? subCount : EngineLayer::subSamples, plan.sequencerRouted, sources[v],
                                   cache, v);
        sequencerDisplayPositions[v] = sources[v].sequencerDisplayPosition;
        endOfHigher = std::max (endOfHigher, sources[v].end);
    }
    RandomSourceRows& randomRows = layer.runRandomRows;
    advanceLfosAndRandomRun (layer, lfos, clocks, active, plan.lfoRouted, rateOffsets, subCount, sources, randomRows, cache);
    if (plan.activeRouteCount > 0)
        for (int v = 0; v < EngineLayer::numVoices; ++v)
            if (active[v])
                routeResults.applyRun (cache, sources[v].end, v, &randomRows.hold[0][(size_t) v],
                                       &randomRows.smooth[0][(size_t) v], EngineLayer::numVoices);
}

// The control pass of a layer with an LFO rate routed: sub-sample after sub-sample, as a voice's
// LFO rates at one sub-sample are the route results of the last.
void modulateSubSampleBySubSample (EngineLayer& layer, const RunPlan& plan, const LfoSettings (&lfos)[3],
                                   const SequencerSettings& sequencer, const SharedClockReading* clocks,
                                   const double* sequencePositions, bool voicesHold, QuietSequencerSteps* quietSteps,
                                   VoiceRouteResults& routeResults, Values& working, float* sequencerDisplayPositions) noexcept
{
    const float* current = layer.currentValues.data();
    const int subCount = plan.subCount;
    auto& cache = layer.modulationCache;
    cache.end = {};
    for (int sub = 0; sub < subCount; ++sub)
    {
        const int sample = sub / EngineLayer::subSamples;
        const int s = sub % EngineLayer::subSamples;
        int lastVoice = -1;
        for (int v = 0; v < EngineLayer::numVoices; ++v)
            if (layer.voices[(size_t) v].isActive())
                lastVoice = v;
        for (int v = 0; v < EngineLayer::numVoices; ++v)
        {
            auto& voice = layer.voices[(size_t) v];
            if (! voice.isActive())
                continue;
            const bool last = v == lastVoice && (! voicesHold || sample == plan.numSamples - 1);
            const bool exactOutput = voicesHold ? sub == subCount - 1 : s == EngineLayer::subSamples - 1;
            const ModulationReads reads { { plan.lfoRouted[0] || last, plan.lfoRouted[1] || last, plan.lfoRouted[2] || last },
                                          plan.sequencerRouted || last };
            sequencerDisplayPositions[v] = 0.0f;
            computeVoiceModulation (layer, voice, lfos, sequencer, clocks[sub], sequencePositions, sub, quietSteps[v],
                                    sequencerDisplayPositions[v], reads, exactOutput, cache, v);
            const float* values = current;
            if (plan.activeRouteCount > 0)
            {
                routeResults.applyAt (sub, v, cache, voice.randomHold, voice.randomSmooth);
                values = working.data();
            }
            for (int k = 0; k < 3; ++k)
            {
                const int rateParameter = lfoRateParameters[(size_t) k];
                voice.lfoRateOffsets[(size_t) k] = values[rateParameter] - current[rateParameter];
            }
        }
    }
}

// The control pass of a layer that works out its own modulation: per voice and sub-sample its
// envelopes, LFOs, random sources and sequencer, and its route results. Voices leave only through
// their release and enter only by note-on, so that without a voice in its release the same voices
// sound through the whole run. Then only the run's last sample reads values for the displays (each
// sample's displays replace the last's), and the sequencer's output needs to be exact only at the
// run's end (no smoothing reads it before). The displays show the values of the last voice
// rendered, set once after the pass (showRunDisplays).
void modulateVoices (EngineLayer& layer, const RunPlan& plan, VoiceRouteResults& routeResults, Values& working,
                     float* sequencerDisplayPositions) noexcept
{
    const float* current = layer.currentValues.data();
    const auto lfoSettings = [&] (int k)
    {
        return makeLfoSettings (k, current, layer.lfoTables[(size_t) k].data(), layer.contours[(size_t) k], layer.hostTempo);
    };
    const LfoSettings lfos[3] { lfoSettings (0), lfoSettings (1), lfoSettings (2) };
    const SequencerSettings sequencer = makeSequencerSettings (current, layer.sequenceTable.data(), layer.sequenceRevision,
                                                               layer.hostTempo, layer.sampleRate);

    bool voicesHold = true;
    bool active[EngineLayer::numVoices];
    for (int v = 0; v < EngineLayer::numVoices; ++v)
    {
        const auto& voice = layer.voices[(size_t) v];
        voicesHold = voicesHold && voice.ampEnvelope.stage != EnvelopeState::releaseStage;
        active[v] = voice.isActive();
    }
    // The shared clocks move on alike whatever the voices do (their inputs hold for the run).
    const SharedClockState clockState { layer.lfoClockPositions.data(), layer.freeSequencePosition, layer.ppqPosition,
                                        layer.hostTempo, layer.ppqValid, layer.hostPlaying };
    SharedClockReading clocks[EngineLayer::maxRunSubSamples];
    double sequencePositions[EngineLayer::maxRunSubSamples];
    advanceSharedClocksRun (lfos, sequencer.stepBeats, layer.subSampleRate(), clockState, plan.subCount, clocks, sequencePositions);

    QuietSequencerSteps quietSteps[EngineLayer::numVoices] {};
    if (! plan.rateRouted)
        modulateVoiceByVoice (layer, plan, lfos, sequencer, clocks, sequencePositions, active, voicesHold, routeResults,
                              sequencerDisplayPositions);
    else
        modulateSubSampleBySubSample (layer, plan, lfos, sequencer, clocks, sequencePositions, voicesHold, quietSteps,
                                      routeResults, working, sequencerDisplayPositions);
    for (int v = 0; v < EngineLayer::numVoices; ++v)
        catchUpSequencer (sequencer, sequencePositions, sequencerStateOf (layer.voices[(size_t) v]), quietSteps[v]);
}

// The control pass of a layer that takes layer 0's modulation: the results of the routes it does
// not take from layer 0. A layer that takes modulation alike takes layer 0's random sources too; one
// that takes it by the sharing rule reads its own, an output sample late.
void routeTakenModulation (EngineLayer& layer, const RunPlan& plan, const EngineLayer& sharedSource,
                           VoiceRouteResults& routeResults) noexcept
{
    const ModulationRows& modulation = *plan.modulation;
    for (int v = 0; v < EngineLayer::numVoices; ++v)
        if (const int end = std::min (modulation.end[(size_t) v], plan.subCount); end > 0)
        {
            const auto& voice = layer.voices[(size_t) v];
            if (plan.takeAlike)
                routeResults.applyRun (modulation, end, v, &sharedSource.runRandomRows.hold[0][(size_t) v],
                                       &sharedSource.runRandomRows.smooth[0][(size_t) v], EngineLayer::numVoices);
            else
                routeResults.applyRun (modulation, end, v, &voice.randomHold, &voice.randomSmooth, 0);
        }
}

// Where the voices render in a run: each the run's sub-samples before its end (voices render from
// the run's start), and how many sub-samples they render in all. Per output sample, its last
// sub-sample that a voice renders (the last before the longest voice's end) and the highest voice
// there, as sub-sample x voices + voice, or -1.
struct RunVoiceEnds
{
    int ends[EngineLayer::numVoices];
    int renderings = 0;
    int lastRendered[EngineLayer::maxRunSamples];
};

void findVoiceEnds (const RunPlan& plan, RunVoiceEnds& voices) noexcept
{
    int longest = 0;
    for (int v = 0; v < EngineLayer::numVoices; ++v)
    {
        voices.ends[v] = std::clamp (plan.modulation->end[(size_t) v], 0, plan.subCount);
        voices.renderings += voices.ends[v];
        longest = std::max (longest, voices.ends[v]);
    }
    for (int sample = 0; sample < plan.numSamples; ++sample)
    {
        const int sub = std::min ((sample + 1) * EngineLayer::subSamples, longest) - 1;
        voices.lastRendered[sample] = -1;
        if (sub < sample * EngineLayer::subSamples)
            continue;
        int v = EngineLayer::numVoices - 1;
        while (! (sub < voices.ends[v]))
            --v;
        voices.lastRendered[sample] = sub * EngineLayer::numVoices + v;
    }
}

using RunNoiseRows = decltype (EngineLayer::runNoise);

// The voices' draws of the layer's noise stream over the run, in the order it is drawn (sub-sample
// after sub-sample, voice after voice). A layer that takes layer 0's modulation renders where layer
// 0 did: from the same seed it draws what layer 0 drew. Noise at level 0 that no route moves is not
// heard: its draws are skipped (the seed jumps over them). Returns the rows the voices read, or null
// where they read zeros.
const RunNoiseRows* drawRunNoise (EngineLayer& layer, const RunPlan& plan, const EngineLayer* sharedSource,
                                  const RunVoiceEnds& voices) noexcept
{
    const bool takeNoise = plan.takesModulation && plan.canSound && sharedSource->runNoiseValid
                        && sharedSource->runNoiseSeed == layer.layerSeed;
    bool noiseHeard = layer.currentValues[(size_t) param::noise] != 0.0f;
    for (int r = 0; r < plan.activeRouteCount; ++r)
        noiseHeard = noiseHeard || plan.routes[(size_t) r].target == param::noise;
    const bool drawsNoise = plan.canSound && ! takeNoise && noiseHeard;
    layer.runNoiseSeed = layer.layerSeed;
    layer.runNoiseValid = drawsNoise;
    std::uint32_t noiseSeed = layer.layerSeed;
    if (drawsNoise)
        for (int sub = 0; sub < plan.subCount; ++sub)
            for (int v = 0; v < EngineLayer::numVoices; ++v)
                if (sub < voices.ends[v])
                    layer.runNoise[(size_t) sub][(size_t) v] = drawNoise (noiseSeed);
    if (takeNoise)
        layer.layerSeed = sharedSource->layerSeed;
    else if (plan.canSound && ! drawsNoise)
        layer.layerSeed = skipNoiseDraws (noiseSeed, voices.renderings);
    else
        layer.layerSeed = noiseSeed;
    if (! noiseHeard)
        return nullptr;
    return takeNoise ? &sharedSource->runNoise : &layer.runNoise;
}

// The routed values the effects read for each output sample (selectRunSample): the last rendered
// voice's, its whole row in one copy (the places past the active routes are not read), or route by
// route where it takes some of them from layer 0; the smoothed values where no voice renders.
void keepEffectsValues (EngineLayer& layer, const RunPlan& plan, const RunVoiceEnds& voices) noexcept
{
    for (int sample = 0; sample < plan.numSamples; ++sample)
    {
        auto& targetValues = layer.runTargetValues[(size_t) sample];
        const int at = voices.lastRendered[sample];
        const auto sub = (size_t) (at / EngineLayer::numVoices), v = (size_t) (at % EngineLayer::numVoices);
        if (at >= 0 && (plan.takenRoutes == 0u || plan.takenRoutes == plan.allRoutes))
            targetValues = (*plan.resultsOf[0])[sub][v];
        else if (at >= 0)
            for (int r = 0; r < plan.activeRouteCount; ++r)
                targetValues[(size_t) r] = (*plan.resultsOf[r])[sub][v][(size_t) r];
        else
            for (int r = 0; r < plan.activeRouteCount; ++r)
                targetValues[(size_t) r] = layer.currentValues[(size_t) plan.routes[(size_t) r].target];
    }
}

// The displays: the last rendered voice's values, its sources those of the run's last sample. A
// voice's state changes no more after the last sub-sample it renders.
void showRunDisplays (EngineLayer& layer, const RunPlan& plan, const RunVoiceEnds& voices,
                      const float* sequencerDisplayPositions) noexcept
{
    const ModulationRows& modulation = *plan.modulation;
    int lastOfRun = -1;
    for (int sample = 0; sample < plan.numSamples; ++sample)
        lastOfRun = voices.lastRendered[sample] >= 0 ? voices.lastRendered[sample] : lastOfRun;
    if (lastOfRun >= 0)
    {
        const int v = lastOfRun % EngineLayer::numVoices;
        layer.sequencerStepDisplay = modulation.stepIndex[(size_t) v][(size_t) (lastOfRun / EngineLayer::numVoices)];
        if (! plan.takesModulation)
        {
            const auto& voice = layer.voices[(size_t) v];
            layer.displayPositions[3] = sequencerDisplayPositions[v];
            layer.displayPositions[4] = voice.modEnvelope.displayPosition;
            layer.displayPositions[5] = voice.envelope2.displayPosition;
            layer.displayPositions[6] = voice.ampEnvelope.displayPosition;
        }
    }
    const int shownAt = voices.lastRendered[plan.numSamples - 1];
    const auto shown = [&] (const ModulationRows::Rows& rows)
    {
        return shownAt >= 0 ? rows[(size_t) (shownAt % EngineLayer::numVoices)][(size_t) (shownAt / EngineLayer::numVoices)] : 0.0f;
    };
    layer.lfo1Display = shown (modulation.lfo[0]);
    layer.lfo2Display = shown (modulation.lfo[1]);
    layer.lfo3Display = shown (modulation.lfo[2]);
    layer.modEnvelopeDisplay = shown (modulation.modEnvelope);
    layer.envelope2Display = shown (modulation.envelope2);
    layer.sequencerDisplay = shown (modulation.sequencer);
}

// What each active route's target feeds (bit r of each mask for route r): the oscillators, their
// settings, their semitone values, the filters, and which oscillators' shaping.
struct RouteFeeds
{
    std::uint32_t oscillators = 0, filters = 0, settings = 0, semitones = 0;
    std::uint8_t shaping[routeCount];
};

// What the values that glide through a run feed, as for a route that moves: whether they reach the
// oscillators, their settings, their semitone values and the filters, and which oscillators' shaping.
struct GlideFeeds
{
    bool oscillators = false, filters = false, settings = false, semitones = false;
    std::uint8_t shaping = 0;
};

GlideFeeds findGlideFeeds (const GlidingRunRows* glide) noexcept
{
    GlideFeeds feeds;
    for (int k = 0; glide != nullptr && k < glide->glidingCount; ++k)
    {
        const int p = glide->gliding[(size_t) k];
        const bool toSemitones = p == param::aTune || p == param::bTune;
        feeds.shaping |= shapingGroupBit (p);
        feeds.semitones = feeds.semitones || toSemitones;
        feeds.settings = feeds.settings || (oscillatorSettingsTake (p) && ! toSemitones);
        feeds.oscillators = feeds.oscillators || oscillatorsRead (p);
        feeds.filters = feeds.filters || filtersRead (p);
    }
    return feeds;
}

void findRouteFeeds (const RunPlan& plan, RouteFeeds& feeds) noexcept
{
    for (int r = 0; r < plan.activeRouteCount; ++r)
    {
        const int target = plan.routes[(size_t) r].target;
        const std::uint32_t bit = 1u << r;
        feeds.shaping[r] = shapingGroupBit (target);
        const bool toSemitones = target == param::aTune || target == param::bTune;
        feeds.semitones |= toSemitones ? bit : 0u;
        feeds.settings |= (oscillatorSettingsTake (target) && ! toSemitones) ? bit : 0u;
        feeds.oscillators |= oscillatorsRead (target) ? bit : 0u;
        feeds.filters |= filtersRead (target) ? bit : 0u;
    }
}

// The gliding parameters no route sets (a routed one takes its route results, which glide with it),
// with their slots in the gliding run's rows: alike for every voice of the run, so found once. The
// list narrowed to what a stage reads (narrowTo) is kept beside it the first time a voice asks.
struct UnroutedGlides
{
    int count = 0;
    std::int16_t parameters[parameterCount];
    std::int16_t slots[parameterCount];
    bool (*narrowedBy) (int parameter) = nullptr;
    int narrowedCount = 0;
    std::int16_t narrowedParameters[parameterCount];
    std::int16_t narrowedSlots[parameterCount];

    UnroutedGlides (const GlidingRunRows* glide, int routeCount, const std::int8_t* routeOf) noexcept
    {
        if (glide != nullptr)
            for (int slot = 0; slot < glide->glidingCount; ++slot)
                if (const int p = glide->gliding[(size_t) slot]; routeCount == 0 || routeOf[p] < 0)
                {
                    parameters[count] = (std::int16_t) p;
                    slots[count++] = (std::int16_t) slot;
                }
    }

    void narrow (bool (*reads) (int parameter)) noexcept
    {
        narrowedBy = reads;
        narrowedCount = 0;
        for (int k = 0; k < count; ++k)
            if (reads (parameters[k]))
            {
                narrowedParameters[narrowedCount] = parameters[k];
                narrowedSlots[narrowedCount++] = slots[k];
            }
    }
};

// A voice's values at a sub-sample of the run: the smoothed values with its route results. The
// first call writes every route's result; later calls only those that move in the run (the others
// hold theirs).
struct LayerVoiceValues final : RunValues
{
    const RouteResultRows* const* results; // per route, the rows it takes its results from
    const ActiveRouteList& routes;
    int routeCount;
    int voiceIndex;
    Values& working;
    const float* current;
    MovingChunk* movingChunks;
    RouteResultStamps& stamps;
    int likeVoice;
    const std::int8_t* routeOfTarget;
    std::uint32_t movingMask;
    const GlidingRunRows* glide; // where the smoothed values glide through the run, else null
    bool written = false;
    int movingCount = 0;
    int movingRoutes[vorn::routeCount];
    int movingTargets[vorn::routeCount];
    // The gliding parameters no route sets, the run's (unrouted), narrowed as the voice's stages ask.
    UnroutedGlides& unrouted;
    int glidingCount;
    const std::int16_t* glidingParameters;
    const std::int16_t* glidingSlots;

    LayerVoiceValues (const RouteResultRows* const* rows, const ActiveRouteList& r, int count, int v, Values& w,
                      const float* c, MovingChunk* k, RouteResultStamps& s, int like, const std::int8_t* routeOf,
                      std::uint32_t moving, const GlidingRunRows* gliding, UnroutedGlides& u) noexcept
        : results (rows), routes (r), routeCount (count), voiceIndex (v), working (w), current (c), movingChunks (k),
          stamps (s), likeVoice (like), routeOfTarget (routeOf), movingMask (moving), glide (gliding), unrouted (u),
          glidingCount (u.count), glidingParameters (u.parameters), glidingSlots (u.slots)
    {
        // The moving routes below routeCount, in order.
        for (std::uint32_t left = moving & ((1u << count) - 1u); left != 0; left &= left - 1u)
        {
            const int q = __builtin_ctz (left);
            movingRoutes[movingCount] = q;
            movingTargets[movingCount++] = r[(size_t) q].target;
        }
    }

    // Where an unrouted parameter's value lies through the run: its column where it glides, else the
    // smoothed value, which holds.
    ValueColumn unroutedColumn (int parameter) const noexcept
    {
        if (glide != nullptr)
            if (const int slot = glide->slotOf[(size_t) parameter]; slot >= 0)
                return { glide->columnOf[(size_t) slot], 1 };
        return { current + parameter, 0 };
    }

    MovingChunk* keptMovingChunks() noexcept override { return movingChunks; }

    // The smoothed values are the layer's through the run: the route results tell voices apart.
    std::uint64_t valuesStamp() noexcept override { return stamps.stampFor (voiceIndex, likeVoice); }

    void narrowTo (bool (*reads) (int parameter)) noexcept override
    {
        int kept = 0;
        for (int k = 0; k < movingCount; ++k)
            if (reads (movingTargets[k]))
            {
                movingRoutes[kept] = movingRoutes[k];
                movingTargets[kept++] = movingTargets[k];
            }
        movingCount = kept;
        // The run's list, narrowed once for every voice (they all narrow it alike).
        if (unrouted.narrowedBy != reads)
            unrouted.narrow (reads);
        glidingCount = unrouted.narrowedCount;
        glidingParameters = unrouted.narrowedParameters;
        glidingSlots = unrouted.narrowedSlots;
    }

    const float* at (int subSample) noexcept override
    {
        if (routeCount == 0 && glide == nullptr)
            return current;
        for (int k = 0; k < glidingCount; ++k)
            working[(size_t) glidingParameters[k]] = glide->columnOf[(size_t) glidingSlots[k]][subSample];
        const auto kept = [&] (int r) { return (*results[r])[(size_t) subSample][(size_t) voiceIndex][(size_t) r]; };
        if (! written)
        {
            for (int r = 0; r < routeCount; ++r)
                working[(size_t) routes[(size_t) r].target] = kept (r);
            written = true;
            return working.data();
        }
        for (int k = 0; k < movingCount; ++k)
            working[(size_t) movingTargets[k]] = kept (movingRoutes[k]);
        return working.data();
    }

    // The smoothed values, each routed one its last route's results (at writes the routes in
    // order, the last to a parameter setting it), held where they do not move.
    // (The members are read once into locals: the stores through columns and strides
    // could otherwise reach them, and each would be read again per column.)
    bool columns (int firstParameter, int count, const float** columns, int* strides) noexcept override
    {
        const float* const held = current + firstParameter;
        if (routeCount == 0 && glide == nullptr)
        {
            for (int j = 0; j < count; ++j)
            {
                columns[j] = held + j;
                strides[j] = 0;
            }
            return true;
        }
        const std::int8_t* const routeOf = routeCount > 0 ? routeOfTarget + firstParameter : nullptr;
        const RouteResultRows* const* const rows = results;
        const auto voice = (size_t) voiceIndex;
        const std::uint32_t moving = movingMask;
        const bool glides = glide != nullptr;
        constexpr int rowStride = (int) (sizeof (RouteResultRows::value_type) / sizeof (float));
        for (int j = 0; j < count; ++j)
        {
            const int r = routeOf != nullptr ? routeOf[j] : -1;
            if (r < 0)
            {
                const ValueColumn column = glides ? unroutedColumn (firstParameter + j) : ValueColumn { held + j, 0 };
                columns[j] = column.values;
                strides[j] = column.stride;
                continue;
            }
            columns[j] = &(*rows[r])[0][voice][(size_t) r];
            strides[j] = ((moving >> r) & 1) != 0 ? rowStride : 0;
        }
        return true;
    }

    bool valueColumns (const int* parameters, int count, ValueColumn* columns) noexcept override
    {
        const RouteResultRows* const* const rows = results;
        const auto voice = (size_t) voiceIndex;
        const std::uint32_t moving = movingMask;
        const bool routed = routeCount > 0;
        constexpr int rowStride = (int) (sizeof (RouteResultRows::value_type) / sizeof (float));
        for (int c = 0; c < count; ++c)
        {
            const int parameter = parameters[c];
            const int r = routed ? routeOfTarget[parameter] : -1;
            if (r < 0)
            {
                columns[c] = unroutedColumn (parameter);
                continue;
            }
            columns[c] = { &(*rows[r])[0][voice][(size_t) r], ((moving >> r) & 1) != 0 ? rowStride : 0 };
        }
        return true;
    }
};

// Which of voice v's route results move over its stretch (the run's sub-samples before end; bit r
// for route r): those whose results at any sub-sample differ in their bits from the first's. For the
// routes whose results the layer takes from layer 0 it takes layer 0's findings where layer 0 looked
// over the same sub-samples, and for all of them where layer 0 looked at the rows every route's
// results lie in (plan.findingsFrom); the layer keeps its own for the unison layers after it.
std::uint32_t findMovingRoutes (EngineLayer& layer, const RunPlan& plan, const EngineLayer* sharedSource, int v, int end) noexcept
{
    // Routes 0 .. count-1 looked at in rows.
    const auto movingIn = [&] (const RouteResultRows& rows, int count)
    {
        bool moving[routeCount];
        findMovingRouteResults (rows[0][(size_t) v].data(), EngineLayer::numVoices * routeCount, end, count, moving);
        std::uint32_t mask = 0;
        for (int r = 0; r < count; ++r)
            mask |= moving[r] ? 1u << r : 0u;
        return mask;
    };
    const EngineLayer* findings = plan.findingsFrom;
    std::uint32_t movingMask = 0;
    if (findings != nullptr && findings->movingRouteEnds[(size_t) v] == end)
    {
        movingMask = findings->movingRouteMasks[(size_t) v] & plan.allRoutes;
    }
    else
    {
        if (plan.takenRoutes != 0u)
            movingMask |= plan.takenRoutes & (sharedSource->movingRouteEnds[(size_t) v] == end ? sharedSource->movingRouteMasks[(size_t) v]
                                                                                              : movingIn (sharedSource->routeResultCache, plan.activeRouteCount));
        if (plan.takenRoutes != plan.allRoutes)
            movingMask |= ~plan.takenRoutes & movingIn (*plan.ownResults, plan.ownRoutesEnd);
    }
    layer.movingRouteMasks[(size_t) v] = movingMask;
    layer.movingRouteEnds[(size_t) v] = end;
    return movingMask;
}

// The audio pass, voice after voice over the whole run: oscillators, filters and amplifier, each
// voice's sound into its row of voiceOutput (the sub-samples before its end). A voice's sound
// depends only on its own state, its values and its noise draws. The oscillator settings hold for
// the whole run unless a route moves a value they take (the shaping values they read through
// pointers into the values at every sub-sample). A voice whose filter section waits to step beside
// the next voice's writes its sound when that one comes, or at the end (finishHeldVoiceRun).
void renderVoicesRun (EngineLayer& layer, const RunPlan& plan, const EngineLayer* sharedSource, const Bank& bankA,
                      const Bank& bankB, const RunVoiceEnds& voices, const RunNoiseRows* noise,
                      const VoiceRouteResults& routeResults, Values& working,
                      float (&voiceOutput)[EngineLayer::numVoices][EngineLayer::maxRunSubSamples]) noexcept
{
    const auto& routes = plan.routes;
    const int activeRouteCount = plan.activeRouteCount;
    const GlideFeeds glides = findGlideFeeds (plan.glide);
    bool settingsMove = glides.settings || glides.semitones;
    for (int r = 0; r < activeRouteCount; ++r)
        settingsMove = settingsMove || oscillatorSettingsTake (routes[(size_t) r].target);
    RouteFeeds feeds;
    findRouteFeeds (plan, feeds);

    // Per parameter, the last active route into it (whose result it takes), or -1.
    std::array<std::int8_t, parameterCount> routeOfTarget;
    if (activeRouteCount > 0)
    {
        fillBytes (routeOfTarget.data(), -1, routeOfTarget.size());
        for (int r = 0; r < activeRouteCount; ++r)
            routeOfTarget[(size_t) routes[(size_t) r].target] = (std::int8_t) r;
    }

    UnroutedGlides unrouted (plan.glide, activeRouteCount, routeOfTarget.data());
    OscillatorSettings settings;
    bool settingsMade = false;
    HeldVoiceRun& held = layer.heldVoiceRuns; // voices' filter sections waiting to step beside the next voice's
    RouteResultStamps stamps (layer.routeResultStamp);
    int previousVoice = -1; // the voice rendered before this one in the run
    for (int v = 0; v < EngineLayer::numVoices; ++v)
    {
        const int end = voices.ends[v];
        if (end <= 0)
            continue;

        // Which stages' values hold through the voice's stretch.
        const std::uint32_t movingMask = findMovingRoutes (layer, plan, sharedSource, v, end);
        const std::uint32_t movingRoutes = movingMask & plan.allRoutes;
        std::uint8_t shapingGroups = glides.shaping;
        for (std::uint32_t left = movingRoutes; left != 0; left &= left - 1u)
            shapingGroups |= feeds.shaping[__builtin_ctz (left)];
        const RunHolds holds { (movingRoutes & feeds.oscillators) == 0u && ! glides.oscillators,
                               (movingRoutes & feeds.settings) == 0u && ! glides.settings,
                               (movingRoutes & feeds.semitones) == 0u && ! glides.semitones,
                               (movingRoutes & feeds.filters) == 0u && ! glides.filters, settingsMove, shapingGroups };
        // Whether the voice's route results are the previous voice's (for moving oscillator runs
        // to keep what they settled), looked at where the results lie and taken with them.
        int likeVoice = -1;
        if (plan.findingsFrom != nullptr && plan.findingsFrom->movingRouteEnds[(size_t) v] == end)
            likeVoice = plan.findingsFrom->routeResultsLike[(size_t) v];
        else if ((holds.shapingGroups != 0 || settingsMove) && previousVoice >= 0 && voices.ends[previousVoice] == end
                 && ((plan.takenRoutes == 0u && routeResults.sameOrigin (previousVoice, v))
                     || sameRouteResults (plan.resultsOf, activeRouteCount, previousVoice, v, end)))
            likeVoice = previousVoice;
        layer.routeResultsLike[(size_t) v] = (std::int8_t) likeVoice;
        previousVoice = v;

        LayerVoiceValues values (plan.resultsOf, routes, activeRouteCount, v, working, layer.currentValues.data(),
                                 layer.movingChunks.data(), stamps, likeVoice, routeOfTarget.data(), movingMask, plan.glide,
                                 unrouted);
        if (settingsMove || ! settingsMade)
        {
            makeOscillatorSettings (layer, values.at (0), settings);
            settingsMade = true;
        }
        static constexpr float noNoise[EngineLayer::maxRunSubSamples] {};
        float drawn[EngineLayer::maxRunSubSamples];
        const float* draws = noNoise;
        if (noise != nullptr)
        {
            for (int k = 0; k < end; ++k)
                drawn[k] = (*noise)[(size_t) k][(size_t) v];
            draws = drawn;
        }
        // The stretch starts the voice's run, so its frequencies are worked out at its first sub-sample.
        renderVoiceSoundRun (layer, layer.voices[(size_t) v], settings, values, holds, bankA, bankB,
                             plan.modulation->ampEnvelope[(size_t) v].data(), draws, end, false, voiceOutput[v], held);
    }
    finishHeldVoiceRun (held);
}

// The layer's sum in voice order (voice after voice over the run).
void sumVoicesRun (const RunPlan& plan, const RunVoiceEnds& voices,
                   const float (&voiceOutput)[EngineLayer::numVoices][EngineLayer::maxRunSubSamples], float* sums) noexcept
{
    fillBytes (sums, 0, sizeof (float) * EngineLayer::maxRunSubSamples);
    if (! plan.canSound)
        return;
    for (int v = 0; v < EngineLayer::numVoices; ++v)
    {
        const int end = voices.ends[v];
        int sub = 0;
        for (; sub + 4 <= end; sub += 4)
        {
            // Through a local block, so that the compiler need not fear sums overlapping the output.
            float block[4];
            for (int k = 0; k < 4; ++k)
                block[k] = sums[sub + k] + voiceOutput[v][sub + k];
            std::memcpy (sums + sub, block, sizeof (block));
        }
        for (; sub < end; ++sub)
            sums[sub] += voiceOutput[v][sub];
    }
}

// What the run leaves for later calls: a layer that took layer 0's modulation keeps layer 0's
// modulation state; with routes, the modulated values are the last rendered voice's of the last
// sample (the effects chain reads layer 0's).
void keepRunEndState (EngineLayer& layer, const RunPlan& plan, const EngineLayer* sharedSource) noexcept
{
    if (plan.takesModulation)
        copyModulationState (layer, *sharedSource);
    copyArray (layer.modulatedValues, layer.currentValues);
    selectRunSample (layer, plan.numSamples - 1);
}

// A run up to its audio pass: the plan (the routes, and whose modulation and route results the voices
// read), the control pass (per voice and sub-sample its modulation and route results), then where
// each voice renders, its noise draws (the rows the voices read, or null), and what the effects and
// displays read.
struct ControlledRun
{
    RunPlan plan;
    Values working;
    std::optional<VoiceRouteResults> routeResults;
    RunVoiceEnds voices;
    const RunNoiseRows* noise = nullptr;
};

// glide: for a sample of a gliding run, the run's rows (no audio pass follows), else null.
// tunesHold: the extra oscillators' tune cache is up to date (its inputs held since it was).
void controlRun (EngineLayer& layer, const Bank* bankA, const Bank* bankB, const EngineLayer* sharedSource,
                 int numSamples, ControlledRun& run, const GlidingRunRows* glide = nullptr, bool tunesHold = false) noexcept
{
    if (! tunesHold)
        updateExtraTuneRatios (layer);
    RunPlan& plan = run.plan;
    plan.numSamples = numSamples;
    plan.subCount = numSamples * EngineLayer::subSamples;
    plan.canSound = bankA != nullptr && bankB != nullptr;
    // While layer 0 offers its modulation and route results, a layer that takes them all through a
    // gliding run reads no route amounts of its own in this sample.
    const bool takesAllRoutes = glide != nullptr && glide->gathered > 0 && glide->takesRoutesThrough
                             && sharedSource->modulationCacheValid && sharedSource->routeResultCacheValid;
    collectRunRoutes (layer, plan, glide, ! takesAllRoutes);
    chooseModulationSource (layer, sharedSource, plan, glide);
    chooseRouteResults (layer, sharedSource, plan, takesAllRoutes);

    // The working values are read by the audio pass (not in a gliding run's samples) and, with an LFO
    // rate routed, by a layer's own modulation.
    if (plan.activeRouteCount > 0 && (glide == nullptr || (plan.rateRouted && ! plan.takesModulation)))
        copyArray (run.working, layer.currentValues);
    auto& routeResults = run.routeResults.emplace (layer, plan, run.working);
    float sequencerDisplayPositions[EngineLayer::numVoices] {};
    if (! plan.takesModulation)
        modulateVoices (layer, plan, routeResults, run.working, sequencerDisplayPositions);
    else if (plan.takenRoutes != plan.allRoutes)
        routeTakenModulation (layer, plan, *sharedSource, routeResults);
    findVoiceEnds (plan, run.voices);
    run.noise = drawRunNoise (layer, plan, sharedSource, run.voices);
    keepEffectsValues (layer, plan, run.voices);
    showRunDisplays (layer, plan, run.voices, sequencerDisplayPositions);
}

// The audio pass, voice after voice over the run, then the layer's sum through decimation, DC
// blocker and output level (each sample's own where gainDbs is given).
void audioRun (EngineLayer& layer, const RunPlan& plan, const EngineLayer* sharedSource, const Bank* bankA,
               const Bank* bankB, const RunVoiceEnds& voices, const RunNoiseRows* noise,
               const VoiceRouteResults& routeResults, Values& working, const float* gainDbs, float* out) noexcept
{
    layer.movingRouteEnds = {};
    float voiceOutput[EngineLayer::numVoices][EngineLayer::maxRunSubSamples];
    if (plan.canSound)
        renderVoicesRun (layer, plan, sharedSource, *bankA, *bankB, voices, noise, routeResults, working, voiceOutput);
    float sums[EngineLayer::maxRunSubSamples];
    sumVoicesRun (plan, voices, voiceOutput, sums);
    finishLayerOutputRun (layer, sums, plan.numSamples, gainDbs, out);
}

// After a gliding run's first sample: the values that still differ from their targets glide on
// through the run (the others hold theirs).
void findGlidingParameters (const EngineLayer& layer, GlidingRunRows& rows) noexcept
{
    fillBytes (rows.slotOf.data(), 0xff, sizeof (rows.slotOf));
    int count = 0, chunkCount = 0;
    bool othersFinite = true;
    for (int p = 0; rows.smooths && p < parameterCount; ++p)
    {
        const float value = layer.currentValues[(size_t) p];
        if (sameBits (value, layer.targetValues[(size_t) p]))
        {
            othersFinite = othersFinite && std::isfinite (value);
            continue;
        }
        rows.slotOf[(size_t) p] = (std::int16_t) count;
        rows.gliding[(size_t) count++] = (std::int16_t) p;
        const auto chunk = (std::int16_t) (p / smoothingChunkSize);
        if (chunkCount == 0 || rows.glidingChunks[(size_t) (chunkCount - 1)] != chunk)
            rows.glidingChunks[(size_t) chunkCount++] = chunk;
    }
    rows.glidingCount = count;
    rows.glidingChunkCount = chunkCount;
    rows.othersFinite = othersFinite;
}

// Whether the inputs of the extra oscillators' tune cache (updateExtraTuneRatios) hold through a
// gliding run after its first sample: their values do not glide and nothing else steps them. The
// banks they read stay through the run.
bool extraTunesHold (const GlidingRunRows& rows) noexcept
{
    if (! rows.smooths)
        return true;
    if (! rows.othersFinite)
        return false;
    for (int k = 0; k < rows.glidingCount; ++k)
        if (extraTuneRatiosRead (rows.gliding[(size_t) k]))
            return false;
    return true;
}

// Whether a unison layer and layer 0 (its rows' shared source) both glide through the run sample by
// sample with the same coefficient: then a value with the same bits and target in both
// (glidesAlike) keeps the same bits in both at every sample.
bool layersGlideAlike (const EngineLayer& layer, const GlidingRunRows& rows, const EngineLayer* sharedSource) noexcept
{
    return rows.shared != nullptr && rows.smooths && rows.shared->smooths
        && sameBits (layer.smoothingCoefficient, sharedSource->smoothingCoefficient);
}

bool glidesAlike (const EngineLayer& a, const EngineLayer& b, int p) noexcept
{
    return sameBits (a.currentValues[(size_t) p], b.currentValues[(size_t) p])
        && sameBits (a.targetValues[(size_t) p], b.targetValues[(size_t) p]);
}

// After a gliding run's first sample: where each gliding value's column lies. A unison layer reads
// those of the values that glide alike in layer 0 in layer 0's rows (layer 0 fills them at each
// sample before this layer's turn) and gathers the rest (its detuned semitones among them).
void placeGlidingColumns (const EngineLayer& layer, GlidingRunRows& rows, const EngineLayer* sharedSource) noexcept
{
    const bool alikeLayers = layersGlideAlike (layer, rows, sharedSource);
    rows.ownCount = 0;
    for (int k = 0; k < rows.glidingCount; ++k)
    {
        const int p = rows.gliding[(size_t) k];
        const int sharedSlot = alikeLayers ? rows.shared->slotOf[(size_t) p] : -1;
        if (sharedSlot >= 0 && glidesAlike (layer, *sharedSource, p))
        {
            rows.columnOf[(size_t) k] = rows.shared->columns[(size_t) sharedSlot].data();
            continue;
        }
        rows.columnOf[(size_t) k] = rows.columns[(size_t) k].data();
        rows.ownSlots[(size_t) rows.ownCount++] = (std::int16_t) k;
    }
}

// Whether every value that decides which of layer 0's route results a layer takes through a gliding
// run (routeResultsToTake) glides alike in both: the routes' depths and mutes (routesGlideAlike; the
// rest of a route holds through the run), the acting routes' targets and the macros. Notes, wheels
// and pressure hold through a run.
bool routeInputsGlideAlike (const EngineLayer& layer, const EngineLayer& source, const GlidingRunRows& rows) noexcept
{
    if (! routesGlideAlike (layer, source) || ! glidesAlike (layer, source, param::macro1)
        || ! glidesAlike (layer, source, param::macro2))
        return false;
    for (int r = 0; r < rows.actingRouteCount; ++r)
        if (! glidesAlike (layer, source, rows.routes[(size_t) r].target))
            return false;
    return true;
}

// What the audio pass reads of sample s of a gliding run, once its control pass has run: the
// smoothed values, and the amplitude envelopes, ends, route results and noise draws of the voices
// that render in it, behind those of the samples before.
void gatherGlidingSample (const EngineLayer& layer, GlidingRunRows& rows, const RunPlan& plan,
                          const RunVoiceEnds& voices, const RunNoiseRows* noise, const EngineLayer* sharedSource,
                          int s) noexcept
{
    const int first = s * EngineLayer::subSamples;
    for (int j = 0; j < rows.ownCount; ++j)
    {
        const int k = rows.ownSlots[(size_t) j];
        const float value = layer.currentValues[(size_t) rows.gliding[(size_t) k]];
        for (int i = 0; i < EngineLayer::subSamples; ++i)
            rows.columns[(size_t) k][(size_t) (first + i)] = value;
    }
    // What this sample takes from layer 0, which layer 0 gathered just before at the same places.
    // Once a sample does not take a row, the samples before that read it in layer 0's rows get
    // copies of it; from then on the layer gathers its own. place (rows, v, i) is where the rows
    // keep voice v's sub-sample i of the row.
    const auto keepsSharing = [&] (bool& shares, bool takes, auto place)
    {
        if (shares && ! takes)
        {
            for (int v = 0; v < EngineLayer::numVoices; ++v)
                for (int i = 0; i < first; ++i)
                    place (rows, v, i) = place (*rows.shared, v, i);
            shares = false;
        }
        return shares;
    };
    const auto envelopePlace = [] (auto& r, int v, int i) -> auto& { return r.modulation.ampEnvelope[(size_t) v][(size_t) i]; };
    const auto resultPlace = [] (auto& r, int v, int i) -> auto& { return r.routeResults[(size_t) i][(size_t) v]; };
    const auto noisePlace = [] (auto& r, int v, int i) -> auto& { return r.noise[(size_t) i][(size_t) v]; };
    const bool envelopesShared = keepsSharing (rows.sharesEnvelopes, plan.takesModulation, envelopePlace);
    const bool resultsShared = keepsSharing (rows.sharesResults, plan.takesModulation && plan.takenRoutes == plan.allRoutes, resultPlace);
    const bool noiseShared = keepsSharing (rows.sharesNoise, sharedSource != nullptr && noise != nullptr && noise == &sharedSource->runNoise,
                                           noisePlace);

    // Noise rows are read only once some sample of the run hears noise: until then none are written,
    // and at the first that does, the samples before get the zeros they drew.
    const bool noiseHeardBefore = rows.noiseHeard;
    if (! noiseShared && noise != nullptr && ! noiseHeardBefore)
        for (int i = 0; i < first; ++i)
            rows.noise[(size_t) i] = {};
    rows.noiseHeard = noiseHeardBefore || noise != nullptr;

    const ModulationRows& modulation = *plan.modulation;
    // Where every route's results lie in the same rows, a voice's results go over in one copy of the
    // whole row (the places past the active routes are not read).
    const bool wholeRows = plan.activeRouteCount > 0 && (plan.takenRoutes == 0u || plan.takenRoutes == plan.allRoutes);
    for (int v = 0; v < EngineLayer::numVoices; ++v)
    {
        const int end = voices.ends[v];
        if (end <= 0)
            continue;
        rows.modulation.end[(size_t) v] = first + end;
        if (! envelopesShared)
            for (int i = 0; i < end; ++i)
                rows.modulation.ampEnvelope[(size_t) v][(size_t) (first + i)] = modulation.ampEnvelope[(size_t) v][(size_t) i];
        if (! resultsShared && wholeRows)
            for (int i = 0; i < end; ++i)
                rows.routeResults[(size_t) (first + i)][(size_t) v] = (*plan.resultsOf[0])[(size_t) i][(size_t) v];
        else if (! resultsShared)
            for (int i = 0; i < end; ++i)
                for (int r = 0; r < plan.activeRouteCount; ++r)
                    rows.routeResults[(size_t) (first + i)][(size_t) v][(size_t) r] = (*plan.resultsOf[r])[(size_t) i][(size_t) v][(size_t) r];
        if (! noiseShared && noise != nullptr)
            for (int i = 0; i < end; ++i)
                rows.noise[(size_t) (first + i)][(size_t) v] = (*noise)[(size_t) i][(size_t) v];
        else if (! noiseShared && rows.noiseHeard)
            for (int i = 0; i < end; ++i)
                rows.noise[(size_t) (first + i)][(size_t) v] = 0.0f;
    }
    rows.targetValues[(size_t) s] = layer.runTargetValues[0];
    rows.gathered = s + 1;
}
} // namespace

int glidingRunLength (const EngineLayer& layer, int numSamples) noexcept
{
    // The run's audio pass takes one list of routes: it ends before a sample whose smoothing would
    // start or stop a route. Sources and targets change at once, at the first sample; depths and
    // mutes glide.
    numSamples = std::clamp (numSamples, 1, EngineLayer::maxRunSamples);
    const float* current = layer.currentValues.data();
    const float* target = layer.targetValues.data();
    const float coefficient = layer.smoothingCoefficient;
    // Only a route with a source whose depth or mute moves can start or stop: a value that holds its
    // target's bits and is finite stays where it is, so the others act alike at every sample.
    const auto holds = [&] (int parameter)
    {
        return sameBits (current[parameter], target[parameter]) && std::isfinite (current[parameter]);
    };
    int moving[routeCount];
    int movingCount = 0;
    float depths[routeCount], mutes[routeCount];
    for (int r = 0; r < routeCount; ++r)
    {
        const auto p = routeParameters (r);
        if (routeCode (target[p.source], modSourceCount - 1) == 0 || (holds (p.depth) && holds (p.mute)))
            continue;
        moving[movingCount++] = r;
        depths[r] = current[p.depth];
        mutes[r] = current[p.mute];
    }
    if (movingCount == 0)
        return numSamples;
    std::uint32_t firstActing = 0;
    for (int s = 0; s < numSamples; ++s)
    {
        std::uint32_t acting = 0;
        for (int k = 0; k < movingCount; ++k)
        {
            const int r = moving[k];
            const auto p = routeParameters (r);
            depths[r] = smoothedValue (p.depth, depths[r], target[p.depth], coefficient);
            mutes[r] = smoothedValue (p.mute, mutes[r], target[p.mute], coefficient);
            const int source = routeCode (target[p.source], modSourceCount - 1);
            acting |= routeActs (source, depths[r], mutes[r]) ? 1u << r : 0u;
        }
        if (s == 0)
            firstActing = acting;
        else if (acting != firstActing)
            return s;
    }
    return numSamples;
}

bool routesGlideAlike (const EngineLayer& a, const EngineLayer& b) noexcept
{
    if (! sameBits (a.smoothingCoefficient, b.smoothingCoefficient))
        return false;
    for (int r = 0; r < routeCount; ++r)
    {
        const auto p = routeParameters (r);
        if (! glidesAlike (a, b, p.depth) || ! glidesAlike (a, b, p.mute))
            return false;
        if (! sameBits (a.targetValues[(size_t) p.source], b.targetValues[(size_t) p.source]))
            return false;
    }
    return true;
}

void startGlidingRun (EngineLayer& layer, GlidingRunRows& rows, bool smooths, int length) noexcept
{
    applyVoiceModeChange (layer);
    rows.gathered = 0;
    rows.length = length;
    rows.smooths = smooths;
    rows.glidingCount = 0;
    rows.ownCount = 0;
    rows.takesRoutesThrough = false;
    rows.modulation.end = {};
    rows.noiseHeard = false;
}

void controlGlidingSample (EngineLayer& layer, GlidingRunRows& rows, const Bank* bankA, const Bank* bankB,
                           const EngineLayer* sharedSource, const GlidingRunRows* sharedRows) noexcept
{
    const int s = rows.gathered;
    if (s == 0)
    {
        rows.shared = sharedSource != nullptr ? sharedRows : nullptr;
        rows.sharesEnvelopes = rows.sharesResults = rows.sharesNoise = rows.shared != nullptr;
    }
    // From the second sample on, the values that do not glide hold their targets' bits (the stepped
    // ones, the structure among them, took theirs at the first): where they are finite, no structural
    // change is pending and only the chunks holding gliding values step.
    if (rows.smooths && s > 0 && rows.othersFinite)
        smoothParameterChunks (layer.currentValues.data(), layer.targetValues.data(), layer.smoothingCoefficient,
                               rows.glidingChunks.data(), rows.glidingChunkCount);
    else if (rows.smooths)
        smoothOneSample (layer);
    if (s == 0)
    {
        findGlidingParameters (layer, rows);
        placeGlidingColumns (layer, rows, sharedSource);
        rows.extraTunesHold = extraTunesHold (rows);
    }
    ControlledRun run;
    controlRun (layer, bankA, bankB, sharedSource, 1, run, &rows, s > 0 && rows.extraTunesHold);
    if (s == 0)
    {
        rows.actingRouteCount = run.plan.activeRouteCount;
        std::copy (run.plan.routes.begin(), run.plan.routes.begin() + rows.actingRouteCount, rows.routes.begin());
        std::copy (run.plan.routeNumbers, run.plan.routeNumbers + rows.actingRouteCount, rows.routeNumbers.begin());
        rows.rateRouted = run.plan.rateRouted;
        rows.sequencerRouted = run.plan.sequencerRouted;
        std::copy (run.plan.lfoRouted, run.plan.lfoRouted + 3, rows.lfoRouted);
        rows.sharing = layer.modulationCacheValid;
        // All routes taken at the first sample, by inputs that glide alike: the same answer at every later one.
        rows.takesRoutesThrough = run.plan.takeShared && run.plan.activeRouteCount > 0 && run.plan.takenRoutes == run.plan.allRoutes
                               && layersGlideAlike (layer, rows, sharedSource) && routeInputsGlideAlike (layer, *sharedSource, rows);
    }
    // A layer that took layer 0's modulation keeps layer 0's modulation state for its next sample.
    // One that took it by the sharing rule takes it so at every sample of the run (its routes and
    // layer 0's hold through it): before the last it reads only the random sources.
    if (run.plan.takeShared && s + 1 < rows.length)
        copyRandomSources (layer, *sharedSource);
    else if (run.plan.takesModulation)
        copyModulationState (layer, *sharedSource);
    gatherGlidingSample (layer, rows, run.plan, run.voices, run.noise, sharedSource, s);
}

int finishGlidingRun (EngineLayer& layer, const GlidingRunRows& rows, const Bank* bankA, const Bank* bankB,
                      const EngineLayer* sharedSource, float* out) noexcept
{
    const int n = std::max (rows.gathered, 1);

    // The voices read the gathered rows as the layer's own: the routes are those of every sample.
    RunPlan plan;
    plan.numSamples = n;
    plan.subCount = n * EngineLayer::subSamples;
    plan.canSound = bankA != nullptr && bankB != nullptr;
    collectRunRoutes (layer, plan, &rows);
    // The rows the layer took from layer 0 at every sample it reads in layer 0's rows of the run.
    plan.modulation = rows.sharesEnvelopes ? &rows.shared->modulation : &rows.modulation;
    plan.allRoutes = (1u << plan.activeRouteCount) - 1u;
    plan.ownResults = rows.sharesResults ? &rows.shared->routeResults : &rows.routeResults;
    for (auto& results : plan.resultsOf)
        results = plan.ownResults;
    plan.ownRoutesEnd = plan.activeRouteCount;
    // Results read in layer 0's rows at every sample: layer 0's audio pass looked at them just before.
    plan.findingsFrom = rows.sharesResults ? sharedSource : nullptr;
    plan.glide = n > 1 ? &rows : nullptr;
    for (int s = 0; s < n; ++s)
        layer.runTargetValues[(size_t) s] = rows.targetValues[(size_t) s];

    Values working;
    copyArray (working, layer.currentValues);
    VoiceRouteResults routeResults (layer, plan, working);
    RunVoiceEnds voices;
    findVoiceEnds (plan, voices);
    float gainDbs[EngineLayer::maxRunSamples];
    const int gainSlot = plan.glide != nullptr ? rows.slotOf[(size_t) param::gain] : -1;
    for (int s = 0; gainSlot >= 0 && s < n; ++s)
        gainDbs[s] = rows.columnOf[(size_t) gainSlot][s * EngineLayer::subSamples];
    const RunNoiseRows* noise = rows.noiseHeard ? (rows.sharesNoise ? &rows.shared->noise : &rows.noise) : nullptr;
    audioRun (layer, plan, nullptr, bankA, bankB, voices, noise, routeResults,
              working, gainSlot >= 0 ? gainDbs : nullptr, out);
    keepRunEndState (layer, plan, nullptr);
    return n;
}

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
    return renderSamples (layer, bankA, bankB, sharedSource, numSamples, out, layerCanRenderRun (layer));
}

int renderSamples (EngineLayer& layer, const Bank* bankA, const Bank* bankB, const EngineLayer* sharedSource,
                   int numSamples, float* out, bool settled) noexcept
{
    numSamples = std::clamp (numSamples, 1, EngineLayer::maxRunSamples);
    applyVoiceModeChange (layer);
    // Settled values (the usual case) neither change structure nor move, so that everything worked
    // out from them below holds for every sample of the run; others move one sample at a time.
    if (! settled)
    {
        numSamples = 1;
        smoothOneSample (layer);
    }
    ControlledRun run;
    controlRun (layer, bankA, bankB, sharedSource, numSamples, run);
    audioRun (layer, run.plan, sharedSource, bankA, bankB, run.voices, run.noise, *run.routeResults, run.working, nullptr, out);
    keepRunEndState (layer, run.plan, sharedSource);
    return numSamples;
}

bool glidedThroughRun (const GlidingRunRows& rows) noexcept
{
    return rows.gathered > 1;
}

void selectRunSample (EngineLayer& layer, int sample, const GlidingRunRows* glide) noexcept
{
    sample = std::clamp (sample, 0, EngineLayer::maxRunSamples - 1);
    // Where the values glided through the run, each sample has its own smoothed values.
    if (glide != nullptr && glidedThroughRun (*glide))
        for (int k = 0; k < glide->glidingCount; ++k)
            layer.modulatedValues[(size_t) glide->gliding[(size_t) k]] = glide->columnOf[(size_t) k][sample * EngineLayer::subSamples];
    const auto& targetValues = layer.runTargetValues[(size_t) sample];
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
    layer.runNoiseValid = false;
    layer.modulationStart.valid = false;
    const bool takeShared = sharing && sharedSource != nullptr && sharedSource->modulationCacheValid;
    if (sharing && ! takeShared)
        layer.modulationCache.end = {};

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
