// Runs of output samples: the layers rendered several samples at once, each voice over the whole
// run, must give what rendering sample after sample gives: the modulated values the effects read for
// every sample and the displays exactly, the outputs and the voices' state within the rounding a run's
// directly worked out phases and cycle means summed in lanes allow.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "tests/engine/RouteSetting.h"
#include "tests/engine/layer/UnisonSampleMix.h"
#include "tests/engine/VoiceStateDifference.h"
#include "engine/layer/EngineLayerMidi.h"
#include "engine/layer/RenderSample.h"
#include "engine/layer/UnisonLayers.h"
#include "engine/parameters/ParameterSmoothing.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/VornProcessor.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
namespace param = vorn::param;
using juce::MidiMessage;

struct RunFixture
{
    std::unique_ptr<VornProcessor> p = std::make_unique<VornProcessor>();

    void setLive (int index, float value) { p->rawParameters[(size_t) index]->store (value); }

    void setRoute (int route, int source, int target, float depth)
    {
        vorn::testing::setRouteValues (route, source, target, depth, 0.0f, [this] (int index, float value) { setLive (index, value); });
    }

    // One block holding the events, so that the layers' parameters and notes are set up.
    void start (std::initializer_list<MidiMessage> notes)
    {
        p->prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (const auto& message : notes)
            midi.addEvent (message, 0);
        p->processBlock (buffer, midi);
    }
};

// A phase rounds once to within 2^-46 of a cycle of the one-by-one sum's, cycle means summed in
// another order differ in their last bits, a wide held read lies within two float steps of the scalar
// one (its weight rounded from fixed point, the four tables weighed at once), and a moving read that
// mixes its levels before its frames rounds a float step or so (2^-24 below 1) from the one-by-one
// read, which the filters carry on (seen up to 1.25 x 2^-24): outputs, voices' states and the
// decimation history stay this close over the runs.
constexpr float outputBound = 0x1p-21f;
constexpr double phaseBound = 1.0e-13, valueBound = 0x1p-23;

// The state a run must leave as sample-by-sample rendering leaves it (the unison caches are scratch).
void expectSameLayerState (const vorn::EngineLayer& a, const vorn::EngineLayer& b, float historyBound = outputBound)
{
    for (size_t v = 0; v < a.voices.size(); ++v)
    {
        const auto d = vorn::testing::voiceStateDifference (a.voices[v], b.voices[v]);
        EXPECT_LE (d.phases, phaseBound) << "voice " << v;
        EXPECT_LE (d.values, valueBound) << "voice " << v;
    }
    EXPECT_EQ (std::memcmp (&a.displayPositions, &b.displayPositions, sizeof (a.displayPositions)), 0);
    for (size_t k = 0; k < a.decimationHistory.size(); ++k)
        EXPECT_LE (std::abs (a.decimationHistory[k] - b.decimationHistory[k]), historyBound) << "history " << k;
    EXPECT_EQ (std::memcmp (&a.modulatedValues, &b.modulatedValues, sizeof (a.modulatedValues)), 0);
    EXPECT_EQ (a.layerSeed, b.layerSeed);
    EXPECT_EQ (a.lfoClockPositions, b.lfoClockPositions);
    EXPECT_EQ (a.freeSequencePosition, b.freeSequencePosition);
    const float displaysA[] { a.lfo1Display, a.lfo2Display, a.lfo3Display, a.modEnvelopeDisplay, a.envelope2Display, a.sequencerDisplay };
    const float displaysB[] { b.lfo1Display, b.lfo2Display, b.lfo3Display, b.modEnvelopeDisplay, b.envelope2Display, b.sequencerDisplay };
    EXPECT_EQ (std::memcmp (displaysA, displaysB, sizeof (displaysA)), 0);
    EXPECT_EQ (a.sequencerStepDisplay, b.sequencerStepDisplay);
    for (size_t k = 0; k < 2; ++k)
        EXPECT_LE (std::abs (a.outputFilterState[k] - b.outputFilterState[k]), outputBound);
}

// The processor's layers twice over: one copy rendered in runs, the other sample by sample.
struct RunsAndSamples
{
    explicit RunsAndSamples (VornProcessor& p)
        : count (p.unisonState.layerCount), bankA (p.getPublishedBank (0)), bankB (p.getPublishedBank (1)),
          spread (p.paramSnapshot[param::unisonSpread]), single (std::make_unique<vorn::UnisonLayers> (p.engineLayers)),
          runs (std::make_unique<vorn::UnisonLayers> (p.engineLayers)), mixSingle (p.unisonState), mixRuns (p.unisonState)
    {
    }

    // One run of up to length samples against the same samples one by one: the outputs within
    // bound, the modulated values the effects read after each sample exactly. Returns how many the
    // run rendered.
    int run (int length, float bound)
    {
        vorn::StereoSample mixed[vorn::EngineLayer::maxRunSamples];
        const int rendered = vorn::mixUnisonLayerRun (*runs, mixRuns, *glides, bankA, bankB, spread, length, mixed);
        for (int k = 0; k < rendered && ! ::testing::Test::HasFailure(); ++k, ++n)
        {
            const auto expected = vorn::testing::mixUnisonLayers (*single, mixSingle, bankA, bankB, spread);
            EXPECT_LE (std::abs (expected.left - mixed[k].left), bound) << "sample " << n;
            EXPECT_LE (std::abs (expected.right - mixed[k].right), bound) << "sample " << n;
            vorn::selectRunSample ((*runs)[0], k, &(*glides)[0]);
            EXPECT_EQ (std::memcmp (&(*single)[0].modulatedValues, &(*runs)[0].modulatedValues, sizeof ((*runs)[0].modulatedValues)), 0)
                << "sample " << n;
        }
        return rendered;
    }

    int count;
    const vorn::Bank* bankA;
    const vorn::Bank* bankB;
    float spread;
    std::unique_ptr<vorn::UnisonLayers> single, runs;
    std::unique_ptr<vorn::UnisonGlidingRuns> glides = std::make_unique<vorn::UnisonGlidingRuns>();
    vorn::UnisonMixState mixSingle, mixRuns;
    int n = 0; // the samples rendered
};

TEST (LayerRunTest, RunsRenderWhatSampleAfterSampleRenders)
{
    // unison voices setting; a route from source to target (0: none); whether the voices release
    // with a short tail inside the runs (0 none, 1 two of three, 2 all, the displays then keeping the
    // last sounding sample's values); whether one mono voice glides to a new note, ending mid-run;
    // whether a fourth note starts later (its LFOs at other positions than the chord's)
    const struct { float unison; int source; int target; int release; bool glide = false; bool lateNote = false; } cases[] = {
        { 0.0f, 0, param::aScan, 0 },
        { 0.0f, 1, param::aScan, 1 },          // LFO 1 to a voice parameter, voices ending mid-run
        { 0.0f, 0, param::aScan, 2 },
        { 0.0f, 13, param::verbMix, 0 },       // sequencer to an effect: the effects read every sample's value
        { 1.0f, 2, param::filter1Cutoff, 2 },  // two layers taking layer 0's modulation and route results
        { 2.0f, 7, param::aScan, 1 },          // random to a voice parameter: seven layers computing their own
        { 2.0f, 5, param::lfo2Rate, 0 },       // a rate route: the next sub-sample's LFO reads it
        { 0.0f, 0, param::aScan, 0, true },
        { 1.0f, 1, param::bTune, 0, true },
        { 0.0f, 1, param::aScan, 0, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "unison " << c.unison << ", route " << c.source << " -> " << c.target);
        RunFixture f;
        f.setLive (param::unisonVoices, c.unison);
        f.setLive (param::unisonDetune, 20.0f);
        f.setLive (param::noise, 0.3f); // the voices share the layer's noise stream
        f.setLive (param::bLevel, 0.5f);
        f.setLive (param::lfoRate, 9.0f);
        f.setLive (param::lfo3Rate, 40.0f);
        f.setLive (param::release, 0.005f);
        if (c.source != 0)
            f.setRoute (0, c.source, c.target, 0.4f);
        if (c.glide)
        {
            f.setLive (param::voiceMode, 1.0f);
            f.setLive (param::glide, 0.003f);
        }
        f.start ({ MidiMessage::noteOn (1, 48, (juce::uint8) 100), MidiMessage::noteOn (1, 55, (juce::uint8) 80),
                   MidiMessage::noteOn (1, 64, (juce::uint8) 60) });

        RunsAndSamples r (*f.p);
        ASSERT_TRUE (vorn::layerCanRenderRun ((*r.runs)[0]));

        // Runs of every length up to the longest, with note-offs between them.
        const int lengths[] { 16, 1, 7, 16, 3, 13, 16, 16, 2, 9 };
        for (int round = 0; round < 80; ++round)
        {
            if (c.glide && round == 5)
                for (auto* layers : { r.single.get(), r.runs.get() })
                    for (int i = 0; i < r.count; ++i)
                        vorn::handleMidiEvent ((*layers)[(size_t) i], MidiMessage::noteOn (1, 67, (juce::uint8) 90));
            if (c.lateNote && round == 3)
                for (auto* layers : { r.single.get(), r.runs.get() })
                    for (int i = 0; i < r.count; ++i)
                        vorn::handleMidiEvent ((*layers)[(size_t) i], MidiMessage::noteOn (1, 60, (juce::uint8) 70));
            if (c.release > 0 && round == 12)
                for (auto* layers : { r.single.get(), r.runs.get() })
                    for (int i = 0; i < r.count; ++i)
                        for (const int note : { 48, 64, 55 })
                            if (note != 55 || c.release == 2)
                                vorn::handleMidiEvent ((*layers)[(size_t) i], MidiMessage::noteOff (1, note));
            const int length = lengths[round % 10];
            ASSERT_EQ (r.run (length, outputBound), length);
            if (HasFailure())
                return;
            // Every run ends in the state its samples one by one leave.
            for (int i = 0; i < r.count; ++i)
            {
                SCOPED_TRACE (testing::Message() << "layer " << i << " after sample " << r.n);
                expectSameLayerState ((*r.single)[(size_t) i], (*r.runs)[(size_t) i]);
            }
            if (HasFailure())
                return;
        }
        if (c.release > 0)
            EXPECT_FALSE ((*r.runs)[0].voices[0].isActive());
        EXPECT_EQ ((*r.runs)[0].voices[c.glide ? 0 : 1].isActive(), c.release < 2);
        if (c.glide)
            EXPECT_EQ ((*r.runs)[0].voices[0].pitch, 67.0);
    }
}

TEST (LayerRunTest, AGlidingLayerRendersWhatSampleAfterSampleRenders)
{
    // parameter, its distance from the target in parts of its range: far from it the run glides
    // sample by sample through the voices' values, near it the run holds each value's mean
    const struct { int index; float distance; } cases[] = {
        { param::aScan, 0.5f },
        { param::gain, -0.3f },
        { param::filter1Cutoff, -0.4f },
        { param::bTune, 0.2f },
        { param::noise, 0.3f }, // the noise rows gathered sample after sample
        { param::aScan, 0x1p-21f },
        { param::gain, -0x1p-21f },
        { param::filter1Cutoff, -0x1p-21f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << vorn::parameterTable[(size_t) c.index].id << " " << c.distance);
        RunFixture f;
        f.start ({ MidiMessage::noteOn (1, 60, (juce::uint8) 100) });
        auto single = std::make_unique<vorn::UnisonLayers> (f.p->engineLayers);
        const auto& info = vorn::parameterTable[(size_t) c.index];
        const float target = (*single)[0].currentValues[(size_t) c.index] + c.distance * (info.max - info.min);
        (*single)[0].targetValues[(size_t) c.index] = target;
        auto runs = std::make_unique<vorn::UnisonLayers> (*single);
        ASSERT_FALSE (vorn::layerCanRenderRun ((*runs)[0]));

        const auto* bankA = f.p->getPublishedBank (0);
        const auto* bankB = f.p->getPublishedBank (1);
        auto mixSingle = f.p->unisonState, mixRuns = f.p->unisonState;
        vorn::StereoSample mixed[vorn::EngineLayer::maxRunSamples];
        auto glides = std::make_unique<vorn::UnisonGlidingRuns>();
        const int rendered = vorn::mixUnisonLayerRun (*runs, mixRuns, *glides, bankA, bankB, 0.0f, vorn::EngineLayer::maxRunSamples, mixed);
        ASSERT_EQ (rendered, vorn::EngineLayer::maxRunSamples);

        // A gliding run reads every sample's values; a held one holds each value within 2^-24 of its
        // range of where it glides. Either way the outputs stay as close as a run's rounding keeps
        // them, and the glide goes on from where the samples one by one leave it, bit for bit.
        for (int k = 0; k < rendered; ++k)
        {
            const auto expected = vorn::testing::mixUnisonLayers (*single, mixSingle, bankA, bankB, 0.0f);
            EXPECT_LE (std::abs (expected.left - mixed[k].left), outputBound) << "sample " << k;
        }
        EXPECT_EQ (std::memcmp (&(*single)[0].currentValues, &(*runs)[0].currentValues, sizeof ((*runs)[0].currentValues)), 0);
        if (std::abs (c.distance) > 0x1p-20f)
            expectSameLayerState ((*single)[0], (*runs)[0]);
    }
}

TEST (LayerRunTest, AGlidingRunEndsBeforeASampleThatStartsOrStopsARoute)
{
    // Route 0 (LFO 1 to A scan) with its depth and mute where they start and where they glide to.
    const struct { const char* name; float depth, depthTarget, mute, muteTarget; bool endsEarly; } cases[] = {
        { "holding", 0.4f, 0.4f, 0.0f, 0.0f, false },
        { "depth from 0", 0.0f, 0.5f, 0.0f, 0.0f, false },  // acts from the first sample on
        { "depth to 0", 1.9e-9f, 0.0f, 0.0f, 0.0f, true },  // stops where the depth arrives (2^-30 of its range)
        { "mute to 1", 0.4f, 0.4f, 0.5f, 1.0f, false },     // acts through the run
        { "mute from 1", 0.4f, 0.4f, 1.0f, 0.0f, false },   // starts at once
    };
    // One layer, and seven unison layers of which one (the first, the last) glides as the case says
    // and the others hold the route: the run ends where that one layer's routes change.
    const struct { float voices; int unison, layer; } placements[] = { { 0.0f, 1, 0 }, { 2.0f, 7, 0 }, { 2.0f, 7, 6 } };
    for (const auto& c : cases)
        for (const auto& at : placements)
        {
            SCOPED_TRACE (testing::Message() << c.name << ", layer " << at.layer << " of " << at.unison);
            RunFixture f;
            f.setLive (param::unisonVoices, at.voices);
            f.setRoute (0, 1, param::aScan, 0.4f);
            f.start ({ MidiMessage::noteOn (1, 60, (juce::uint8) 100) });
            auto layers = std::make_unique<vorn::UnisonLayers> (f.p->engineLayers);
            auto& layer = (*layers)[(size_t) at.layer];
            const auto route = vorn::routeParameters (0);
            layer.currentValues[(size_t) route.depth] = c.depth;
            layer.targetValues[(size_t) route.depth] = c.depthTarget;
            layer.currentValues[(size_t) route.mute] = c.mute;
            layer.targetValues[(size_t) route.mute] = c.muteTarget;
            for (int i = 0; i < at.unison; ++i)
                (*layers)[(size_t) i].targetValues[(size_t) param::aScan] += 0.25f; // every layer glides in any case

            // Where the smoothing, sample after sample, first changes the routes that act.
            auto values = layer.currentValues;
            vorn::ActiveRouteList routes;
            int expected = vorn::EngineLayer::maxRunSamples, firstCount = -1;
            for (int s = 0; s < vorn::EngineLayer::maxRunSamples; ++s)
            {
                vorn::smoothParameters (values.data(), layer.targetValues.data(), layer.smoothingCoefficient);
                const int count = vorn::collectActiveRoutes (values.data(), routes);
                if (s == 0)
                    firstCount = count;
                else if (count != firstCount)
                {
                    expected = s;
                    break;
                }
            }
            EXPECT_EQ (expected < vorn::EngineLayer::maxRunSamples, c.endsEarly);
            EXPECT_EQ (vorn::glidingRunLength (layer, vorn::EngineLayer::maxRunSamples), expected);

            auto mix = f.p->unisonState;
            ASSERT_EQ (mix.layerCount, at.unison);
            vorn::StereoSample mixed[vorn::EngineLayer::maxRunSamples];
            auto glides = std::make_unique<vorn::UnisonGlidingRuns>();
            EXPECT_EQ (vorn::mixUnisonLayerRun (*layers, mix, *glides, f.p->getPublishedBank (0), f.p->getPublishedBank (1), 0.0f,
                                                vorn::EngineLayer::maxRunSamples, mixed),
                       expected);
        }
}

TEST (LayerRunTest, ASwitchOfFactorySoundsGlidesInRuns)
{
    // The entry played, and the entry loaded while its chord is held: every value that differs glides
    // to the new sound (seven unison layers, routes starting and stopping, effects and output level).
    const struct { int from, to; } switches[] = { { 355, 356 }, { 357, 358 }, { 0, 1 }, { 120, 240 } };
    // Where a resonant filter's values glide, its coefficients move with every sub-sample in the run
    // and hold through each sample one by one: the two round apart, which the resonance carries a few
    // dozen float steps (seen up to 1.2e-6 at 0.25 in a layer's sums).
    constexpr float switchBound = 0x1p-18f;
    for (const auto& c : switches)
    {
        SCOPED_TRACE (testing::Message() << "entry " << c.from << " -> " << c.to);
        RunFixture f;
        f.p->loadFactoryPreset (c.from);
        f.start ({ MidiMessage::noteOn (1, 48, (juce::uint8) 100), MidiMessage::noteOn (1, 55, (juce::uint8) 100),
                   MidiMessage::noteOn (1, 64, (juce::uint8) 100), MidiMessage::noteOn (1, 72, (juce::uint8) 100) });
        f.p->loadFactoryPreset (c.to);
        // One sample takes the new values as the layers' targets (and the unison layer count).
        juce::AudioBuffer<float> buffer (2, 1);
        juce::MidiBuffer none;
        f.p->processBlock (buffer, none);

        RunsAndSamples r (*f.p);
        ASSERT_FALSE (vorn::layerCanRenderRun ((*r.runs)[0]));

        int longest = 0;
        while (r.n < 480)
        {
            longest = std::max (longest, r.run (vorn::EngineLayer::maxRunSamples, switchBound));
            if (HasFailure())
                return;
            for (int i = 0; i < r.count; ++i)
            {
                SCOPED_TRACE (testing::Message() << "layer " << i << " after sample " << r.n);
                expectSameLayerState ((*r.single)[(size_t) i], (*r.runs)[(size_t) i], switchBound);
                EXPECT_EQ (std::memcmp (&(*r.single)[(size_t) i].currentValues, &(*r.runs)[(size_t) i].currentValues,
                                        sizeof ((*r.runs)[0].currentValues)), 0);
            }
            if (HasFailure())
                return;
        }
        // The glide rendered in runs, not sample by sample.
        EXPECT_EQ (longest, vorn::EngineLayer::maxRunSamples);
    }
}

} // namespace
