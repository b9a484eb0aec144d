// With flush-to-zero and denormals-are-zero off, the tails of every effect (the lines, the filter
// and feedback states) never hold subnormal numbers, on which each step would be many times slower.
#include "tests/engine/effects/FxChainTestSupport.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>

namespace fxTail
{
using namespace fxtest;

int countSubnormals (const vorn::FxChain& chain)
{
    int count = 0;
    const auto check = [&count] (float v) { count += std::fpclassify (v) == FP_SUBNORMAL ? 1 : 0; };
    for (const auto* lines : { &chain.chorusLines, &chain.flangerLines, &chain.delayLines, &chain.preDelayLines })
        for (const auto& line : *lines)
            for (float v : line.buffer)
                check (v);
    for (const auto* lines : { &chain.tankLines, &chain.diffuserLines })
        for (const auto& line : *lines)
            for (float v : line.buffer)
                check (v);
    for (const auto* pair : { &chain.toneState, &chain.chorusFeedback, &chain.flangerFeedback, &chain.phaserFeedback,
                              &chain.delayLowState, &chain.delayHighState })
        for (float v : *pair)
            check (v);
    for (const auto& stages : chain.phaserStages)
        for (float v : stages)
            check (v);
    for (float v : chain.tankDamping)
        check (v);
    return count;
}

TEST (FxChainTailTest, TailsDieAwayWithoutSubnormals)
{
    const unsigned savedControl = _mm_getcsr();
    _mm_setcsr (savedControl & ~0x8040u); // flush-to-zero and denormals-are-zero off

    for (const int modulationMode : { 0, 2 }) // chorus (the flanger runs beside it), phaser
    {
        FxHarness f;
        for (int k : { param::distOn, param::modFxOn, param::delayOn, param::verbOn })
            f.in[(size_t) k] = 1.0f;
        f.in[param::modFxMode] = (float) modulationMode;
        f.in[param::verbDecay] = 0.2f;
        f.in[param::delayFeedback] = 0.3f;
        f.in[param::delayTime] = 0.05f;
        f.prepare();
        Noise noise;
        f.run (f.samples (0.1), [&] (int) { return std::pair { noise.next(), noise.next() }; });
        for (int half = 0; half < 12; ++half)
        {
            f.silence (f.samples (0.5));
            ASSERT_EQ (countSubnormals (f.chain), 0) << "mode " << modulationMode << ", after " << (half + 1) * 0.5 << " s";
        }
    }

    _mm_setcsr (savedControl);
}

} // namespace fxTail
