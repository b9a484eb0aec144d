/*
 * Checks the banks that makeBankById builds against references computed here in double precision.
 * For the additive and spectral ids, a formula passes through harmonicSum and cleaned, and
 * expectFrameMatches compares the result with the bank at ten positions. Procedural banks
 * alternate: even frames are checked against hand-worked shape values, and odd frames against a
 * blend that morphReference makes from the bank's own even frames. Further tests cover the default
 * bank, unknown ids, and the finiteness and loudness of the known ones.
 */
#include "engine/banks/BuiltInBanks.h"
#include "engine/banks/DefaultBank.h"
#include "engine/dsp/MathConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
using vorn::Bank;

using vorn::pi;
constexpr int frameSize = Bank::frameSize;

using Frame = std::array<double, frameSize>;

// The clean of a rebuild: mean out, peaks above 1 normalised (reference in double).
Frame cleaned (const Frame& in)
{
    // Expects finite input, as non-finite samples get no special treatment here. A silent frame
    // comes back as zeros, because the division is skipped unless the peak is above 1.
    Frame stored {};
    double mean = 0.0;
    for (int j = 0; j < frameSize; ++j)
    {
        stored[(size_t) j] = (double) (float) in[(size_t) j]; // the bank holds floats
        mean += stored[(size_t) j] / frameSize;
    }
    // The peak is taken after the mean is out, so an offset can raise it: a wave between -1 and 1
    // with mean -0.5 peaks at 1.5.
    double peak = 0.0;
    for (auto& v : stored)
    {
        v -= mean;
        peak = std::max (peak, std::abs (v));
    }
    if (peak > 1.0)
        for (auto& v : stored)
            v /= peak;
    return stored;
}

// Adds up harmonics 1 to the given count, scales the sum to a peak of 1 and applies the bank's
// clean. Amplitudes may be negative, which flips that partial.
Frame harmonicSum (int harmonics, const std::function<double (int)>& amplitude, const std::function<double (int)>& phase,
                   double minimumPeak)
{
    Frame out {};
    for (int k = 1; k <= harmonics; ++k)
        for (int j = 0; j < frameSize; ++j)
            out[(size_t) j] += amplitude (k) * std::sin (2.0 * pi * k * j / frameSize + phase (k));
    double peak = 0.0;
    for (double v : out)
        peak = std::max (peak, std::abs (v));
    // The threshold prevents dividing by zero or by a vanishing peak; a sum at or below it stays
    // unscaled. Rounding to float mirrors the precision of the stored samples.
    if (peak > minimumPeak)
        for (auto& v : out)
            v = (double) (float) (v / peak);
    // Whole harmonics average to zero over a cycle, so this step mainly takes out the small mean
    // left by rounding.
    return cleaned (out);
}

// Reference frames written straight from the recipe formulas, for a few ids and frames.
Frame additiveReference (int id, int i)
{
    const auto zero = [] (int) { return 0.0; };
    // Each case is a rule from harmonic k and frame index i to an amplitude, so i changes the
    // timbre from frame to frame.
    switch (id)
    {
        // Odd harmonics only. In frame 0 harmonic 1 gets exp (-1/3) = 0.717 and harmonic 3 gets
        // exp (-1) / 3 = 0.123; a larger i slows the decay and brightens the frame.
        case 1: return harmonicSum (48, [i] (int k) { return k % 2 == 1 ? std::exp (-(double) k / (2 * i + 3)) / k : 0.0; }, zero, 0.0);
        // The terms are added rather than chosen between, so partials that meet would sum: at i =
        // 6, harmonic 19 would get 0.28 + 0.12. Frame 5 has harmonics 1, 8, 17 and 18.
        case 3: return harmonicSum (48, [i] (int k) { return (k == 1 ? 1.0 : 0.0) + (k == i + 3 ? 0.5 : 0.0) + (k == 2 * i + 7 ? 0.28 : 0.0) + (k == i + 13 ? 0.12 : 0.0); }, zero, 0.0);
        case 9: return harmonicSum (48, [i] (int k) { return k == 1 ? 1.0 : k == 2 ? 0.1 * i + 0.2 : k == 4 ? 0.7 : k == 8 ? 0.08 * i : 0.0; }, zero, 0.0);
        case 11: return harmonicSum (48, [i] (int k) { return (k == 1 ? 1.0 : 0.0) + (k == i + 5 ? 0.7 : 0.0) + (k == 17 - i ? 0.4 : 0.0) + (k == i + 23 ? 0.2 : 0.0); },
                                     [i] (int k) { return (k % 3) * 0.14 * i; }, 0.0);
        // The integer division (k - 1) / 2 alternates the sign over the odd harmonics: 1, 3, 5
        // give +, -, +. Frame 0 is 1, -1/9, 1/25, a triangle series; by frame 4 the exponent has
        // dropped to 1.36.
        case 15: return harmonicSum (48, [i] (int k) { return k % 2 == 1 ? std::pow (-1.0, (k - 1) / 2) / std::pow ((double) k, 2.0 - 0.16 * i) : 0.0; },
                                     [i] (int k) { return (k % 3) * 0.14 * i; }, 0.0);
        // ADD_FAILURE is used because ASSERT macros need a void function. The test fails and
        // carries on with a zero frame.
        default: ADD_FAILURE() << "no reference for " << id; return {};
    }
}

Frame spectralReference (int id, int i)
{
    // Runs from 0 in frame 0 to 1 in frame 7.
    const double c = i / 7.0;
    const auto g = [] (double v) { return std::exp (-v * v); };
    switch (id)
    {
        // A falling spectrum with a moving notch: its centre goes from harmonic 5 in frame 0 to 13
        // in frame 7, where the amplitude drops to 15 %.
        case 200: return harmonicSum (96, [&] (int k) { const double b = k == 1 ? 1.1 : std::exp (-k / (24.0 * c + 10.0)) / std::pow ((double) k, 0.75);
                                                        return b * (1.0 - 0.85 * g ((k - (8.0 * c + 5.0)) / 1.4)); },
                                      [] (int) { return 0.0; }, 1e-9);
        case 202: return harmonicSum (96, [&] (int k) { return k == 1 ? 0.8 : std::sin (pi * k * (0.26 * c + 0.13)) * std::exp (-k / 30.0) / std::sqrt ((double) k); },
                                      [&] (int k) { return (k % 4) * 0.18 * c; }, 1e-9);
        default: ADD_FAILURE() << "no reference for " << id; return {};
    }
}

// The wave shapes' stored frames (mean removed, peaks above 1 normalised), worked out by hand at
// phases 0, 1/32, 1/16, 1/8, 1/4, 1/2 and 3/4. The saw's sampled ramp has the mean -1/1024; the
// pulses' means are -0.5 and -0.75, which lifts their peaks to 1.5 and 1.75. The sums of sines are
// given by their partials (harmonic: amplitude) over their peak bound; at phase 1/32 harmonic h has
// sin (h pi / 16), at 1/16 sin (h pi / 8), and the phases 1/32 and 1/16 are the ones where the upper
// partials (4, 8, 13) show.
constexpr int shapeSamples[7] { 0, 32, 64, 128, 256, 512, 768 };

std::array<double, 7> handWorkedShape (int shape)
{
    // The square root of one half is the sine at phase 1/8; s is what removing the saw's mean of
    // -1/1024 adds to each of its samples.
    const double r = std::sqrt (0.5);
    const double s = 1.0 / frameSize;
    const auto a = [] (double h) { return std::sin (h * pi / 16.0); }; // phase 1/32
    const auto b = [] (double h) { return std::sin (h * pi / 8.0); };  // phase 1/16
    switch (shape)
    {
        case 0: return { 0.0, a (1), b (1), r, 1.0, 0.0, -1.0 };                                            // sine
        case 1: return { -1.0, -0.875, -0.75, -0.5, 0.0, 1.0, 0.0 };                                        // triangle
        case 2: return { -1.0 + s, -0.9375 + s, -0.875 + s, -0.75 + s, -0.5 + s, s, 0.5 + s };              // saw
        case 3: return { 1.0, 1.0, 1.0, 1.0, 1.0, -1.0, -1.0 };                                             // square
        case 4: return { 1.0, 1.0, 1.0, 1.0, -1.0 / 3.0, -1.0 / 3.0, -1.0 / 3.0 };                          // pulse 25 %
        // The high part becomes 1 + 0.75 = 1.75 and the low part -1 + 0.75 = -0.25; dividing by
        // 1.75 gives 1 and -1/7. Sample 128 is already low, as the pulse ends there.
        case 5: return { 1.0, 1.0, 1.0, -1.0 / 7.0, -1.0 / 7.0, -1.0 / 7.0, -1.0 / 7.0 };                   // pulse 12.5 %
        case 6: return { 0.0, (a (1) + 0.5 * a (2) + 0.3 * a (4)) / 1.8, (b (1) + 0.5 * b (2) + 0.3) / 1.8, // organ 1: 1, 2: 0.5, 4: 0.3
                         (0.5 + r) / 1.8, 1.0 / 1.8, 0.0, -1.0 / 1.8 };
        // At phase 1/8 harmonics 7 and 13 both give -r, hence (1 - 0.7 - 0.5) * r = -0.2 * r.
        case 7: return { 0.0, (a (1) + 0.7 * a (7) + 0.5 * a (13)) / 2.2, (b (1) + 0.7 * b (7) + 0.5 * b (13)) / 2.2, // metallic 1, 7: 0.7, 13: 0.5
                         -0.2 * r / 2.2, 0.8 / 2.2, 0.0, -0.8 / 2.2 };
        case 8: return { 0.0, (a (1) + 0.6 * a (3) + 0.3) / 1.9, (b (1) + 0.6 * b (3)) / 1.9,              // bell 1, 3: 0.6, 8: 0.3
                         1.6 * r / 1.9, 0.4 / 1.9, 0.0, -0.4 / 1.9 };
        // At phase 1/16 harmonic 5 has the same sine as harmonic 3, so their amplitudes combine to
        // 0.95.
        case 9: return { 0.0, (a (1) + 0.6 * a (3) + 0.35 * a (5)) / 1.95, (b (1) + 0.95 * b (3)) / 1.95,  // hollow 1, 3: 0.6, 5: 0.35
                         1.25 * r / 1.95, 0.75 / 1.95, 0.0, -0.75 / 1.95 };
        default: ADD_FAILURE() << "no shape " << shape; return {};
    }
}

// The in-between frames of a procedural variant from the bank's own shape frames: each is 72 % the
// mean of its neighbours plus 28 % of the family's cyclic contour (shifted by 1/8 cycle in odd
// variants), cleaned.
std::array<Frame, 3> morphReference (const Bank& bank, const std::array<double, 8>& contour, bool odd)
{
    // Entry m stands for bank frame 2m + 1, between frames 2m and 2m + 2. Those neighbours are
    // read from the bank as stored, so they need a check of their own.
    std::array<Frame, 3> frames {};
    for (int m = 0; m < 3; ++m)
    {
        Frame raw {};
        for (int j = 0; j < frameSize; ++j)
        {
            // An eighth of a cycle is exactly one contour point, so odd variants start at
            // contour[1]. Taking off the floor keeps t below 1 and idx within 0 to 7.
            double t = (double) j / frameSize + (odd ? 0.125 : 0.0);
            t -= std::floor (t);
            const double u = 8.0 * t;
            const int idx = (int) std::floor (u);
            // Linear interpolation, with point 7 leading back to point 0. For contour row 0, even,
            // j = 64 gives u = 0.5 and p = 0 + 0.7 * 0.5 = 0.35, which adds 0.098 to the sample.
            const double p = contour[(size_t) idx] + (contour[(size_t) ((idx + 1) % 8)] - contour[(size_t) idx]) * (u - idx);
            raw[(size_t) j] = 0.28 * p + ((double) bank.frames[(size_t) (2 * m)][(size_t) j]
                                          + (double) bank.frames[(size_t) (2 * m + 2)][(size_t) j]) * 0.5 * 0.72;
        }
        frames[(size_t) m] = cleaned (raw);
    }
    return frames;
}

// Includes both ends of the frame and both sides of the quarter and half cycle, where pulses and
// squares jump.
const int positions[] = { 0, 1, 127, 255, 256, 500, 511, 512, 777, 1023 };

void expectFrameMatches (const Bank& bank, int frame, const Frame& expected, const char* what)
{
    for (int j : positions)
        EXPECT_NEAR (bank.frames[(size_t) frame][(size_t) j], expected[(size_t) j], 2e-6) << what << " frame " << frame << " sample " << j;
}

TEST (BuiltInBanksTest, AdditiveRecipesMatchTheirFormulas)
{
    const struct { int id; std::vector<int> frames; } cases[] = {
        { 1, { 0, 7 } }, { 3, { 0, 5 } }, { 9, { 0, 7 } }, { 11, { 3, 7 } }, { 15, { 0, 4 } },
    };

    for (const auto& c : cases)
    {
        // The frame count is asserted before any comparison, since the formulas depend on a frame
        // index from 0 to 7.
        const auto bank = vorn::makeBankById (c.id);
        ASSERT_EQ (bank->frameCount, 8) << c.id;
        for (int frame : c.frames)
            expectFrameMatches (*bank, frame, additiveReference (c.id, frame), ("additive " + std::to_string (c.id)).c_str());
    }
}

TEST (BuiltInBanksTest, SpectralRecipesMatchTheirFormulasAndPeakAtOne)
{
    for (int id : { 200, 202 })
    {
        const auto bank = vorn::makeBankById (id);
        ASSERT_EQ (bank->frameCount, 8) << id;
        for (int frame : { 0, 3, 7 })
            expectFrameMatches (*bank, frame, spectralReference (id, frame), ("spectral " + std::to_string (id)).c_str());
    }

    // Also covers 201 and 203, for which spectralReference has no formula.
    for (int id = 200; id <= 203; ++id)
    {
        const auto bank = vorn::makeBankById (id);
        for (int f = 0; f < 8; ++f)
        {
            float peak = 0.0f;
            for (float s : bank->frames[(size_t) f])
                peak = std::max (peak, std::abs (s));
            EXPECT_NEAR (peak, 1.0f, 0.02f) << "id " << id << " frame " << f;
        }
    }
}

TEST (BuiltInBanksTest, ProceduralVariantsMatchTheirFamilies)
{
    // The ids follow 100 + 2 * family, plus 1 for the odd variant: 195 = 100 + 94 + 1.
    const struct
    {
        int id;
        std::array<int, 4> shapes; // already resolved for the odd variants
        std::array<double, 8> contour;
        bool odd;
    } cases[] = {
        // family 0, even: shapes 0, 1, 6, 9; contour row 0
        { 100, { 0, 1, 6, 9 }, { 0.0, 0.7, -0.2, 0.9, 0.0, -0.8, 0.3, -0.6 }, false },
        // family 0, odd: (0 + 1 + 9, 6, 1, 0) mod 10 = 0, 7, 2, 1
        { 101, { 0, 7, 2, 1 }, { 0.0, 0.7, -0.2, 0.9, 0.0, -0.8, 0.3, -0.6 }, true },
        // family 1, odd: (1 + 1 + 4, 5, 9, 0) mod 10 = 6, 7, 1, 2; contour row 1
        { 103, { 6, 7, 1, 2 }, { -0.8, -0.4, 0.9, 0.2, -0.1, 0.6, -0.7, 0.0 }, true },
        // family 1, even: 0, 9, 5, 4 (pulses with DC); contour row 1
        { 102, { 0, 9, 5, 4 }, { -0.8, -0.4, 0.9, 0.2, -0.1, 0.6, -0.7, 0.0 }, false },
        // family 47, odd: (47 mod 6 = 5; 5 + 1 + 0, 7, 5, 8) mod 10 = 6, 3, 1, 4; contour row 5
        { 195, { 6, 3, 1, 4 }, { -0.3, 0.8, -0.6, 0.4, 0.9, -0.8, 0.1, -0.2 }, true },
        // family 11, even: 0, 3, 5, 8 (the bell); contour row 5
        { 122, { 0, 3, 5, 8 }, { -0.3, 0.8, -0.6, 0.4, 0.9, -0.8, 0.1, -0.2 }, false },
    };

    for (const auto& c : cases)
    {
        const auto bank = vorn::makeBankById (c.id);
        ASSERT_EQ (bank->frameCount, 7) << c.id;
        // The four shapes sit in frames 0, 2, 4 and 6. They are checked before the morphs, whose
        // references are built from them.
        for (int n = 0; n < 4; ++n)
        {
            const auto expected = handWorkedShape (c.shapes[(size_t) n]);
            for (int k = 0; k < 7; ++k)
                EXPECT_NEAR (bank->frames[(size_t) (2 * n)][(size_t) shapeSamples[k]], expected[(size_t) k], 2e-6)
                    << "procedural " << c.id << " frame " << 2 * n << " shape " << c.shapes[(size_t) n] << " sample " << shapeSamples[k];
        }
        const auto morphs = morphReference (*bank, c.contour, c.odd);
        for (int m = 0; m < 3; ++m)
            expectFrameMatches (*bank, 2 * m + 1, morphs[(size_t) m], ("procedural " + std::to_string (c.id)).c_str());
    }
}

TEST (BuiltInBanksTest, IdZeroIsTheDefaultBank)
{
    const auto byId = vorn::makeBankById (0);
    const auto direct = vorn::makeDefaultBank();
    EXPECT_EQ (byId->frameCount, direct->frameCount);
    EXPECT_TRUE (byId->frames == direct->frames);
    EXPECT_TRUE (byId->mipLevels == direct->mipLevels);
}

TEST (BuiltInBanksTest, UnknownIdsGiveEightSilentFrames)
{
    // The values lie just outside the known ranges 1 to 17, 100 to 195 and 200 to 203, plus
    // far-off ones. Callers get a usable silent bank, not a null pointer.
    for (int id : { -1, 18, 99, 196, 199, 204, 100000 })
    {
        const auto bank = vorn::makeBankById (id);
        ASSERT_NE (bank, nullptr);
        EXPECT_EQ (bank->frameCount, 8) << id;
        for (int f = 0; f < 8; ++f)
        {
            for (float s : bank->frames[(size_t) f])
                ASSERT_EQ (s, 0.0f) << id;
            for (const auto& level : bank->mipLevels[(size_t) f])
                for (float s : level)
                    ASSERT_EQ (s, 0.0f) << id;
        }
    }
}

TEST (BuiltInBanksTest, EveryKnownIdBuildsAFiniteAudibleBank)
{
    std::vector<int> ids { 0 };
    for (int id = 1; id <= 17; ++id) ids.push_back (id);
    // A step of 5 alternates even and odd variants and ends exactly on the last id, 195.
    for (int id = 100; id <= 195; id += 5) ids.push_back (id);
    for (int id = 200; id <= 203; ++id) ids.push_back (id);

    for (int id : ids)
    {
        const auto bank = vorn::makeBankById (id);
        for (int f = 0; f < bank->frameCount; ++f)
        {
            float peak = 0.0f;
            for (float s : bank->frames[(size_t) f])
            {
                ASSERT_TRUE (std::isfinite (s)) << id;
                peak = std::max (peak, std::abs (s));
            }
            EXPECT_GT (peak, 0.05f) << "id " << id << " frame " << f;
            // The margin allows for float rounding after a peak was scaled to 1.
            EXPECT_LE (peak, 1.0f + 1e-6f) << "id " << id << " frame " << f;
        }
    }
}

} // namespace
