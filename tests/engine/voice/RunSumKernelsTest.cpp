#include <gtest/gtest.h>

#include "engine/dsp/InstructionLevel.h"
#include "engine/dsp/FloatRunSum.h"
#include "engine/voice/OscillatorMixKernels.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// The sum in lanes at every level the processor offers is the scalar one bit for bit at every length up
// to 70 (the lanes and the one-by-one tail), with values whose sum depends on the order it is taken in:
// sizes far apart and cancelling ones.
TEST (RunSumKernelsTest, EveryLevelGivesTheScalarSum)
{
    float (*const values[]) (int) {
        [] (int i) { return (float) std::sin (0.37 * i) * 0.8f; },
        [] (int i) { return i % 3 == 0 ? 1.0e20f : 1.0e-3f * (float) i; },
        [] (int i) { return (i % 5 == 1 ? 3.0e8f : -1.0f) * (1.0f + 0x1p-23f * (float) i) + (i % 7 == 2 ? -3.0e8f : 0.0f); },
        [] (int i) { return i % 8 == 6 ? 1.0e16f : (i % 8 == 2 ? -1.0e16f : 0.1f * (float) i); },
    };
    for (int level = 0; level <= (int) vorn::processorInstructionLevel; ++level)
        for (const auto value : values)
            for (int n = 0; n <= 70; ++n)
            {
                std::vector<float> x ((size_t) n);
                for (int i = 0; i < n; ++i)
                    x[(size_t) i] = value (i);
                const double scalar = vorn::sumAsDoubles (x.data(), n);
                const double lanes = vorn::oscillatorMixKernels[(vorn::InstructionLevel) level].sumAsDoubles (x.data(), n);
                EXPECT_EQ (std::memcmp (&scalar, &lanes, sizeof (double)), 0)
                    << "level " << level << " pattern " << (&value - values) << " n " << n << ": " << lanes << " vs " << scalar;
            }
}
} // namespace
