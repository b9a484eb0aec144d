#pragma once

#include "engine/banks/Bank.h"
#include "engine/sounddata/Breakpoints.h"
#include "engine/dsp/DecimationFilter.h"
#include "engine/dsp/SubSampling.h"
#include "engine/layer/HeldVoiceRun.h"
#include "engine/layer/ModulationRows.h"
#include "engine/layer/ModulationRunStart.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/routes/RouteMatrix.h"
#include "engine/sounddata/StepTable.h"
#include "engine/voice/MovingChunk.h"
#include "engine/voice/SemitoneRatioMemo.h"
#include "engine/voice/Voice.h"

#include <array>
#include <cstdint>
#include <type_traits>

namespace vorn
{

/** One complete synthesizer engine: eight voices, the held-note and controller bookkeeping per MIDI
    channel, three copies of the parameter values (smoothed, block target, modulated), its copies of
    the shared sound data, and the state of its render path (declick, decimation, DC blocker).

    Plain fixed-size data only, so that the processor can hold it as a member and unison layers can
    be filled by copying layer 0: the audio thread never allocates. Per-channel arrays are indexed by
    MIDI channel 1-16 at entries 0-15. */
struct EngineLayer
{
    static constexpr int numVoices = 8;
    static constexpr int numChannels = 16;
    static constexpr int numNotes = 128;
    static constexpr int subSamples = subSamplesPerSample;
    static constexpr std::uint32_t initialSeed = 1234567u;

    EngineLayer() noexcept;

    /** Prepares for a sample rate: coefficients, decimation taps, silent voices, cleared note,
        controller and render-path state; the smoothing starts settled (currentValues = targetValues).
        Leaves settings, targets, tables, contours, banks and tempo alone. Never during a block. */
    void prepare (double newSampleRate) noexcept;

    /** Panic: silences the layer at once without declick, clearing voices, held notes, controllers,
        render-path state and the source displays. */
    void reset() noexcept;

    /** The sub-sample rate: four times the sample rate. */
    double subSampleRate() const noexcept { return subSampleRateOf (sampleRate); }

    // The most output samples rendered as one run (renderSamples), and their sub-samples.
    static constexpr int maxRunSamples = 16;
    static constexpr int maxRunSubSamples = maxRunSamples * subSamples;

    // Per voice and sub-sample of the last run: the voice's modulation results. A layer that takes
    // layer 0's results (and route results) reads layer 0's rows in place and leaves its own as
    // they were.
    ModulationRows modulationCache {};
    bool modulationCacheValid = false;
    // Where this layer's last run started its modulation from (kept by layer 0 in unison), and the
    // random sources that run drew: a unison layer that would start from the same state takes this
    // layer's modulation rows, random sources and alike route results in place of its own.
    ModulationRunStart modulationStart {};
    RandomSourceRows runRandomRows {};
    // The route results of the last run, which layers sharing modulation may take when valid
    // or where their modulation starts alike (routeResultsToTake): the active
    // routes, and per sub-sample and voice the value each route's target holds after all routes.
    std::array<std::array<std::array<float, routeCount>, numVoices>, maxRunSubSamples> routeResultCache {};
    // Per output sample of the last run, the values of the active routes' targets in modulatedValues
    // after that sample (selectRunSample puts them back).
    std::array<std::array<float, routeCount>, maxRunSamples> runTargetValues {};
    std::array<int, routeCount> runTargets {};
    int runTargetCount = 0;
    // The noise draws of the last run per sub-sample and voice (where the voice rendered and the
    // layer could sound) and the noise seed before them: a layer that takes this layer's modulation
    // from the same seed draws the same values.
    std::array<std::array<float, numVoices>, maxRunSubSamples> runNoise {};
    // The settled chunks of oscillators A-F's moving runs, kept from one voice's run to the next, so
    // that voices whose shaping values move alike settle their shaping constants once.
    std::array<MovingChunk, 6> movingChunks {};
    // The last stamp given to a run's voices by their route results (RouteResultStamps). The moving
    // chunks above and the semitone ratio memo's rows keep its stamps, so it travels with them and is
    // never reset apart: a stamp that came back would vouch for values it never saw.
    std::uint64_t routeResultStamp = 0;
    std::uint32_t runNoiseSeed = 0;
    bool runNoiseValid = false;
    ActiveRouteList cachedRoutes {};
    int cachedRouteCount = 0;
    bool routeResultCacheValid = false;
    // Per voice, which active routes' results moved in the last run (bit r for route r) over the
    // sub-samples before movingRouteEnds[v] (0 where the run did not look): a layer that takes this
    // layer's route results takes these with them.
    std::array<std::uint32_t, numVoices> movingRouteMasks {};
    std::array<int, numVoices> movingRouteEnds {};
    // Per voice, the voice rendered before it in the last run where its route results are that
    // voice's bit for bit over the same sub-samples (-1: not), taken with them; read only where
    // movingRouteEnds says the run looked.
    std::array<std::int8_t, numVoices> routeResultsLike {};
    float slowCoefficient = 0.0f;
    float smoothingCoefficient = 0.0f;
    float dcCoefficient = 0.0f;
    float cachedGainDb = 1.0e9f;
    float cachedGain = 1.0f;
    std::array<const Bank*, 4> extraBanks {};
    std::array<float, 4> cachedTunes { 1.0e9f, 1.0e9f, 1.0e9f, 1.0e9f };
    std::array<double, 4> cachedTuneRatios {};
    // The ratios of the oscillators' moving semitone values, worked out once for the layer's voices
    // (a cache: reading it through a const layer fills it).
    mutable SemitoneRatioMemo semitoneRatios;
    bool unisonActive = false;
    int maxPolyphony = 8;
    int pitchBendRange = 2;
    std::array<float, numChannels> bendAmount {};
    double sampleRate = 48000.0;
    std::array<float, parameterCount> currentValues {};
    std::array<float, parameterCount> targetValues {};
    std::array<float, parameterCount> modulatedValues {};
    // Where the smoothing ends a run that holds the glide's means in currentValues (HeldGlideRun).
    std::array<float, parameterCount> glideRunEnd {};
    std::array<Voice, numVoices> voices {};
    std::array<Breakpoints, 3> contours {};
    std::array<float, 7> displayPositions {};
    std::array<StepTable, 3> lfoTables {};
    float lfo2Display = 0.0f;
    float lfo3Display = 0.0f;
    double hostTempo = 120.0;
    double ppqPosition = 0.0;
    bool ppqValid = false;
    bool hostPlaying = false;
    std::array<double, 3> lfoClockPositions {};
    double freeSequencePosition = 0.0;
    StepTable sequenceTable {};
    float sequencerDisplay = 0.0f;
    float envelope2Display = 0.0f;
    int sequencerStepDisplay = 0;
    std::int64_t sequenceRevision = 1;
    std::array<std::array<std::uint64_t, numNotes>, numChannels> noteStamps {};
    std::array<std::array<bool, numNotes>, numChannels> noteHeld {};
    std::array<std::array<float, numNotes>, numChannels> noteVelocities {};
    std::uint64_t noteCounter = 0;
    int currentVoiceMode = 0;
    int declickRemaining = 0;
    float lastOutput = 0.0f;
    float declickFrom = 0.0f;
    std::array<float, numChannels> modWheel {};
    std::array<float, numChannels> channelPressure {};
    DecimationFilter::Taps decimationTaps {};
    std::array<float, DecimationFilter::numTaps> decimationHistory {};
    int decimationIndex = 0;
    // How many of the newest sub-samples in decimationHistory are zero (counted up to the tap count);
    // at the tap count the whole history is zero and the decimation filter gives exactly 0. Kept by
    // pushLayerSubSample and by the functions that clear the history.
    int silentSubSamples = DecimationFilter::numTaps;
    std::uint32_t layerSeed = initialSeed; // xorshift32 state of the layer's noise and random draws
    std::uint64_t voiceCounter = 0;
    std::array<float, numChannels> bendSemitones {};
    std::array<bool, numChannels> sustainHeld {};
    float lfo1Display = 0.0f;
    float modEnvelopeDisplay = 0.0f;
    std::array<float, 2> outputFilterState {}; // DC blocker: previous input, previous output
    // The voices' runs renderSamples holds back for their filter sections to step side by side: none
    // held between runs. Kept here so that the audio thread's stack stays small.
    HeldVoiceRun heldVoiceRuns;
};

static_assert (ModulationRows::voices == EngineLayer::numVoices && ModulationRows::subSamples == EngineLayer::maxRunSubSamples);
static_assert (HeldVoiceRun::maxSubSamples == EngineLayer::maxRunSubSamples);
static_assert (std::tuple_size_v<decltype (ModulationRunStart::voices)> == EngineLayer::numVoices);
static_assert (std::is_trivially_copyable_v<EngineLayer>, "unison layers are byte copies of layer 0");

} // namespace vorn
