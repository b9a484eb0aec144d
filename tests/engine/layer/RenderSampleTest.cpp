#include <gtest/gtest.h>

#include "tests/engine/RouteSetting.h"
#include "engine/banks/DefaultBank.h"
#include "engine/layer/EngineLayer.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/dsp/RandomSource.h"
#include "engine/layer/RenderSample.h"
#include "engine/modulation/Lfo.h"
#include "engine/parameters/RoutingTable.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace
{
using namespace vorn::param;

// A prepared layer with settled parameters and helpers to start notes and set routes.
struct RenderFixture
{
    std::unique_ptr<vorn::EngineLayer> layer = std::make_unique<vorn::EngineLayer>();
    std::shared_ptr<const vorn::Bank> bank = vorn::makeDefaultBank();

    RenderFixture()
    {
        // Only the routes a test sets act.
        set (src1, 0.0f);
        set (src2, 0.0f);
        layer->prepare (48000.0);
    }

    // Sets a parameter's target and smoothed value, so that smoothing leaves it as it is.
    void set (int index, float value)
    {
        layer->targetValues[(size_t) index] = value;
        layer->currentValues[(size_t) index] = value;
    }

    void setRoute (int route, int source, int target, float depth, float mute = 0.0f)
    {
        vorn::testing::setRouteValues (route, source, target, depth, mute, [this] (int index, float value) { set (index, value); });
    }

    vorn::Voice& startNote (int v, int note, float velocity, int channel = 1)
    {
        auto& voice = layer->voices[(size_t) v];
        voice.reset();
        voice.note = note;
        voice.channel = channel;
        voice.gate = true;
        voice.velocity = velocity;
        voice.pitch = note;
        voice.ampEnvelope.startFromZero();
        voice.modEnvelope.startFromZero();
        voice.envelope2.startFromZero();
        layer->voiceCounter += 1;
        voice.age = layer->voiceCounter;
        voice.randomState = vorn::noteOnRandomState (layer->voiceCounter, channel, note);
        voice.randomHold = voice.randomSmooth = vorn::randomSourceValue (voice.randomState);
        return voice;
    }

    float render (const vorn::EngineLayer* shared = nullptr)
    {
        return vorn::renderSample (*layer, bank.get(), bank.get(), shared);
    }
};

float expectedRouted (int target, float base, float source, float depth, float mute)
{
    const auto& info = vorn::parameterTable[(size_t) target];
    const float v = base + source * depth * (info.max - info.min) * (1.0f - mute);
    return std::min (std::max (v, info.min), info.max);
}

TEST (RenderSampleTest, EverySourceReachesItsTargetInTheTargetsUnit)
{
    // source code, target, depth, mute
    const struct { int source; int target; float depth; float mute; } cases[] = {
        { 1, filter1Cutoff, 0.5f, 0.0f },
        { 2, aScan, 0.8f, 0.0f },
        { 3, aFold, 0.25f, 0.0f },
        { 4, aTune, 1.0f, 0.0f },
        { 5, bBend, -0.6f, 0.0f },
        { 6, pm, 0.3f, 0.5f },
        { 7, cBend, 1.0f, 0.0f },
        { 8, aExtraFM, 0.7f, 0.0f },
        { 9, bLevel, 0.9f, 0.0f },
        { 10, filter2Res, 0.5f, 0.25f },
        { 11, verbMix, 0.4f, 0.0f },
        { 12, delayTime, -0.5f, 0.0f },
        { 13, bTune, 1.0f, 0.0f },
        { 14, noise, 1.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (vorn::parameterTable[(size_t) c.target].id);
        RenderFixture f;
        for (auto& table : f.layer->lfoTables)
            table.fill (0.5f);
        f.layer->lfoTables[1].fill (-0.75f);
        f.layer->sequenceTable.fill (0.25f);
        f.layer->modWheel[2] = 0.3f;
        f.layer->channelPressure[2] = 0.6f;
        f.set (macro1, 0.4f);
        f.set (macro2, 0.9f);
        f.set (delayTime, 1.0f);
        f.setRoute (5, c.source, c.target, c.depth, c.mute);
        auto& voice = f.startNote (0, 72, 100.0f / 127.0f, 3);
        for (int i = 0; i < 200; ++i)
            f.render();

        // The source value of the last sub-sample rendered.
        const float sources[] { 0.0f, f.layer->lfo1Display, voice.modEnvelope.output, voice.velocity, 0.2f,
                                f.layer->lfo2Display, f.layer->lfo3Display, voice.randomHold, voice.randomSmooth,
                                0.3f, 0.6f, 0.4f, 0.9f, voice.sequencerOutput, voice.envelope2.output };
        EXPECT_EQ (f.layer->lfo1Display, 0.5f);
        EXPECT_EQ (f.layer->lfo2Display, -0.75f);
        EXPECT_EQ (voice.sequencerOutput, 0.25f);

        const float base = f.layer->currentValues[(size_t) c.target];
        EXPECT_EQ (f.layer->modulatedValues[(size_t) c.target], expectedRouted (c.target, base, sources[c.source], c.depth, c.mute));
    }

    // Key tracking from note 72 gives 0.2 exactly as (72 - 60) / 60; LFO 1 at value 1 with depth 0.5
    // adds 9990 Hz to the filter cutoff.
    RenderFixture f;
    f.layer->lfoTables[0].fill (1.0f);
    f.set (filter1Cutoff, 1000.0f);
    f.setRoute (0, 1, filter1Cutoff, 0.5f);
    f.startNote (0, 60, 1.0f);
    f.render();
    EXPECT_FLOAT_EQ (f.layer->modulatedValues[filter1Cutoff], 10990.0f);
}

TEST (RenderSampleTest, ModulatedValuesFollowTheLastRenderedVoice)
{
    RenderFixture f;
    f.setRoute (0, 3, distDrive, 1.0f); // velocity to the distortion drive: a global target
    f.startNote (2, 60, 0.25f);
    f.startNote (5, 64, 0.75f);
    f.render();
    const auto& info = vorn::parameterTable[distDrive];
    EXPECT_EQ (f.layer->modulatedValues[distDrive], expectedRouted (distDrive, info.defaultValue, 0.75f, 1.0f, 0.0f));
    // Per voice, each voice starts again from the smoothed values.
    f.setRoute (1, 3, aScan, 1.0f);
    f.render();
    EXPECT_EQ (f.layer->modulatedValues[aScan], 0.75f);
}

TEST (RenderSampleTest, SilentLayerLeavesSmoothedValuesAndZeroDisplays)
{
    RenderFixture f;
    f.setRoute (0, 9, aScan, 1.0f);
    f.layer->modWheel[0] = 1.0f;
    f.layer->lfo1Display = 0.5f;
    f.layer->sequencerDisplay = 0.5f;
    EXPECT_EQ (f.render(), 0.0f);
    EXPECT_EQ (std::memcmp (f.layer->modulatedValues.data(), f.layer->currentValues.data(), sizeof (float) * vorn::parameterCount), 0);
    EXPECT_EQ (f.layer->lfo1Display, 0.0f);
    EXPECT_EQ (f.layer->sequencerDisplay, 0.0f);
}

TEST (RenderSampleTest, MuteFadesTheRouteOut)
{
    RenderFixture f;
    f.setRoute (0, 11, aScan, 1.0f);
    f.set (macro1, 1.0f);
    f.startNote (0, 60, 1.0f);
    f.render();
    EXPECT_EQ (f.layer->modulatedValues[aScan], 1.0f);

    f.layer->targetValues[(size_t) vorn::routeParameters (0).mute] = 1.0f;
    f.render();
    const float afterOne = f.layer->modulatedValues[aScan];
    EXPECT_GT (afterOne, 0.9f);
    EXPECT_LT (afterOne, 1.0f);
    for (int i = 0; i < 240 * 3; ++i) // three time constants of 5 ms
        f.render();
    EXPECT_LT (f.layer->modulatedValues[aScan], 0.06f);
    for (int i = 0; i < 48000; ++i)
        f.render();
    EXPECT_EQ (f.layer->modulatedValues[aScan], 0.0f); // beyond 0.999999 the route no longer acts
}

TEST (RenderSampleTest, StructuralChangesStartTheLayerCrossfade)
{
    const int full = (int) (48000.0 * 4.0 * 0.003);
    // parameter, new target, crossfade expected
    const struct { int index; float value; bool crossfade; } cases[] = {
        { src3, 5.0f, true }, { dst1, 4.0f, true }, { extDst2, 3.0f, true }, { depthDst12, 1.0f, true },
        { aModSource, 2.0f, true }, { route, 1.0f, true }, { depth3, 0.5f, false }, { fxDst4, 2.0f, false },
        { aScan, 1.0f, false },
    };
    for (const auto& c : cases)
    {
        RenderFixture f;
        f.startNote (0, 60, 1.0f);
        f.render();
        f.layer->targetValues[(size_t) c.index] = c.value;
        f.render();
        EXPECT_EQ (f.layer->declickRemaining, c.crossfade ? full - 4 : 0) << vorn::parameterTable[(size_t) c.index].id;
        EXPECT_EQ (f.layer->currentValues[(size_t) c.index] == c.value, c.crossfade || c.index == fxDst4);
    }
}

TEST (RenderSampleTest, RateRoutesSpeedUpTheVoicesLfo)
{
    RenderFixture f;
    f.set (lfoRate, 2.0f);
    f.set (macro1, 0.5f);
    f.setRoute (0, 11, lfoRate, 0.2f); // + 0.5 x 0.2 x 19.95 Hz
    auto& voice = f.startNote (0, 60, 1.0f);
    f.render();
    EXPECT_FLOAT_EQ (voice.lfoRateOffsets[0], 0.5f * 0.2f * 19.95f);

    // The offset applies from the next sub-sample on: after one second the phase has run at the sum.
    const double before = voice.lfoPhases[0];
    for (int i = 0; i < 48000; ++i)
        f.render();
    double cycles = voice.lfoPhases[0] - before;
    cycles -= std::floor (cycles);
    EXPECT_NEAR (cycles, std::fmod (2.0 + 0.5 * 0.2 * 19.95, 1.0), 1e-3);

    // Without the route the offset returns to 0.
    f.set (vorn::routeParameters (0).source, 0.0f);
    f.render();
    EXPECT_EQ (voice.lfoRateOffsets[0], 0.0f);
}

// Renders layer 0, a unison layer that takes layer 0's modulation and a copy that computes its own,
// and compares the last two bit for bit.
struct UnisonRenderFixture : RenderFixture
{
    std::unique_ptr<vorn::EngineLayer> sharing = std::make_unique<vorn::EngineLayer>();
    std::unique_ptr<vorn::EngineLayer> computing = std::make_unique<vorn::EngineLayer>();

    void copyLayers()
    {
        layer->unisonActive = true;
        *sharing = *layer;
        *computing = *layer;
    }

    void renderAll (float& shared, float& own)
    {
        render();
        shared = vorn::renderSample (*sharing, bank.get(), bank.get(), layer.get());
        own = vorn::renderSample (*computing, bank.get(), bank.get(), nullptr);
    }
};

TEST (RenderSampleTest, SharedModulationIsBitIdenticalToComputingIt)
{
    UnisonRenderFixture f;
    f.set (lfo1Mode, 1.0f);
    f.set (lfo2Clock, 5.0f);
    f.set (lfo3Rate, 9.0f);
    f.set (seqSwing, 0.3f);
    f.set (seqSmooth, 0.01f);
    f.set (seqSteps, 5.0f);
    f.set (seqClock, 8.0f);
    f.set (env1Loop, 1.0f);
    f.set (modDecay, 0.05f);
    for (int i = 0; i < 32; ++i)
        f.layer->sequenceTable[(size_t) i] = (float) ((i * 7) % 11) / 10.0f - 0.5f;
    f.layer->contours[1].enabled = true;
    f.layer->contours[1].count = 3;
    f.layer->contours[1].points[1] = { 0.3f, 1.0f, 0.5f };
    f.layer->contours[1].points[2] = { 1.0f, -1.0f, 0.0f };
    f.setRoute (0, 1, aScan, 0.5f);
    f.setRoute (1, 2, filter1Cutoff, 0.1f);
    f.setRoute (2, 5, bBend, -0.7f);
    f.setRoute (3, 13, aTune, 0.2f);
    f.setRoute (4, 14, pm, 0.3f);
    f.setRoute (5, 7, verbMix, 0.5f); // random to a global target keeps the sharing
    f.startNote (0, 48, 0.8f);
    f.startNote (3, 55, 0.5f);
    f.startNote (7, 62, 1.0f);
    f.copyLayers();

    for (int i = 0; i < 4800; ++i)
    {
        if (i == 2400) // release one note half way through
            for (auto* l : { f.layer.get(), f.sharing.get(), f.computing.get() })
                l->voices[3].modEnvelope.release (0.02f, l->subSampleRate()), l->voices[3].ampEnvelope.release (0.01f, l->subSampleRate());
        float shared = 0.0f, own = 0.0f;
        f.renderAll (shared, own);
        ASSERT_EQ (std::memcmp (&shared, &own, sizeof (float)), 0) << "sample " << i;
    }
    EXPECT_TRUE (f.sharing->modulationCacheValid);
    EXPECT_EQ (std::memcmp (f.sharing->modulatedValues.data(), f.computing->modulatedValues.data(), sizeof (float) * vorn::parameterCount), 0);
    for (int v = 0; v < vorn::EngineLayer::numVoices; ++v)
    {
        const auto& a = f.sharing->voices[(size_t) v];
        const auto& b = f.computing->voices[(size_t) v];
        EXPECT_EQ (a.lfoPhases, b.lfoPhases);
        EXPECT_EQ (a.ampEnvelope.output, b.ampEnvelope.output);
        EXPECT_EQ (a.modEnvelope.level, b.modEnvelope.level);
        EXPECT_EQ (a.sequencerOutput, b.sequencerOutput);
        EXPECT_EQ (a.randomState, b.randomState);
    }
    EXPECT_EQ (f.sharing->lfoClockPositions, f.computing->lfoClockPositions);
    EXPECT_FALSE (f.layer->voices[3].isActive());
}

TEST (RenderSampleTest, SharingDecision)
{
    // route source, target, layer 1 takes layer 0's results
    const struct { int source; int target; bool shares; } cases[] = {
        { 1, aScan, true }, { 7, aScan, false }, { 8, filter1Cutoff, false }, { 8, verbMix, true }, { 3, lfo2Rate, false },
    };
    for (const auto& c : cases)
    {
        UnisonRenderFixture f;
        f.setRoute (0, c.source, c.target, 0.5f);
        f.startNote (0, 60, 1.0f);
        f.copyLayers();
        // Poison layer 0's LFO table: a layer that takes its results shows them.
        f.layer->lfoTables[0].fill (1.0f);
        f.set (lfo1Phase, 0.0f);
        float shared = 0.0f, own = 0.0f;
        f.renderAll (shared, own);
        EXPECT_EQ (f.sharing->modulationCacheValid, c.shares);
        EXPECT_EQ (f.sharing->lfo1Display == 1.0f, c.shares) << c.source << " -> " << c.target;
    }

    // Without unison nothing is offered.
    RenderFixture single;
    single.startNote (0, 60, 1.0f);
    single.render();
    EXPECT_FALSE (single.layer->modulationCacheValid);
}

// In a run each voice reads its LFO at its own positions, whether its note started with others
// (which then read the same values) or alone, and up to its own end: every voice's routed LFO row
// against the positions stepped one by one from where the voice started the run.
TEST (RenderSampleTest, EachVoiceReadsItsOwnLfoPositionsInARun)
{
    // when voices 0-3 start (in samples before the run; -1: not at all), and whether voice 0 is
    // released so that it ends inside the run
    const struct { const char* name; int starts[4]; bool firstEnds; } cases[] = {
        { "a chord", { 0, 0, 0, 0 }, false },
        { "a later note between chord notes", { 0, 37, 0, -1 }, false },
        { "two later notes together", { 0, 50, 50, -1 }, false },
        { "the first of a chord ending in the run", { 0, 0, 0, -1 }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RenderFixture f;
        f.set (lfoRate, 7.0f);
        f.set (lfo1Phase, 0.25f);
        f.setRoute (0, 1, aScan, 0.3f); // LFO 1
        for (int sample = 0; sample <= 60; ++sample)
        {
            for (int v = 0; v < 4; ++v)
                if (c.starts[v] == sample)
                    f.startNote (v, 48 + 5 * v, 0.8f);
            f.render();
        }
        if (c.firstEnds)
            f.layer->voices[0].ampEnvelope.release (0.0001f, f.layer->subSampleRate());

        const auto lfo = vorn::makeLfoSettings (0, f.layer->currentValues.data(), f.layer->lfoTables[0].data(),
                                                f.layer->contours[0], f.layer->hostTempo);
        const double step = vorn::voiceLfoStep (lfo, f.layer->subSampleRate(), 0.0f);
        double phases[4];
        for (int v = 0; v < 4; ++v)
            phases[v] = f.layer->voices[(size_t) v].lfoPhases[0];
        float out[16];
        ASSERT_EQ (vorn::renderSamples (*f.layer, f.bank.get(), f.bank.get(), nullptr, 16, out, true), 16);

        const auto& rows = f.layer->modulationCache;
        for (int v = 0; v < 4; ++v)
        {
            const int end = c.starts[v] < 0 ? 0 : rows.end[(size_t) v];
            if (c.starts[v] >= 0 && ! (c.firstEnds && v == 0))
                EXPECT_EQ (end, 64) << "voice " << v;
            for (int i = 0; i < end; ++i)
            {
                const float expected = vorn::readVoiceLfoValue (lfo, vorn::voiceLfoReadPhase (lfo, 0.0, phases[v]));
                vorn::moveVoiceLfoPosition (lfo, step, phases[v]);
                ASSERT_EQ (std::memcmp (&rows.lfo[0][(size_t) v][(size_t) i], &expected, sizeof (float)), 0)
                    << "voice " << v << ", sub-sample " << i;
            }
        }
        if (c.firstEnds)
            EXPECT_LT (rows.end[0], 64);
    }
}

// In a run each voice's route results follow its own sources, whether the voices' routed sources
// are alike (a chord, whose results are then the same) or differ by velocity, key or LFO position:
// every voice's results against its source values routed one by one.
TEST (RenderSampleTest, EachVoiceTakesItsOwnRouteResultsInARun)
{
    constexpr int velocity = 3, keyTracking = 4, lfo1 = 1;
    // route 0's source (to A position; route 1 takes LFO 1 to B position); per voice 0-2 its note,
    // velocity and the sample it starts at before the run
    const struct { const char* name; int source; int notes[3]; float velocities[3]; int starts[3]; } cases[] = {
        { "a chord played alike", lfo1, { 48, 55, 64 }, { 0.7f, 0.7f, 0.7f }, { 0, 0, 0 } },
        { "velocities differ", velocity, { 48, 55, 64 }, { 0.3f, 0.6f, 0.9f }, { 0, 0, 0 } },
        { "keys differ", keyTracking, { 48, 60, 72 }, { 0.7f, 0.7f, 0.7f }, { 0, 0, 0 } },
        { "a later note", lfo1, { 48, 55, 64 }, { 0.7f, 0.7f, 0.7f }, { 0, 23, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RenderFixture f;
        f.set (lfoRate, 5.0f);
        f.set (aScan, 0.2f);
        f.set (bScan, 0.4f);
        f.setRoute (0, c.source, aScan, 0.5f);
        f.setRoute (1, lfo1, bScan, 0.3f);
        for (int sample = 0; sample <= 30; ++sample)
        {
            for (int v = 0; v < 3; ++v)
                if (c.starts[v] == sample)
                    f.startNote (v, c.notes[v], c.velocities[v]);
            f.render();
        }
        float out[16];
        ASSERT_EQ (vorn::renderSamples (*f.layer, f.bank.get(), f.bank.get(), nullptr, 16, out, true), 16);

        const auto& rows = f.layer->modulationCache;
        for (int v = 0; v < 3; ++v)
        {
            const auto& voice = f.layer->voices[(size_t) v];
            ASSERT_EQ (rows.end[(size_t) v], 64);
            for (int i = 0; i < 64; ++i)
            {
                const float lfo = rows.lfo[0][(size_t) v][(size_t) i];
                const float source = c.source == velocity      ? voice.velocity
                                   : c.source == keyTracking ? (float) (voice.note - 60) / 60.0f
                                                             : lfo;
                const auto& results = f.layer->routeResultCache[(size_t) i][(size_t) v];
                ASSERT_EQ (results[0], expectedRouted (aScan, 0.2f, source, 0.5f, 0.0f)) << "voice " << v << ", sub-sample " << i;
                ASSERT_EQ (results[1], expectedRouted (bScan, 0.4f, lfo, 0.3f, 0.0f)) << "voice " << v << ", sub-sample " << i;
            }
        }
    }
}

} // namespace
