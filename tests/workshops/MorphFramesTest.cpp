/*
 * Checks the frame generator and the bank builder against results worked out here by other means.
 * Test waves come from sums of sines or from seeded noise, so each run sees the same samples. The
 * spectral styles are recomputed with a plain DFT in double and compared sample by sample, or
 * their output is analysed bin by bin with that same DFT. The bank tests fill each frame with its
 * own constant, so a frame's origin can be told after the range has been replaced.
 */
#include "workshops/MorphFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using vorn::Bank;
using Frame = Bank::Frame;
using Spectrum = std::vector<std::complex<double>>;

// The literals 511 and 512 below belong to a frame of 1024 samples, where bin 512 is the Nyquist
// bin; another frame size would need them changed too.
constexpr int N = Bank::frameSize;
constexpr double twoPi = 6.283185307179586476925286766559;

// Unscaled transform straight from the definition. A sine of amplitude A gives a bin of magnitude
// A * N / 2, which is why the tests multiply by 2 / N to read amplitudes. Reducing k * n modulo N
// keeps the angle within one turn, so large products cost no precision.
Spectrum naiveDft (const float* x, bool inverse = false)
{
    Spectrum out ((size_t) N);
    const double sign = inverse ? 1.0 : -1.0;
    for (int k = 0; k < N; ++k)
    {
        std::complex<double> sum;
        for (int n = 0; n < N; ++n)
            sum += (double) x[n] * std::polar (1.0, sign * twoPi * (double) ((k * n) % N) / N);
        out[(size_t) k] = sum;
    }
    return out;
}

// Carries the 1 / N that naiveDft leaves out. The real part is the whole signal just when the
// spectrum is conjugate symmetric, so the caller has to mirror the upper half first.
std::vector<double> naiveInverseReal (const Spectrum& s)
{
    std::vector<double> out ((size_t) N);
    for (int n = 0; n < N; ++n)
    {
        std::complex<double> sum;
        for (int k = 0; k < N; ++k)
            sum += s[(size_t) k] * std::polar (1.0, twoPi * (double) ((k * n) % N) / N);
        out[(size_t) n] = sum.real() / N;
    }
    return out;
}

double rms (const float* x)
{
    double sum = 0.0;
    for (int i = 0; i < N; ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / N);
}

// The spectral styles worked out independently: a plain DFT in double instead of the FFT.
Frame referenceSpectralMorph (const Frame& a, const Frame& b, float t, int style, bool matchRms)
{
    const auto sa = naiveDft (a.data());
    const auto sb = naiveDft (b.data());
    // Style 2 stretches the harmonics by a factor that rises from 1 to 4 at t = 0.5 and falls back
    // to 1; at t = 0.25 it is about 3.12. The other styles leave them in place.
    const float f = style == 2 ? std::sin (t * 3.14159265f) * 3.0f + 1.0f : 1.0f;

    Spectrum s ((size_t) N);
    // Bins 0 and 512 are skipped and stay zero in the result, so the spectral styles lose DC and
    // Nyquist.
    for (int l = 1; l < 512; ++l)
    {
        double e = t;
        if (style == 3)
        {
            // L places a harmonic on a logarithmic scale from 0 (harmonic 1) to 1 (harmonic 511).
            // Its change-over is 0.16 wide and centred on 0.12 + 0.76 * L, so low harmonics go
            // first. At t = 0.2, harmonic 1 gets 0.08 / 0.16 + 0.5 = 1 and has just finished.
            const auto L = (float) (std::log ((double) l) / std::log (511.0));
            const double g = std::clamp ((t - (L * 0.76f + 0.12f)) / 0.16f + 0.5f, 0.0f, 1.0f);
            // Smoothstep: the change-over starts and ends with zero slope.
            e = g * g * (3.0 - 2.0 * g);
        }
        const double mA = std::abs (sa[(size_t) l]), mB = std::abs (sb[(size_t) l]);
        double pA = std::arg (sa[(size_t) l]), pB = std::arg (sb[(size_t) l]);
        // The phase of a nearly silent bin is mere rounding noise. It takes the other side's
        // phase, so a harmonic that fades in or out does not turn on the way.
        if (mA < 1e-5)
            pA = pB;
        if (mB < 1e-5)
            pB = pA;
        // The phase takes the shorter way round: from 3 to -3 the plain difference is -6, the
        // remainder about 0.28.
        const double d = std::remainder (pB - pA, twoPi);
        const auto v = std::polar ((1.0 - e) * mA + e * mB, pA + e * d);
        // A stretched harmonic may fall between two bins and is shared by distance: harmonic 10 at
        // 3.12 lands on 31.2, so about 0.8 goes to bin 31 and 0.2 to bin 32. With a factor of 1
        // the second share is 0.
        const float q = (float) l * f;
        const int k = (int) q;
        const double r = q - (float) k;
        // Several harmonics can reach one bin, hence the adding. What lands at 512 or above is
        // dropped and does not fold back.
        if (k < 512)
            s[(size_t) k] += (1.0 - r) * v;
        if (k + 1 < 512)
            s[(size_t) k + 1] += r * v;
    }
    // The upper half mirrors the lower one as conjugates, which makes the inverse transform real.
    for (int l = 1; l < 512; ++l)
        s[(size_t) (N - l)] = std::conj (s[(size_t) l]);

    auto w = naiveInverseReal (s);
    double mean = 0.0, sumSquares = 0.0, peak = 0.0;
    for (double x : w)
        mean += x / N;
    for (double& x : w)
    {
        // The RMS and the peak are measured on the signal without its mean, so the gain does not
        // depend on an offset.
        x -= mean;
        sumSquares += x * x;
        peak = std::max (peak, std::abs (x));
    }
    // The gain starts at 1, matching may replace it by up to 8, and the peak limit has the last
    // word. Without matching the frame can therefore get quieter but not louder. A nearly silent
    // frame skips the matching, which would divide by almost nothing.
    double gain = 1.0;
    const double wRms = std::sqrt (sumSquares / N);
    if (matchRms && wRms > 1e-8)
        gain = std::min (((1.0 - t) * rms (a.data()) + t * rms (b.data())) / wRms, 8.0);
    if (peak > 0.0)
        gain = std::min (gain, 1.0 / peak);

    Frame out;
    for (int i = 0; i < N; ++i)
        out[(size_t) i] = (float) (w[(size_t) i] * gain);
    return out;
}

// Sum of harmonics: each entry is (harmonic, amplitude, phase), plus a DC offset.
Frame partials (std::initializer_list<std::array<double, 3>> list, double dc = 0.0)
{
    Frame f;
    for (int i = 0; i < N; ++i)
    {
        double v = dc;
        for (const auto& p : list)
            v += p[1] * std::sin (twoPi * p[0] * i / N + p[2]);
        f[(size_t) i] = (float) v;
    }
    return f;
}

// A deterministic frame with every harmonic present (a shaped noise with a decaying spectrum).
Frame richFrame (unsigned seed, double dc)
{
    Frame f;
    // A linear congruential generator on unsigned values, whose overflow wraps by definition, so a
    // seed gives the same frame on each run.
    unsigned state = seed;
    double lowPassed = 0.0;
    for (int i = 0; i < N; ++i)
    {
        state = state * 1664525u + 1013904223u;
        // The low 8 bits, the weakest of such a generator, are dropped; the rest is mapped to
        // -1..1.
        const double noise = ((state >> 8) / 16777216.0) * 2.0 - 1.0;
        lowPassed = 0.8 * lowPassed + 0.2 * noise;
        // The seed also picks the harmonic of the added sine: seed 1 gives the second, seed 5 the
        // first.
        f[(size_t) i] = (float) (dc + 0.5 * lowPassed + 0.3 * std::sin (twoPi * (i / (double) N) * (seed % 5 + 1)));
    }
    return f;
}

// Reports one failure per pair of frames with the worst sample, instead of up to 1024 single
// failures.
void expectFramesNear (const Frame& actual, const Frame& expected, double tolerance, const std::string& what)
{
    double worst = 0.0;
    int at = 0;
    for (int i = 0; i < N; ++i)
    {
        const double diff = std::abs ((double) actual[(size_t) i] - expected[(size_t) i]);
        // A NaN compares false with everything and would slip through the first test. It is
        // counted as an infinite difference, so no tolerance accepts it.
        if (diff > worst || std::isnan (diff))
        {
            worst = std::isnan (diff) ? std::numeric_limits<double>::infinity() : diff;
            at = i;
        }
    }
    EXPECT_LE (worst, tolerance) << what << ": largest difference at sample " << at;
}

TEST (MorphFrames, EndpointsAreReturnedUnchangedInEveryStyle)
{
    // Exact equality shows that t at or beyond an end returns that endpoint without DC removal,
    // matching or peak limit. Both signs of zero belong to the A side.
    const auto a = richFrame (1, 0.2); // DC and a peak above what the gain stage would leave
    const auto b = richFrame (2, -0.1);
    for (int style = 0; style < 4; ++style)
        for (bool match : { false, true })
        {
            for (float t : { -1.0f, -0.0f, 0.0f })
                EXPECT_EQ (vorn::generateMorphFrame (a.data(), b.data(), t, style, match), a) << style << " " << t;
            for (float t : { 1.0f, 1.5f })
                EXPECT_EQ (vorn::generateMorphFrame (a.data(), b.data(), t, style, match), b) << style << " " << t;
        }
}

TEST (MorphFrames, LinearBlendWithoutMatchingIsThePlainCrossFade)
{
    const auto a = richFrame (3, 0.3);
    const auto b = richFrame (4, -0.2);
    // The weights 0.5, 0.25 and 0.75 are exact in float, so the comparison can be exact too.
    const auto half = vorn::generateMorphFrame (a.data(), b.data(), 0.5f, vorn::morphLinearBlend, false);
    for (int i = 0; i < N; ++i)
        ASSERT_EQ (half[(size_t) i], 0.5f * a[(size_t) i] + 0.5f * b[(size_t) i]) << i; // DC kept, no gain

    const auto quarter = vorn::generateMorphFrame (a.data(), b.data(), 0.25f, vorn::morphLinearBlend, false);
    for (int i = 0; i < N; ++i)
        ASSERT_EQ (quarter[(size_t) i], 0.75f * a[(size_t) i] + 0.25f * b[(size_t) i]) << i;
}

TEST (MorphFrames, SpectralStylesMatchANaiveDft)
{
    const auto a = richFrame (5, 0.1);
    const auto b = richFrame (6, -0.05);
    // These two add what the rich frames lack: low levels, which let the matching gain rise above
    // 1, and empty bins, which take the borrowed phase.
    const auto quiet = partials ({ { 1, 0.05, 0.3 }, { 7, 0.02, 1.0 } });
    const auto sparse = partials ({ { 2, 0.4, 0.0 }, { 9, 0.2, 2.5 }, { 100, 0.1, -1.0 } });

    // The pairs refer to the frames above and copy nothing, so those must stay alive through the
    // loops.
    struct Pair { const char* name; const Frame& a; const Frame& b; };
    const Pair pairs[] = { { "rich", a, b }, { "quiet to rich", quiet, b }, { "sparse to quiet", sparse, quiet } };

    for (const auto& pair : pairs)
        for (int style : { 1, 2, 3 })
            for (float t : { 0.1f, 0.25f, 0.5f, 0.8f })
                for (bool match : { false, true })
                {
                    const auto actual = vorn::generateMorphFrame (pair.a.data(), pair.b.data(), t, style, match);
                    const auto expected = referenceSpectralMorph (pair.a, pair.b, t, style, match);
                    expectFramesNear (actual, expected, 1e-5,
                                      std::string (pair.name) + " style " + std::to_string (style) + " t "
                                          + std::to_string (t) + (match ? " matched" : ""));
                }
}

TEST (MorphFrames, SpectralBlendOfAFrameWithItselfDropsOnlyDcAndNyquist)
{
    struct Case { const char* name; Frame frame; Frame expected; };
    Frame withNyquist = partials ({ { 3, 0.5, 0.4 } }, 0.3);
    // Adding alternately +0.2 and -0.2 puts energy into the Nyquist bin alone, beside the DC of
    // 0.3.
    for (int i = 0; i < N; ++i)
        withNyquist[(size_t) i] += (i % 2 == 0 ? 0.2f : -0.2f);

    // The loud wave peaks at about 1.3 once its DC is gone, so the expected frame is built without
    // DC and then divided by its own peak.
    const auto loud = partials ({ { 1, 0.9, 0.0 }, { 2, 0.6, 0.0 } }, -0.2);
    auto loudScaled = partials ({ { 1, 0.9, 0.0 }, { 2, 0.6, 0.0 } });
    // The comparison by magnitude also finds a negative peak, which is why the sign is taken off
    // again in the division.
    const float loudPeak = *std::max_element (loudScaled.begin(), loudScaled.end(),
                                              [] (float x, float y) { return std::abs (x) < std::abs (y); });
    for (float& x : loudScaled)
        x /= std::abs (loudPeak);

    const Case cases[] = {
        { "DC and Nyquist removed", withNyquist, partials ({ { 3, 0.5, 0.4 } }) },
        { "peak above 1 scaled down", loud, loudScaled },
    };
    // Between two equal endpoints neither magnitude nor phase moves, so the result must not depend
    // on t.
    for (const auto& c : cases)
        for (float t : { 0.3f, 0.5f })
            expectFramesNear (vorn::generateMorphFrame (c.frame.data(), c.frame.data(), t, vorn::morphSpectralBlend, false),
                              c.expected, 2e-6, c.name);
}

TEST (MorphFrames, HarmonicSweepAtHalfwayMovesEveryHarmonicUpFourfold)
{
    // Harmonics 1 and 127 land on bins 4 and 508; 128 (bin 512) and 300 are dropped.
    const auto frame = partials ({ { 1, 0.3, 0.5 }, { 127, 0.2, 0.0 }, { 128, 0.2, 0.0 }, { 300, 0.1, 1.0 } });
    // At t = 0.5 the factor is sin(pi / 2) * 3 + 1 = 4, a whole number, so each harmonic falls on
    // a single bin and nothing is shared with a neighbour.
    const auto w = vorn::generateMorphFrame (frame.data(), frame.data(), 0.5f, vorn::morphHarmonicSweep, false);

    const auto spectrum = naiveDft (w.data());
    for (int k = 1; k < 512; ++k)
    {
        const double magnitude = std::abs (spectrum[(size_t) k]) * 2.0 / N;
        const double expected = k == 4 ? 0.3 : (k == 508 ? 0.2 : 0.0);
        ASSERT_NEAR (magnitude, expected, 1e-5) << "bin " << k;
    }
    // The loop above ends at 511, so the Nyquist bin, where harmonic 128 would have landed, is
    // checked here.
    EXPECT_NEAR (std::abs (spectrum[512]), 0.0, 1e-3);
}

TEST (MorphFrames, SpectralSwitchTurnsLowHarmonicsFirst)
{
    // At t = 0.2 harmonic 1 has fully switched to B and harmonic 511 still sounds fully as A; at 0.97
    // both have switched.
    const auto a = partials ({ { 1, 0.4, 0.0 }, { 511, 0.3, 0.0 } });
    const auto b = partials ({ { 1, 0.1, 1.2 }, { 511, 0.05, -0.7 } });

    struct Case { float t; double harmonic1; double harmonic511; };
    // Harmonic 511 changes over around t = 0.88, from 0.80 to 0.96. Both 0.2 and 0.5 lie before
    // that and 0.97 after it, while harmonic 1 is done from 0.2 on.
    const Case cases[] = { { 0.2f, 0.1, 0.3 }, { 0.5f, 0.1, 0.3 }, { 0.97f, 0.1, 0.05 } };
    for (const auto& c : cases)
    {
        const auto w = vorn::generateMorphFrame (a.data(), b.data(), c.t, vorn::morphSpectralSwitch, false);
        const auto spectrum = naiveDft (w.data());
        EXPECT_NEAR (std::abs (spectrum[1]) * 2.0 / N, c.harmonic1, 1e-5) << c.t;
        EXPECT_NEAR (std::abs (spectrum[511]) * 2.0 / N, c.harmonic511, 1e-5) << c.t;
    }

    // At t = 0.2 harmonic 1 has B's phase as well.
    const auto w = vorn::generateMorphFrame (a.data(), b.data(), 0.2f, vorn::morphSpectralSwitch, false);
    EXPECT_NEAR (std::arg (naiveDft (w.data())[1]), std::arg (naiveDft (b.data())[1]), 1e-4);
}

TEST (MorphFrames, MatchingRmsFollowsTheEndpointsWithinItsLimits)
{
    // A = x + y and B = x - y with x and y orthogonal, so the halfway cross-fade is exactly x while both
    // endpoints have an RMS of 0.5: the gain aims at 0.5 / rms(x).
    const auto pairFor = [] (const Frame& x)
    {
        // For orthogonal x and y the squares of the RMS values add up, so rms(y) = sqrt(0.25 -
        // rms(x)^2) gives both endpoints 0.5. An x of RMS 0.1 needs a y of about 0.49.
        const double yRms = std::sqrt (0.25 - rms (x.data()) * rms (x.data()));
        // y: alternating signs on the samples where x is zero, or the second harmonic when x is a sine.
        Frame y {};
        // The spiky wave is zero on 1008 of its 1024 samples, a sine on hardly any, so counting
        // zeros tells the two kinds apart.
        const bool xIsSparse = std::count (x.begin(), x.end(), 0.0f) > N / 2;
        if (! xIsSparse)
            y = partials ({ { 2, yRms * std::sqrt (2.0), 0.0 } });
        else
        {
            int m = 0;
            // Using just the samples where x is zero makes every product x * y zero. m counts
            // these samples and not i, so the signs alternate without gaps.
            for (int i = 0; i < N; ++i)
                if (x[(size_t) i] == 0.0f)
                    y[(size_t) i] = (m++ % 2 == 0) ? 1.0f : -1.0f;
            const double scale = yRms / rms (y.data());
            for (float& v : y)
                v = (float) (v * scale);
        }
        std::pair<Frame, Frame> ab;
        for (int i = 0; i < N; ++i)
        {
            ab.first[(size_t) i] = x[(size_t) i] + y[(size_t) i];
            ab.second[(size_t) i] = x[(size_t) i] - y[(size_t) i];
        }
        return ab;
    };

    Frame spiky {}; // rms 0.1, peak 0.8: a gain of 5 would clip, so the peak limit holds it at 1.25
    for (int i = 0; i < 16; ++i)
        spiky[(size_t) i] = i % 2 == 0 ? 0.8f : -0.8f;

    struct Case { const char* name; Frame x; double gain; };
    // The wanted gains are 0.5 / 0.1 = 5 and 0.5 / 0.01 = 50, the latter cut to 8. For the spiky
    // wave 1 / 0.8 = 1.25 is the smaller limit and wins.
    const Case cases[] = {
        { "rms 0.1: gain 5", partials ({ { 1, 0.1 * std::sqrt (2.0), 0.0 } }), 5.0 },
        { "rms 0.01: gain stops at 8", partials ({ { 1, 0.01 * std::sqrt (2.0), 0.0 } }), 8.0 },
        { "rms 0.1 with peak 0.8: limited to peak 1", spiky, 1.25 },
    };

    for (const auto& c : cases)
    {
        const auto [a, b] = pairFor (c.x);
        // Checks the construction itself first; without an RMS of 0.5 on both sides the expected
        // gains would mean nothing.
        ASSERT_NEAR (rms (a.data()), 0.5, 1e-5) << c.name;
        ASSERT_NEAR (rms (b.data()), 0.5, 1e-5) << c.name;

        Frame expected;
        for (int i = 0; i < N; ++i)
            expected[(size_t) i] = (float) (c.x[(size_t) i] * c.gain);
        expectFramesNear (vorn::generateMorphFrame (a.data(), b.data(), 0.5f, vorn::morphLinearBlend, true), expected, 2e-6, c.name);

        // Without matching the cross-fade stays as it is.
        expectFramesNear (vorn::generateMorphFrame (a.data(), b.data(), 0.5f, vorn::morphLinearBlend, false), c.x, 1e-7, c.name);
    }

    // Endpoints of different loudness: the target follows the straight line between them.
    const auto a = partials ({ { 1, 0.5 * std::sqrt (2.0), 0.0 } });
    // Almost opposite in phase to A, so the cross-fade partly cancels and falls to an RMS of about
    // 0.35, below the target of 0.4.
    const auto b = partials ({ { 1, 0.1 * std::sqrt (2.0), 3.14159265358979 - 0.2 } });
    const auto w = vorn::generateMorphFrame (a.data(), b.data(), 0.25f, vorn::morphLinearBlend, true);
    // Shows that the unmatched blend really is too quiet, so the next check cannot pass without a
    // gain.
    ASSERT_LT (rms (vorn::generateMorphFrame (a.data(), b.data(), 0.25f, vorn::morphLinearBlend, false).data()), 0.36);
    EXPECT_NEAR (rms (w.data()), 0.75 * 0.5 + 0.25 * 0.1, 1e-5);
}

struct BankFixture
{
    std::shared_ptr<Bank> bank = std::make_shared<Bank>();

    explicit BankFixture (int frames)
    {
        bank->frameCount = frames;
        // Frames beyond frameCount are filled as well, so a builder that copied too many would
        // leave a visible constant in the new bank.
        for (int f = 0; f < Bank::maxFrames; ++f)
            bank->frames[(size_t) f].fill (0.01f * (float) (f + 1));
    }
};

TEST (MorphFrames, BuildMorphRefusesWhatDoesNotFit)
{
    const BankFixture sixteen (16);
    const BankFixture four (4);
    const BankFixture one (1);
    const auto start = partials ({ { 1, 0.9, 0.0 } });
    const auto end = partials ({ { 3, 0.9, 0.0 } });

    // Changes one sample in the middle of the wave, so a check of the first few samples or of the
    // ends would miss it.
    const auto withSample = [&] (float value)
    {
        auto f = start;
        f[500] = value;
        return f;
    };
    const auto over = withSample (1.02f), under = withSample (-1.02f), limit = withSample (1.01f),
               lowLimit = withSample (-1.01f), nan = withSample (std::numeric_limits<float>::quiet_NaN()),
               inf = withSample (std::numeric_limits<float>::infinity());

    // An expectedFrames of 0 stands for a refusal, that is a null result. The banks and waves are
    // held by reference and have to outlive the table.
    struct Case { const char* name; const Bank& bank; int first, last; const Frame& startWave; const Frame& endWave;
                  int count, style; int expectedFrames; };
    const Case cases[] = {
        { "16 frames, 4-11, 14 between: 24 frames", *sixteen.bank, 4, 11, start, end, 14, 1, 0 },
        { "16 frames, 4-11, 6 between: 16 frames", *sixteen.bank, 4, 11, start, end, 6, 1, 16 },
        { "16 frames, 4-11, 7 between: 17 frames", *sixteen.bank, 4, 11, start, end, 7, 1, 0 },
        { "first below 0", *four.bank, -1, 1, start, end, 2, 1, 0 },
        { "last below first", *four.bank, 2, 1, start, end, 2, 1, 0 },
        { "last beyond the frames", *four.bank, 2, 4, start, end, 2, 1, 0 },
        { "count 0", *four.bank, 0, 1, start, end, 0, 1, 0 },
        { "count 15", *one.bank, 0, 0, start, end, 15, 1, 0 },
        { "count 14 on one frame", *one.bank, 0, 0, start, end, 14, 0, 16 },
        { "style -1", *four.bank, 0, 1, start, end, 2, -1, 0 },
        { "style 4", *four.bank, 0, 1, start, end, 2, 4, 0 },
        { "style 3", *four.bank, 0, 1, start, end, 2, 3, 6 },
        { "start sample 1.02", *four.bank, 0, 1, over, end, 2, 1, 0 },
        { "end sample -1.02", *four.bank, 0, 1, start, under, 2, 1, 0 },
        { "start sample 1.01", *four.bank, 0, 1, limit, end, 2, 1, 6 },
        { "end sample -1.01", *four.bank, 0, 1, start, lowLimit, 2, 1, 6 },
        { "NaN sample", *four.bank, 0, 1, start, nan, 2, 1, 0 },
        { "infinite sample", *four.bank, 0, 1, inf, end, 2, 1, 0 },
    };

    for (const auto& c : cases)
    {
        // Each refused case breaks a rule on the range, the count, the style, the sample limit or
        // the total of 16. Where it fits, the total is old frames - range length + count + 2: for
        // 0-1 of 4 with 2 between, 4 - 2 + 4 = 6.
        const auto built = vorn::buildMorphBank (c.bank, c.first, c.last, c.startWave.data(), c.endWave.data(), c.count, c.style, false);
        if (c.expectedFrames == 0)
            EXPECT_EQ (built, nullptr) << c.name;
        else
        {
            ASSERT_NE (built, nullptr) << c.name;
            EXPECT_EQ (built->frameCount, c.expectedFrames) << c.name;
        }
    }
}

TEST (MorphFrames, BuildMorphReplacesTheRangeAndKeepsTheRest)
{
    const BankFixture current (6);
    const auto start = partials ({ { 1, 0.8, 0.0 } });
    const auto end = partials ({ { 5, 0.6, 1.0 } }, 0.1);

    for (bool match : { false, true })
    {
        // Frames 2-3 become start, 3 generated frames and end: 2 + 5 + 2 = 9 frames.
        const auto built = vorn::buildMorphBank (*current.bank, 2, 3, start.data(), end.data(), 3, vorn::morphHarmonicSweep, match);
        ASSERT_NE (built, nullptr);
        ASSERT_EQ (built->frameCount, 9);

        EXPECT_EQ (built->frames[0], current.bank->frames[0]);
        EXPECT_EQ (built->frames[1], current.bank->frames[1]);
        EXPECT_EQ (built->frames[2], start);
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ (built->frames[(size_t) (2 + j)],
                       vorn::generateMorphFrame (start.data(), end.data(), (float) j / 4.0f, vorn::morphHarmonicSweep, match)) << j;
        EXPECT_EQ (built->frames[6], end) << "the end wave is laid in unchanged, DC included";
        // Two frames became five, so what followed the range moves up by three: old frame 4 is now
        // 7.
        EXPECT_EQ (built->frames[7], current.bank->frames[4]);
        EXPECT_EQ (built->frames[8], current.bank->frames[5]);
        for (int f = 9; f < Bank::maxFrames; ++f)
            EXPECT_EQ (built->frames[(size_t) f], Frame {}) << "a new bank starts all zero: frame " << f;
    }

    // The fractions are j / (count + 1) in float: with 6 intermediate frames, 1/7 ... 6/7.
    const auto seven = vorn::buildMorphBank (*current.bank, 0, 0, start.data(), end.data(), 6, vorn::morphLinearBlend, false);
    ASSERT_NE (seven, nullptr);
    for (int j = 1; j <= 6; ++j)
        EXPECT_EQ (seven->frames[(size_t) j], vorn::generateMorphFrame (start.data(), end.data(), (float) j / 7.0f, 0, false)) << j;
    // One frame became eight (start, six between, end), so old frame 1 follows at index 8.
    EXPECT_EQ (seven->frames[8], current.bank->frames[1]);
}

} // namespace
