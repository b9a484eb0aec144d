// Unison through the processor: the layer count and its changes, the detune per layer, the stereo
// mix with its spread and weights, the fade when the count changes, the block state that the
// unison layers take from layer 0, and the sharing of layer 0's modulation, which must sound exactly
// like every layer computing its own.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "tests/engine/RouteSetting.h"
#include "tests/engine/layer/UnisonSampleMix.h"
#include "engine/layer/EngineLayerMidi.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/layer/RenderSample.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/layer/UnisonLayers.h"
#include "engine/VornProcessor.h"
#include "tests/engine/SoundTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
namespace param = vorn::param;
using juce::MidiMessage;

constexpr double rate = 48000.0;
constexpr int fadeSamples = 144; // 3 ms at 48 kHz

struct Stereo
{
    std::vector<float> left, right;
};

struct UnisonFixture
{
    std::unique_ptr<VornProcessor> p = std::make_unique<VornProcessor>();

    explicit UnisonFixture (std::initializer_list<std::pair<int, float>> settings = {})
    {
        for (const auto& [index, value] : settings)
            setLive (index, value);
        p->prepareToPlay (rate, 512);
    }

    void setLive (int index, float value) { p->rawParameters[(size_t) index]->store (value); }

    void setRoute (int route, int source, int target, float depth)
    {
        vorn::testing::setRouteValues (route, source, target, depth, 0.0f, [this] (int index, float value) { setLive (index, value); });
    }

    // numSamples of both channels in blocks of at most 512; the events go into the first block.
    Stereo run (int numSamples, std::initializer_list<std::pair<MidiMessage, int>> events = {})
    {
        Stereo out;
        bool first = true;
        while ((int) out.left.size() < numSamples)
        {
            const int n = std::min (512, numSamples - (int) out.left.size());
            juce::AudioBuffer<float> buffer (2, n);
            juce::MidiBuffer midi;
            if (first)
                for (const auto& [message, position] : events)
                    midi.addEvent (message, position);
            first = false;
            p->processBlock (buffer, midi);
            out.left.insert (out.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
            out.right.insert (out.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + n);
        }
        return out;
    }

    // A standalone copy of the layers and the mix record, to render on without the processor.
    std::unique_ptr<vorn::UnisonLayers> copyLayers() const { return std::make_unique<vorn::UnisonLayers> (p->engineLayers); }
};

double fundamentalHz (const std::vector<float>& x) { return soundtest::fundamentalHz (x, rate, 16); }

using soundtest::cents;

float largestStep (const std::vector<float>& x, size_t from, size_t to)
{
    float m = 0.0f;
    for (size_t i = std::max<size_t> (from, 1); i < to; ++i)
        m = std::max (m, std::abs (x[i] - x[i - 1]));
    return m;
}

float peakOf (const std::vector<float>& x)
{
    float m = 0.0f;
    for (const float v : x)
        m = std::max (m, std::abs (v));
    return m;
}

TEST (UnisonLayersTest, VoicesParameterSelectsOneTwoOrSevenLayers)
{
    const struct { float voices; int layers; } cases[] = {
        { 0.0f, 1 }, { 0.49f, 1 }, { 0.5f, 2 }, { 1.0f, 2 }, { 1.49f, 2 }, { 1.5f, 7 }, { 2.0f, 7 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (vorn::unisonLayerCount (c.voices), c.layers) << c.voices;

    // prepareToPlay takes the count from the live value, and so does every block.
    for (const auto& c : { cases[0], cases[3], cases[6] })
    {
        UnisonFixture f ({ { param::unisonVoices, c.voices } });
        EXPECT_EQ (f.p->unisonState.layerCount, c.layers);
        f.run (64);
        for (int i = 0; i < VornProcessor::numEngineLayers; ++i)
            EXPECT_EQ (f.p->engineLayers[(size_t) i].unisonActive, i < c.layers && c.layers > 1) << i;
    }

    // The field: layer 0 on the far left, the last layer on the far right; weights sum to 2 and 7.4.
    float sum2 = 0.0f, sum7 = 0.0f;
    for (int i = 0; i < 7; ++i)
    {
        sum7 += vorn::unisonWeight (7, i);
        if (i < 2)
            sum2 += vorn::unisonWeight (2, i);
    }
    EXPECT_FLOAT_EQ (sum2, 2.0f);
    EXPECT_FLOAT_EQ (sum7, 7.4f);
    EXPECT_EQ (vorn::unisonPan (2, 0), -1.0f);
    EXPECT_EQ (vorn::unisonPan (2, 1), 1.0f);
    EXPECT_NEAR (vorn::unisonPan (7, 1), -2.0f / 3.0f, 1.0e-6f);
    EXPECT_EQ (vorn::unisonPan (7, 3), 0.0f);
    EXPECT_EQ (vorn::unisonPan (7, 6), 1.0f);
}

TEST (UnisonLayersTest, EveryLayerDetunesEveryOscillatorByItsShareOfTheCents)
{
    // Two layers, 12 cents: 0.12 semitone down and up; a semitone value at the top stays there.
    {
        UnisonFixture f ({ { param::unisonVoices, 1.0f }, { param::unisonDetune, 12.0f }, { param::aTune, 24.0f },
                           { param::bTune, -3.0f }, { param::fTune, 7.0f } });
        f.run (16);
        const auto& l0 = f.p->engineLayers[0].targetValues;
        const auto& l1 = f.p->engineLayers[1].targetValues;
        EXPECT_NEAR (l0[param::aTune], 23.88f, 1.0e-5f);
        EXPECT_EQ (l1[param::aTune], 24.0f);
        EXPECT_NEAR (l0[param::bTune], -3.12f, 1.0e-5f);
        EXPECT_NEAR (l1[param::bTune], -2.88f, 1.0e-5f);
        EXPECT_NEAR (l0[param::fTune], 6.88f, 1.0e-5f);
        EXPECT_NEAR (l1[param::fTune], 7.12f, 1.0e-5f);
        for (const int tune : { param::cTune, param::dTune, param::eTune })
        {
            EXPECT_NEAR (l0[(size_t) tune], -0.12f, 1.0e-5f);
            EXPECT_NEAR (l1[(size_t) tune], 0.12f, 1.0e-5f);
        }
        // Nothing else differs between the layers.
        for (int i = 0; i < vorn::parameterCount; ++i)
            if (i != param::aTune && i != param::bTune && i != param::cTune && i != param::dTune
                && i != param::eTune && i != param::fTune)
                ASSERT_EQ (l0[(size_t) i], l1[(size_t) i]) << i;
    }

    // Seven layers, 50 cents: what each layer plays, measured on its own sound.
    UnisonFixture f ({ { param::unisonVoices, 2.0f }, { param::unisonDetune, 50.0f } });
    f.setRoute (0, 0, param::aScan, 0.0f);
    f.setRoute (1, 0, param::aScan, 0.0f);
    f.run (4800, { { MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0 } });
    const double offsets[] = { -0.5, -0.3095238, -0.1666667, 0.0, 0.1666667, 0.3095238, 0.5 };
    auto layers = f.copyLayers();
    const auto* bankA = f.p->getPublishedBank (0);
    const auto* bankB = f.p->getPublishedBank (1);
    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_NEAR (f.p->engineLayers[(size_t) i].targetValues[param::aTune], offsets[i], 1.0e-5);
        std::vector<float> out;
        for (int n = 0; n < 70000; ++n)
            out.push_back (vorn::renderSample ((*layers)[(size_t) i], bankA, bankB, nullptr));
        EXPECT_NEAR (cents (fundamentalHz (out), 440.0), offsets[i] * 100.0, 0.5);
    }
}

TEST (UnisonLayersTest, TwoLayersAtFullSpreadPlayOnePitchOnEachSide)
{
    UnisonFixture f ({ { param::unisonVoices, 1.0f }, { param::unisonDetune, 30.0f }, { param::unisonSpread, 1.0f } });
    const auto out = f.run (9600 + 65536, { { MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0 } });
    EXPECT_GT (peakOf (out.left), 0.05f);
    EXPECT_NEAR (cents (fundamentalHz (out.left), 440.0), -30.0, 0.5);
    EXPECT_NEAR (cents (fundamentalHz (out.right), 440.0), 30.0, 0.5);
}

TEST (UnisonLayersTest, MixPansAndWeighsTheLayers)
{
    // Renders the layers of a sounding processor once through the mix and once each on its own,
    // and compares the mix with the pan and weight formula.
    const struct { float voices; float spread; } cases[] = {
        { 1.0f, 1.0f }, { 1.0f, 0.0f }, { 1.0f, 0.4f }, { 2.0f, 0.0f }, { 2.0f, 1.0f }, { 2.0f, 0.7f }, { 0.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "voices " << c.voices << " spread " << c.spread);
        UnisonFixture f ({ { param::unisonVoices, c.voices }, { param::unisonSpread, c.spread }, { param::unisonDetune, 40.0f } });
        f.run (2400, { { MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0 }, { MidiMessage::noteOn (1, 64, (juce::uint8) 90), 0 } });

        const int count = f.p->unisonState.layerCount;
        auto mixed = f.copyLayers();
        auto alone = f.copyLayers();
        auto mix = f.p->unisonState;
        ASSERT_EQ (mix.smoothedSpread, c.spread);
        const auto* bank = f.p->getPublishedBank (0);

        float largestDifference = 0.0f;
        for (int n = 0; n < 480; ++n)
        {
            const auto s = vorn::testing::mixUnisonLayers (*mixed, mix, bank, f.p->getPublishedBank (1), c.spread);
            double left = 0.0, right = 0.0, total = 0.0;
            for (int i = 0; i < count; ++i)
            {
                const double x = vorn::renderSample ((*alone)[(size_t) i], bank, f.p->getPublishedBank (1), nullptr);
                const double w = (count == 7 && i == 3) ? 1.4 : 1.0;
                const double pan = count == 1 ? 0.0 : (i == 0 ? -1.0 : (count == 2 ? 1.0 : i / 3.0 - 1.0));
                left += x * w * (1.0 - pan * c.spread);
                right += x * w * (1.0 + pan * c.spread);
                total += w;
            }
            left /= total;
            right /= total;
            EXPECT_NEAR (s.left, left, 1.0e-6);
            EXPECT_NEAR (s.right, right, 1.0e-6);
            largestDifference = std::max (largestDifference, std::abs (s.left - s.right));
        }
        EXPECT_EQ (largestDifference > 1.0e-3f, count > 1 && c.spread > 0.0f);
    }
}

TEST (UnisonLayersTest, SpreadGlidesWithAFiveMillisecondPole)
{
    UnisonFixture f ({ { param::unisonVoices, 2.0f } });
    f.run (512);
    f.setLive (param::unisonSpread, 1.0f);
    f.run (240); // 5 ms
    EXPECT_NEAR (f.p->unisonState.smoothedSpread, 1.0 - std::exp (-1.0), 0.005);
}

TEST (UnisonLayersTest, ChangingTheCountMidNoteFadesWithoutAClick)
{
    // From a settled chord in one count to another. The bound on every step across the switch: the
    // largest step the sound makes by itself plus what a 3 ms fade between two signals of its peak
    // level can add. Without the fade the same switch jumps far beyond it, since the mixed layers
    // have drifted apart and the new mix starts elsewhere than the old one ended.
    const struct { float from; float to; bool fade; } cases[] = {
        { 2.0f, 0.0f, true }, { 1.0f, 0.0f, true }, { 0.0f, 2.0f, true }, { 2.0f, 1.0f, true }, { 1.0f, 2.0f, true },
        { 0.0f, 1.0f, true }, { 2.0f, 0.0f, false }, { 1.0f, 0.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.from << " -> " << c.to << (c.fade ? "" : " without the fade"));
        UnisonFixture f ({ { param::unisonVoices, c.from }, { param::unisonSpread, 1.0f }, { param::unisonDetune, 50.0f } });
        const auto before = f.run (24000, { { MidiMessage::noteOn (1, 45, (juce::uint8) 110), 0 },
                                           { MidiMessage::noteOn (1, 52, (juce::uint8) 110), 0 } });
        const float ownStep = std::max (largestStep (before.left, 12000, 24000), largestStep (before.right, 12000, 24000));
        const float peak = std::max (peakOf (before.left), peakOf (before.right));
        ASSERT_GT (ownStep, 0.0f);
        const float bound = ownStep + 2.0f * peak / (float) fadeSamples;

        if (! c.fade)
            f.p->unisonState.fadeLength = 1; // the fade ends with the one sample that repeats the last one
        f.setLive (param::unisonVoices, c.to);
        const auto after = f.run (2400);
        EXPECT_EQ (f.p->unisonState.layerCount, vorn::unisonLayerCount (c.to));

        // The first sample after the switch is the last one before it.
        EXPECT_EQ (after.left[0], before.left.back());
        EXPECT_EQ (after.right[0], before.right.back());

        const float step = std::max (largestStep (after.left, 0, after.left.size()), largestStep (after.right, 0, after.right.size()));
        if (c.fade)
            EXPECT_LE (step, bound);
        else
            EXPECT_GT (step, 10.0f * bound);

        // The chord plays on in every layer in use.
        for (int i = 0; i < f.p->unisonState.layerCount; ++i)
            EXPECT_TRUE (f.p->engineLayers[(size_t) i].voices[0].isActive() && f.p->engineLayers[(size_t) i].voices[1].isActive()) << i;
    }
}

TEST (UnisonLayersTest, JoiningLayersAreCopiesOfLayerZeroAndTakeItsBlockStateAndMidi)
{
    UnisonFixture f;
    f.p->maxPolyphony.store (4);
    f.run (4800, { { MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0 }, { MidiMessage::pitchWheel (1, 12000), 0 } });
    const auto& layer0 = f.p->engineLayers[0];

    // A controller mapped to unisonVoices changes the count at its own sample, inside the block.
    f.p->midiCcMap[(size_t) param::unisonVoices].store (1 * 128 + 20);
    juce::AudioBuffer<float> buffer (2, 200);
    juce::MidiBuffer midi;
    midi.addEvent (MidiMessage::controllerEvent (1, 20, 127), 100);
    f.p->processBlock (buffer, midi);
    ASSERT_EQ (f.p->unisonState.layerCount, 7);
    EXPECT_EQ (f.p->unisonState.fadeRemaining, fadeSamples - 100); // the fade began at sample 100

    for (int i = 1; i < 7; ++i)
    {
        SCOPED_TRACE (i);
        const auto& layer = f.p->engineLayers[(size_t) i];
        EXPECT_TRUE (layer.voices[0].isActive());
        EXPECT_EQ (layer.voices[0].note, 60);
        EXPECT_EQ (layer.bendSemitones, layer0.bendSemitones);
        EXPECT_EQ (layer.noteCounter, layer0.noteCounter);
        EXPECT_EQ (layer.maxPolyphony, 4);
        EXPECT_EQ (layer.extraBanks, layer0.extraBanks);
        EXPECT_EQ (std::memcmp (&layer.lfoTables, &layer0.lfoTables, sizeof (layer.lfoTables)), 0);
        EXPECT_EQ (layer.hostTempo, layer0.hostTempo);
        EXPECT_EQ (layer.voices[0].ampEnvelope.stage, layer0.voices[0].ampEnvelope.stage);
        EXPECT_EQ (layer.voices[0].ampEnvelope.level, layer0.voices[0].ampEnvelope.level);
    }

    // Later block state and MIDI reach every layer in use.
    f.p->maxPolyphony.store (2);
    vorn::StepTable table {};
    table.fill (0.25f);
    f.p->installTable (table, 1);
    f.run (512, { { MidiMessage::noteOn (3, 67, (juce::uint8) 80), 10 } });
    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE (i);
        const auto& layer = f.p->engineLayers[(size_t) i];
        EXPECT_EQ (layer.maxPolyphony, 2);
        EXPECT_EQ (layer.lfoTables[1][5], 0.25f);
        EXPECT_EQ (layer.voices[1].note, 67);
        EXPECT_EQ (layer.voices[1].channel, 3);
    }

    // Layers that leave keep their stale state and hear nothing more.
    f.setLive (param::unisonVoices, 1.0f);
    f.run (512, { { MidiMessage::noteOff (3, 67), 0 }, { MidiMessage::noteOn (1, 72, (juce::uint8) 80), 0 } });
    EXPECT_EQ (f.p->unisonState.layerCount, 2);
    EXPECT_EQ (f.p->engineLayers[1].voices[0].note, 72);
    EXPECT_NE (f.p->engineLayers[2].voices[0].note, 72);
    EXPECT_TRUE (f.p->engineLayers[2].voices[1].gate);
}

// A sound that uses every modulation source the layers can share: LFOs, both envelopes and the
// sequencer, into oscillator, interaction and filter targets.
void setModulatedSound (UnisonFixture& f)
{
    f.setLive (param::bLevel, 0.6f);
    f.setLive (param::bTune, 7.0f);
    f.setLive (param::noise, 0.4f); // the voices' draws of each layer's noise stream
    f.setLive (param::filter1On, 1.0f);
    f.setLive (param::filter1Res, 0.5f);
    f.setLive (param::filter1Cutoff, 2500.0f);
    f.setLive (param::lfoRate, 3.0f);
    f.setLive (param::lfo2Rate, 0.7f);
    f.setLive (param::seqSteps, 5.0f);
    f.setLive (param::env1Loop, 1.0f);
    f.setLive (param::modDecay, 0.05f);
    f.setRoute (0, 1, param::aScan, 0.5f);
    f.setRoute (1, 2, param::filter1Cutoff, 0.1f);
    f.setRoute (2, 5, param::bBend, -0.7f);
    f.setRoute (3, 13, param::aTune, 0.2f);
    f.setRoute (4, 14, param::pm, 0.3f);
    f.setRoute (5, 6, param::filter1Res, 0.3f);
}

TEST (UnisonLayersTest, SharedModulationSoundsExactlyLikeEveryLayerComputingItsOwn)
{
    // source, target of an extra route; whether layers 1..n-1 may take layer 0's modulation; whether
    // the sound routes to a detuned semitone parameter (without such a route the layers also take
    // layer 0's route results, unless a route reads a random source)
    const struct { int source; int target; bool shares; bool tuneRoute = true; } extraRoutes[] = {
        { 0, param::aScan, true },
        { 0, param::aScan, true, false },
        { 3, param::aScan, true, false },
        { 7, param::verbMix, true, false },
        { 7, param::verbMix, true },          // random to an effect: only layer 0's value is heard
        { 8, param::distDrive, true },
        { 8, param::filter1Cutoff, false },   // random to a filter of every voice
        { 7, param::filter2Mix, false },
        { 7, param::aScan, false },
        { 3, param::lfo2Rate, false },
    };
    for (const float voices : { 1.0f, 2.0f })
        for (const auto& extra : extraRoutes)
        {
            SCOPED_TRACE (testing::Message() << "voices " << voices << ", route " << extra.source << " -> " << extra.target);
            UnisonFixture f ({ { param::unisonVoices, voices }, { param::unisonSpread, 0.6f }, { param::unisonDetune, 25.0f },
                               { param::lfo3Rate, 20.0f } });
            setModulatedSound (f);
            if (! extra.tuneRoute)
                f.setRoute (3, 13, param::filter1Cutoff, 0.2f);
            f.setRoute (6, extra.source, extra.target, 0.6f);
            f.run (2400, { { MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0 },
                           { MidiMessage::noteOn (1, 55, (juce::uint8) 70), 0 },
                           { MidiMessage::noteOn (2, 62, (juce::uint8) 127), 0 } });

            const int count = f.p->unisonState.layerCount;
            EXPECT_EQ (f.p->engineLayers[1].modulationCacheValid, extra.shares);
            const auto* bankA = f.p->getPublishedBank (0);
            const auto* bankB = f.p->getPublishedBank (1);
            const float spread = f.p->paramSnapshot[param::unisonSpread];

            // The same layers three ways: sharing as the processor does, every layer computing its
            // modulation, and every layer without any unison cache.
            auto shared = f.copyLayers();
            auto computed = f.copyLayers();
            auto plain = f.copyLayers();
            for (int i = 0; i < count; ++i)
                (*plain)[(size_t) i].unisonActive = false;
            // The last layer's noise stream parts from layer 0's, so it cannot take layer 0's draws.
            for (auto* layers : { shared.get(), computed.get(), plain.get() })
                (*layers)[(size_t) count - 1].layerSeed ^= 0x5a5a5a5au;
            auto mixShared = f.p->unisonState, mixComputed = f.p->unisonState, mixPlain = f.p->unisonState;

            for (int n = 0; n < 4800; ++n)
            {
                if (n == 1600 || n == 3200)
                {
                    const auto message = n == 1600 ? MidiMessage::noteOn (1, 67, (juce::uint8) 90) : MidiMessage::noteOff (1, 48);
                    for (auto* layers : { shared.get(), computed.get(), plain.get() })
                        for (int i = 0; i < count; ++i)
                            vorn::handleMidiEvent ((*layers)[(size_t) i], message);
                }
                const auto a = vorn::testing::mixUnisonLayers (*shared, mixShared, bankA, bankB, spread);
                const auto b = vorn::testing::mixUnisonLayers (*computed, mixComputed, bankA, bankB, spread,
                                                      vorn::UnisonModulation::computeInEveryLayer);
                const auto c = vorn::testing::mixUnisonLayers (*plain, mixPlain, bankA, bankB, spread,
                                                      vorn::UnisonModulation::computeInEveryLayer);
                ASSERT_EQ (std::memcmp (&a, &b, sizeof (a)), 0) << "sample " << n << ": " << a.left << " " << b.left;
                ASSERT_EQ (a.left, c.left) << "sample " << n;
                ASSERT_EQ (a.right, c.right) << "sample " << n;
            }
            EXPECT_EQ ((*shared)[1].modulationCacheValid, extra.shares);
            EXPECT_TRUE ((*shared)[count - 1].voices[2].isActive());
            EXPECT_EQ (mixShared.lastLeft != mixShared.lastRight, true);
        }
}

} // namespace

namespace
{
// Whether a layer took layer 0's modulation rows in its last run: such a layer leaves its own rows as
// they were, so a mark put into them before the run is still there.
constexpr int untouchedRowMark = -77;

void markOwnRows (vorn::EngineLayer& layer) { layer.modulationCache.end.fill (untouchedRowMark); }

bool tookLayer0Rows (const vorn::EngineLayer& layer) { return layer.modulationCache.end[0] == untouchedRowMark; }

// One run of up to 16 samples on two copies of the layers: one taking layer 0's work as the
// processor does, one with every layer computing its own. Both must render the same samples, bit for
// bit. Returns the run's length, 0 where they differ (a failure is recorded).
int renderBothWays (vorn::UnisonLayers& taking, vorn::UnisonMixState& mixTaking, vorn::UnisonGlidingRuns& takingRows,
                    vorn::UnisonLayers& computing, vorn::UnisonMixState& mixComputing, vorn::UnisonGlidingRuns& computingRows,
                    const vorn::Bank* bankA, const vorn::Bank* bankB, float spread, int firstSample)
{
    vorn::StereoSample a[vorn::EngineLayer::maxRunSamples], b[vorn::EngineLayer::maxRunSamples];
    const int length = vorn::mixUnisonLayerRun (taking, mixTaking, takingRows, bankA, bankB, spread, 16, a);
    const int other = vorn::mixUnisonLayerRun (computing, mixComputing, computingRows, bankA, bankB, spread, 16, b,
                                               vorn::UnisonModulation::computeInEveryLayer);
    EXPECT_EQ (other, length);
    for (int k = 0; k < std::min (length, other); ++k)
        if (std::memcmp (&a[k], &b[k], sizeof (a[k])) != 0)
        {
            ADD_FAILURE() << "sample " << firstSample + k << ": " << a[k].left << " " << b[k].left;
            return 0;
        }
    return other == length ? length : 0;
}
} // namespace

TEST (UnisonLayersTest, LayersWhoseModulationStartsAlikeTakeLayer0sRunAndSoundAsTheirOwn)
{
    // Random sources into the voices keep the layers from sharing by rule, so each layer that starts
    // its run where layer 0 started takes layer 0's rows, random sources and the route results whose
    // targets hold the same value (not the sequencer's into the detuned semitone, when routed). A layer
    // set apart in one value its modulation starts from or reads works out its own (until its state
    // comes back to layer 0's bits, as a looping envelope's may).
    const struct
    {
        const char* name;
        int layer; // the layer set apart (0: none)
        void (*setApart) (vorn::EngineLayer&);
    } cases[] = {
        { "alike", 0, nullptr },
        { "a voice's random state", 2, [] (vorn::EngineLayer& l) { l.voices[1].randomState ^= 1u; } },
        { "a voice's LFO position", 4, [] (vorn::EngineLayer& l) { l.voices[0].lfoPhases[1] += 0.25; } },
        { "a voice's envelope", 5, [] (vorn::EngineLayer& l) { l.voices[2].modEnvelope.level *= 0.5f; } },
        { "a voice's sequencer position", 1, [] (vorn::EngineLayer& l) { l.voices[0].sequencerPosition += 1.0; } },
        { "a voice's velocity", 3, [] (vorn::EngineLayer& l) { l.voices[1].velocity *= 0.5f; } },
        { "a shared clock", 6, [] (vorn::EngineLayer& l) { l.lfoClockPositions[2] += 0.125; } },
        { "an envelope time", 3,
          [] (vorn::EngineLayer& l) { l.currentValues[param::modDecay] = l.targetValues[param::modDecay] = 0.2f; } },
        { "the mod wheel", 2, [] (vorn::EngineLayer& l) { l.modWheel[0] = 0.5f; } },
    };
    for (const bool tuneRoute : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.name << (tuneRoute ? ", sequencer to A semitones" : ""));
            UnisonFixture f ({ { param::unisonVoices, 2.0f }, { param::unisonSpread, 0.6f }, { param::unisonDetune, 25.0f },
                               { param::lfo3Rate, 20.0f } });
            setModulatedSound (f);
            if (! tuneRoute)
                f.setRoute (3, 13, param::filter1Cutoff, 0.2f);
            f.setRoute (6, 8, param::aScan, 0.6f);
            f.setRoute (7, 7, param::bBend, 0.5f);
            f.setRoute (8, 9, param::bScan, 0.5f);
            f.run (2400, { { MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0 },
                           { MidiMessage::noteOn (1, 55, (juce::uint8) 70), 0 },
                           { MidiMessage::noteOn (2, 62, (juce::uint8) 127), 0 } });
            ASSERT_EQ (f.p->unisonState.layerCount, 7);
            ASSERT_FALSE (f.p->engineLayers[1].modulationCacheValid);
            const auto* bankA = f.p->getPublishedBank (0);
            const auto* bankB = f.p->getPublishedBank (1);
            const float spread = f.p->paramSnapshot[param::unisonSpread];

            auto taking = f.copyLayers();
            auto computing = f.copyLayers();
            if (c.setApart != nullptr)
                for (auto* layers : { taking.get(), computing.get() })
                    c.setApart ((*layers)[(size_t) c.layer]);
            auto mixTaking = f.p->unisonState, mixComputing = f.p->unisonState;
            auto glides = std::make_unique<vorn::UnisonGlidingRuns>(); // scratch for each run in turn

            int runs = 0;
            int took[vorn::maxUnisonLayers] {};
            bool tookFirst[vorn::maxUnisonLayers] {};
            for (int n = 0; n < 2400;)
            {
                if (n == 1200)
                    for (auto* layers : { taking.get(), computing.get() })
                        for (auto& layer : *layers)
                            vorn::handleMidiEvent (layer, MidiMessage::noteOff (1, 55));
                for (auto& layer : *taking)
                    markOwnRows (layer);
                const int length = renderBothWays (*taking, mixTaking, *glides, *computing, mixComputing, *glides, bankA, bankB, spread, n);
                ASSERT_GT (length, 0);
                for (int i = 0; i < vorn::maxUnisonLayers; ++i)
                {
                    took[i] += tookLayer0Rows ((*taking)[(size_t) i]) ? 1 : 0;
                    tookFirst[i] = runs == 0 ? tookLayer0Rows ((*taking)[(size_t) i]) : tookFirst[i];
                }
                ++runs;
                n += length;
            }
            EXPECT_EQ (took[0], 0);
            for (int i = 1; i < vorn::maxUnisonLayers; ++i)
                if (i == c.layer)
                    EXPECT_FALSE (tookFirst[i]) << "layer " << i;
                else
                    EXPECT_EQ (took[i], runs) << "layer " << i;
            EXPECT_TRUE ((*taking)[6].voices[2].isActive());
        }
}

TEST (UnisonLayersTest, GlidingLayersReadLayer0sColumnsAndRouteResultsOnlyWhereTheirValuesGlideAlike)
{
    // While a factory sound glides in over a held chord, a unison layer reads layer 0's column of each
    // value that glides alike in both (its detuned semitones it gathers itself), and takes all of layer
    // 0's route results through the run without comparing where everything that decides them glides
    // alike. A layer set apart in one such value must sound as computing everything itself does.
    const auto routeDepth = vorn::routeParameters (0).depth;
    const auto routeMute = vorn::routeParameters (0).mute;
    const struct
    {
        const char* name;
        int layer; // the layer set apart (0: none)
        int parameter;
        float currentBy, targetBy;
        bool takesRoutes; // the layer set apart still takes the route results through the run
    } cases[] = {
        { "alike", 0, 0, 0.0f, 0.0f, true },
        { "a gliding value", 3, param::bScan, 0.01f, 0.0f, true },
        { "a gliding value's target", 5, param::aLevel, 0.0f, 0.05f, true },
        { "a route's depth", 2, routeDepth, 0.01f, 0.0f, false },
        { "a route's mute", 4, routeMute, -0.1f, 0.0f, false },
        { "a macro", 6, param::macro1, 0.1f, 0.1f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        UnisonFixture f;
        f.p->loadFactoryPreset (355);
        f.run (512, { { MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0 }, { MidiMessage::noteOn (1, 55, (juce::uint8) 100), 0 },
                      { MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0 } });
        f.p->loadFactoryPreset (356);
        f.run (1); // the new values become the layers' targets
        ASSERT_EQ (f.p->unisonState.layerCount, 7);
        const auto* bankA = f.p->getPublishedBank (0);
        const auto* bankB = f.p->getPublishedBank (1);
        const float spread = f.p->paramSnapshot[param::unisonSpread];

        auto sharing = f.copyLayers();
        auto computing = f.copyLayers();
        if (c.layer > 0)
            for (auto* layers : { sharing.get(), computing.get() })
            {
                auto& layer = (*layers)[(size_t) c.layer];
                layer.currentValues[(size_t) c.parameter] += c.currentBy;
                layer.targetValues[(size_t) c.parameter] += c.targetBy;
            }
        auto mixSharing = f.p->unisonState, mixComputing = f.p->unisonState;
        auto glides = std::make_unique<vorn::UnisonGlidingRuns>();
        auto scratch = std::make_unique<vorn::UnisonGlidingRuns>();

        int n = renderBothWays (*sharing, mixSharing, *glides, *computing, mixComputing, *scratch, bankA, bankB, spread, 0);
        ASSERT_GT (n, 0);
        // The first run glided: where its columns lie and whose route results it took.
        ASSERT_TRUE (vorn::glidedThroughRun ((*glides)[0]));
        const int bScanSlot = (*glides)[3].slotOf[(size_t) param::bScan];
        ASSERT_GE (bScanSlot, 0);
        const auto& layer3 = (*glides)[3];
        const bool ownBScan = layer3.columnOf[(size_t) bScanSlot] == layer3.columns[(size_t) bScanSlot].data();
        EXPECT_EQ (ownBScan, c.layer == 3);
        for (int i = 1; i < 7; ++i)
        {
            const auto& rows = (*glides)[(size_t) i];
            EXPECT_EQ (rows.takesRoutesThrough, i != c.layer || c.takesRoutes) << "layer " << i;
            EXPECT_LT (rows.ownCount, rows.glidingCount) << "layer " << i;
        }

        // The glide on, run after run: exactly the sound of every layer computing its own.
        while (n < 960)
        {
            const int length = renderBothWays (*sharing, mixSharing, *glides, *computing, mixComputing, *scratch, bankA, bankB, spread, n);
            ASSERT_GT (length, 0);
            n += length;
        }
    }
}
