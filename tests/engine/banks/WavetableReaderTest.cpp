#include "engine/banks/WavetableReader.h"
#include "engine/dsp/PhaseWrap.h"

#include "tests/engine/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace
{
using soundtest::twoPi;
using vorn::readWavetable;

// Linear interpolation of a 1024-point sine is within about 5e-6; the float FFT adds about 1e-6.
constexpr double sineTolerance = 2.0e-5;

TEST (WavetableReaderTest, SineBankReadsTheSineAtAnyPhaseAndMipLevel)
{
    const auto bank = soundtest::makeSineBank();
    const double phases[] = { 0.0, 0.1, 0.25, 0.3337, 0.5, 0.75, 0.999, -0.25, 1.25, 3.6, -7.125 };
    const float levels[] = { 0.0f, 1.0f, 2.5f, 6.75f, 9.0f, 12.0f, -3.0f };

    for (double phase : phases)
        for (float level : levels)
        {
            const double expected = std::sin (twoPi * phase);
            EXPECT_NEAR (readWavetable (*bank, phase, 0.0f, level, false), expected, sineTolerance) << phase << " " << level;
            EXPECT_NEAR (readWavetable (*bank, phase, 0.0f, level, true), expected, sineTolerance) << phase << " " << level;
        }
}

TEST (WavetableReaderTest, ScanBlendsNeighbouringFramesAndClampsToTheBank)
{
    // Frame f is harmonic f + 1 at amplitude 1 / (f + 1).
    const auto bank = soundtest::makeBank (3, [] (int f, double x) { return std::sin (twoPi * (f + 1) * x) / (f + 1); });
    const auto frame = [] (int f, double x) { return std::sin (twoPi * (f + 1) * x) / (f + 1); };

    struct Case { float scan; int f0; int f1; double u; };
    const Case cases[] = {
        { 0.0f, 0, 1, 0.0 }, { 0.25f, 0, 1, 0.5 }, { 0.5f, 1, 2, 0.0 }, { 0.75f, 1, 2, 0.5 },
        { 1.0f, 2, 2, 0.0 }, { -2.0f, 0, 1, 0.0 }, { 7.0f, 2, 2, 0.0 }, { 0.1f, 0, 1, 0.2 },
    };
    for (const auto& c : cases)
        for (double phase : { 0.05, 0.2, 0.61, 0.9 })
        {
            const double expected = (1.0 - c.u) * frame (c.f0, phase) + c.u * frame (c.f1, phase);
            EXPECT_NEAR (readWavetable (*bank, phase, c.scan, 0.0f, false), expected, 4.0e-5) << c.scan << " " << phase;
            EXPECT_NEAR (readWavetable (*bank, phase, c.scan, 0.0f, true), expected, 4.0e-5) << c.scan << " " << phase;
        }
}

TEST (WavetableReaderTest, MipLevelBlendsBandLimitedLevels)
{
    // Harmonic 300 lives in level 0 only (level 1 keeps harmonics up to 255).
    const auto bank = soundtest::makeBank (1, [] (int, double x) { return 0.5 * std::sin (twoPi * x) + 0.5 * std::sin (twoPi * 300.0 * x); });

    for (int j : { 3, 100, 411, 777 })
    {
        const double x = (double) j / 1024.0;
        const double low = 0.5 * std::sin (twoPi * x);
        const double high = 0.5 * std::sin (twoPi * 300.0 * x);
        EXPECT_NEAR (readWavetable (*bank, x, 0.0f, 0.0f, false), low + high, 1.0e-5) << j;
        EXPECT_NEAR (readWavetable (*bank, x, 0.0f, 0.25f, false), low + 0.75 * high, 1.0e-5) << j;
        EXPECT_NEAR (readWavetable (*bank, x, 0.0f, 1.0f, false), low, 1.0e-5) << j;
        EXPECT_NEAR (readWavetable (*bank, x, 0.0f, 20.0f, false), low, 1.0e-5) << j;
        EXPECT_NEAR (readWavetable (*bank, x, 0.0f, -1.0f, false), low + high, 1.0e-5) << j;
    }
}

TEST (WavetableReaderTest, TinyNegativePhaseReadsTheStartOfTheCycle)
{
    // The wrap of a tiny negative phase rounds to exactly 1.0, so the read index would be 1024, one
    // past the table. Level 0 holds 1.0 at index 0 and level 1 (next in memory) only 0.5.
    const auto bank = soundtest::makeBank (1, [] (int, double x) { return 0.5 * std::cos (twoPi * x) + 0.5 * std::cos (twoPi * 400.0 * x); });
    constexpr double tinyNegative = -1.0e-18;
    ASSERT_EQ (vorn::wrapPhase (tinyNegative), 1.0);

    for (bool fast : { false, true })
    {
        EXPECT_EQ (readWavetable (*bank, tinyNegative, 0.0f, 0.0f, fast), readWavetable (*bank, 0.0, 0.0f, 0.0f, fast));
        EXPECT_NEAR (readWavetable (*bank, tinyNegative, 0.0f, 0.0f, fast), 1.0, 1.0e-5);
        EXPECT_NEAR (readWavetable (*bank, tinyNegative, 0.0f, 0.5f, fast), 0.75, 1.0e-5);
        EXPECT_NEAR (readWavetable (*bank, -1.0e-300, 0.0f, 0.0f, fast), 1.0, 1.0e-5);
    }

    // Just below 1 still interpolates between the last sample and the first.
    const double nearOne = 1.0 - 0.25 / 1024.0;
    const double last = 0.5 * std::cos (twoPi * 1023.0 / 1024.0) + 0.5 * std::cos (twoPi * 400.0 * 1023.0 / 1024.0);
    EXPECT_NEAR (readWavetable (*bank, nearOne, 0.0f, 0.0f, false), 0.25 * last + 0.75 * 1.0, 1.0e-5);
}

TEST (WavetableReaderTest, TinyNegativePhaseAtTheLastFrameAndLevelStaysInTheBank)
{
    const auto bank = soundtest::makeBank (16, [] (int f, double x) { return std::cos (twoPi * x) * (f + 1) / 16.0; });
    EXPECT_EQ (readWavetable (*bank, -1.0e-17, 1.0f, 9.0f, false), readWavetable (*bank, 0.0, 1.0f, 9.0f, false));
    EXPECT_NEAR (readWavetable (*bank, -1.0e-17, 1.0f, 9.0f, true), 1.0, 1.0e-5);
}

TEST (WavetableReaderTest, FastPathGivesTheSameValues)
{
    const auto bank = soundtest::makeBank (5, [] (int f, double x) { return std::sin (twoPi * x * (f + 1)) * 0.5 + 0.3 * std::sin (twoPi * 37.0 * x + f); });
    std::mt19937 random (7);
    std::uniform_real_distribution<double> phaseDist (-3.0, 3.0);
    std::uniform_int_distribution<int> pick (0, 3);

    for (int i = 0; i < 20000; ++i)
    {
        // Mix of exact sample positions, exact frames and whole levels (the cases the fast path skips).
        const double phase = pick (random) == 0 ? (double) (i % 1024) / 1024.0 : phaseDist (random);
        const float scan = pick (random) == 0 ? (float) (i % 5) / 4.0f : (float) (phaseDist (random) / 3.0);
        const float level = pick (random) == 0 ? (float) (i % 10) : (float) (phaseDist (random) * 4.0);
        EXPECT_EQ (readWavetable (*bank, phase, scan, level, true), readWavetable (*bank, phase, scan, level, false))
            << phase << " " << scan << " " << level;
    }
}

TEST (WavetableReaderTest, SingleFrameBankIgnoresScan)
{
    const auto bank = soundtest::makeSineBank();
    for (float scan : { 0.0f, 0.5f, 1.0f })
        EXPECT_EQ (readWavetable (*bank, 0.3, scan, 2.0f, false), readWavetable (*bank, 0.3, 0.0f, 2.0f, false));
}


TEST (WavetableReaderTest, KeptPlanReadsWhatAFreshReadGivesBitForBit)
{
    // One plan kept across a walk of banks, frame counts, scans and levels (edges, non-numbers,
    // infinities, negative zero, denormals) must read exactly what readWavetable computes afresh.
    auto three = soundtest::makeBank (3, [] (int f, double x) { return std::sin (twoPi * (f + 1) * x) / (f + 1); });
    const auto one = soundtest::makeSineBank();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float scans[] = { 0.0f, -0.0f, 0.25f, 0.5f, 1.0f, 1.0e-40f, -1.0e-40f, 0.999999f, nan, inf, -inf, 7.0f };
    const float levels[] = { 0.0f, -0.0f, 0.5f, 1.0e-40f, 8.0f, 8.999999f, 9.0f, 12.0f, nan, inf, -inf, -3.0f };
    const double phases[] = { 0.0, 0.37, 0.999999999, -1.0e-300, 1.0, 2.5, -0.75, std::nan (""), 1.0e300 };

    vorn::WavetableReadPlan plan;
    int checked = 0;
    for (const vorn::Bank* bank : { three.get(), one.get(), three.get() })
        for (float scan : scans)
            for (float level : levels)
                for (int frames : { 3, 3, 2, 3 }) // repeats keep the plan; 2 shrinks the bank in place
                {
                    if (bank == three.get())
                        three->frameCount = frames;
                    vorn::planWavetableRead (*bank, scan, level, plan);
                    for (double phase : phases)
                        for (bool fast : { false, true })
                        {
                            const float kept = vorn::readPlannedWavetable (plan, phase, fast);
                            const float fresh = readWavetable (*bank, phase, scan, level, fast);
                            ASSERT_EQ (std::memcmp (&kept, &fresh, sizeof (float)), 0)
                                << "frames " << frames << " scan " << scan << " level " << level << " phase " << phase;
                            ++checked;
                        }
                }
    EXPECT_GT (checked, 10000);
}

} // namespace
