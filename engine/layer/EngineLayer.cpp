/*
 * Brings a layer's state to its starting values at three depths. Construction loads the parameter
 * defaults into all three value copies and then prepares at 48000 Hz, so targetValues must be
 * filled before prepare reads it. Preparing rebuilds what depends on the sample rate and restarts
 * the clocks, counters and random seed, while a reset only silences and leaves those running. Both
 * share the two helpers that clear the controllers and the render path.
 */
#include "engine/layer/EngineLayer.h"

#include "engine/dsp/RandomSource.h"
#include "engine/layer/EngineLayerMidi.h"
#include "engine/parameters/ParameterSmoothing.h"

#include <cmath>

namespace vorn
{

namespace
{
void clearChannelControllers (EngineLayer& layer) noexcept
{
    layer.bendAmount = {};
    layer.bendSemitones = {};
    layer.modWheel = {};
    layer.channelPressure = {};
    layer.sustainHeld = {};
}

void clearRenderPath (EngineLayer& layer) noexcept
{
    layer.decimationHistory = {};
    layer.decimationIndex = 0;
    // Has to agree with the history zeroed above: all taps are silent.
    layer.silentSubSamples = DecimationFilter::numTaps;
    layer.outputFilterState = {};
}
} // namespace

EngineLayer::EngineLayer() noexcept
{
    for (int i = 0; i < parameterCount; ++i)
    {
        const float value = parameterTable[(size_t) i].defaultValue;
        currentValues[(size_t) i] = value;
        targetValues[(size_t) i] = value;
        modulatedValues[(size_t) i] = value;
    }

    for (auto& voice : voices)
        voice.reset();

    contours.fill (Breakpoints {});
    const StepTable sine = makeSineStepTable();
    lfoTables.fill (sine);

    sequenceRevision = 1;
    layerSeed = initialSeed;
    prepare (48000.0);
}

void EngineLayer::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    cachedTunes.fill (1.0e9f);

    slowCoefficient = randomSmoothCoefficient (newSampleRate);
    smoothingCoefficient = parameterSmoothingCoefficient (newSampleRate);
    // The constant is 2 pi times 8, so this is the decay of an 8 Hz one-pole; at 48000 it is about
    // 0.99895.
    dcCoefficient = (float) std::exp (-50.26548245743669 / newSampleRate);
    cachedGainDb = 1.0e9f;

    for (auto& voice : voices)
        voice.reset();
    noteStamps = {};
    noteHeld = {};
    noteVelocities = {};
    noteCounter = 0;

    lfoClockPositions = {};
    freeSequencePosition = 0.0;
    ppqValid = false;
    hostPlaying = false;
    ppqPosition = 0.0;

    // Taken over directly, so that applyVoiceModeChange starts a declick only once the target
    // moves again.
    currentVoiceMode = voiceModeFromValue (targetValues[(size_t) param::voiceMode]);
    declickRemaining = 0;
    lastOutput = 0.0f;
    declickFrom = 0.0f;

    clearRenderPath (*this);
    clearChannelControllers (*this);
    voiceCounter = 0;
    layerSeed = initialSeed;

    currentValues = targetValues;

    DecimationFilter::computeTaps (decimationTaps);
}

void EngineLayer::reset() noexcept
{
    for (auto& voice : voices)
        voice.reset();
    noteStamps = {};
    noteHeld = {};
    noteVelocities = {};

    clearChannelControllers (*this);
    clearRenderPath (*this);
    declickRemaining = 0;
    lastOutput = 0.0f;
    declickFrom = 0.0f;

    lfo1Display = 0.0f;
    lfo2Display = 0.0f;
    lfo3Display = 0.0f;
    sequencerDisplay = 0.0f;
    modEnvelopeDisplay = 0.0f;
    envelope2Display = 0.0f;
}

} // namespace vorn
