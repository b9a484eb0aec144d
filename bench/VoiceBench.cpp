// The voice's sound path: table reads, one oscillator's shaping chain, and one voice sub-sample with
// both filters. One benchmark iteration is one call (one voice sub-sample for the voice benchmarks),
// so the reported time is nanoseconds per call.
#include <benchmark/benchmark.h>

#include "engine/banks/DefaultBank.h"
#include "engine/layer/EngineLayer.h"
#include "engine/modulation/EnvelopeParameters.h"
#include "engine/layer/LayerOutputStage.h"
#include "engine/voice/OscillatorShaping.h"
#include "engine/layer/VoiceSound.h"
#include "engine/banks/WavetableReader.h"
#include "engine/dsp/PhaseWrap.h"

#include <array>
#include <memory>

namespace
{
namespace param = vorn::param;

const vorn::Bank& defaultBank()
{
    static const auto bank = vorn::makeDefaultBank();
    return *bank;
}

// Arguments: fast path (0/1), frame position and level both fractional (1) or scan 0 and a
// fractional level (0, the common case of a one-frame sound).
void readWavetableCall (benchmark::State& state)
{
    const auto& bank = defaultBank();
    const bool fast = state.range (0) != 0;
    const float scan = state.range (1) != 0 ? 0.4f : 0.0f;
    const float level = 2.3f;
    double phase = 0.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (vorn::readWavetable (bank, phase, scan, level, fast));
        phase = vorn::wrapPhase (phase + 0.0123456);
    }
}
BENCHMARK (readWavetableCall)->ArgNames ({ "fast", "scanned" })->Args ({ 0, 0 })->Args ({ 1, 0 })->Args ({ 0, 1 })->Args ({ 1, 1 });

// Argument: 0 all shaping neutral, 1 bend, asymmetry, sync, phase distortion and fold all active.
void oscillatorCall (benchmark::State& state)
{
    const auto& bank = defaultBank();
    std::array<float, 6> group { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
    if (state.range (0) != 0)
        group = { 0.4f, 0.3f, -0.2f, 2.5f, 1.5f, 0.4f };
    vorn::MipCache cache;
    double phase = 0.0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (vorn::shapeOscillator (bank, group.data(), phase, 440.0, 192000.0, false, &cache));
        phase = vorn::wrapPhase (phase + 440.0 / 192000.0);
    }
}
BENCHMARK (oscillatorCall)->ArgName ("shaped")->Arg (0)->Arg (1);

// One voice sub-sample: amplitude envelope, oscillators A and B (B modulating A), and then
// argument 0: no filters; 1: filter 1 low-pass 24 with drive into filter 2 band-pass, half parallel.
void voiceSubSample (benchmark::State& state)
{
    const auto& bank = defaultBank();
    auto layer = std::make_unique<vorn::EngineLayer>();
    auto& v = layer->currentValues;
    v[param::bLevel] = 0.5f;
    v[param::pm] = 0.3f;
    v[param::bScan] = 0.6f;
    if (state.range (0) != 0)
    {
        v[param::filter1On] = 1.0f;
        v[param::filter1Type] = 1.0f;
        v[param::filter1Res] = 0.4f;
        v[param::filter1Drive] = 6.0f;
        v[param::filter1Key] = 0.5f;
        v[param::filter2On] = 1.0f;
        v[param::filter2Type] = 4.0f;
        v[param::filter2Cutoff] = 3000.0f;
        v[param::filterRouting] = 0.5f;
    }

    auto& voice = layer->voices[0];
    voice.note = 57;
    voice.pitch = 57.0;
    voice.velocity = 0.8f;
    voice.ampEnvelope.startFromZero();

    const double rate = layer->subSampleRate();
    for (auto _ : state)
    {
        const float amp = vorn::advanceEnvelope (voice.ampEnvelope, vorn::ampEnvelopeParameters, v.data(), rate);
        benchmark::DoNotOptimize (vorn::renderVoiceSound (*layer, voice, v.data(), bank, bank, amp));
    }
}
BENCHMARK (voiceSubSample)->ArgName ("filters")->Arg (0)->Arg (1);

// The layer's output stage per output sample: four sub-samples pushed, decimation, DC blocker, level.
void layerOutputSample (benchmark::State& state)
{
    auto layer = std::make_unique<vorn::EngineLayer>();
    float x = 0.1f;
    for (auto _ : state)
    {
        for (int s = 0; s < 4; ++s)
        {
            vorn::pushLayerSubSample (*layer, x);
            x = -x;
        }
        benchmark::DoNotOptimize (vorn::finishLayerOutputSample (*layer));
    }
}
BENCHMARK (layerOutputSample);
} // namespace
