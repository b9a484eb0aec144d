// One voice's oscillator section over a run of 64 sub-samples at settled settings: A and B with three
// extra oscillators, two of which modulate A and B (phase and frequency), with ring modulation, the sub
// sine and noise. Argument: 0 the extra oscillators only mix, 1 two of them modulate A and B. The
// reported time is nanoseconds per run.
#include <benchmark/benchmark.h>

#include "engine/banks/DefaultBank.h"
#include "engine/layer/EngineLayer.h"
#include "engine/voice/VoiceOscillators.h"

#include <array>
#include <cmath>
#include <memory>

namespace
{
namespace param = vorn::param;
constexpr int runLength = 64;

void voiceOscillatorRun (benchmark::State& state)
{
    const auto bank = vorn::makeDefaultBank();
    auto layer = std::make_unique<vorn::EngineLayer>();
    layer->extraBanks = { bank.get(), bank.get(), bank.get(), nullptr };
    auto& v = layer->currentValues;
    for (const int enabled : { param::cEnabled, param::dEnabled, param::eEnabled })
        v[(size_t) enabled] = 1.0f;
    v[param::dTune] = 7.0f;
    v[param::eTune] = -12.0f;
    if (state.range (0) == 1)
    {
        v[param::aModSource] = 1.0f;
        v[param::aExtraPM] = 0.3f;
        v[param::aExtraFM] = 0.2f;
        v[param::bModSource] = 2.0f;
        v[param::bExtraPM] = 0.25f;
        v[param::bExtraFM] = 0.1f;
    }
    v[param::aLevel] = 0.6f;
    v[param::bLevel] = 0.4f;
    v[param::ring] = 0.3f;
    v[param::sub] = 0.2f;
    v[param::noise] = 0.1f;
    v[param::pm] = 0.2f;
    vorn::updateExtraTuneRatios (*layer);
    auto& voice = layer->voices[0];
    voice.reset();
    voice.note = 48;
    voice.pitch = 48.0;
    voice.channel = 1;
    vorn::OscillatorSettings settings;
    vorn::makeOscillatorSettings (*layer, v.data(), settings);

    std::array<float, runLength> noise {}, out {}, pitches {};
    for (int i = 0; i < runLength; ++i)
        noise[(size_t) i] = 0.5f * (float) std::sin (0.9 * i);
    bool hold = false;
    for (auto _ : state)
    {
        vorn::renderVoiceOscillatorRun (*layer, voice, settings, *bank, *bank, noise.data(), runLength, hold, out.data(), pitches.data());
        hold = true;
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK (voiceOscillatorRun)->ArgName ("modulating")->Arg (0)->Arg (1);
} // namespace
