/*
 * Tests Bank, which holds fixed-size sample frames and, per frame, a series of band-limited copies
 * that rebuildMipLevels derives from it. A typical test fills frames by hand or through
 * makeNoiseBank, sets frameCount, runs the rebuild and then compares the stored levels with what
 * the separate dft measures. The rebuild's flag decides whether the frame itself is also cleaned
 * in place. frameCount has to be right before the rebuild, because frames at or above it are
 * skipped.
 */
#include "engine/banks/Bank.h"
#include "engine/banks/DefaultBank.h"
#include "engine/dsp/MathConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using vorn::Bank;

using vorn::twoPi;
constexpr int N = Bank::frameSize;

// A plain double-precision DFT, independent of the FFT that builds the levels.
std::vector<std::complex<double>> dft (const Bank::Frame& samples)
{
    // The tables hold one full cycle, so an angle k * j is looked up modulo N instead of being
    // computed about a million times per spectrum: k = 3, j = 400 gives 1200 % 1024 = 176.
    std::vector<double> cosTable (N), sinTable (N);
    for (int i = 0; i < N; ++i)
    {
        cosTable[(size_t) i] = std::cos (twoPi * i / N);
        sinTable[(size_t) i] = std::sin (twoPi * i / N);
    }

    // The result is not scaled by 1 / N: a sine of amplitude A shows up with magnitude A * N / 2,
    // so 0.5 gives 256. A tolerance of 2e-4 on a bin therefore means about 4e-7 in amplitude.
    std::vector<std::complex<double>> spectrum (N);
    for (int k = 0; k < N; ++k)
    {
        double re = 0.0, im = 0.0;
        for (int j = 0; j < N; ++j)
        {
            // The largest product, 1023 * 1023 = 1046529, still fits an int.
            const auto idx = (size_t) ((k * j) % N);
            re += samples[(size_t) j] * cosTable[idx];
            im -= samples[(size_t) j] * sinTable[idx];
        }
        spectrum[(size_t) k] = { re, im };
    }
    return spectrum;
}

// Leaves the mip levels unbuilt, so callers run rebuildMipLevels themselves. The seed is a
// by-value copy, which makes the same arguments give the same noise.
std::shared_ptr<Bank> makeNoiseBank (int frameCount, unsigned seed)
{
    auto bank = std::make_shared<Bank>();
    bank->frameCount = frameCount;
    for (int f = 0; f < frameCount; ++f)
        for (int j = 0; j < N; ++j)
        {
            seed = seed * 1664525u + 1013904223u;
            // Samples land in about 0 to 0.6 with a mean near 0.3. That gives the clean a DC to
            // remove, yet leaves the peak well below 1, so these frames are not normalised.
            bank->frames[(size_t) f][(size_t) j] = 0.3f + 0.6f * (float) ((seed >> 8) & 0xffff) / 65535.0f - 0.3f;
        }
    return bank;
}

TEST (BankTest, NewBankIsZeroWithFourFrames)
{
    auto bank = std::make_shared<Bank>();
    EXPECT_EQ (bank->frameCount, 4);
    for (const auto& frame : bank->frames)
        for (float s : frame)
            ASSERT_EQ (s, 0.0f);
    for (const auto& levels : bank->mipLevels)
        for (const auto& level : levels)
            for (float s : level)
                ASSERT_EQ (s, 0.0f);
}

TEST (BankTest, HarmonicLimitsHalveDownToOne)
{
    // The limits follow 512 / 2^m - 1. At level 9 that would be 0, an empty level, so the last
    // entry stays at 1.
    const int expected[] = { 511, 255, 127, 63, 31, 15, 7, 3, 1, 1 };
    for (int m = 0; m < Bank::numMipLevels; ++m)
        EXPECT_EQ (Bank::harmonicLimit (m), expected[m]) << "level " << m;
}

// Every level keeps exactly harmonics 1..k of the (cleaned) frame: nothing above the limit, no DC,
// no Nyquist, and the kept harmonics unchanged.
TEST (BankTest, MipLevelsAreBandLimited)
{
    auto bank = makeNoiseBank (2, 12345u);
    bank->frames[1][17] += 0.5f; // a frame with a sharp edge and a large Nyquist component
    bank->rebuildMipLevels (true);

    for (int f = 0; f < 2; ++f)
    {
        // Taken after the rebuild, so the reference is the cleaned frame that the levels were made
        // from, not the raw noise.
        const auto frameSpectrum = dft (bank->frames[(size_t) f]);
        ASSERT_GT (std::abs (frameSpectrum[N / 2]), 0.1) << "the fixture must carry a Nyquist component";

        for (int m = 0; m < Bank::numMipLevels; ++m)
        {
            const int k = Bank::harmonicLimit (m);
            const auto spectrum = dft (bank->mipLevels[(size_t) f][(size_t) m]);

            EXPECT_NEAR (std::abs (spectrum[0]), 0.0, 2e-4) << "DC, frame " << f << " level " << m;
            EXPECT_NEAR (std::abs (spectrum[N / 2]), 0.0, 2e-4) << "Nyquist, frame " << f << " level " << m;

            for (int bin = 1; bin < N / 2; ++bin)
            {
                // At level 7 the limit is 3: bins 1 to 3 must equal the frame's and bins 4 to 511
                // must be zero.
                const auto kept = bin <= k ? frameSpectrum[(size_t) bin] : std::complex<double> {};
                ASSERT_NEAR (std::abs (spectrum[(size_t) bin] - kept), 0.0, 2e-4)
                    << "frame " << f << " level " << m << " bin " << bin;
                // The upper half mirrors the lower half (the level is real).
                ASSERT_NEAR (std::abs (spectrum[(size_t) (N - bin)] - std::conj (spectrum[(size_t) bin])), 0.0, 2e-4);
            }
        }
    }
}

TEST (BankTest, LevelsEightAndNineAreTheSameFirstHarmonic)
{
    auto bank = makeNoiseBank (1, 777u);
    bank->rebuildMipLevels (true);

    const auto spectrum = dft (bank->frames[0]);
    for (int j = 0; j < N; ++j)
    {
        // A real harmonic splits evenly between bin 1 and its mirror bin N - 1, hence the factor 2
        // / N. The bin's argument is the phase of the cosine.
        const double expected = 2.0 * std::abs (spectrum[1]) / N * std::cos (twoPi * j / N + std::arg (spectrum[1]));
        ASSERT_EQ (bank->mipLevels[0][8][(size_t) j], bank->mipLevels[0][9][(size_t) j]);
        ASSERT_NEAR (bank->mipLevels[0][9][(size_t) j], expected, 1e-5) << j;
    }
}

TEST (BankTest, LevelZeroIsTheCleanedFrameWithoutNyquist)
{
    auto bank = makeNoiseBank (1, 99u);
    bank->rebuildMipLevels (true);

    const auto& frame = bank->frames[0];
    // Correlating with +1, -1, +1, ... and dividing by N gives the Nyquist amplitude. No factor 2
    // is needed, since bin 512 is its own mirror.
    double nyquist = 0.0;
    for (int j = 0; j < N; ++j)
        nyquist += (j % 2 == 0 ? 1.0 : -1.0) * frame[(size_t) j];
    nyquist /= N;

    for (int j = 0; j < N; ++j)
        ASSERT_NEAR (bank->mipLevels[0][0][(size_t) j], frame[(size_t) j] - (j % 2 == 0 ? nyquist : -nyquist), 2e-6) << j;
}

// How a clean rebuild treats a frame: mean removed, peaks above 1 normalised, non-finite samples zeroed.
TEST (BankTest, CleanRebuildRemovesDcZeroesNonFiniteAndNormalisesLoudFrames)
{
    struct Case
    {
        const char* name;
        std::function<float (int)> input;
        std::function<double (int)> expected;
    };

    const auto sine = [] (int j) { return std::sin (twoPi * j / N); };

    // Sum of the finite samples of the NaN case, divided by 1024.
    double nanCaseMean = 0.0;
    // The divisor is still 1024, so the NaN counts as a zero sample: the mean is about 0.19977,
    // not 0.2. Sample 10 itself ends at exactly 0, without the mean subtracted.
    for (int j = 0; j < N; ++j)
        if (j != 10)
            nanCaseMean += (0.5 * sine (j) + 0.2);
    nanCaseMean /= N;

    // Dropping two samples leaves a mean of about -2.1e-5, which is larger than the 1e-6 tolerance
    // and so has to be in the expected values.
    double infCaseMean = 0.0;
    for (int j = 0; j < N; ++j)
        if (j != 3 && j != 4)
            infCaseMean += 0.5 * (double) (float) sine (j);
    infCaseMean /= N;

    // The peak is measured after the mean is removed: 0.5 + 1.5 * sine reaches 2.0 raw, but is
    // divided by 1.5. In the huge case the mean is -max * 1022 / 1024, so sample 0 becomes max *
    // 2046 / 1024, beyond float range, and the others -max * 2 / 1024. Their ratio is the expected
    // -1 / 1023.
    const std::vector<Case> cases = {
        { "square with peak exactly 1 is not scaled",
          [] (int j) { return j < N / 2 ? 1.0f : -1.0f; },
          [] (int j) { return j < N / 2 ? 1.0 : -1.0; } },
        { "peak 1.5 after removing the DC is divided by 1.5",
          [&] (int j) { return (float) (0.5 + 1.5 * sine (j)); },
          [&] (int j) { return sine (j); } },
        { "quiet frame only loses its DC",
          [&] (int j) { return (float) (0.25 + 0.5 * sine (j)); },
          [&] (int j) { return 0.5 * sine (j); } },
        { "a NaN becomes 0 and is left out of the mean",
          [&] (int j) { return j == 10 ? std::numeric_limits<float>::quiet_NaN() : (float) (0.5 * sine (j) + 0.2); },
          [&] (int j) { return j == 10 ? 0.0 : 0.5 * sine (j) + 0.2 - nanCaseMean; } },
        { "infinities become 0",
          [&] (int j) { return j == 3 ? std::numeric_limits<float>::infinity() : (j == 4 ? -std::numeric_limits<float>::infinity() : (float) (0.5 * sine (j))); },
          [&] (int j) { return j == 3 || j == 4 ? 0.0 : 0.5 * sine (j) - infCaseMean; } },
        { "huge finite samples do not overflow",
          [] (int j) { return j == 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max(); },
          [] (int j) { return j == 0 ? 1.0 : -1.0 / 1023.0; } },
    };

    for (const auto& c : cases)
    {
        auto bank = std::make_shared<Bank>();
        bank->frameCount = 1;
        for (int j = 0; j < N; ++j)
            bank->frames[0][(size_t) j] = c.input (j);

        bank->rebuildMipLevels (true);

        for (int j = 0; j < N; ++j)
        {
            ASSERT_TRUE (std::isfinite (bank->frames[0][(size_t) j])) << c.name << " sample " << j;
            ASSERT_NEAR (bank->frames[0][(size_t) j], c.expected (j), 1e-6) << c.name << " sample " << j;
        }
        for (const auto& level : bank->mipLevels[0])
            for (float s : level)
                ASSERT_TRUE (std::isfinite (s)) << c.name;
    }
}

TEST (BankTest, RebuildWithoutCleaningKeepsTheFrameAndStillDropsDcAndNyquist)
{
    auto bank = std::make_shared<Bank>();
    bank->frameCount = 1;
    for (int j = 0; j < N; ++j)
        bank->frames[0][(size_t) j] = (float) (1.01 * std::sin (twoPi * 3 * j / N) + 0.3 + (j % 2 == 0 ? 0.1 : -0.1));
    bank->frames[0][5] = std::numeric_limits<float>::quiet_NaN();
    const auto before = bank->frames[0];

    bank->rebuildMipLevels (false);

    // Sample 5 is skipped because a NaN never compares equal, even to its own copy.
    for (int j = 0; j < N; ++j)
        if (j != 5)
            ASSERT_EQ (bank->frames[0][(size_t) j], before[(size_t) j]);
    EXPECT_TRUE (std::isnan (bank->frames[0][5])) << "without cleaning the frame itself is not touched";

    // The non-finite sample must not poison the levels.
    for (const auto& level : bank->mipLevels[0])
        for (float s : level)
            ASSERT_TRUE (std::isfinite (s));

    const auto spectrum = dft (bank->mipLevels[0][0]);
    EXPECT_NEAR (std::abs (spectrum[0]), 0.0, 2e-4);
    EXPECT_NEAR (std::abs (spectrum[N / 2]), 0.0, 2e-4);
    // Harmonic 3 should measure 517.12, give or take 20.48. The slack covers the replaced sample,
    // but would still catch a normalised level: without DC the peak is about 1.11, and dividing by
    // it would give about 466.
    EXPECT_NEAR (std::abs (spectrum[3]), 1.01 * N / 2, 0.02 * N);
}

TEST (BankTest, FramesAtAndAboveTheFrameCountAreLeftAlone)
{
    auto bank = std::make_shared<Bank>();
    bank->frameCount = 2;
    for (int f = 0; f < Bank::maxFrames; ++f)
        for (int j = 0; j < N; ++j)
            bank->frames[(size_t) f][(size_t) j] = 5.0f; // loud, so cleaning would change it

    bank->rebuildMipLevels (true);

    EXPECT_EQ (bank->frames[1][0], 0.0f) << "frame 1 is cleaned (constant -> 0)";
    for (int f = 2; f < Bank::maxFrames; ++f)
    {
        EXPECT_EQ (bank->frames[(size_t) f][0], 5.0f);
        EXPECT_EQ (bank->mipLevels[(size_t) f][0][0], 0.0f);
    }
}

TEST (BankTest, FrameCountOutsideItsRangeNeverReachesBeyondTheArrays)
{
    for (int count : { -1, 0, 17, 1000 })
    {
        auto bank = makeNoiseBank (Bank::maxFrames, 5u);
        // Set after the fill, so all 16 frames hold data while the count is out of range.
        // framesInUse clamps: -1 gives 0, and 17 and 1000 give 16.
        bank->frameCount = count;
        bank->rebuildMipLevels (true); // must not read or write outside the 16 frames
        EXPECT_EQ (bank->framesInUse(), count < 0 ? 0 : std::min (count, Bank::maxFrames));
    }
}

TEST (BankTest, DefaultBankHoldsSineTriangleSawSquare)
{
    const auto bank = vorn::makeDefaultBank();
    ASSERT_EQ (bank->frameCount, 4);

    // The positions include both sides of the quarter and half cycle, where the square jumps, and
    // both ends of the frame.
    for (int j : { 0, 1, 128, 255, 256, 511, 512, 700, 1023 })
    {
        const double a = (double) j / N;
        EXPECT_NEAR (bank->frames[0][(size_t) j], std::sin (twoPi * a), 1e-6) << j;
        // The sampled saw carries a DC of -1/1024 that the clean removes; the triangle has none.
        const double sawMean = -1.0 / N;
        EXPECT_NEAR (bank->frames[1][(size_t) j], 1.0 - 4.0 * std::abs (a - 0.5), 1e-6) << j;
        EXPECT_NEAR (bank->frames[2][(size_t) j], 2.0 * a - 1.0 - sawMean, 1e-6) << j;
        // Exact comparison works here because the square has mean 0 and peak 1, so the clean
        // leaves its samples untouched.
        EXPECT_EQ (bank->frames[3][(size_t) j], a < 0.5 ? 1.0f : -1.0f) << j;
    }

    // Levels are built: the sine's level 9 is the sine itself.
    for (int j = 0; j < N; j += 97)
        EXPECT_NEAR (bank->mipLevels[0][9][(size_t) j], std::sin (twoPi * j / N), 1e-5);
    EXPECT_EQ (bank->mipLevels[4][0][100], 0.0f) << "frames beyond the count stay empty";
}

} // namespace
