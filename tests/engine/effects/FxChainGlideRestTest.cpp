// The chain skips its parameter glides while they rest on unchanged inputs. Checked against the
// glide run on every sample: the smoothed values must carry the same bits after every sample, through
// settling, changes after rest (also to a value that is not a number) and back.
#include "tests/engine/effects/FxChainTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace fxGlideRest
{
using namespace fxtest;

TEST (FxChainGlideRestTest, GlidesAtRestAreSkippedWithoutChangingABit)
{
    struct Change { int samples; int index; float value; };
    const Change changes[] {
        { 4000, param::delayTime, 0.375f },   // everything settles
        { 4000, param::delayTime, 1.5f },     // one input moves after rest
        { 4000, param::verbMix, std::numeric_limits<float>::quiet_NaN() }, // glides to the default
        { 4000, param::verbMix, 0.9f },
        { 4000, param::distDrive, 100.0f },   // clamped to the range
        { 30000, param::distDrive, 100.0f },  // at rest again
    };
    FxHarness f;
    for (int k : { param::distOn, param::modFxOn, param::delayOn, param::verbOn })
        f.in[(size_t) k] = 1.0f;
    f.prepare();

    auto model = f.chain.values;
    const float s = f.chain.smoothing;
    int sample = 0;
    for (const auto& c : changes)
    {
        f.in[(size_t) c.index] = c.value;
        for (int n = 0; n < c.samples; ++n, ++sample)
        {
            f.step (0.1f, -0.1f);
            for (int k = param::distOn; k <= param::verbMix; ++k)
            {
                const auto& info = vorn::parameterTable[(size_t) k];
                const float in = f.in[(size_t) k];
                const float target = std::isfinite (in) ? (in > info.max ? info.max : (in < info.min ? info.min : in))
                                                        : info.defaultValue;
                vorn::fxGlide (model[(size_t) k], target, s);
                ASSERT_EQ (std::memcmp (&model[(size_t) k], &f.chain.values[(size_t) k], sizeof (float)), 0)
                    << info.id << " at sample " << sample;
            }
        }
    }
    EXPECT_TRUE (f.chain.valuesAtRest); // the skip was tried
}

} // namespace fxGlideRest
