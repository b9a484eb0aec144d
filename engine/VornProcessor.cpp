/*
 * Sets up the synthesizer for the host and answers the host's queries. The constructor ties each
 * table entry to its live value and parameter object, and prepareToPlay puts layers, effects and
 * counters into their starting state. Parameter values flow from rawParameters through
 * snapshotParameters, which limits them to their ranges, into paramSnapshot, which the layer mix
 * and the effects read.
 */
#include "engine/VornProcessor.h"

#include "engine/layer/EngineLayerMidi.h"
#include "engine/dsp/DeclickLength.h"
#include "engine/parameters/ParameterLayout.h"
#include "engine/parameters/ParameterSmoothing.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/layer/UnisonLayers.h"

#include <algorithm>
#include <cmath>

namespace
{
// Atomics cannot be copied, so std::array::fill does not work on them and each one is stored
// singly.
template <typename T, size_t N>
void storeAll (std::array<std::atomic<T>, N>& values, T value) noexcept
{
    for (auto& v : values)
        v.store (value);
}
} // namespace

VornProcessor::VornProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Tindrel", createParameterLayout())
{
    // Space is reserved up front so that adding events within this size need not allocate.
    blockEvents.ensureSize ((size_t) blockEventBytes);

    // Analyzer: two zeroed buffers allocated once, so the audio thread never allocates.
    for (auto& buffer : analyzerBuffers)
        buffer.assign ((size_t) analyzerCapacity, 0.0f);
    storeAll (peakLevels, 0.0f);

    storeAll (lfoDisplayValues, 0.0f);
    storeAll (sourceDisplayPhases, 0.0f);
    storeAll (envelopeDisplayLevels, 0.0f);
    storeAll (modulationDisplay, 0.0f);

    // The snapshot holds the table defaults until snapshotParameters first runs.
    for (int i = 0; i < numParameters; ++i)
        paramSnapshot[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;

    for (int i = 0; i < numParameters; ++i)
    {
        const juce::String id (vorn::parameterTable[(size_t) i].id);
        // The lookup by text id happens once here; later code reads by index.
        rawParameters[(size_t) i] = parameters.getRawParameterValue (id);
        parameterObjects[(size_t) i] = parameters.getParameter (id);
        // MIDI controllers are numbered 0 to 127, so -1 matches none.
        midiCcMap[(size_t) i].exchange (-1);
        // The table and the layout must agree on ids: an unknown id yields null, which jassert
        // reports in debug builds only.
        jassert (rawParameters[(size_t) i] != nullptr && parameterObjects[(size_t) i] != nullptr);
    }

    installDefaultSoundData();

    setLatencySamples (latencySamples);
}

VornProcessor::~VornProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout VornProcessor::createParameterLayout()
{
    return vorn::createParameterLayout();
}

const juce::String VornProcessor::getName() const { return "Tindrel"; }

void VornProcessor::snapshotParameters() noexcept
{
    for (int i = 0; i < numParameters; ++i)
    {
        const auto& info = vorn::parameterTable[(size_t) i];
        const float value = rawParameters[(size_t) i]->load();
        // This test must come first, because NaN compares false with both limits and would reach
        // the last branch. Infinity also becomes the default, not the limit; in a range of 0 to 1,
        // a value of 1.7 becomes 1.
        if (! std::isfinite (value))
            paramSnapshot[(size_t) i] = info.defaultValue;
        else if (value > info.max)
            paramSnapshot[(size_t) i] = info.max;
        else if (value < info.min)
            paramSnapshot[(size_t) i] = info.min;
        else
            paramSnapshot[(size_t) i] = value;
    }
}

void VornProcessor::prepareToPlay (double sampleRate, int)
{
    // An unusable rate is replaced before any coefficient or length is derived from it; 8000 and
    // 768000 themselves are accepted.
    if (! std::isfinite (sampleRate) || sampleRate < 8000.0 || sampleRate > 768000.0)
        sampleRate = 48000.0;

    currentSampleRate.exchange (sampleRate);
    cpuLoad.exchange (0.0f);
    activeVoiceCount.exchange (0);
    lastBlockSize.exchange (0);

    vorn::configure (engineLayers[0], maxPolyphony.load(), pitchBendRange.load());
    // The layer count, the spread and the effects below read this snapshot, so it must be taken
    // first.
    snapshotParameters();

    // The layer mix: as many layers as unisonVoices asks for, a 5 ms spread smoothing and a 3 ms fade.
    auto& mix = unisonState;
    // At 48 kHz this is about 0.00416 per step.
    mix.spreadCoefficient = vorn::parameterSmoothingCoefficient (sampleRate);
    mix.layerCount = vorn::unisonLayerCount (paramSnapshot[(size_t) vorn::param::unisonVoices]);
    // Starting at the target value avoids a glide when playback begins.
    mix.smoothedSpread = paramSnapshot[(size_t) vorn::param::unisonSpread];
    mix.fadeRemaining = 0;
    mix.lastLeft = mix.lastRight = 0.0f;
    mix.fadeFromLeft = mix.fadeFromRight = 0.0f;
    mix.fadeLength = vorn::declickLength (sampleRate);

    syncLayerParameters();
    for (int i = 0; i < mix.layerCount; ++i)
        engineLayers[(size_t) i].prepare (sampleRate);
    fxChain.prepare (sampleRate, paramSnapshot.data());

    delayTailActive.exchange (false);
    reverbTailActive.exchange (false);

    // With the seen counters equal to the current ones, a later comparison differs only for
    // changes made after this point.
    seenLoadRevision.store (loadRevision.load());
    seenStateRevision.store (stateRevision.load());

    keyboardState.reset();
    keyboardLink.reset();
    setLatencySamples (latencySamples);
}

void VornProcessor::releaseResources()
{
    // prepareToPlay stores no rate below 8000, so 0 marks the released state.
    currentSampleRate.exchange (0.0);
    cpuLoad.exchange (0.0f);
    activeVoiceCount.exchange (0);
    lastBlockSize.exchange (0);
}

double VornProcessor::getTailLengthSeconds() const
{
    // The delay is tested first because its tail is the longer one. The flag or the switch alone
    // is enough, so switching the effect off does not shorten the reported tail while its flag is
    // set.
    if (delayTailActive.load() || rawParameters[(size_t) vorn::param::delayOn]->load() > 0.5f)
        return 360.0;
    if (reverbTailActive.load() || rawParameters[(size_t) vorn::param::verbOn]->load() > 0.5f)
        return 20.0;
    return 4.5;
}

bool VornProcessor::acceptsMidi() const { return true; }
bool VornProcessor::producesMidi() const { return false; }

bool VornProcessor::hasEditor() const { return true; }
// Some hosts handle zero programs badly, so one fixed program is reported, and selecting or
// renaming it does nothing.
int VornProcessor::getNumPrograms() { return 1; }
int VornProcessor::getCurrentProgram() { return 0; }
void VornProcessor::setCurrentProgram (int) {}
const juce::String VornProcessor::getProgramName (int) { return "Current"; }
void VornProcessor::changeProgramName (int, const juce::String&) {}

bool VornProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // A layout with a main input is refused; the output must be mono or stereo.
    if (! layouts.getMainInputChannelSet().isDisabled())
        return false;
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::stereo() || output == juce::AudioChannelSet::mono();
}
