// The audio callback: parameter snapshot, sound data pick-up, host position, MIDI at its own sample,
// the engine layers, the effects and the output, then meters, display values and load. Audio thread
// only; no lock of our own and no allocation (JUCE's own lock is taken inside the host notification
// of MIDI-learned controllers).
#include "engine/VornProcessor.h"

#include "engine/exchange/AudioBlockScope.h"
#include "engine/exchange/BlockPeak.h"
#include "engine/layer/EngineLayerMidi.h"
#include "engine/exchange/HostPosition.h"
#include "engine/exchange/PeakLevel.h"
#include "engine/layer/LayerOutputStage.h"
#include "engine/layer/RenderSample.h"
#include "engine/layer/UnisonLayers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Parameters that shape the sequence: a change makes the sequencer re-read its structure.
constexpr int firstSequenceParameter = vorn::param::seqDirection;
constexpr int lastSequenceParameter = vorn::param::seqTie32;

bool differs (float a, float b) noexcept
{
    return ! (a == b); // a value that is not a number always differs
}

bool sequenceChanged (const vorn::EngineLayer& layer, const float* snapshot) noexcept
{
    const auto& targets = layer.targetValues;
    if (differs (snapshot[vorn::param::seqSteps], targets[(size_t) vorn::param::seqSteps]))
        return true;
    for (int i = firstSequenceParameter; i <= lastSequenceParameter; ++i)
        if (differs (snapshot[i], targets[(size_t) i]))
            return true;
    return false;
}

// The end of the stretch from start on (at most run) over which no route moves a value the effects
// read, so that they take it in one call.
int effectValuesHoldUntil (const vorn::EngineLayer& layer, const vorn::GlidingRunRows& glide, int start, int run) noexcept
{
    // Values that glided through the run differ from sample to sample.
    if (vorn::glidedThroughRun (glide))
        return start + 1;
    int effectRoutes[vorn::routeCount];
    int count = 0;
    for (int r = 0; r < layer.runTargetCount; ++r)
        if (const int target = layer.runTargets[(size_t) r];
            target >= vorn::FxChain::firstFxParameter && target <= vorn::FxChain::lastFxParameter)
            effectRoutes[count++] = r;
    if (count == 0)
        return run;

    const auto& first = layer.runTargetValues[(size_t) start];
    for (int end = start + 1; end < run; ++end)
    {
        const auto& values = layer.runTargetValues[(size_t) end];
        for (int k = 0; k < count; ++k)
        {
            const auto r = (size_t) effectRoutes[k];
            if (std::memcmp (&values[r], &first[r], sizeof (float)) != 0)
                return end;
        }
    }
    return run;
}
} // namespace

void VornProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Declared first, so that it ends last: after the denormal mode is left, the block counter rises
    // and then the callback count falls, also when the block is left by an exception.
    const vorn::AudioBlockScope blockScope (audioCallbacksActive, audioBlockCounter);
    const auto startTicks = juce::Time::getHighResolutionTicks();
    const juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    auto& layer0 = engineLayers[0];
    const auto& glide0 = (*glidingRuns)[0];

    buffer.clear();

    takeBlockEvents (midi, numSamples);

    snapshotParameters();

    if (const int live = loadRevision.load(); live != seenLoadRevision.load())
    {
        fxChain.reset();
        seenLoadRevision.store (live);
    }

    if (const int live = stateRevision.load(); live != seenStateRevision.load())
    {
        for (auto& layer : engineLayers)
            vorn::startLayerDeclick (layer);
        seenStateRevision.store (live);
    }

    const vorn::Bank* bankA = nullptr;
    const vorn::Bank* bankB = nullptr;
    pickUpSoundData (bankA, bankB);
    readPlayHead();

    vorn::configure (layer0, maxPolyphony.load(), pitchBendRange.load());
    updateEngineLayers();

    if (resetRequested.exchange (false))
        servePanic();

    float* const* channels = numChannels > 0 ? buffer.getArrayOfWritePointers() : nullptr;

    const bool silent = blockEvents.getNumEvents() == 0 && renderSilentBlock (channels, numChannels, numSamples);

    auto event = blockEvents.cbegin();
    const auto lastEvent = blockEvents.cend();
    for (int j = 0; j < (silent ? 0 : numSamples);)
    {
        // Events at or before this sample; those at or beyond the block length are never handled.
        for (; event != lastEvent && (*event).samplePosition <= j; ++event)
            dispatchMidiEvent (*event);

        // The layers render a run of samples up to the next event; the effects then take it in
        // stretches over which the modulated values they read hold.
        const int runEnd = event != lastEvent ? std::min ((*event).samplePosition, numSamples) : numSamples;
        vorn::StereoSample mixed[vorn::EngineLayer::maxRunSamples];
        const int run = mixEngineLayerRun (bankA, bankB, runEnd - j, mixed);
        float left[vorn::EngineLayer::maxRunSamples], right[vorn::EngineLayer::maxRunSamples];
        for (int k = 0; k < run; ++k)
        {
            left[k] = mixed[k].left;
            right[k] = mixed[k].right;
        }
        for (int k = 0; k < run;)
        {
            vorn::selectRunSample (layer0, k, &glide0);
            const int end = effectValuesHoldUntil (layer0, glide0, k, run);
            fxChain.process (left + k, right + k, end - k, layer0.modulatedValues.data(), layer0.hostTempo);
            k = end;
        }
        if (run > 0)
            vorn::selectRunSample (layer0, run - 1, &glide0); // the layer keeps the values of its last sample
        for (int k = 0; k < run; ++k, ++j)
            if (channels != nullptr)
                vorn::writeOutputFrame (channels, numChannels, j, { left[k], right[k] });
    }

    delayTailActive.exchange (fxChain.delayActive);
    reverbTailActive.exchange (fxChain.reverbActive);

    if (analysisEnabled.load() && numChannels > 0)
        publishMeters (buffer);
    publishDisplayValues();

    midi.clear();
    blockEvents.clear();

    int sounding = 0;
    for (const auto& voice : layer0.voices)
        if (voice.isActive())
            ++sounding;
    activeVoiceCount.exchange (sounding);
    lastBlockSize.exchange (numSamples);

    publishLoad (startTicks, numSamples);
}

void VornProcessor::takeBlockEvents (juce::MidiBuffer& midi, int numSamples)
{
    blockEvents.clear();

    // An empty block takes nothing: keys pressed or released on screen would find no sample to land
    // on and be dropped with the buffer (releases lost, notes hanging), so they stay queued for the
    // next block. Host events of an empty block have no sample to act on either.
    if (numSamples <= 0)
        return;

    // The host's channel messages (at most three bytes). Longer events (system exclusive, meta) mean
    // nothing to the engine, and making a juce::MidiMessage of one copies it to the heap. Events that
    // would outgrow the reserved storage are dropped (growing it would allocate here) and counted.
    constexpr int eventHeaderBytes = (int) (sizeof (juce::int32) + sizeof (juce::uint16));
    constexpr int hostEventBytes = blockEventBytes - keyboardEventBytes;
    static_assert (keyboardEventBytes >= (vorn::KeyboardNoteQueue::capacity - 1) * vorn::KeyboardNoteQueue::bytesPerNote);
    std::uint64_t dropped = 0;
    for (const auto event : midi)
    {
        if (event.numBytes < 1 || event.numBytes > 3)
            continue;
        if (blockEvents.data.size() + eventHeaderBytes + event.numBytes > hostEventBytes)
            ++dropped;
        else
        {
            blockEvents.addEvent (event.data, event.numBytes, event.samplePosition);
            keyboardLink.showHostEvent (event.data, event.numBytes); // the key display follows the host
        }
    }
    if (dropped > 0)
        midiEventsDropped.fetch_add (dropped);

    // Keys pressed on screen since the last block join the block's events at its start.
    keyboardLink.takeKeyboardNotes (blockEvents, blockEventBytes);
}

void VornProcessor::pickUpSoundData (const vorn::Bank*& bankA, const vorn::Bank*& bankB) noexcept
{
    auto& layer0 = engineLayers[0];

    // A contour that is being written keeps the previous block's copy.
    for (int k = 0; k < numContourSlots; ++k)
        pickUpContour (k, layer0.contours[(size_t) k]);

    for (int k = 0; k < 3; ++k)
        copyPublishedTable (k, layer0.lfoTables[(size_t) k]);
    copyPublishedTable (3, layer0.sequenceTable);

    for (int k = 0; k < 4; ++k)
        layer0.extraBanks[(size_t) k] = getPublishedBank (2 + k);

    bankA = getPublishedBank (0);
    bankB = getPublishedBank (1);
}

void VornProcessor::readPlayHead() noexcept
{
    auto& layer0 = engineLayers[0];

    // The play head is the host's code: an exception from it ends here, and the block goes on with
    // the position unknown (as if the host reported none).
    juce::Optional<juce::AudioPlayHead::PositionInfo> report;
    try
    {
        if (auto* head = getPlayHead())
            report = head->getPosition();
    }
    catch (...)
    {
        report = {};
    }

    vorn::HostPosition position;
    position.ppqPosition = layer0.ppqPosition; // kept when the host reports none
    vorn::readHostPosition (report, position);

    layer0.hostTempo = position.tempo;
    layer0.ppqPosition = position.ppqPosition;
    layer0.ppqValid = position.ppqValid;
    layer0.hostPlaying = position.playing;
}

void VornProcessor::syncLayerParameters() noexcept
{
    for (int i = 0; i < unisonState.layerCount; ++i)
    {
        auto& layer = engineLayers[(size_t) i];
        if (sequenceChanged (layer, paramSnapshot.data()))
            layer.sequenceRevision += 1;
        std::copy (paramSnapshot.begin(), paramSnapshot.end(), layer.targetValues.begin());
        layer.unisonActive = unisonState.layerCount > 1;
        vorn::applyUnisonDetune (layer, i, unisonState.layerCount, paramSnapshot.data());
    }
}

void VornProcessor::updateEngineLayers() noexcept
{
    // The layer count follows unisonVoices (joining layers are copies of layer 0), every layer in use
    // takes the snapshot with its detune, and layers 1..n-1 take layer 0's block state.
    const int count = vorn::unisonLayerCount (paramSnapshot[(size_t) vorn::param::unisonVoices]);
    vorn::setUnisonLayerCount (engineLayers, unisonState, count);
    syncLayerParameters();
    for (int i = 1; i < unisonState.layerCount; ++i)
        vorn::shareBlockState (engineLayers[(size_t) i], engineLayers[0]);
}

void VornProcessor::servePanic() noexcept
{
    keyboardLink.releaseAll();
    blockEvents.clear(); // the block's incoming and injected events are dropped
    unisonState.startFade();
    for (auto& layer : engineLayers)
        layer.reset();
    fxChain.reset();
}

void VornProcessor::dispatchMidiEvent (const juce::MidiMessageMetadata& event)
{
    const auto message = event.getMessage();
    applyMidiLearn (message);
    updateEngineLayers();
    for (int i = 0; i < unisonState.layerCount; ++i)
        vorn::handleMidiEvent (engineLayers[(size_t) i], message);
}

int VornProcessor::mixEngineLayerRun (const vorn::Bank* bankA, const vorn::Bank* bankB, int numSamples,
                                      vorn::StereoSample* out) noexcept
{
    static_assert (numEngineLayers == vorn::maxUnisonLayers);
    return vorn::mixUnisonLayerRun (engineLayers, unisonState, *glidingRuns, bankA, bankB,
                                    paramSnapshot[(size_t) vorn::param::unisonSpread], numSamples, out);
}

bool VornProcessor::renderSilentBlock (float* const* channels, int numChannels, int numSamples) noexcept
{
    // When no layer can sound, every sample of the block mixes to the same value: the layers return
    // the same value and only their clocks move, and the mix stands still. The effects then run on
    // that value (or pass it through when they are off and without a tail).
    if (numSamples <= 0)
        return false;
    const int count = std::min (unisonState.layerCount, (int) numEngineLayers);
    for (int i = 0; i < count; ++i)
    {
        auto& layer = engineLayers[(size_t) i];
        vorn::applyVoiceModeChange (layer); // as the block's first sample would
        if (! vorn::layerIsSilent (layer))
            return false;
    }
    const float spread = paramSnapshot[(size_t) vorn::param::unisonSpread];
    if (! vorn::unisonMixSettled (unisonState, spread))
        return false;

    float outputs[numEngineLayers] {};
    for (int i = 0; i < count; ++i)
        outputs[i] = vorn::renderSilentSamples (engineLayers[(size_t) i], numSamples, i == 0 ? nullptr : &engineLayers[0]);
    const auto mixed = vorn::combineUnisonLayers (unisonState, outputs, spread);

    // The layers hand the effects their settled values (no voice applies routes).
    const auto& layer0 = engineLayers[0];
    if (fxChain.passesThrough (layer0.modulatedValues.data()))
    {
        const vorn::StereoSample out { std::isfinite (mixed.left) ? mixed.left : 0.0f,
                                       std::isfinite (mixed.right) ? mixed.right : 0.0f };
        if (channels != nullptr)
            for (int j = 0; j < numSamples; ++j)
                vorn::writeOutputFrame (channels, numChannels, j, out);
    }
    else
    {
        constexpr int stretch = vorn::FxChain::flushInterval;
        for (int j = 0; j < numSamples; j += stretch)
        {
            const int n = std::min (stretch, numSamples - j);
            float left[stretch], right[stretch];
            std::fill (left, left + n, mixed.left);
            std::fill (right, right + n, mixed.right);
            fxChain.process (left, right, n, layer0.modulatedValues.data(), layer0.hostTempo);
            if (channels != nullptr)
                for (int k = 0; k < n; ++k)
                    vorn::writeOutputFrame (channels, numChannels, j + k, { left[k], right[k] });
        }
    }
    silentBlocksRendered += 1;
    return true;
}

void VornProcessor::publishMeters (const juce::AudioBuffer<float>& buffer) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();

    int clipMask = 0;
    for (int side = 0; side < 2; ++side)
    {
        const int channel = std::min (side, numChannels - 1);
        const float peak = vorn::blockPeak (buffer.getReadPointer (channel), numSamples);
        vorn::raisePeakLevel (peakLevels[(size_t) side], peak);
        if (vorn::peakClips (peak))
            clipMask |= 1 << side;
    }
    if (clipMask != 0)
        clipFlags.fetch_or (clipMask);

    // The spectrum view's queue; when it is fuller than the block, the block's last samples are dropped.
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    analyzerFifo.prepareToWrite (numSamples, start1, size1, start2, size2);
    const float* left = buffer.getReadPointer (0);
    const float* right = buffer.getReadPointer (std::min (1, numChannels - 1));
    auto& leftQueue = analyzerBuffers[0];
    auto& rightQueue = analyzerBuffers[1];
    std::copy (left, left + size1, leftQueue.begin() + start1);
    std::copy (right, right + size1, rightQueue.begin() + start1);
    std::copy (left + size1, left + size1 + size2, leftQueue.begin() + start2);
    std::copy (right + size1, right + size1 + size2, rightQueue.begin() + start2);
    analyzerFifo.finishedWrite (size1 + size2);
}

void VornProcessor::publishDisplayValues() noexcept
{
    const auto& layer0 = engineLayers[0];

    for (size_t k = 0; k < sourceDisplayPhases.size(); ++k)
        sourceDisplayPhases[k].store (layer0.displayPositions[k]);

    sequencerDisplayStep.exchange (layer0.sequencerStepDisplay);
    lfoDisplayValues[0].exchange (layer0.lfo1Display);
    envelopeDisplayLevels[0].exchange (layer0.modEnvelopeDisplay);
    envelopeDisplayLevels[1].exchange (layer0.envelope2Display);
    sequencerDisplayValue.exchange (layer0.sequencerDisplay);
    lfoDisplayValues[1].exchange (layer0.lfo2Display);
    lfoDisplayValues[2].exchange (layer0.lfo3Display);

    for (size_t i = 0; i < (size_t) numParameters; ++i)
        modulationDisplay[i].exchange (layer0.modulatedValues[i] - layer0.currentValues[i]);
}

void VornProcessor::publishLoad (juce::int64 startTicks, int numSamples) noexcept
{
    const double sampleRate = engineLayers[0].sampleRate;
    if (numSamples <= 0 || ! (sampleRate > 0.0))
        return;

    const double seconds = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - startTicks);
    const auto load = (float) (sampleRate * seconds / numSamples * 100.0);
    const double a = std::min ((double) numSamples / (sampleRate * 0.3), 1.0);
    if (std::isfinite (load))
    {
        const float old = cpuLoad.load();
        cpuLoad.exchange (old + (load - old) * (float) a);
    }
}
