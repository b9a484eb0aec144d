// The voice's filter section over a run of 64 sub-samples with settled settings: filter 1 a 24 dB
// low-pass with drive and key tracking into filter 2 a 24 dB high-pass with drive, half parallel.
// Argument 0: one filterVoiceSignal call per sub-sample; 1: one filterVoiceRun call for the run.
// One iteration is one run; items are sub-samples. voiceFilterMovingRun: the same filters with both
// cutoffs moving every sub-sample; argument 0: filterVoiceSignal calls, 1: prepared rows, a chunk
// (FilterSectionRows::maxSubSamples) at a time.
#include <benchmark/benchmark.h>

#include "engine/dsp/SubSampling.h"
#include "engine/parameters/ParameterSmoothing.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/voice/Voice.h"
#include "engine/voice/VoiceFilterSection.h"
#include "tests/engine/voice/FilterTestValues.h"

#include <array>
#include <cmath>
#include <utility>

namespace
{
namespace param = vorn::param;

// The chunked loops below step by FilterSectionRows::maxSubSamples without clamping the last
// chunk, so this length has to be a multiple of it; otherwise they would index past the arrays.
constexpr int runLength = 64;

void voiceFilterRun (benchmark::State& state)
{
    std::array<float, vorn::parameterCount> values {};
    for (int i = 0; i < vorn::parameterCount; ++i)
        values[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
    values[param::filter1On] = 1.0f;
    values[param::filter1Type] = 1.0f;
    values[param::filter1Cutoff] = 2500.0f;
    values[param::filter1Res] = 0.4f;
    values[param::filter1Drive] = 6.0f;
    values[param::filter1Key] = 0.5f;
    values[param::filter2On] = 1.0f;
    values[param::filter2Type] = 3.0f;
    values[param::filter2Cutoff] = 300.0f;
    values[param::filter2Drive] = 3.0f;
    values[param::filterRouting] = 0.5f;

    const double rate = vorn::subSampleRateOf (48000.0);
    // The smoothing coefficient is made for 48 kHz output samples, but the filter calls advance
    // once per sub-sample. With four sub-samples to an output sample, each gets a quarter of it.
    const vorn::VoiceFilterContext context { values.data(), 57.0f, rate, vorn::parameterSmoothingCoefficient (48000.0) * 0.25f };
    std::array<float, runLength> in {}, out {};
    // A sine of amplitude 0.5 plus a repeatable jitter within 0.1 either way, so every run filters
    // the same signal. At i = 1 the jitter is 37 % 11 - 5 = -1, which adds -0.02.
    for (int i = 0; i < runLength; ++i)
        in[(size_t) i] = 0.5f * (float) std::sin (0.05 * i) + 0.1f * (float) ((i * 37) % 11 - 5) / 5.0f;

    vorn::Voice voice;
    // Done outside the timed loop and on the same voice, so neither variant is timed while its
    // settings still glide from a new voice's state.
    for (int i = 0; i < 100000; ++i) // the settings glides come to rest
        vorn::filterVoiceSignal (voice, context, in[(size_t) (i % runLength)]);

    const bool asRun = state.range (0) != 0;
    for (auto _ : state)
    {
        if (asRun)
            vorn::filterVoiceRun (voice, context, in.data(), out.data(), runLength);
        else
            for (int i = 0; i < runLength; ++i)
                out[(size_t) i] = vorn::filterVoiceSignal (voice, context, in[(size_t) i]);
        // Nothing else reads the output, so without these two calls the compiler could drop the
        // stores, and the work behind them.
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * runLength);
}
BENCHMARK (voiceFilterRun)->ArgName ("run")->Arg (0)->Arg (1);

// Unlike voiceFilterRun there is no settling pass, because the cutoffs never rest. The voice lives
// outside the timed loop and carries its state from one run to the next.
void voiceFilterMovingRun (benchmark::State& state)
{
    std::array<float, vorn::parameterCount> values {};
    for (int i = 0; i < vorn::parameterCount; ++i)
        values[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
    // Both cutoffs are left out because the timed loop writes them before every sub-sample.
    const std::pair<int, float> settings[] {
        { param::filter1On, 1.0f },      { param::filter1Type, 1.0f }, { param::filter1Res, 0.4f },
        { param::filter1Drive, 6.0f },   { param::filter1Key, 0.5f },  { param::filter2On, 1.0f },
        { param::filter2Type, 3.0f },    { param::filter2Drive, 3.0f }, { param::filterRouting, 0.5f },
    };
    for (const auto& [index, value] : settings)
        values[(size_t) index] = value;

    const double rate = vorn::subSampleRateOf (48000.0);
    const float coefficient = vorn::parameterSmoothingCoefficient (48000.0) * 0.25f;
    std::array<float, runLength> in {}, out {}, cutoffs {};
    for (int i = 0; i < runLength; ++i)
    {
        in[(size_t) i] = 0.5f * (float) std::sin (0.05 * i) + 0.1f * (float) ((i * 37) % 11 - 5) / 5.0f;
        // Sweeps between 1500 and 3500 in just over one cycle per run. The last value is about
        // 2517 and the next run starts again at 2500, so the wrap adds no large jump.
        cutoffs[(size_t) i] = 2500.0f + 1000.0f * (float) std::sin (0.1 * i);
    }

    vorn::Voice voice;
    vorn::FilterSectionRows rows;
    const bool asRows = state.range (0) != 0;
    for (auto _ : state)
    {
        for (int start = 0; start < runLength; start += vorn::FilterSectionRows::maxSubSamples)
        {
            for (int i = start; i < start + vorn::FilterSectionRows::maxSubSamples; ++i)
            {
                // The one values array is overwritten for each sub-sample, so the row must be
                // prepared, or the sample filtered, before the next i. Filter 2 follows at a fifth
                // of the cutoff, 300 to 700.
                values[param::filter1Cutoff] = cutoffs[(size_t) i];
                values[param::filter2Cutoff] = 0.2f * cutoffs[(size_t) i];
                const vorn::VoiceFilterContext context { values.data(), 57.0f, rate, coefficient };
                if (asRows)
                    vorn::prepareFilterRow (voice, context, rows);
                else
                    out[(size_t) i] = vorn::filterVoiceSignal (voice, context, in[(size_t) i]);
            }
            // Runs only once the whole chunk is prepared. It receives no context, so whatever it
            // needs of the settings must already be in the rows or the voice.
            if (asRows)
                vorn::filterPreparedRows (voice, rows, in.data() + start, out.data() + start);
        }
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * runLength);
}
BENCHMARK (voiceFilterMovingRun)->ArgName ("rows")->Arg (0)->Arg (1);

// As voiceFilterMovingRun's rows, for as many voices as the filter lanes hold, stepped side by side
// (items: sub-samples of one voice).
void voiceFilterLanesRun (benchmark::State& state)
{
    auto values = filterTest::drivenFiltersValues();
    values[param::filter2Key] = 0.0f;
    const double rate = vorn::subSampleRateOf (48000.0);
    const float coefficient = vorn::parameterSmoothingCoefficient (48000.0) * 0.25f;
    // Capacity of the arrays, not the number of voices timed: count comes from filterLaneCount at
    // run time and must not exceed 8. All eight lanes are filled, but only the first count are
    // used.
    constexpr int lanes = 8;
    const int count = vorn::filterLaneCount();
    std::array<std::array<float, runLength>, lanes> in {}, out {}, cutoffs {};
    for (int k = 0; k < lanes; ++k)
        for (int i = 0; i < runLength; ++i)
        {
            // The lane number shifts the sine, the jitter and the cutoff sweep, so the lanes carry
            // different signals and settings. Lane 0 starts at a cutoff of 2500, lane 7 at about
            // 3363.
            in[(size_t) k][(size_t) i] = 0.5f * (float) std::sin (0.05 * i + k) + 0.1f * (float) ((i * 37 + k) % 11 - 5) / 5.0f;
            cutoffs[(size_t) k][(size_t) i] = 2500.0f + 1000.0f * (float) std::sin (0.1 * i + 0.3 * k);
        }
    std::array<vorn::Voice, lanes> voices;
    std::array<vorn::FilterSectionRows, lanes> rows;
    vorn::Voice* voicePointers[lanes];
    vorn::FilterSectionRows* rowPointers[lanes];
    for (int k = 0; k < lanes; ++k)
    {
        voicePointers[k] = &voices[(size_t) k];
        rowPointers[k] = &rows[(size_t) k];
    }
    for (auto _ : state)
    {
        for (int start = 0; start < runLength; start += vorn::FilterSectionRows::maxSubSamples)
        {
            // Rebuilt for each chunk because the pointers move on with start, while the voice and
            // row pointers stay the same. Entries from count on remain unset and must not be read.
            const float* ins[lanes];
            float* outs[lanes];
            for (int k = 0; k < count; ++k)
            {
                for (int i = start; i < start + vorn::FilterSectionRows::maxSubSamples; ++i)
                {
                    // All lanes share this values array, so each row is prepared straight after
                    // its own cutoffs are written. The lanes are filtered together only when every
                    // used lane has its full chunk of rows.
                    values[param::filter1Cutoff] = cutoffs[(size_t) k][(size_t) i];
                    values[param::filter2Cutoff] = 0.2f * cutoffs[(size_t) k][(size_t) i];
                    vorn::prepareFilterRow (voices[(size_t) k], { values.data(), 57.0f, rate, coefficient }, rows[(size_t) k]);
                }
                ins[k] = in[(size_t) k].data() + start;
                outs[k] = out[(size_t) k].data() + start;
            }
            vorn::filterPreparedRowLanes (voicePointers, rowPointers, ins, outs, count);
        }
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
    // Counting each voice's sub-samples keeps the item rate comparable with voiceFilterMovingRun:
    // with a count of 8, one iteration is 512 items.
    state.SetItemsProcessed (state.iterations() * runLength * count);
}
BENCHMARK (voiceFilterLanesRun);
} // namespace
