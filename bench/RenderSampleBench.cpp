// One engine layer with 8 sounding voices, 12 active routes and all three LFOs reading contours.
// Reports the time per voice-sub-sample; one iteration is 480 output samples (10 ms at 48 kHz).
#include <benchmark/benchmark.h>

#include "engine/banks/DefaultBank.h"
#include "engine/layer/EngineLayer.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/dsp/RandomSource.h"
#include "engine/layer/RenderSample.h"
#include "engine/parameters/RoutingTable.h"

#include <memory>

namespace
{
constexpr int samplesPerIteration = 480;

void setValue (vorn::EngineLayer& layer, int index, float value)
{
    layer.targetValues[(size_t) index] = value;
    layer.currentValues[(size_t) index] = value;
}

std::unique_ptr<vorn::EngineLayer> makeBusyLayer()
{
    using namespace vorn::param;
    auto layer = std::make_unique<vorn::EngineLayer>();
    layer->prepare (48000.0);

    // Twelve routes from a spread of sources to voice targets and two global ones.
    const struct { int source; int target; } routes[vorn::routeCount] = {
        { 1, aScan }, { 2, filter1Cutoff }, { 3, aFold }, { 4, bScan }, { 5, pm }, { 6, bBend },
        { 7, verbMix }, { 8, filter1Res }, { 9, cScan }, { 11, aExtraPM }, { 13, aTune }, { 14, distDrive },
    };
    for (int r = 0; r < vorn::routeCount; ++r)
    {
        const auto p = vorn::routeParameters (r);
        const int m = vorn::routeTargetPosition (routes[r].target);
        setValue (*layer, p.source, (float) routes[r].source);
        setValue (*layer, p.depth, 0.3f);
        setValue (*layer, p.mute, 0.0f);
        setValue (*layer, p.mainTarget, m < 24 ? (float) m : 0.0f);
        setValue (*layer, p.extraTarget, (m >= 24 && m < 56) ? (float) (m - 23) : 0.0f);
        setValue (*layer, p.interactionTarget, (m >= 56 && m < 60) ? (float) (m - 55) : 0.0f);
        setValue (*layer, p.fxTarget, m >= 60 ? (float) (m - 59) : 0.0f);
    }
    setValue (*layer, bLevel, 0.5f);
    setValue (*layer, filter1On, 1.0f);
    setValue (*layer, seqSwing, 0.2f);

    // Contours of 33 points on all three LFOs.
    for (auto& contour : layer->contours)
    {
        contour.enabled = true;
        contour.count = 33;
        for (int i = 0; i < 33; ++i)
            contour.points[(size_t) i] = { (float) i / 32.0f, (i % 2 == 0) ? -0.8f : 0.8f, (i % 3 == 0) ? 0.5f : 0.0f };
    }

    for (int v = 0; v < vorn::EngineLayer::numVoices; ++v)
    {
        auto& voice = layer->voices[(size_t) v];
        voice.note = 40 + 3 * v;
        voice.channel = 1;
        voice.gate = true;
        voice.velocity = 0.8f;
        voice.pitch = voice.note;
        voice.ampEnvelope.startFromZero();
        voice.modEnvelope.startFromZero();
        voice.envelope2.startFromZero();
        voice.randomState = vorn::noteOnRandomState ((std::uint64_t) v + 1, 1, voice.note);
        voice.randomHold = voice.randomSmooth = vorn::randomSourceValue (voice.randomState);
    }
    return layer;
}

void run (benchmark::State& state, bool withSound)
{
    auto layer = makeBusyLayer();
    auto bank = vorn::makeDefaultBank();
    const vorn::Bank* a = withSound ? bank.get() : nullptr;

    for (int i = 0; i < 4800; ++i) // past the attacks
        vorn::renderSample (*layer, a, a, nullptr);

    for (auto _ : state)
        for (int i = 0; i < samplesPerIteration; ++i)
            benchmark::DoNotOptimize (vorn::renderSample (*layer, a, a, nullptr));

    const double voiceSubSamples = (double) samplesPerIteration * vorn::EngineLayer::subSamples * vorn::EngineLayer::numVoices;
    // Seconds per voice-sub-sample, printed with an SI prefix ("250n" is 250 ns).
    state.counters["per_voice_subsample"] = benchmark::Counter (voiceSubSamples,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The whole layer: modulation, routes, oscillators, filters, amplifier and output stage.
void renderSampleEightVoicesTwelveRoutes (benchmark::State& state) { run (state, true); }
// The modulation frame alone (no banks, so the voices make no sound).
void renderSampleModulationOnly (benchmark::State& state) { run (state, false); }

BENCHMARK (renderSampleEightVoicesTwelveRoutes)->Unit (benchmark::kMicrosecond);
BENCHMARK (renderSampleModulationOnly)->Unit (benchmark::kMicrosecond);
} // namespace
