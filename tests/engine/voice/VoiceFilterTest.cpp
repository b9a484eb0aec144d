/*
 * Measures the voice filter with sine waves and compares the complex gain with a formula. A
 * measurement runs a new filter until its gliding settings have settled, records a stretch of
 * output, extracts the component at the test frequency and divides it by the matching input
 * component, so both level and phase are checked. Other tests step the filter by hand to watch its
 * glides, its fade in and out, its limits and its recovery from bad numbers. The fixture at the
 * end repeats the sine measurement through a whole voice, where two filters, their routing and key
 * tracking act together.
 */
#include "engine/parameters/ParameterSmoothing.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/dsp/SvfStage.h"
#include "engine/voice/Voice.h"
#include "engine/voice/VoiceFilter.h"
#include "engine/voice/VoiceFilterSection.h"

#include "tests/engine/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace
{
namespace param = vorn::param;
using soundtest::pi;
using soundtest::twoPi;
using Complex = std::complex<double>;

using soundtest::subSampleRate;
// The filter settings glide at a quarter of the layer's parameter smoothing per sub-sample.
const float coefficient = vorn::parameterSmoothingCoefficient (48000.0) * 0.25f;

constexpr int settleSamples = 40000;   // about 40 time constants of the 5 ms setting smoothing
// At 192 kHz this is 0.4 s: 100 periods of 250 Hz, 6400 of 16 kHz. Whole periods keep the dry
// residue and the band edges from leaking into the measured component, so a new test frequency
// should be a multiple of 2.5 Hz.
constexpr int measureSamples = 76800;  // whole periods of every test frequency below

// The filter's response by the analog prototype under the bilinear transform (which the
// trapezoidal state-variable filter realises exactly).
Complex analogResponse (int type, double frequency, double cutoff, double resonance)
{
    // Both tangents apply the same frequency warping, so s is exactly j when frequency equals
    // cutoff. Four times the cutoff gives slightly more than 4j: about 4.006j for 4000 Hz over
    // 1000 Hz at 192 kHz.
    const double g = std::tan (pi * cutoff / subSampleRate);
    const Complex s (0.0, std::tan (pi * frequency / subSampleRate) / g);
    // Maps resonance 0..1 to a Q of 0.7071..8; 0.5 gives 4.354.
    const double q = resonance * 7.29289322 + 0.70710678;
    const double k = 1.0 / q;
    const Complex d = s * s + k * s + 1.0;
    // The 24 dB types add this second section with a fixed Q of 0.7071, so resonance acts on one
    // of their two sections.
    const Complex butterworth = s * s + std::sqrt (2.0) * s + 1.0;

    Complex h;
    switch (type)
    {
        case 0: h = 1.0 / d; break;
        case 1: h = 1.0 / d / butterworth; break;
        case 2: h = s * s / d; break;
        case 3: h = s * s / d * (s * s / butterworth); break;
        // The factor k makes the band-pass peak 1 at the cutoff: with s = j, d reduces to jk and
        // cancels the numerator. The notch below has 1 + s * s = 0 at the same point.
        case 4: h = k * s / d; break;
        default: h = (1.0 + s * s) / d; break;
    }
    // Level compensation for resonance. It divides by 1 at resonance 0, by 2.481 at 0.5 and by
    // 3.364 at 1, for all six types alike.
    return h / std::sqrt (q / 0.70710678);
}

// Defaults describe a fully wet 12 dB low-pass at 1 kHz with Q 0.7071 and no drive, so a test sets
// just the fields it is about.
struct FilterSettings
{
    int type = 0;
    float cutoff = 1000.0f;
    float resonance = 0.0f;
    float drive = 0.0f;
    float mix = 1.0f;
};

// Complex gain of a settled filter for a sine of the given frequency and amplitude.
Complex measureResponse (const FilterSettings& s, double frequency, double amplitude = 0.1)
{
    // A new filter for each measurement keeps state and half-finished glides of an earlier one out
    // of the result.
    vorn::VoiceFilter filter;
    std::vector<float> out ((size_t) measureSamples);
    for (int n = 0; n < settleSamples + measureSamples; ++n)
    {
        const float x = (float) (amplitude * std::sin (twoPi * frequency * n / subSampleRate));
        const float y = filter.process (x, 1.0f, s.type, s.cutoff, s.resonance, s.drive, s.mix, subSampleRate, coefficient);
        // The settling stretch is discarded, but n keeps counting, so the sine is continuous into
        // the recorded part. That is why the input phasor below starts at the phase reached at
        // settleSamples.
        if (n >= settleSamples)
            out[(size_t) (n - settleSamples)] = y;
    }
    // The input's component over the same stretch is amplitude x exp(j (phase - pi/2)).
    const Complex input = std::polar (amplitude, twoPi * frequency * settleSamples / subSampleRate - pi / 2.0);
    return soundtest::measureComponent (out, frequency, subSampleRate) / input;
}

TEST (VoiceFilterTest, EachTypeHasItsResponse)
{
    const char* names[] = { "low-pass 12", "low-pass 24", "high-pass 12", "high-pass 24", "band-pass", "notch" };
    for (int type = 0; type < 6; ++type)
        for (float resonance : { 0.0f, 0.5f })
            for (double frequency : { 250.0, 1000.0, 4000.0, 16000.0 })
            {
                FilterSettings s;
                s.type = type;
                s.resonance = resonance;
                const Complex expected = analogResponse (type, frequency, 1000.0, resonance);
                const Complex measured = measureResponse (s, frequency);
                // The smoothed dry/wet amount settles a few 1e-5 short of 1 (float one-pole), so
                // about -91 dB of dry signal remains: decibels are compared down to -40 dB only.
                if (std::abs (expected) > 1.0e-2)
                    EXPECT_NEAR (soundtest::decibels (std::abs (measured)), soundtest::decibels (std::abs (expected)), 0.02)
                        << names[type] << " resonance " << resonance << " at " << frequency << " Hz";
                // The complex difference also catches a wrong phase, and it covers the points
                // below -40 dB which the decibel comparison skips. The absolute 1e-4 leaves room
                // for the dry residue, the relative 0.003 for the louder points.
                EXPECT_LT (std::abs (measured - expected), 1.0e-4 + 0.003 * std::abs (expected))
                    << names[type] << " resonance " << resonance << " at " << frequency << " Hz";
            }
}

TEST (VoiceFilterTest, PassAndStopBandsLieWhereTheTypeSays)
{
    // Plain statements of the same responses, in decibels.
    const auto gainDb = [] (int type, double frequency)
    {
        FilterSettings s;
        s.type = type;
        return soundtest::decibels (std::abs (measureResponse (s, frequency)));
    };
    EXPECT_NEAR (gainDb (0, 250.0), 0.0, 0.6);
    EXPECT_LT (gainDb (0, 16000.0), -45.0);        // 12 dB per octave over four octaves
    // The formula gives about -97 dB here, but the dry residue near -91 dB sets the floor, hence
    // the loose limit.
    EXPECT_LT (gainDb (1, 16000.0), -80.0);        // 24 dB per octave (down to the dry residue)
    EXPECT_NEAR (gainDb (0, 1000.0), -3.01, 0.02); // Butterworth at the cutoff
    // Two octaves below the cutoff at 12 dB per octave is about -24.1 dB.
    EXPECT_LT (gainDb (2, 250.0), -23.0);
    EXPECT_NEAR (gainDb (2, 16000.0), 0.0, 0.1);
    EXPECT_NEAR (gainDb (4, 1000.0), 0.0, 0.02);   // band-pass: unity at the centre
    EXPECT_LT (gainDb (5, 1000.0), -60.0);         // notch: nothing at the centre
}

TEST (VoiceFilterTest, ResonanceOneGivesQEightScaledDown)
{
    FilterSettings s;
    s.resonance = 1.0f;
    // At the cutoff a low-pass of Q 8 has gain 8; the level divisor sqrt(8 / 0.7071) brings it to 2.378.
    EXPECT_NEAR (std::abs (measureResponse (s, 1000.0)), 8.0 / std::sqrt (8.0 / 0.70710678), 0.01);
}

TEST (VoiceFilterTest, DriveAndMixShapeTheWetSignal)
{
    // Small signals see the drive as a gain of sqrt(G), G = 10^(24 / 20): +12 dB.
    FilterSettings driven;
    driven.drive = 24.0f;
    const Complex h = analogResponse (0, 250.0, 1000.0, 0.0);
    // 24 dB of drive is G = 15.85, whose root is 3.98. The amplitude is 1e-3 instead of the usual
    // 0.1 because this gain holds for small signals alone.
    EXPECT_NEAR (std::abs (measureResponse (driven, 250.0, 1.0e-3)), std::abs (h) * std::sqrt (std::pow (10.0, 24.0 / 20.0)), 2.0e-3);

    // Half mix: half the undriven dry signal plus half the filtered one.
    FilterSettings half;
    half.mix = 0.5f;
    // The sum must be complex: at two octaves above the cutoff the filtered part is far out of
    // phase with the dry part, so adding magnitudes would give a different number.
    const Complex expected = 0.5 + 0.5 * analogResponse (0, 4000.0, 1000.0, 0.0);
    EXPECT_LT (std::abs (measureResponse (half, 4000.0) - expected), 2.0e-3);
}

TEST (VoiceFilterTest, DriveStaysFiniteAndBounded)
{
    for (int type = 0; type < 6; ++type)
    {
        vorn::VoiceFilter filter;
        for (int n = 0; n < 60000; ++n)
        {
            // A square wave of amplitude 1000 that flips every 480 sub-samples, while the cutoff
            // climbs from 200 to 7199 Hz and jumps back. Full resonance and drive make this the
            // hardest input in these tests.
            const float x = (n / 480) % 2 == 0 ? 1000.0f : -1000.0f;
            const float y = filter.process (x, 1.0f, type, 200.0f + (float) (n % 7000), 1.0f, 24.0f, 1.0f, subSampleRate, coefficient);
            ASSERT_TRUE (std::isfinite (y)) << type << " " << n;
            // The bound waits until the filter has faded in. After one time constant about 37 % of
            // the dry signal is still present, some 368 for this input, so early output may be
            // well over 16; it must merely be finite.
            if (n > 40000)
                ASSERT_LE (std::abs (y), 16.01f) << type << " " << n;
        }
    }
}

TEST (VoiceFilterTest, NotANumberDoesNotPoisonTheFilter)
{
    FilterSettings s;
    s.type = 1;
    s.resonance = 0.5f;
    // All three filters get the same sine. One sees a single NaN sample, another sees NaN in five
    // settings at once for ten samples, and the reference sees neither.
    vorn::VoiceFilter reference, hit, badSettings;
    const float nan = std::numeric_limits<float>::quiet_NaN();

    for (int n = 0; n < 120000; ++n)
    {
        const float x = (float) (0.3 * std::sin (twoPi * 440.0 * n / subSampleRate));
        const float r = reference.process (x, 1.0f, s.type, s.cutoff, s.resonance, 0.0f, 1.0f, subSampleRate, coefficient);
        const float y = hit.process (n == 5000 ? nan : x, 1.0f, s.type, s.cutoff, s.resonance, 0.0f, 1.0f, subSampleRate, coefficient);
        const bool bad = n >= 5000 && n < 5010;
        const float z = badSettings.process (x, bad ? nan : 1.0f, s.type, bad ? nan : s.cutoff, bad ? nan : s.resonance,
                                             bad ? nan : 0.0f, bad ? nan : 1.0f, subSampleRate, coefficient);
        // The output for the NaN sample itself is not checked; from the next one on it must be
        // finite. Bad settings, in contrast, may not disturb even the samples during which they
        // arrive.
        if (n > 5000)
            ASSERT_TRUE (std::isfinite (y)) << n;
        ASSERT_TRUE (std::isfinite (z)) << n;
        // About 95000 sub-samples after the disturbance, close to 100 time constants, the glides
        // have had time to return, so both filters must again match the one that was never
        // disturbed.
        if (n > 100000)
        {
            ASSERT_NEAR (y, r, 1.0e-4) << n;
            ASSERT_NEAR (z, r, 1.0e-3) << n;
        }
    }

    // A stage whose state runs away is cleared and outputs 0 for that step.
    vorn::SvfStage stage;
    const auto o = stage.tick (1.0e12f, 0.1, 1.0);
    EXPECT_EQ (o.lowpass, 0.0f);
    EXPECT_EQ (stage.s1, 0.0);
    EXPECT_EQ (stage.s2, 0.0);
    // Clearing must leave the stage usable: an ordinary input right afterwards gives a finite
    // output again.
    EXPECT_TRUE (std::isfinite (stage.tick (1.0f, 0.1, 1.0).lowpass));
}

TEST (VoiceFilterTest, SwitchingFadesInAndBypassesExactlyOnceFadedOut)
{
    vorn::VoiceFilter filter;
    const auto step = [&] (float x, float enable) { return filter.process (x, enable, 0, 500.0f, 0.0f, 0.0f, 1.0f, subSampleRate, coefficient); };

    // An unused filter that is off returns its input bit for bit and stays uninitialized, so this
    // check has to come before the first enabled step.
    EXPECT_EQ (step (0.7f, 0.0f), 0.7f);
    EXPECT_FALSE (filter.initialized);

    for (int n = 0; n < 960; ++n) // 5 ms at 192 kHz: one time constant
        step (0.1f, 1.0f);
    EXPECT_NEAR (filter.amount, 1.0 - std::exp (-1.0), 0.01);

    for (int n = 0; n < 20000; ++n)
        step (0.1f, 1.0f);
    EXPECT_NEAR (filter.amount, 1.0f, 1.0e-4f);

    int fadeOut = 0;
    // The cap on the count ends the loop if the filter never goes idle; the expectation on fadeOut
    // then fails instead of the test hanging.
    while (filter.initialized && fadeOut < 100000)
    {
        step (0.1f, 0.0f);
        ++fadeOut;
    }
    // ln(1e7) is 16.1 time constants, so roughly 15500 sub-samples.
    EXPECT_NEAR (fadeOut, std::log (1.0e7) / coefficient, 200.0); // until the amount is below 1e-7
    // Once faded out, the bypass is exact and the state is zero, so nothing of the old sound is
    // left for the next fade-in.
    EXPECT_EQ (step (0.123f, 0.0f), 0.123f);
    EXPECT_EQ (filter.stages[0].s1, 0.0);
    EXPECT_EQ (filter.amount, 0.0f);
}

TEST (VoiceFilterTest, TypeChangeCrossfadesTheWeights)
{
    vorn::VoiceFilter filter;
    for (int n = 0; n < 1000; ++n)
        filter.process (0.1f, 1.0f, 0, 1000.0f, 0.0f, 0.0f, 1.0f, subSampleRate, coefficient);
    // Exactly 1 after 1000 sub-samples shows that the first type is taken at once; a glide from 0
    // would have reached about 0.65.
    EXPECT_EQ (filter.typeWeights[0], 1.0f);
    EXPECT_EQ (filter.typeWeights[3], 0.0f);

    for (int n = 0; n < 960; ++n)
        filter.process (0.1f, 1.0f, 3, 1000.0f, 0.0f, 0.0f, 1.0f, subSampleRate, coefficient);
    // After one time constant the new type has 0.632 and the old one 0.368, so the weights still
    // add up to 1.
    EXPECT_NEAR (filter.typeWeights[3], 1.0 - std::exp (-1.0), 0.01);
    EXPECT_NEAR (filter.typeWeights[0], std::exp (-1.0), 0.01);

    // Out-of-range types are clamped.
    vorn::VoiceFilter clamped;
    clamped.process (0.1f, 1.0f, 9, 1000.0f, 0.0f, 0.0f, 1.0f, subSampleRate, coefficient);
    // A single call is enough, because the first type is not faded in.
    EXPECT_EQ (clamped.typeWeights[5], 1.0f);
}

TEST (VoiceFilterTest, CutoffIsHeldBelowNearlyHalfTheSampleRate)
{
    struct Case { double subRate; float requested; float held; };
    // The limit is the lower of 20 kHz and 0.1125 times the sub-sample rate, and the floor is 20
    // Hz. At 192 kHz the rate would allow 21600 Hz, so 20 kHz wins; at 176.4 kHz it allows 19845
    // Hz.
    const Case cases[] = { { 192000.0, 30000.0f, 20000.0f }, { 176400.0, 30000.0f, 19845.0f }, { 192000.0, 5.0f, 20.0f } };
    for (const auto& c : cases)
    {
        vorn::VoiceFilter filter;
        // 100 steps are about a tenth of a time constant, so an exact match also shows that the
        // first cutoff is taken without a glide.
        for (int n = 0; n < 100; ++n)
            filter.process (0.0f, 1.0f, 0, c.requested, 0.0f, 0.0f, 1.0f, c.subRate, coefficient);
        EXPECT_FLOAT_EQ (filter.cutoff, c.held) << c.subRate << " " << c.requested;
    }
}

// Runs the sine measurement through filterVoiceSignal, with settings taken from a parameter array
// as a voice sees them. Tests change entries in values, call measureSection and then read
// lastVoice for the state the filters settled in.
class VoiceFilterSectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < vorn::parameterCount; ++i)
            values[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
    }

    Complex measureSection (double frequency, float pitch = 60.0f)
    {
        vorn::Voice voice;
        const vorn::VoiceFilterContext context { values.data(), pitch, subSampleRate, coefficient };
        std::vector<float> out ((size_t) measureSamples);
        for (int n = 0; n < settleSamples + measureSamples; ++n)
        {
            const float x = (float) (0.1 * std::sin (twoPi * frequency * n / subSampleRate));
            const float y = vorn::filterVoiceSignal (voice, context, x);
            if (n >= settleSamples)
                out[(size_t) (n - settleSamples)] = y;
        }
        // The voice is local to the call, so its final state is copied out for the tests to
        // inspect.
        lastVoice = voice;
        const Complex input = std::polar (0.1, twoPi * frequency * settleSamples / subSampleRate - pi / 2.0);
        return soundtest::measureComponent (out, frequency, subSampleRate) / input;
    }

    std::array<float, vorn::parameterCount> values {};
    vorn::Voice lastVoice;
};

TEST_F (VoiceFilterSectionTest, SerialAndParallelRoutings)
{
    values[param::filter1On] = 1.0f;
    values[param::filter1Type] = 0.0f;
    values[param::filter1Cutoff] = 500.0f;
    values[param::filter2On] = 1.0f;
    values[param::filter2Type] = 2.0f;
    values[param::filter2Cutoff] = 5000.0f;

    // The routings are easy to tell apart: at 250 Hz the product has a magnitude near 0.0024, the
    // half sum one near 0.48.
    for (double frequency : { 250.0, 1000.0, 4000.0 })
    {
        const Complex lowPass = analogResponse (0, frequency, 500.0, 0.0);
        const Complex highPass = analogResponse (2, frequency, 5000.0, 0.0);

        values[param::filterRouting] = 0.0f;
        EXPECT_LT (std::abs (measureSection (frequency) - lowPass * highPass), 1.0e-3) << frequency;

        values[param::filterRouting] = 1.0f;
        EXPECT_LT (std::abs (measureSection (frequency) - 0.5 * (lowPass + highPass)), 1.0e-3) << frequency;
        EXPECT_NEAR (lastVoice.routingMix, 1.0f, 1.0e-4f);
    }
}

TEST_F (VoiceFilterSectionTest, KeyTrackingMovesTheCutoffWithThePitch)
{
    values[param::filter1On] = 1.0f;
    values[param::filter1Cutoff] = 1000.0f;

    struct Case { float tracking; float pitch; double cutoff; };
    // Expected cutoff is 1000 x 2^(tracking x (pitch - 60) / 12). Half tracking an octave up gives
    // 1414 Hz, and pitch 60 leaves the cutoff alone at full tracking.
    const Case cases[] = { { 1.0f, 72.0f, 2000.0 }, { 1.0f, 48.0f, 500.0 }, { 0.5f, 72.0f, 1000.0 * std::sqrt (2.0) },
                           { 0.0f, 96.0f, 1000.0 }, { 1.0f, 60.0f, 1000.0 } };
    for (const auto& c : cases)
    {
        values[param::filter1Key] = c.tracking;
        const Complex measured = measureSection (1000.0, c.pitch);
        EXPECT_NEAR (lastVoice.filter1.cutoff, c.cutoff, 0.05) << c.tracking << " " << c.pitch;
        // The stored cutoff alone would not prove that the sound follows it, so the response is
        // measured too.
        EXPECT_LT (std::abs (measured - analogResponse (0, 1000.0, c.cutoff, 0.0)), 1.0e-3) << c.tracking << " " << c.pitch;
    }
}

TEST_F (VoiceFilterSectionTest, FiltersOffLeaveTheSignalAlone)
{
    // No parameter is set here, so the table defaults must leave both filters off. Equality is
    // exact, from 1e-30 up to 3, so even a tiny offset or a clip would show.
    vorn::Voice voice;
    const vorn::VoiceFilterContext context { values.data(), 60.0f, subSampleRate, coefficient };
    for (float x : { 0.5f, -0.25f, 1.0e-30f, 3.0f })
        EXPECT_EQ (vorn::filterVoiceSignal (voice, context, x), x);
    EXPECT_FALSE (voice.filter1.initialized);
    EXPECT_FALSE (voice.filter2Serial.initialized);
}

} // namespace
