// The layer's output stage over a run must give what pushing four sub-samples and finishing one
// output sample at a time gives: outputs and state, bit for bit, whatever the history's write
// position, through declick, silence and a non-finite sum.
#include <gtest/gtest.h>

#include "engine/dsp/InstructionLevel.h"
#include "engine/layer/EngineLayer.h"
#include "engine/layer/LayerOutputStage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using vorn::EngineLayer;

// Two identical layers take the same sub-samples, one through the run call and the other through
// four pushes and a finish per output sample; their outputs and remaining state must then agree
// bit for bit. Each case picks the starting state, the run length and the input signal. A second
// test holds the wide decimation to the portable one within a rounding bound, since the two add
// their products in different orders.
struct OutputRunCase
{
    const char* name;
    int startIndex;   // the history's write position before the run
    int runSamples;   // output samples per run
    bool declick;     // a declick starts before the first run
    // The index counts over the whole test, not within a run: output sample k takes sub-samples 4k
    // to 4k + 3.
    float (*input) (int subSample);
};

float tone (int m) { return 0.3f * (float) std::sin (0.05 * m) + 0.1f * (float) std::sin (1.3 * m); }
float silence (int) { return 0.0f; }
// Sub-sample 40 opens output sample 10, so with runs of 12 the silence begins inside the first
// run.
float toneThenSilence (int m) { return m < 40 ? tone (m) : 0.0f; }
// Sub-sample 37 is the second of output sample 9 (4 * 9 + 1), so the infinity arrives in the
// middle of both an output sample and the first run of 16.
float withNonFinite (int m) { return m == 37 ? std::numeric_limits<float>::infinity() : tone (m); }

TEST (LayerOutputRunTest, RunGivesWhatSampleBySampleGives)
{
    const OutputRunCase cases[] {
        { "tone, runs of 16", 0, 16, false, tone },
        { "tone, runs of 5 from the middle of the history", 130, 5, false, tone },
        { "tone, runs of 1 near the end of the history", 262, 1, false, tone },
        { "declick, runs of 7", 17, 7, true, tone },
        { "silence", 50, 16, false, silence },
        { "tone into silence, runs of 12", 3, 12, false, toneThenSilence },
        { "a non-finite sum", 200, 16, false, withNonFinite },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto byRun = std::make_unique<EngineLayer>();
        byRun->prepare (48000.0);
        byRun->currentValues[vorn::param::gain] = -3.0f;
        byRun->decimationIndex = c.startIndex;
        // Set before the declick starts, because a declick starts from the last output; a non-zero
        // value gives it something to fade.
        byRun->lastOutput = 0.7f;
        if (c.declick)
            vorn::startLayerDeclick (*byRun);
        // Copied only after the whole setup, so that both layers start from the same state, a
        // started declick included.
        auto bySample = std::make_unique<EngineLayer> (*byRun);

        constexpr int totalSamples = 160;
        std::vector<float> subSamples (totalSamples * 4);
        for (int m = 0; m < (int) subSamples.size(); ++m)
            subSamples[(size_t) m] = c.input (m);

        std::vector<float> expected (totalSamples), got (totalSamples);
        for (int k = 0; k < totalSamples; ++k)
        {
            for (int s = 0; s < 4; ++s)
                vorn::pushLayerSubSample (*bySample, subSamples[(size_t) (4 * k + s)]);
            expected[(size_t) k] = vorn::finishLayerOutputSample (*bySample);
        }
        for (int k = 0; k < totalSamples; k += c.runSamples)
        {
            // The last run is shorter where the length doesn't divide 160: runs of 7 end with one
            // of 6 samples.
            const int n = std::min (c.runSamples, totalSamples - k);
            vorn::finishLayerOutputRun (*byRun, subSamples.data() + 4 * k, n, got.data() + k);
        }

        // Comparing bytes tells 0 from -0 and lets a NaN match the same NaN, neither of which a
        // float comparison does.
        EXPECT_EQ (std::memcmp (got.data(), expected.data(), got.size() * sizeof (float)), 0);
        EXPECT_EQ (std::memcmp (&byRun->decimationHistory, &bySample->decimationHistory, sizeof (byRun->decimationHistory)), 0);
        EXPECT_EQ (byRun->decimationIndex, bySample->decimationIndex);
        EXPECT_EQ (byRun->silentSubSamples, bySample->silentSubSamples);
        EXPECT_EQ (byRun->outputFilterState, bySample->outputFilterState);
        EXPECT_EQ (byRun->declickRemaining, bySample->declickRemaining);
        EXPECT_EQ (std::memcmp (&byRun->lastOutput, &bySample->lastOutput, sizeof (float)), 0); // a declick starts from it
    }
}
} // namespace

namespace
{
// The wide decimation (fused multiply-adds, eight sums) against the portable one: within float
// rounding of the sum of the products' sizes, for histories from silence to full scale.
TEST (LayerOutputRunTest, WideDecimationMatchesThePortableOne)
{
    if (vorn::processorInstructionLevel < vorn::InstructionLevel::avx2Fma)
        GTEST_SKIP() << "no AVX2 and FMA";
    auto layer = std::make_unique<EngineLayer>();
    layer->prepare (48000.0);
    // Points into the layer's own storage, so the layer must outlive every use of it.
    const float* taps = layer->decimationTaps.data();
    struct Case { const char* name; float (*value) (int j); };
    const Case cases[] {
        { "silence", [] (int) { return 0.0f; } },
        { "full-scale square", [] (int j) { return j % 7 < 3 ? 1.0f : -1.0f; } },
        { "tone", [] (int j) { return 0.8f * (float) std::sin (0.13 * j); } },
        { "tiny values", [] (int j) { return 1.0e-30f * (float) (j % 5 - 2); } },
        { "one impulse at the centre", [] (int j) { return j == 131 ? 1.0f : 0.0f; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        float history[vorn::DecimationFilter::numTaps];
        // Sums the sizes of the products, not the products: where signs cancel, the result can be
        // near 0 while the rounding still grows with the terms.
        double scale = 0.0;
        for (int j = 0; j < vorn::DecimationFilter::numTaps; ++j)
        {
            history[j] = c.value (j);
            scale += std::abs ((double) taps[j] * history[j]);
        }
        const float wide = vorn::decimateNewestFirst (taps, history);
        const float portable = [&]
        {
            // The setting lives only as long as the lambda, so the baseline level covers this one
            // call and not the next case's wide one.
            const vorn::InstructionLevelSetting baseline (vorn::InstructionLevel::baseline);
            return vorn::decimateNewestFirst (taps, history);
        }();
        // The bound is relative, about eight float epsilons of the scale, so tiny values are held
        // as tightly as full-scale ones. For silence the scale is 0 and both results must be
        // equal.
        EXPECT_LE (std::abs ((double) wide - portable), 1.0e-6 * scale) << wide << " against " << portable;
    }
}
} // namespace
