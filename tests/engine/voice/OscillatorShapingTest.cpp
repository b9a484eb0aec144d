/*
 * Tests how an oscillator turns a phase into a sample: six shaping values, passed as one array,
 * bend, skew, multiply and distort the phase, a wavetable is read there at a mip level set by
 * frequency and sync, and the result is folded. Most expected values come from a sine bank, where
 * the output reveals which phase was read. The later tests require the mip cache to leave the
 * output unchanged bit for bit and the preview to follow the same chain. The last ones render a
 * saw and measure in its spectrum how much energy lies away from the harmonics.
 */
#include "engine/banks/DefaultBank.h"
#include "engine/voice/OscillatorPreview.h"
#include "engine/voice/OscillatorShaping.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/banks/WavetableReader.h"
#include "engine/dsp/PhaseWrap.h"

#include "tests/engine/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using soundtest::twoPi;
using vorn::shapeOscillator;

using soundtest::subSampleRate;
// At 192 kHz the step is 110 * 1024 / 192000, about 0.59 table samples, so these reads use the
// full table.
constexpr double lowFrequency = 110.0; // table step below 1: mip level 0
constexpr double sineTolerance = 3.0e-5;

// scan, bend, asymmetry, sync, fold, phase distortion
using Group = std::array<float, 6>;
// Sync is the one value whose neutral setting is 1, because it multiplies the phase; the others do
// nothing at 0.
constexpr Group neutral { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };

// Changes one value and leaves the rest neutral, so a test sees one shaping step alone. The index
// follows the order given above neutral.
Group with (int index, float value)
{
    Group g = neutral;
    g[(size_t) index] = value;
    return g;
}

// What a sine bank returns when read at readPhase. The sine is periodic, so a negative phase needs
// no wrapping: -0.2 gives the same as 0.8.
double sineAt (double readPhase)
{
    return std::sin (twoPi * readPhase);
}

TEST (OscillatorShapingTest, MipLevelFollowsTheTableStep)
{
    struct Case { double frequency; float sync; double rate; double expected; };
    // The level is log2 (frequency * sync * 1024 / rate), held at 0 when the step is 1 or less.
    // For 1500 Hz at 192 kHz the step is 8, hence level 3; sync 2 doubles the step and adds one
    // level.
    const Case cases[] = {
        { 440.0, 1.0f, 192000.0, std::log2 (440.0 * 1024.0 / 192000.0) }, // about 1.23
        { 187.5, 1.0f, 192000.0, 0.0 },                                     // step exactly 1
        { 100.0, 1.0f, 192000.0, 0.0 },                                     // step below 1
        { 100.0, 1.5f, 192000.0, 0.0 },                                     // still below 1
        { 440.0, 2.0f, 192000.0, std::log2 (440.0 * 1024.0 / 192000.0) + 1.0 },
        { 1500.0, 1.0f, 192000.0, 3.0 },
        { 20000.0, 8.0f, 176400.0, std::log2 (8.0 * 20000.0 * 1024.0 / 176400.0) },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (vorn::mipLevelFor (c.frequency, c.sync, c.rate), c.expected, 1.0e-6) << c.frequency << " " << c.sync;

    // The tolerance above would accept a tiny level above or below 0; at a step of exactly 1 it
    // must be exactly 0.
    EXPECT_EQ (vorn::mipLevelFor (187.5, 1.0f, 192000.0), 0.0f);
}

TEST (OscillatorShapingTest, NeutralOscillatorReproducesTheFirstFrameAtItsMipLevel)
{
    const auto bank = vorn::makeDefaultBank(); // frame 0 is a sine
    for (double phase : { 0.0, 0.125, 0.25, 0.6, 0.9 })
    {
        EXPECT_NEAR (shapeOscillator (*bank, neutral.data(), phase, 440.0, subSampleRate, false, nullptr), sineAt (phase), sineTolerance);
        // Stricter than the sine check: with neutral values the chain must add no rounding at all
        // to a plain read at the same phase and level.
        EXPECT_EQ (shapeOscillator (*bank, neutral.data(), phase, 440.0, subSampleRate, false, nullptr),
                   vorn::readWavetable (*bank, phase, 0.0f, (float) std::log2 (440.0 * 1024.0 / subSampleRate), false));
    }
}

TEST (OscillatorShapingTest, EachShapingStepMovesTheReadPhase)
{
    const auto bank = soundtest::makeSineBank();
    struct Case { const char* name; Group group; double phase; double readPhase; };
    const double m = 0.49 * 0.5 + 0.5; // asymmetry 0.5 puts the middle of the cycle at 0.745
    // The bend cases fit an exponent of 4 to the power of bend: 0.5 gives 2, so phase 0.5 reads
    // 0.25. Asymmetry stretches two straight halves around the moved middle: half of 0.745 reads
    // 0.25. Sync multiplies and wraps: 1.5 * 0.9 = 1.35 reads 0.35. Phase distortion 1 moves the
    // quarter cycle by 0.45, from 0.25 to 0.7.
    const Case cases[] = {
        { "bend 0.5 squares", with (1, 0.5f), 0.5, 0.25 },
        { "bend 1 raises to the 4th", with (1, 1.0f), 0.5, 0.0625 },
        { "bend -0.5 takes the root", with (1, -0.5f), 0.0625, 0.25 },
        { "bend -1 takes the 4th root", with (1, -1.0f), 0.0625, 0.5 },
        { "asymmetry: first half compressed", with (2, 0.5f), m / 2.0, 0.25 },
        { "asymmetry: middle moved", with (2, 0.5f), m, 0.5 },
        { "asymmetry: second half stretched", with (2, 0.5f), (1.0 + m) / 2.0, 0.75 },
        { "asymmetry -0.9", with (2, -0.9f), (0.5 - 0.441) / 2.0, 0.25 },
        { "sync 2", with (3, 2.0f), 0.125, 0.25 },
        { "sync 2 second cycle", with (3, 2.0f), 0.625, 0.25 },
        { "sync 3", with (3, 3.0f), 0.25, 0.75 },
        { "sync 1.5", with (3, 1.5f), 0.9, 0.35 },
        { "phase distortion 1", with (5, 1.0f), 0.25, 0.7 },
        { "phase distortion -1 reads a negative phase", with (5, -1.0f), 0.25, -0.2 },
        { "phase distortion 0.5 at a zero of the sine", with (5, 0.5f), 0.5, 0.5 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (shapeOscillator (*bank, c.group.data(), c.phase, lowFrequency, subSampleRate, false, nullptr),
                     sineAt (c.readPhase), sineTolerance) << c.name;
}

TEST (OscillatorShapingTest, WavefoldFoldsBackIntoRange)
{
    struct Case { float fold; float in; float out; };
    // The input is multiplied by 1 + fold, then reflected at 1 and -1 until it is in range. Fold 2
    // turns 1 into 3, which reflects at 1 down to -1; fold 6 turns 0.125 into 0.875, which needs
    // no reflection.
    const Case cases[] = {
        { 0.0f, 0.3f, 0.3f }, { 0.0f, -0.7f, -0.7f }, { 0.0f, 1.0f, 1.0f }, { 0.0f, -1.0f, -1.0f },
        { 0.0f, 1.5f, 0.5f }, { 0.0f, -1.5f, -0.5f },
        { 1.0f, 1.0f, 0.0f }, { 1.0f, 0.5f, 1.0f }, { 1.0f, 0.25f, 0.5f }, { 1.0f, -0.5f, -1.0f },
        { 2.0f, 1.0f, -1.0f }, { 2.0f, -1.0f, 1.0f },
        { 3.0f, 1.0f, 0.0f }, { 6.0f, 0.0f, 0.0f }, { 6.0f, 1.0f, -1.0f }, { 6.0f, 0.125f, 0.875f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (vorn::wavefold (c.in, c.fold), c.out, 1.0e-6) << c.fold << " " << c.in;

    // Fold 0 is exactly the identity on [-1, 1].
    for (float v = -1.0f; v <= 1.0f; v += 0.0137f)
        EXPECT_EQ (vorn::wavefold (v, 0.0f), v);

    // In the chain: fold 1 turns the sine's peak into 0 and its half-height into 1.
    const auto bank = soundtest::makeSineBank();
    // The group returned by with is a temporary that lives until the end of the full expression,
    // so its data pointer is valid for this call but must not be kept.
    EXPECT_NEAR (shapeOscillator (*bank, with (4, 1.0f).data(), 0.25, lowFrequency, subSampleRate, false, nullptr), 0.0, 1.0e-4);
    // A twelfth of a cycle is 30 degrees, where the sine is 0.5; fold 1 doubles it to 1, just at
    // the point of reflection.
    EXPECT_NEAR (shapeOscillator (*bank, with (4, 1.0f).data(), 1.0 / 12.0, lowFrequency, subSampleRate, false, nullptr), 1.0, 1.0e-4);
}

TEST (OscillatorShapingTest, ScanOfTheGroupSelectsTheFrame)
{
    // Scan 0 to 1 spans the three gaps between four frames, so frame k sits at k / 3.
    const auto bank = vorn::makeDefaultBank(); // sine, triangle, saw, square
    // Scan 1/3 reads frame 1, the (band-limited) triangle: -1 at the start, +1 at half a cycle.
    EXPECT_NEAR (shapeOscillator (*bank, with (0, 1.0f / 3.0f).data(), 0.5, lowFrequency, subSampleRate, false, nullptr), 1.0, 2.0e-3);
    // The triangle rises by 4 per cycle from -1: at 0.375 it is -1 + 1.5 = 0.5.
    EXPECT_NEAR (shapeOscillator (*bank, with (0, 1.0f / 3.0f).data(), 0.375, lowFrequency, subSampleRate, false, nullptr), 0.5, 2.0e-3);
    EXPECT_NEAR (shapeOscillator (*bank, with (0, 1.0f / 3.0f).data(), 0.0, lowFrequency, subSampleRate, false, nullptr), -1.0, 2.0e-3);
}

TEST (OscillatorShapingTest, MipCacheGivesTheSameResultAsComputingAfresh)
{
    const auto bank = vorn::makeDefaultBank();
    // Scan 2/3 is the saw frame, whose many harmonics make a stale mip level show in the output.
    const Group saw = with (0, 2.0f / 3.0f);
    vorn::MipCache cache;
    Group group = saw;
    double phase = 0.0;
    for (int n = 0; n < 5000; ++n)
    {
        // The integer division n / 700 holds the pitch for 700 samples and then raises it by 1.3
        // octaves. Two samples in three also get a tiny relative offset, so the cache meets
        // frequencies that are nearly but not exactly the one it holds.
        const double frequency = 50.0 * std::pow (2.0, (n / 700) * 1.3) * (n % 3 == 0 ? 1.0 : 1.0 + 1.0e-12 * n);
        // Sync rests at 1 for 500 samples, then changes from sample to sample among 1 to 7, so the
        // cache is tested both when its inputs repeat and when they don't.
        group[3] = n % 1000 < 500 ? 1.0f : 1.0f + (float) (n % 7);
        const float cached = shapeOscillator (*bank, group.data(), phase, frequency, subSampleRate, false, &cache);
        const float fresh = shapeOscillator (*bank, group.data(), phase, frequency, subSampleRate, false, nullptr);
        ASSERT_EQ (std::memcmp (&cached, &fresh, sizeof (float)), 0) << n;
        phase = vorn::wrapPhase (phase + frequency / subSampleRate);
    }
}

TEST (OscillatorShapingTest, PreviewDrawsTheEngineOscillator)
{
    const auto bank = vorn::makeDefaultBank();
    std::array<float, vorn::parameterCount> values {};
    // Starts from the table's defaults because the preview takes the whole parameter array and the
    // first parameter of the group to draw.
    for (int i = 0; i < vorn::parameterCount; ++i)
        values[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;

    // A's group neutral: phase 0.25 is the sine's peak at level 0 (110 Hz at 192 kHz).
    EXPECT_NEAR (vorn::renderOscillatorPreview (*bank, 0.25, values.data(), vorn::param::aScan, 110.0, 192000.0, 0.0f, false, nullptr),
                 1.0, 1.0e-5);
    // The argument after the rate is added to the phase: 0 + 0.25 reaches the peak, and below 0.9
    // + 0.35 = 1.25 has to wrap to reach it.
    EXPECT_NEAR (vorn::renderOscillatorPreview (*bank, 0.0, values.data(), vorn::param::aScan, 110.0, 192000.0, 0.25f, false, nullptr),
                 1.0, 1.0e-5);
    EXPECT_NEAR (vorn::renderOscillatorPreview (*bank, 0.9, values.data(), vorn::param::aScan, 110.0, 192000.0, 0.35f, false, nullptr),
                 1.0, 1.0e-5);

    // B's group with bend and sync: the same as the chain for that group.
    values[vorn::param::bBend] = 0.5f;
    values[vorn::param::bSync] = 4.0f;
    values[vorn::param::bScan] = 0.5f;
    // Sync 4 multiplies the step to about 2.35, which gives level 1.23.
    const double mip = std::log2 (4.0 * 110.0 * 1024.0 / 192000.0);
    for (double phase : { 0.1, 0.3, 0.77 })
    {
        // Bend 0.5 squares the phase before sync multiplies it by 4: 0.3 becomes 0.09 and then
        // 0.36. In the other order the result would differ.
        const double readPhase = vorn::wrapPhase (4.0 * phase * phase);
        EXPECT_NEAR (vorn::renderOscillatorPreview (*bank, phase, values.data(), vorn::param::bScan, 110.0, 192000.0, 0.0f, false, nullptr),
                     vorn::readWavetable (*bank, readPhase, 0.5f, (float) mip, false), 1.0e-6);
    }

    vorn::MipCache cache;
    // This call fills the empty cache; the next lines check the level it stored and that a repeat
    // with the same inputs returns the same sample.
    const float first = vorn::renderOscillatorPreview (*bank, 0.3, values.data(), vorn::param::bScan, 110.0, 192000.0, 0.0f, false, &cache);
    EXPECT_NEAR (cache.level, mip, 1.0e-6);
    EXPECT_EQ (vorn::renderOscillatorPreview (*bank, 0.3, values.data(), vorn::param::bScan, 110.0, 192000.0, 0.0f, false, &cache), first);
}

// Energy outside the harmonics that lie below the rate's Nyquist frequency, relative to the
// fundamental, of an oscillator rendered over 16384 sub-samples.
struct AliasMeasure
{
    // Both measures are in decibels relative to the fundamental, so lower means less aliasing.
    double outsideHarmonics;   // whole band 0 .. subSampleRate / 2
    double audibleBand;        // only 0 .. 20 kHz, what survives the 4x decimation
};

AliasMeasure measureAliasing (const vorn::Bank& bank, double frequency, bool bandLimited)
{
    constexpr size_t n = 16384;
    std::vector<float> signal (n);
    double phase = 0.0;
    // Without band limiting the full table is read whatever the pitch, which lets harmonics above
    // Nyquist fold back.
    const float level = bandLimited ? vorn::mipLevelFor (frequency, 1.0f, subSampleRate) : 0.0f;
    for (size_t i = 0; i < n; ++i)
    {
        signal[i] = vorn::readWavetable (bank, phase, 0.0f, level, false);
        phase = vorn::wrapPhase (phase + frequency / subSampleRate);
    }

    const auto power = soundtest::powerSpectrum (signal);
    const double binWidth = subSampleRate / (double) n;
    const auto nearHarmonic = [&] (size_t bin)
    {
        const double f = (double) bin * binWidth;
        const double h = std::round (f / frequency);
        // A bin within 8 bin widths of a harmonic counts as that harmonic, since its energy
        // spreads over neighbouring bins. Requiring h of at least 1 keeps the region around 0 Hz
        // from passing as a harmonic.
        return h >= 1.0 && h * frequency < subSampleRate / 2.0 && std::abs (f - h * frequency) < 8.0 * binWidth;
    };

    // Takes the power of the single bin nearest the fundamental as the reference.
    const double fundamental = power[(size_t) std::lround (frequency / binWidth)];
    double outside = 0.0, audible = 0.0;
    // Skips the lowest 16 bins, so an offset at 0 Hz and its spread are not counted as aliasing.
    for (size_t bin = 16; bin < power.size(); ++bin)
    {
        if (nearHarmonic (bin))
            continue;
        outside += power[bin];
        if ((double) bin * binWidth < 20000.0)
            audible += power[bin];
    }
    // The sums are powers; the square root turns their ratio into an amplitude ratio before the
    // conversion to decibels.
    return { soundtest::decibels (std::sqrt (outside / fundamental)), soundtest::decibels (std::sqrt (audible / fundamental)) };
}

TEST (OscillatorShapingTest, BankPlayedHighDoesNotAlias)
{
    // A full saw: harmonics 1-511 at 1/h.
    const auto saw = soundtest::makeBank (1, [] (int, double x)
    {
        double s = 0.0;
        for (int h = 1; h <= 511; ++h)
            s += std::sin (soundtest::twoPi * h * x) / h;
        return s * 0.5;
    });

    // Table step 8.01: level just above 3, whose 63 harmonics all lie below Nyquist (64.0).
    const double justAboveLevel3 = 8.01 * subSampleRate / 1024.0;
    const auto limited = measureAliasing (*saw, justAboveLevel3, true);
    const auto naive = measureAliasing (*saw, justAboveLevel3, false);
    EXPECT_LT (limited.outsideHarmonics, -60.0);
    EXPECT_GT (naive.outsideHarmonics, -30.0); // the measurement does see aliasing when it is there

    // 7123.4 Hz (level 5.25): nothing folds into the audible band.
    const auto high = measureAliasing (*saw, 7123.4, true);
    const auto highNaive = measureAliasing (*saw, 7123.4, false);
    // Only the audible band is held to the limit here: level 5.25 may still leave folded energy
    // above 20 kHz.
    EXPECT_LT (high.audibleBand, -60.0);
    EXPECT_GT (highNaive.audibleBand, -40.0);
}

} // namespace
