// The engine layer's settings, MIDI handling and voice allocation: poly stealing, the mono note
// stack with glide and legato, sustain, channel controllers and the voice-mode change.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/banks/DefaultBank.h"
#include "engine/layer/EngineLayer.h"
#include "engine/layer/EngineLayerMidi.h"
#include "engine/layer/RenderSample.h"

#include "tests/engine/SoundTestSupport.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace
{
namespace param = vorn::param;
using vorn::EngineLayer;
using vorn::EnvelopeState;
using juce::MidiMessage;

constexpr int crossfadeSubSamples = 576; // 3 ms of 4 x 48000 sub-samples

struct LayerFixture
{
    std::unique_ptr<EngineLayer> layer = std::make_unique<EngineLayer>();
    std::shared_ptr<const vorn::Bank> bank = vorn::makeDefaultBank();

    explicit LayerFixture (int voiceMode = 0)
    {
        set (param::voiceMode, (float) voiceMode);
        layer->prepare (48000.0);
    }

    // Sets a parameter's target and its smoothed value.
    void set (int index, float value)
    {
        layer->targetValues[(size_t) index] = value;
        layer->currentValues[(size_t) index] = value;
    }

    void send (const MidiMessage& m) { vorn::handleMidiEvent (*layer, m); }
    void on (int note, int channel = 1, int velocity = 100) { send (MidiMessage::noteOn (channel, note, (juce::uint8) velocity)); }
    void off (int note, int channel = 1) { send (MidiMessage::noteOff (channel, note)); }
    void pedal (bool down, int channel = 1) { send (MidiMessage::controllerEvent (channel, 64, down ? 127 : 0)); }

    void render (int samples)
    {
        for (int i = 0; i < samples; ++i)
            vorn::renderSample (*layer, bank.get(), bank.get(), nullptr);
    }

    vorn::Voice& voice (int v) { return layer->voices[(size_t) v]; }
    int activeVoices() const
    {
        int n = 0;
        for (const auto& v : layer->voices)
            n += v.isActive() ? 1 : 0;
        return n;
    }
};

TEST (EngineLayerMidiTest, ConfigureCorrectsPolyphonyAndBendRange)
{
    const struct { int poly, bend, expectedPoly, expectedBend; } cases[] = {
        { 3, 0, 8, 1 },   { 16, 30, 8, 24 }, { 1, 1, 1, 1 },   { 2, 12, 2, 12 },
        { 4, 24, 4, 24 }, { 8, 25, 8, 24 },  { 0, -5, 8, 1 },  { -1, 2, 8, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.poly << ", " << c.bend);
        LayerFixture f;
        vorn::configure (*f.layer, c.poly, c.bend);
        EXPECT_EQ (f.layer->maxPolyphony, c.expectedPoly);
        EXPECT_EQ (f.layer->pitchBendRange, c.expectedBend);
    }

    // A new bend range rescales the bend every channel already holds.
    LayerFixture f;
    f.send (MidiMessage::pitchWheel (4, 12288)); // +0.5
    EXPECT_EQ (f.layer->bendSemitones[3], 1.0f);
    vorn::configure (*f.layer, 8, 12);
    EXPECT_EQ (f.layer->bendSemitones[3], 6.0f);
    EXPECT_EQ (f.layer->bendAmount[3], 0.5f);
}

TEST (EngineLayerMidiTest, LoweringThePolyphonySilencesTheVoicesAboveItInPolyModeOnly)
{
    LayerFixture f;
    for (int n = 0; n < 6; ++n)
        f.on (60 + n);
    f.render (64);
    f.layer->lastOutput = 0.25f;

    vorn::configure (*f.layer, 2, 2);
    EXPECT_EQ (f.activeVoices(), 2);
    EXPECT_TRUE (f.voice (0).isActive() && f.voice (1).isActive());
    EXPECT_EQ (f.voice (4).note, -1); // back to the initial state
    EXPECT_EQ (f.layer->declickRemaining, crossfadeSubSamples);
    EXPECT_EQ (f.layer->declickFrom, 0.25f);

    // Raising it again starts nothing.
    f.layer->declickRemaining = 0;
    vorn::configure (*f.layer, 8, 2);
    EXPECT_EQ (f.layer->declickRemaining, 0);

    // Mono: the same change silences nothing.
    LayerFixture mono (1);
    mono.on (60);
    mono.voice (5).ampEnvelope.startFromZero();
    vorn::configure (*mono.layer, 2, 2);
    EXPECT_TRUE (mono.voice (0).isActive());
    EXPECT_TRUE (mono.voice (5).isActive());
    EXPECT_EQ (mono.layer->declickRemaining, 0);
    EXPECT_EQ (mono.layer->maxPolyphony, 2);
}

TEST (EngineLayerMidiTest, PolyNoteOnTakesAFreeVoiceSetsItUpAndSeedsItInUint32Arithmetic)
{
    LayerFixture f;
    // A voice counter beyond 32 bits: only its low 32 bits enter the seed.
    f.layer->voiceCounter = 0x1234567800000010ull;
    f.on (69, 5, 100);

    auto& v = f.voice (0);
    EXPECT_EQ (v.note, 69);
    EXPECT_EQ (v.channel, 5);
    EXPECT_TRUE (v.gate);
    EXPECT_EQ (v.velocity, 100.0f / 127.0f);
    EXPECT_EQ (v.pitch, 69.0);
    EXPECT_EQ (v.glideRemaining, 0);
    EXPECT_EQ (v.declickRemaining, 0); // a free voice: no crossfade
    EXPECT_EQ (f.layer->voiceCounter, 0x1234567800000011ull);
    EXPECT_EQ (v.age, 0x1234567800000011ull);
    for (const auto* e : { &v.ampEnvelope, &v.modEnvelope, &v.envelope2 })
    {
        EXPECT_EQ (e->stage, EnvelopeState::attackStage);
        EXPECT_EQ (e->level, 0.0f);
    }

    const std::uint32_t mixed = (std::uint32_t) (0x11u * 65537u + 5u * 131u + 69u * 977u);
    const std::uint32_t expected = soundtest::referenceXorshift (0x6d2b79f5u ^ mixed);
    EXPECT_EQ (v.randomState, expected);
    const float value = (float) ((double) expected / 2147483648.0 - 1.0);
    EXPECT_EQ (v.randomHold, value);
    EXPECT_EQ (v.randomSmooth, value);

    // The next note takes the next free voice.
    f.on (70, 5);
    EXPECT_EQ (f.voice (1).note, 70);
}

TEST (EngineLayerMidiTest, PolyphonyTwoStealsTheOldestVoiceBehindACrossfade)
{
    LayerFixture f;
    vorn::configure (*f.layer, 2, 2);
    f.on (60); // C -> voice 0
    f.on (62); // D -> voice 1
    f.render (32);
    ASSERT_NE (f.voice (0).lastOutput, 0.0f);
    const float cOutput = f.voice (0).lastOutput;

    f.on (64); // E steals C's voice
    EXPECT_EQ (f.voice (0).note, 64);
    EXPECT_EQ (f.voice (0).declickFrom, cOutput);
    EXPECT_EQ (f.voice (0).declickRemaining, crossfadeSubSamples);
    EXPECT_EQ (f.voice (0).ampEnvelope.stage, EnvelopeState::attackStage);
    EXPECT_EQ (f.voice (1).note, 62);
    EXPECT_EQ (f.activeVoices(), 2); // voices 2-7 are never used

    f.on (65); // F steals D's voice, now the oldest
    EXPECT_EQ (f.voice (1).note, 65);
    EXPECT_EQ (f.voice (0).note, 64);

    // A free voice below the polyphony is taken before any steal, whatever its index.
    LayerFixture g;
    vorn::configure (*g.layer, 4, 2);
    for (int n = 0; n < 4; ++n)
        g.on (60 + n);
    g.voice (1).reset();
    g.on (70);
    EXPECT_EQ (g.voice (1).note, 70);
    EXPECT_EQ (g.voice (1).declickRemaining, 0);

    // Equal ages: the lower index goes.
    g.voice (0).age = 100;
    g.voice (2).age = g.voice (3).age = 1;
    g.on (71);
    EXPECT_EQ (g.voice (2).note, 71);
}

TEST (EngineLayerMidiTest, NoteOffAndVelocityZeroReleaseThePolyVoice)
{
    for (const bool zeroVelocityNoteOn : { false, true })
    {
        LayerFixture f;
        f.on (60);
        f.on (60, 2); // the same key on another channel stays
        f.render (16);
        if (zeroVelocityNoteOn)
            f.send (MidiMessage::noteOn (1, 60, (juce::uint8) 0));
        else
            f.off (60);
        EXPECT_FALSE (f.voice (0).gate);
        EXPECT_EQ (f.voice (0).ampEnvelope.stage, EnvelopeState::releaseStage);
        EXPECT_EQ (f.voice (0).modEnvelope.stage, EnvelopeState::releaseStage);
        EXPECT_EQ (f.voice (0).envelope2.stage, EnvelopeState::releaseStage);
        EXPECT_TRUE (f.voice (1).gate);

        // A note-off for a note that nothing plays changes nothing.
        f.off (90, 3);
        EXPECT_TRUE (f.voice (1).gate);
    }
}

TEST (EngineLayerMidiTest, ReleaseFallsWithinTheReleaseTimeOfTheSmoothedValues)
{
    LayerFixture f;
    f.set (param::release, 0.01f);
    f.on (60);
    f.render (4800);
    const float level = f.voice (0).ampEnvelope.level;
    f.off (60);
    EXPECT_EQ (f.voice (0).ampEnvelope.releaseStep, level / (float) (0.01 * 48000.0 * 4.0));
    f.render (479);
    EXPECT_TRUE (f.voice (0).isActive());
    f.render (3);
    EXPECT_FALSE (f.voice (0).isActive());
}

TEST (EngineLayerMidiTest, SustainHoldsReleasedPolyKeysAndAllNotesOffOverridesIt)
{
    LayerFixture f;
    f.pedal (true);
    f.on (60);
    f.on (64, 2); // channel 2 has no pedal
    f.render (16);
    f.off (60);
    f.off (64, 2);
    EXPECT_FALSE (f.voice (0).gate);
    EXPECT_NE (f.voice (0).ampEnvelope.stage, EnvelopeState::releaseStage);
    EXPECT_EQ (f.voice (1).ampEnvelope.stage, EnvelopeState::releaseStage);

    // Releasing the pedal releases what it held; a key still down keeps sounding.
    f.on (67);
    f.pedal (false);
    EXPECT_EQ (f.voice (0).ampEnvelope.stage, EnvelopeState::releaseStage);
    EXPECT_TRUE (f.voice (2).gate);
    EXPECT_NE (f.voice (2).ampEnvelope.stage, EnvelopeState::releaseStage);

    // All notes off releases every voice of its channel, also with the pedal down.
    LayerFixture g;
    g.pedal (true);
    g.on (60);
    g.on (62);
    g.on (64, 9);
    g.render (16);
    g.send (MidiMessage::allNotesOff (1));
    EXPECT_FALSE (g.voice (0).gate);
    EXPECT_EQ (g.voice (0).ampEnvelope.stage, EnvelopeState::releaseStage);
    EXPECT_EQ (g.voice (1).ampEnvelope.stage, EnvelopeState::releaseStage);
    EXPECT_TRUE (g.voice (2).gate);
}

TEST (EngineLayerMidiTest, AllSoundOffSilencesItsChannelAtOnce)
{
    for (const int mode : { 0, 1 })
    {
        LayerFixture f (mode);
        f.on (60, 3);
        if (mode == 0)
            f.on (62, 4);
        f.render (16);
        f.send (MidiMessage::allSoundOff (3));
        EXPECT_FALSE (f.voice (0).isActive());
        EXPECT_EQ (f.voice (0).note, -1);
        EXPECT_EQ (f.layer->noteStamps[2][60], 0u);
        EXPECT_FALSE (f.layer->noteHeld[2][60]);
        if (mode == 0)
            EXPECT_TRUE (f.voice (1).isActive());
    }
}

TEST (EngineLayerMidiTest, PitchBendModWheelAndPressurePerChannel)
{
    const struct { int value; float amount; } bends[] = {
        { 0, -1.0f }, { 8192, 0.0f }, { 16383, 8191.0f / 8192.0f }, { 4096, -0.5f },
    };
    for (const auto& b : bends)
    {
        LayerFixture f;
        vorn::configure (*f.layer, 8, 12);
        f.send (MidiMessage::pitchWheel (16, b.value));
        EXPECT_EQ (f.layer->bendAmount[15], b.amount);
        EXPECT_EQ (f.layer->bendSemitones[15], 12.0f * b.amount);
        EXPECT_EQ (f.layer->bendSemitones[0], 0.0f);
    }

    LayerFixture f;
    f.send (MidiMessage::controllerEvent (7, 1, 64));
    f.send (MidiMessage::channelPressureChange (16, 127));
    EXPECT_EQ (f.layer->modWheel[6], 64.0f / 127.0f);
    EXPECT_EQ (f.layer->channelPressure[15], 1.0f);
    EXPECT_EQ (f.layer->modWheel[0], 0.0f);

    // Messages without a channel are ignored.
    f.send (MidiMessage::midiClock());
    f.send (MidiMessage::createSysExMessage ("\x01\x02", 2));
    EXPECT_EQ (f.activeVoices(), 0);
}

TEST (EngineLayerMidiTest, EveryOneOfTheSixteenChannelsPlays)
{
    LayerFixture f;
    for (int channel = 1; channel <= 16; ++channel)
    {
        f.on (40 + channel, channel);
        const auto& v = f.voice ((channel - 1) % 8);
        EXPECT_EQ (v.channel, channel);
        EXPECT_EQ (v.note, 40 + channel);
        f.off (40 + channel, channel);
        EXPECT_FALSE (v.gate);
    }
}

TEST (EngineLayerMidiTest, MonoRetriggerPlaysTheNewestHeldKey)
{
    LayerFixture f (1);
    f.on (60); // C
    f.render (14400); // past attack and decay
    const float cLevel = f.voice (0).ampEnvelope.level;
    ASSERT_EQ (f.voice (0).ampEnvelope.stage, EnvelopeState::sustainStage);

    f.on (64); // E plays; the envelopes restart from their present level
    EXPECT_EQ (f.voice (0).note, 64);
    EXPECT_EQ (f.voice (0).pitch, 64.0);
    EXPECT_EQ (f.voice (0).ampEnvelope.stage, EnvelopeState::attackStage);
    EXPECT_EQ (f.voice (0).ampEnvelope.level, cLevel);
    EXPECT_EQ (f.activeVoices(), 1);

    f.render (100);
    f.off (64); // back to C
    EXPECT_EQ (f.voice (0).note, 60);
    EXPECT_TRUE (f.voice (0).gate);
    EXPECT_EQ (f.voice (0).ampEnvelope.stage, EnvelopeState::attackStage);

    f.off (60); // nothing held: voice 0 releases
    EXPECT_FALSE (f.voice (0).gate);
    EXPECT_EQ (f.voice (0).ampEnvelope.stage, EnvelopeState::releaseStage);

    // The stack spans the channels: the newest key wins wherever it is.
    LayerFixture g (1);
    g.on (60, 1);
    g.on (64, 3);
    EXPECT_EQ (g.voice (0).channel, 3);
    g.off (64, 3);
    EXPECT_EQ (g.voice (0).channel, 1);
    EXPECT_EQ (g.voice (0).note, 60);
    EXPECT_EQ (g.voice (0).velocity, 100.0f / 127.0f);
}

TEST (EngineLayerMidiTest, MonoLegatoGlidesWithoutRestartingAndEndsExactlyOnTheTarget)
{
    LayerFixture f (2);
    f.set (param::glide, 0.5f);
    f.on (60);
    f.render (4800);
    const auto phasesBefore = f.voice (0).lfoPhases;
    const int stageBefore = f.voice (0).ampEnvelope.stage;

    f.on (72);
    auto& v = f.voice (0);
    EXPECT_EQ (v.note, 72);
    EXPECT_EQ (v.pitch, 60.0);
    EXPECT_EQ (v.glideRemaining, 96000); // 0.5 s of 4 x 48000 sub-samples
    EXPECT_EQ (v.glideStep, 12.0 / 96000.0);
    EXPECT_EQ (v.ampEnvelope.stage, stageBefore);
    EXPECT_EQ (v.lfoPhases, phasesBefore);

    f.render (12000);
    EXPECT_NEAR (v.pitch, 66.0, 1.0e-9);
    f.render (11999);
    EXPECT_LT (v.pitch, 72.0);
    f.render (1);
    EXPECT_EQ (v.glideRemaining, 0);
    EXPECT_EQ (v.pitch, 72.0); // exactly, not 60 plus 96000 rounded steps
    f.render (10);
    EXPECT_EQ (v.pitch, 72.0);
}

TEST (EngineLayerMidiTest, LegatoRetriggerSwitchesAndTheReleasedVoice)
{
    // With both retrigger switches on, legato restarts envelopes and modulation.
    LayerFixture f (2);
    f.set (param::glide, 0.1f);
    f.set (param::envRetrigger, 1.0f);
    f.set (param::lfoRetrigger, 1.0f);
    f.on (60);
    f.render (4800);
    f.on (67);
    auto& v = f.voice (0);
    EXPECT_EQ (v.ampEnvelope.stage, EnvelopeState::attackStage);
    EXPECT_EQ (v.lfoPhases[0], 0.0);
    EXPECT_EQ (v.lfoPhases[2], 0.0);
    EXPECT_EQ (v.glideRemaining, 19200);

    // A key pressed while voice 0 still releases restarts the envelopes but glides from the present
    // pitch, also in the middle of an earlier glide.
    LayerFixture g (2);
    g.set (param::glide, 0.5f);
    g.set (param::release, 2.0f);
    g.on (60);
    g.render (4800);
    g.on (72);
    g.render (12000); // half way: pitch 66
    g.off (72);
    g.off (60);
    ASSERT_EQ (g.voice (0).ampEnvelope.stage, EnvelopeState::releaseStage);
    const double pitchNow = g.voice (0).pitch;
    g.on (48);
    EXPECT_EQ (g.voice (0).ampEnvelope.stage, EnvelopeState::attackStage);
    EXPECT_EQ (g.voice (0).pitch, pitchNow);
    EXPECT_EQ (g.voice (0).glideStep, (48.0 - pitchNow) / 96000.0);

    // Without glide the pitch jumps.
    LayerFixture h (2);
    h.on (60);
    h.on (72);
    EXPECT_EQ (h.voice (0).pitch, 72.0);
    EXPECT_EQ (h.voice (0).glideRemaining, 0);
}

TEST (EngineLayerMidiTest, MonoWithThePedalKeepsReleasedKeysOnTheStack)
{
    LayerFixture f (1);
    f.pedal (true);
    f.on (60);
    f.on (64);
    f.off (64);
    EXPECT_EQ (f.voice (0).note, 64); // E's stamp stays while the pedal is down
    EXPECT_TRUE (f.voice (0).gate);

    f.pedal (false); // E leaves the stack; C is still held
    EXPECT_EQ (f.voice (0).note, 60);
    EXPECT_TRUE (f.voice (0).gate);

    f.off (60);
    EXPECT_FALSE (f.voice (0).gate);

    // All notes off empties the channel's stack.
    LayerFixture g (1);
    g.on (60);
    g.on (62);
    g.render (16);
    g.send (MidiMessage::allNotesOff (1));
    EXPECT_FALSE (g.voice (0).gate);
    EXPECT_EQ (g.voice (0).ampEnvelope.stage, EnvelopeState::releaseStage);
    EXPECT_EQ (g.layer->noteStamps[0][62], 0u);
}

TEST (EngineLayerMidiTest, VoiceModeChangeStopsAllVoicesBehindTheLayerCrossfade)
{
    // Taken by the next MIDI event and by the next rendered sample alike.
    for (const bool byMidi : { true, false })
    {
        LayerFixture f;
        f.on (60);
        f.on (64);
        f.layer->noteVelocities[0][60] = 0.5f;
        f.layer->noteHeld[0][60] = true;
        f.render (64);
        const float last = f.layer->lastOutput;

        f.layer->targetValues[(size_t) param::voiceMode] = 1.0f;
        if (byMidi)
            f.send (MidiMessage::controllerEvent (1, 7, 10));
        else
            vorn::applyVoiceModeChange (*f.layer);

        EXPECT_EQ (f.layer->currentVoiceMode, 1);
        EXPECT_EQ (f.activeVoices(), 0);
        EXPECT_EQ (f.layer->declickRemaining, crossfadeSubSamples);
        EXPECT_EQ (f.layer->declickFrom, last);
        EXPECT_FALSE (f.layer->noteHeld[0][60]);
        EXPECT_EQ (f.layer->noteVelocities[0][60], 0.5f);
    }

    // renderSample applies it before anything else.
    LayerFixture g;
    g.on (60);
    g.render (64);
    g.layer->targetValues[(size_t) param::voiceMode] = 2.0f;
    g.render (1);
    EXPECT_EQ (g.layer->currentVoiceMode, 2);
    EXPECT_EQ (g.activeVoices(), 0);
}
} // namespace
