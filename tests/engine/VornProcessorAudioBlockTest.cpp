// The audio block of the processor: notes through the whole path, event timing, the on-screen
// keyboard with empty blocks, MIDI learn, panic, output channels, the block counters and the
// values published for the editor.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/layer/OutputFrame.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/VornProcessor.h"

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
namespace param = vorn::param;
using juce::MidiMessage;

constexpr double rate = 48000.0;

struct ProcessorFixture
{
    std::unique_ptr<VornProcessor> p = std::make_unique<VornProcessor>();

    explicit ProcessorFixture (std::initializer_list<std::pair<int, float>> settings = {})
    {
        for (const auto& [index, value] : settings)
            setLive (index, value);
        p->prepareToPlay (rate, 512);
    }

    void setLive (int index, float value) { p->rawParameters[(size_t) index]->store (value); }

    // One block; the MIDI events are (message, sample position).
    juce::AudioBuffer<float> block (int numSamples, std::initializer_list<std::pair<MidiMessage, int>> events = {},
                                    int numChannels = 2)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        buffer.clear();
        juce::MidiBuffer midi;
        for (const auto& [message, position] : events)
            midi.addEvent (message, position);
        p->processBlock (buffer, midi);
        EXPECT_TRUE (midi.isEmpty());
        return buffer;
    }

    // numSamples of channel 0, in blocks of 512.
    std::vector<float> run (int numSamples)
    {
        std::vector<float> out;
        while ((int) out.size() < numSamples)
        {
            const auto b = block (std::min (512, numSamples - (int) out.size()));
            out.insert (out.end(), b.getReadPointer (0), b.getReadPointer (0) + b.getNumSamples());
        }
        return out;
    }

    const vorn::EngineLayer& layer0() const { return p->engineLayers[0]; }
};

float peak (const float* x, int n)
{
    float m = 0.0f;
    for (int i = 0; i < n; ++i)
        m = std::max (m, std::abs (x[i]));
    return m;
}

float peak (const std::vector<float>& x) { return peak (x.data(), (int) x.size()); }

bool allFinite (const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int j = 0; j < b.getNumSamples(); ++j)
            if (! std::isfinite (b.getSample (c, j)))
                return false;
    return true;
}

TEST (VornProcessorAudioBlockTest, ANotePlaysThroughTheWholePathAndDiesAwayAfterItsRelease)
{
    ProcessorFixture f;
    const auto first = f.block (512, { { MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0 } });
    EXPECT_TRUE (allFinite (first));
    EXPECT_EQ (f.p->activeVoiceCount.load(), 1);
    EXPECT_EQ (f.p->lastBlockSize.load(), 512);
    const auto held = f.run (4800);
    EXPECT_GT (peak (held), 0.05f);

    f.block (512, { { MidiMessage::noteOff (1, 69), 0 } });
    f.run (48000 * 15 / 100); // the 0.15 s release
    EXPECT_EQ (f.p->activeVoiceCount.load(), 0);
    const auto after = f.run (9600);
    EXPECT_LT (peak (std::vector<float> (after.end() - 512, after.end())), 1.0e-5f);
}

TEST (VornProcessorAudioBlockTest, EventsActAtTheirOwnSample)
{
    // The same note at sample 0 and at sample 5: the second output is the first, five samples later.
    ProcessorFixture early, late;
    const auto a = early.block (64, { { MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0 } });
    const auto b = late.block (64, { { MidiMessage::noteOn (1, 60, (juce::uint8) 127), 5 } });
    ASSERT_GT (peak (a.getReadPointer (0), 64), 0.0f);
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ (b.getSample (0, j), 0.0f);
    for (int j = 5; j < 64; ++j)
        EXPECT_NEAR (b.getSample (0, j), a.getSample (0, j - 5), 1.0e-6f) << j;

    // Negative positions are handled before sample 0; those at or beyond the block length never.
    ProcessorFixture g;
    g.block (64, { { MidiMessage::noteOn (1, 60, (juce::uint8) 100), -3 }, { MidiMessage::noteOn (1, 62, (juce::uint8) 100), 64 } });
    EXPECT_EQ (g.p->activeVoiceCount.load(), 1);
    g.block (64);
    EXPECT_EQ (g.p->activeVoiceCount.load(), 1);
}

TEST (VornProcessorAudioBlockTest, EmptyBlocksDoNotLoseTheOnScreenKeyboardsReleases)
{
    ProcessorFixture f;
    f.p->keyboardState.noteOn (1, 60, 0.8f);
    f.block (512);
    ASSERT_EQ (f.p->activeVoiceCount.load(), 1);
    ASSERT_TRUE (f.layer0().voices[0].gate);

    // The key goes up; the host then sends an empty block before the next real one.
    f.p->keyboardState.noteOff (1, 60, 0.0f);
    const float loadBefore = f.p->cpuLoad.load();
    f.p->analysisEnabled.store (true);
    f.block (0);
    EXPECT_EQ (f.p->lastBlockSize.load(), 0);
    EXPECT_EQ (f.p->activeVoiceCount.load(), 1);
    EXPECT_EQ (f.p->cpuLoad.load(), loadBefore);
    EXPECT_EQ (f.p->analyzerFifo.getNumReady(), 0);
    f.p->analysisEnabled.store (false);

    f.block (512);
    EXPECT_FALSE (f.layer0().voices[0].gate);
    EXPECT_EQ (f.layer0().voices[0].ampEnvelope.stage, vorn::EnvelopeState::releaseStage);
    f.run (48000);
    EXPECT_EQ (f.p->activeVoiceCount.load(), 0);

    // Host events of an empty block have no sample to act on.
    f.block (0, { { MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0 } });
    f.block (64);
    EXPECT_EQ (f.p->activeVoiceCount.load(), 0);
}

TEST (VornProcessorAudioBlockTest, MidiLearnAssignsTheControllerWhichThenMovesTheParameter)
{
    ProcessorFixture f;
    auto* cutoff = f.p->parameterObjects[(size_t) param::filter1Cutoff];

    // Controllers 120 and above leave an armed learn in place.
    f.p->midiLearnArmed.store (param::filter1Cutoff);
    f.block (64, { { MidiMessage::allNotesOff (3), 0 } });
    EXPECT_EQ (f.p->midiLearnArmed.load(), param::filter1Cutoff);

    f.block (64, { { MidiMessage::controllerEvent (3, 7, 64), 10 } });
    EXPECT_EQ (f.p->midiLearnArmed.load(), -1);
    EXPECT_EQ (f.p->lastLearnedParameter.load(), param::filter1Cutoff);
    EXPECT_EQ (f.p->midiCcMap[(size_t) param::filter1Cutoff].load(), 3 * 128 + 7);
    const float expected = cutoff->convertFrom0to1 (64.0f / 127.0f);
    EXPECT_EQ (f.p->paramSnapshot[(size_t) param::filter1Cutoff], expected);
    EXPECT_EQ (f.layer0().targetValues[(size_t) param::filter1Cutoff], expected); // within the block
    EXPECT_NEAR (f.p->rawParameters[(size_t) param::filter1Cutoff]->load(), expected, expected * 1.0e-5f);

    // The learned controller moves the parameter; the same controller on another channel does not.
    f.block (64, { { MidiMessage::controllerEvent (3, 7, 127), 0 } });
    EXPECT_EQ (f.p->rawParameters[(size_t) param::filter1Cutoff]->load(), 20000.0f);
    f.block (64, { { MidiMessage::controllerEvent (4, 7, 0), 0 } });
    EXPECT_EQ (f.p->rawParameters[(size_t) param::filter1Cutoff]->load(), 20000.0f);

    // One key mapped to three parameters moves all three; whole-number parameters get whole numbers.
    f.p->midiCcMap[(size_t) param::aLevel].store (3 * 128 + 7);
    f.p->midiCcMap[(size_t) param::voiceMode].store (3 * 128 + 7);
    f.block (64, { { MidiMessage::controllerEvent (3, 7, 0), 0 } });
    EXPECT_EQ (f.p->rawParameters[(size_t) param::filter1Cutoff]->load(), vorn::parameterTable[(size_t) param::filter1Cutoff].min);
    EXPECT_EQ (f.p->rawParameters[(size_t) param::aLevel]->load(), 0.0f);
    f.block (64, { { MidiMessage::controllerEvent (3, 7, 70), 0 } });
    EXPECT_EQ (f.p->rawParameters[(size_t) param::voiceMode]->load(), 1.0f);

    // An armed value that is not a parameter is consumed without an assignment.
    f.p->midiLearnArmed.store (400);
    f.p->lastLearnedParameter.store (-1);
    f.block (64, { { MidiMessage::controllerEvent (1, 20, 5), 0 } });
    EXPECT_EQ (f.p->midiLearnArmed.load(), -1);
    EXPECT_EQ (f.p->lastLearnedParameter.load(), -1);
}

TEST (VornProcessorAudioBlockTest, PanicSilencesEverythingWithinABlock)
{
    ProcessorFixture f;
    f.p->keyboardState.noteOn (1, 48, 1.0f);
    f.block (512, { { MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0 }, { MidiMessage::noteOn (2, 67, (juce::uint8) 127), 0 } });
    f.run (4800);
    ASSERT_EQ (f.p->activeVoiceCount.load(), 3);
    const float last = f.p->unisonState.lastLeft;
    ASSERT_NE (last, 0.0f);

    // The panic drops the block's own MIDI as well.
    f.p->resetRequested.store (true);
    const auto b = f.block (512, { { MidiMessage::noteOn (1, 72, (juce::uint8) 127), 0 } });
    EXPECT_FALSE (f.p->resetRequested.load());
    EXPECT_EQ (f.p->activeVoiceCount.load(), 0);
    f.p->keyboardLink.updateDisplay(); // the editor's tick
    EXPECT_FALSE (f.p->keyboardState.isNoteOn (1, 48));

    // A 3 ms fade from the last sample, then silence.
    const int fade = 144;
    EXPECT_EQ (b.getSample (0, 0), last);
    EXPECT_NEAR (b.getSample (0, fade / 2), last * 0.5f, std::abs (last) * 0.02f);
    for (int j = fade; j < 512; ++j)
        ASSERT_EQ (b.getSample (0, j), 0.0f) << j;
    for (const auto& layer : f.p->engineLayers)
        for (const auto& voice : layer.voices)
            EXPECT_FALSE (voice.isActive());
}

TEST (VornProcessorAudioBlockTest, OutputChannelsCarryLeftRightOrTheirMean)
{
    // A ping-pong delay makes the two sides differ.
    const std::initializer_list<std::pair<int, float>> stereoSound = {
        { param::delayOn, 1.0f }, { param::delayPing, 1.0f }, { param::delayMix, 0.5f }, { param::delayTime, 0.01f },
    };
    ProcessorFixture stereo (stereoSound), mono (stereoSound), quad (stereoSound);
    const auto note = MidiMessage::noteOn (1, 57, (juce::uint8) 110);
    bool sidesDiffer = false;
    for (int k = 0; k < 8; ++k)
    {
        const auto s = stereo.block (256, { { note, 0 } });
        const auto m = mono.block (256, { { note, 0 } }, 1);
        const auto q = quad.block (256, { { note, 0 } }, 4);
        for (int j = 0; j < 256; ++j)
        {
            const float l = s.getSample (0, j), r = s.getSample (1, j);
            sidesDiffer = sidesDiffer || l != r;
            ASSERT_EQ (m.getSample (0, j), (l + r) * 0.5f);
            ASSERT_EQ (q.getSample (0, j), l);
            ASSERT_EQ (q.getSample (1, j), r);
            ASSERT_EQ (q.getSample (2, j), l);
            ASSERT_EQ (q.getSample (3, j), r);
        }
    }
    EXPECT_TRUE (sidesDiffer);

    // No channels: the engine still runs and MIDI is still handled.
    ProcessorFixture none;
    none.p->analysisEnabled.store (true);
    none.block (128, { { note, 0 } }, 0);
    EXPECT_EQ (none.p->activeVoiceCount.load(), 1);
    EXPECT_EQ (none.p->analyzerFifo.getNumReady(), 0);
}

TEST (VornProcessorAudioBlockTest, NothingButNumbersReachesTheHost)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float big = std::numeric_limits<float>::max();
    const struct { float left, right, monoOut, leftOut, rightOut; } cases[] = {
        { 0.5f, -0.25f, 0.125f, 0.5f, -0.25f },
        { nan, 0.5f, 0.25f, 0.0f, 0.5f },
        { 0.5f, inf, 0.25f, 0.5f, 0.0f },
        { -inf, nan, 0.0f, 0.0f, 0.0f },
        { big, big, big, big, big }, // finite halves even where the sum overflows
    };
    for (const auto& c : cases)
    {
        float left[1] {}, right[1] {}, monoChannel[1] {};
        float* stereo[] { left, right };
        float* monoOut[] { monoChannel };
        vorn::writeOutputFrame (stereo, 2, 0, { c.left, c.right });
        vorn::writeOutputFrame (monoOut, 1, 0, { c.left, c.right });
        EXPECT_EQ (left[0], c.leftOut);
        EXPECT_EQ (right[0], c.rightOut);
        EXPECT_EQ (monoChannel[0], c.monoOut);
    }

    // With the effects switched off, a bank with samples at the limit of the float range plays
    // as numbers only.
    ProcessorFixture f ({ { param::gain, 0.0f }, { param::aLevel, 1.0f }, { param::bLevel, 1.0f } });
    auto bank = std::make_shared<vorn::Bank>();
    bank->frameCount = 1;
    for (int j = 0; j < vorn::Bank::frameSize; ++j)
        bank->frames[0][(size_t) j] = j < vorn::Bank::frameSize / 2 ? big : -big;
    bank->rebuildMipLevels (false);
    f.p->installBank (0, bank);
    f.p->installBank (1, bank);
    for (int k = 0; k < 20; ++k)
        EXPECT_TRUE (allFinite (f.block (512, { { MidiMessage::noteOn (1, 40 + k, (juce::uint8) 127), 0 } })));
}

// A play head that reports what a test gives it, watches the block counters, or throws.
struct TestPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> report;
    VornProcessor* processor = nullptr;
    mutable int callbacksSeen = -1;
    mutable std::uint64_t counterSeen = 0;
    bool fail = false;

    juce::Optional<PositionInfo> getPosition() const override
    {
        callbacksSeen = processor->audioCallbacksActive.load();
        counterSeen = processor->audioBlockCounter.load();
        if (fail)
            throw std::runtime_error ("host failure");
        return report;
    }
};

TEST (VornProcessorAudioBlockTest, HostPositionAndTheBlockCounters)
{
    ProcessorFixture f;
    TestPlayHead head;
    head.processor = f.p.get();
    f.p->setPlayHead (&head);

    const struct { juce::Optional<double> bpm, ppq; bool playing; double tempo; bool valid; } cases[] = {
        { 2000.0, 4.5, true, 999.0, true },
        { 0.0, {}, false, 120.0, false },
        { -5.0, std::numeric_limits<double>::quiet_NaN(), true, 120.0, false },
        { 0.5, 1.0, false, 1.0, true },
        { 133.0, 8.0, true, 133.0, true },
    };
    for (const auto& c : cases)
    {
        juce::AudioPlayHead::PositionInfo info;
        info.setBpm (c.bpm);
        info.setPpqPosition (c.ppq);
        info.setIsPlaying (c.playing);
        const double previousPpq = f.layer0().ppqPosition;
        head.report = info;

        const auto counter = f.p->audioBlockCounter.load();
        f.block (16);
        EXPECT_EQ (head.callbacksSeen, 1);
        EXPECT_EQ (head.counterSeen, counter);
        EXPECT_EQ (f.p->audioBlockCounter.load(), counter + 1);
        EXPECT_EQ (f.p->audioCallbacksActive.load(), 0);

        EXPECT_EQ (f.layer0().hostTempo, c.tempo);
        EXPECT_EQ (f.layer0().ppqValid, c.valid);
        EXPECT_EQ (f.layer0().hostPlaying, c.playing);
        if (! c.valid)
            EXPECT_EQ (f.layer0().ppqPosition, previousPpq);
    }

    // No report: 120 BPM and no position.
    head.report = {};
    f.block (16);
    EXPECT_EQ (f.layer0().hostTempo, 120.0);
    EXPECT_FALSE (f.layer0().ppqValid);

    f.p->setPlayHead (nullptr);
}

TEST (VornProcessorAudioBlockTest, APlayHeadThatThrowsLeavesThePositionUnknownAndTheBlockWhole)
{
    ProcessorFixture f;
    TestPlayHead head;
    head.processor = f.p.get();
    f.p->setPlayHead (&head);

    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (133.0);
    info.setPpqPosition (8.0);
    info.setIsPlaying (true);
    head.report = info;
    f.block (16, { { MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } });
    ASSERT_EQ (f.layer0().hostTempo, 133.0);
    const double ppqBefore = f.layer0().ppqPosition;

    head.fail = true;
    const auto counter = f.p->audioBlockCounter.load();
    juce::AudioBuffer<float> out;
    EXPECT_NO_THROW (out = f.block (512));
    EXPECT_EQ (f.p->audioBlockCounter.load(), counter + 1);
    EXPECT_EQ (f.p->audioCallbacksActive.load(), 0);
    EXPECT_EQ (f.p->lastBlockSize.load(), 512);

    // Unknown position: the defaults, with the last quarter-note position kept.
    EXPECT_EQ (f.layer0().hostTempo, 120.0);
    EXPECT_FALSE (f.layer0().ppqValid);
    EXPECT_FALSE (f.layer0().hostPlaying);
    EXPECT_EQ (f.layer0().ppqPosition, ppqBefore);

    // The block was rendered: the held note still sounds.
    EXPECT_GT (peak (out.getReadPointer (0), 512), 0.0f);
    EXPECT_EQ (f.p->activeVoiceCount.load(), 1);

    // The next good report is taken again.
    head.fail = false;
    f.block (16);
    EXPECT_EQ (f.layer0().hostTempo, 133.0);
    EXPECT_TRUE (f.layer0().ppqValid);
    f.p->setPlayHead (nullptr);
}

TEST (VornProcessorAudioBlockTest, RevisionsStartTheDeclickOrResetTheEffects)
{
    ProcessorFixture f ({ { param::delayOn, 1.0f }, { param::delayMix, 0.5f } });
    f.block (512, { { MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } });
    f.run (2048);
    ASSERT_TRUE (f.p->fxChain.delayActive);
    ASSERT_TRUE (f.p->delayTailActive.load());

    // A content change: every layer, in use or not, starts its 3 ms crossfade.
    f.p->stateRevision.fetch_add (1);
    f.block (0);
    for (const auto& layer : f.p->engineLayers)
        EXPECT_EQ (layer.declickRemaining, 576);
    EXPECT_EQ (f.p->seenStateRevision.load(), f.p->stateRevision.load());
    EXPECT_TRUE (f.p->fxChain.delayActive);

    // A load: the effects start from silence.
    f.p->loadRevision.fetch_add (1);
    f.setLive (param::delayOn, 0.0f);
    f.block (0);
    EXPECT_FALSE (f.p->fxChain.delayActive);
    EXPECT_FALSE (f.p->delayTailActive.load());
    EXPECT_EQ (f.p->seenLoadRevision.load(), f.p->loadRevision.load());
}

TEST (VornProcessorAudioBlockTest, SettingsParametersAndDisplaysFlowThroughTheBlock)
{
    ProcessorFixture f;
    f.p->maxPolyphony.store (3);
    f.p->pitchBendRange.store (40);
    f.setLive (param::gain, std::numeric_limits<float>::quiet_NaN());
    f.block (64);
    EXPECT_EQ (f.layer0().maxPolyphony, 8);
    EXPECT_EQ (f.layer0().pitchBendRange, 24);
    EXPECT_EQ (f.layer0().targetValues[(size_t) param::gain], vorn::parameterTable[(size_t) param::gain].defaultValue);

    // With no voice sounding, the modulation display and the source displays read 0.
    for (const auto& v : f.p->modulationDisplay)
        EXPECT_EQ (v.load(), 0.0f);
    EXPECT_EQ (f.p->lfoDisplayValues[0].load(), 0.0f);

    // A sounding voice moves them; the meters and the analyzer queue only run while enabled.
    f.block (512, { { MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } });
    EXPECT_EQ (f.p->peakLevels[0].load(), 0.0f);
    EXPECT_EQ (f.p->analyzerFifo.getNumReady(), 0);
    f.p->analysisEnabled.store (true);
    const auto b = f.block (512);
    EXPECT_EQ (f.p->peakLevels[0].load(), peak (b.getReadPointer (0), 512));
    EXPECT_GT (f.p->peakLevels[1].load(), 0.0f);
    EXPECT_EQ (f.p->clipFlags.load(), 0);
    ASSERT_EQ (f.p->analyzerFifo.getNumReady(), 512);
    EXPECT_EQ (f.p->getAnalyzerBuffer (0)[100], b.getSample (0, 100));
    EXPECT_EQ (f.p->getAnalyzerBuffer (1)[511], b.getSample (1, 511));
    EXPECT_EQ (f.p->envelopeDisplayLevels[0].load(), f.layer0().modEnvelopeDisplay);
    EXPECT_NE (f.p->sourceDisplayPhases[6].load(), 0.0f);
}

TEST (VornProcessorAudioBlockTest, LoadIsASmoothedShareOfTheBlocksRealTime)
{
    ProcessorFixture f;
    f.block (512, { { MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 } });

    // From 0, one block of 512 samples at 48 kHz moves the load by 512 / (0.3 s x 48000) of the
    // block's own load, and the block took no longer than the whole call around it.
    f.p->cpuLoad.store (0.0f);
    const auto start = juce::Time::getHighResolutionTicks();
    f.block (512);
    const double seconds = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
    const double weight = 512.0 / (0.3 * rate);
    const double wholeCallLoad = seconds * rate / 512.0 * 100.0;
    const float load = f.p->cpuLoad.load();
    EXPECT_GT (load, 0.0f);
    EXPECT_LE (load, weight * wholeCallLoad * 1.0001);

    // An empty block leaves it alone.
    f.block (0);
    EXPECT_EQ (f.p->cpuLoad.load(), load);
}

TEST (VornProcessorAudioBlockTest, ClipFlagsMarkTheSidesThatReachFullScale)
{
    // A loud chord at 0 dB: well over full scale.
    ProcessorFixture f ({ { param::gain, 0.0f }, { param::unisonVoices, 2.0f } });
    f.p->analysisEnabled.store (true);
    std::initializer_list<std::pair<MidiMessage, int>> chord {
        { MidiMessage::noteOn (1, 36, (juce::uint8) 127), 0 }, { MidiMessage::noteOn (1, 43, (juce::uint8) 127), 0 },
        { MidiMessage::noteOn (1, 48, (juce::uint8) 127), 0 }, { MidiMessage::noteOn (1, 52, (juce::uint8) 127), 0 },
        { MidiMessage::noteOn (1, 55, (juce::uint8) 127), 0 }, { MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0 },
    };
    const auto first = f.block (4096, chord);
    const float left = peak (first.getReadPointer (0), 4096);
    const float right = peak (first.getReadPointer (1), 4096);
    ASSERT_GE (std::max (left, right), 1.0f) << "the chord must clip for this test";
    const int expected = (left >= 1.0f ? 1 : 0) | (right >= 1.0f ? 2 : 0);
    EXPECT_EQ (f.p->clipFlags.load(), expected);

    // The flags stay set through quiet blocks until the reader takes them.
    f.p->resetRequested.store (true);
    f.block (512);
    EXPECT_EQ (f.p->clipFlags.load(), expected);
    f.p->clipFlags.store (0);
    f.block (512);
    EXPECT_EQ (f.p->clipFlags.load(), 0);

    // One output channel carries the mean, and both sides read it.
    ProcessorFixture mono ({ { param::gain, 0.0f }, { param::unisonVoices, 2.0f } });
    mono.p->analysisEnabled.store (true);
    const auto m = mono.block (4096, chord, 1);
    ASSERT_GE (peak (m.getReadPointer (0), 4096), 1.0f);
    EXPECT_EQ (mono.p->clipFlags.load(), 3);
}
} // namespace
