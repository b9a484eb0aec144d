// The filter section's run over many sub-samples against sub-sample calls, the tangent warp against
// the standard library, and the filter's stability at the corners of its settings.
#include "engine/dsp/MathConstants.h"
#include "engine/parameters/ParameterSmoothing.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/voice/Voice.h"
#include "engine/voice/VoiceFilter.h"
#include "engine/voice/VoiceFilterSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <xmmintrin.h>

namespace filterRun
{
namespace param = vorn::param;

using Values = std::array<float, vorn::parameterCount>;

Values defaultValues()
{
    Values v {};
    for (int i = 0; i < vorn::parameterCount; ++i)
        v[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
    return v;
}

// Compares the stored bits, so equal NaNs pass and a zero with the wrong sign fails.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

// Settings held for a stretch of sub-samples, then the next stretch's.
struct Stretch
{
    // The cases fill these fields by position in braces, so a change of order here would silently
    // give the stretches other settings.
    int subSamples;
    float filter1On, filter1Type, filter1Cutoff, filter1Res, filter1Drive;
    float filter2On, filter2Type, filter2Cutoff, filter2Res, filter2Drive;
    float routing, pitch;
};

TEST (VoiceFilterRunTest, RunGivesWhatSubSampleCallsGiveBitForBit)
{
    struct Case { const char* name; std::vector<Stretch> stretches; };
    // Stretches of 30000 sub-samples last about 0.16 seconds at 192000 and give the smoothed
    // values time to settle. The short ones after them then disturb a settled filter, or one in
    // the middle of a fade.
    const Case cases[] {
        { "settling then settled, both filters half parallel",
          { { 30000, 1, 1, 2500, 0.4f, 6, 1, 3, 300, 0.2f, 3, 0.5f, 57 } } },
        { "serial routing that opens to parallel and closes again",
          { { 8000, 1, 0, 800, 0.9f, 0, 1, 4, 3000, 1, 12, 0, 60 },
            { 8000, 1, 0, 800, 0.9f, 0, 1, 4, 3000, 1, 12, 1, 60 },
            { 30000, 1, 0, 800, 0.9f, 0, 1, 4, 3000, 1, 12, 0, 60 } } },
        { "switched off, faded out and bypassed, then on again",
          { { 5000, 1, 5, 15000, 0, 24, 0, 0, 1000, 0, 0, 0, 72 },
            { 30000, 0, 5, 15000, 0, 24, 0, 0, 1000, 0, 0, 0, 72 },
            { 5000, 0, 2, 20, 1, 0, 1, 2, 20, 1, 0, 0.3f, 30 } } },
        { "settled, then only the cutoff or the pitch moves",
          { { 30000, 1, 3, 400, 0.7f, 1, 1, 1, 9000, 0.1f, 0, 0.8f, 40 },
            { 3000, 1, 3, 900, 0.7f, 1, 1, 1, 9000, 0.1f, 0, 0.8f, 40 },
            { 3000, 1, 3, 900, 0.7f, 1, 1, 1, 9000, 0.1f, 0, 0.8f, 43 } } },
    };
    // Lengths from 1 to 64 in a pattern of 122 sub-samples. The index runs on across stretches, so
    // settling, fades and flushes fall at varying places within a run.
    const int runLengths[] { 1, 64, 5, 17, 33, 2 };
    const float coefficient = vorn::parameterSmoothingCoefficient (48000.0) * 0.25f;

    for (const auto& c : cases)
    {
        // The voices live through all stretches of a case, so each stretch starts from the states
        // and smoothed values the last one left behind.
        vorn::Voice byCall, byRun;
        auto values = defaultValues();
        std::vector<float> in, viaRun;
        int sample = 0, runIndex = 0;
        for (const auto& s : c.stretches)
        {
            // Filter 1 gets a key amount of one half so that a change of pitch alone moves its
            // cutoff, as the last stretch of the final case needs.
            const std::pair<int, float> settings[] {
                { param::filter1On, s.filter1On },       { param::filter1Type, s.filter1Type },
                { param::filter1Cutoff, s.filter1Cutoff }, { param::filter1Res, s.filter1Res },
                { param::filter1Drive, s.filter1Drive }, { param::filter1Key, 0.5f },
                { param::filter2On, s.filter2On },       { param::filter2Type, s.filter2Type },
                { param::filter2Cutoff, s.filter2Cutoff }, { param::filter2Res, s.filter2Res },
                { param::filter2Drive, s.filter2Drive }, { param::filterRouting, s.routing },
            };
            for (const auto& [index, value] : settings)
                values[(size_t) index] = value;
            // Settings and pitch are fixed for the whole stretch, so one context serves all of its
            // runs. It points into values, which must not change until the stretch is over.
            const vorn::VoiceFilterContext context { values.data(), s.pitch, 192000.0, coefficient };

            for (int done = 0; done < s.subSamples;)
            {
                // The last run is cut so that it does not carry old settings into the next
                // stretch: 8000 sub-samples make 65 rounds of 122 and leave 70, taken as 1, 64 and
                // then 5.
                const int n = std::min (runLengths[(size_t) (runIndex++ % 6)], s.subSamples - done);
                in.resize ((size_t) n);
                viaRun.resize ((size_t) n);
                for (auto& x : in)
                    x = 0.6f * (float) std::sin (0.031 * sample) + 0.3f * (float) ((sample++ * 7919) % 2001 - 1000) * 0.001f;
                vorn::filterVoiceRun (byRun, context, in.data(), viaRun.data(), n);
                for (int i = 0; i < n; ++i)
                {
                    const float y = vorn::filterVoiceSignal (byCall, context, in[(size_t) i]);
                    ASSERT_TRUE (sameBits (y, viaRun[(size_t) i])) << c.name << ", sub-sample " << sample - n + i;
                }
                done += n;
            }
        }
        // The outputs already agree; these look at what the next run would start from, including
        // the serial filter 2, which can be silent under parallel routing.
        EXPECT_TRUE (sameBits (byRun.routingMix, byCall.routingMix)) << c.name;
        EXPECT_TRUE (sameBits (byRun.filter1.amount, byCall.filter1.amount)) << c.name;
        EXPECT_EQ (byRun.filter2Serial.stages[0].s1, byCall.filter2Serial.stages[0].s1) << c.name;
    }
}

// Settled filters of every pairing of second stages (both, one, none heard), heard in parallel, fed
// inputs that drive their states out of range (cleared) and not-a-number inputs between ordinary ones:
// the run's steps give what sub-sample calls give, bit for bit, every 64th step flushing tiny states.
TEST (VoiceFilterRunTest, SettledRunClearsAndFlushesAsSubSampleCallsDo)
{
    struct Case { float filter1Type, filter2Type; };
    // The first three pairs have a second stage heard in both filters, the next two in one filter
    // and the last in neither.
    const Case cases[] { { 1, 3 }, { 1, 1 }, { 3, 3 }, { 3, 0 }, { 4, 1 }, { 0, 5 } };
    const float coefficient = vorn::parameterSmoothingCoefficient (48000.0) * 0.25f;
    for (const auto& c : cases)
    {
        auto values = defaultValues();
        const std::pair<int, float> settings[] {
            { param::filter1On, 1 }, { param::filter1Type, c.filter1Type }, { param::filter1Cutoff, 3000 },
            { param::filter1Res, 0.6f }, { param::filter1Drive, 0 }, { param::filter2On, 1 },
            { param::filter2Type, c.filter2Type }, { param::filter2Cutoff, 700 }, { param::filter2Res, 0.3f },
            { param::filter2Drive, 0 }, { param::filterRouting, 0.6f },
        };
        for (const auto& [index, value] : settings)
            values[(size_t) index] = value;
        const vorn::VoiceFilterContext context { values.data(), 60.0f, 192000.0, coefficient };
        vorn::Voice byCall, byRun;
        std::array<float, 64> in {}, viaRun {};
        // The first 500 runs, 32000 sub-samples of a plain sine, let the smoothing finish. The
        // wild inputs come only in the last 100 runs.
        for (int run = 0; run < 600; ++run)
        {
            // Without this check the test could pass without ever stepping settled filters, which
            // are its whole point.
            if (run == 500)
                ASSERT_TRUE (vorn::filterSectionSettled (byRun)) << "types " << c.filter1Type << ", " << c.filter2Type;
            for (int i = 0; i < (int) in.size(); ++i)
            {
                const int n = run * (int) in.size() + i;
                // Three sub-samples in a row out of every 97 are wild, and odd and even ones
                // differ. From 32010 they go huge, NaN, huge; from 32107 they go NaN, huge, NaN,
                // so each kind comes first in turn.
                const bool wild = run >= 500 && n % 97 < 3;
                in[(size_t) i] = wild ? (n % 2 == 0 ? 1.0e12f : std::numeric_limits<float>::quiet_NaN())
                                      : 0.5f * (float) std::sin (0.013 * n);
            }
            vorn::filterVoiceRun (byRun, context, in.data(), viaRun.data(), (int) in.size());
            for (int i = 0; i < (int) in.size(); ++i)
            {
                const float y = vorn::filterVoiceSignal (byCall, context, in[(size_t) i]);
                // Compared as bits because outputs may be NaN here, and a NaN is never equal to
                // itself under ==.
                ASSERT_TRUE (sameBits (y, viaRun[(size_t) i]))
                    << "types " << c.filter1Type << ", " << c.filter2Type << ", run " << run << ", sub-sample " << i;
            }
        }
        for (const auto filters : { &vorn::Voice::filter1, &vorn::Voice::filter2Parallel })
            for (size_t s = 0; s < 3; ++s)
            {
                // Ordinary equality is enough and asks for more: a NaN left in a state would fail,
                // so both voices must have recovered from the wild inputs.
                EXPECT_EQ ((byRun.*filters).stages[s].s1, (byCall.*filters).stages[s].s1);
                EXPECT_EQ ((byRun.*filters).stages[s].s2, (byCall.*filters).stages[s].s2);
            }
    }
}

TEST (VoiceFilterRunTest, RunWorksInPlace)
{
    auto values = defaultValues();
    values[param::filter1On] = 1.0f;
    values[param::filter1Res] = 0.6f;
    const vorn::VoiceFilterContext context { values.data(), 60.0f, 192000.0,
                                             vorn::parameterSmoothingCoefficient (48000.0) * 0.25f };
    vorn::Voice inPlace, apart;
    std::vector<float> buffer (4096), in (4096), out (4096);
    // A square wave with a period of 100 makes neighbouring stretches of input clearly different
    // from their output, so reading back a sample already overwritten would show.
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = in[i] = (i % 100) < 50 ? 0.5f : -0.5f;
    // Input and output are the same buffer, so the run has to read each input before its output
    // lands there. The second voice, with separate buffers, gives the result to match.
    vorn::filterVoiceRun (inPlace, context, buffer.data(), buffer.data(), (int) buffer.size());
    vorn::filterVoiceRun (apart, context, in.data(), out.data(), (int) in.size());
    EXPECT_EQ (std::memcmp (buffer.data(), out.data(), out.size() * sizeof (float)), 0);
}

// The warp tan(x) by polynomial over every angle the filter can ask for (cutoff 20 Hz up to
// 0.1125 x the sub-sample rate), against std::tan.
TEST (VoiceFilterRunTest, WarpFrequencyIsTheTangentWithinOnePartInAMillion)
{
    // About 0.353, the angle pi * cutoff / rate at the highest cutoff, far below pi / 2 where the
    // tangent grows without limit.
    const double top = vorn::pi * 0.1125;
    constexpr int points = 1 << 20;
    double worst = 0.0;
    // Starts at 1 because the zero angle would divide 0 by 0 in the relative error; zeros are
    // checked on their own below.
    for (int i = 1; i <= points; ++i)
    {
        const double x = top * (double) i / points;
        worst = std::max (worst, std::abs (vorn::warpFrequency (x) / std::tan (x) - 1.0));
    }
    EXPECT_LT (worst, 1.0e-6);

    // Tiny and denormal angles, zeros and NaN as tan gives them.
    for (const double x : { 1.0e-12, 4.9e-324, 2.2e-308, 0.0, -0.0 })
    {
        // Exact equality is possible here: for angles this small the cubic term of the tangent
        // vanishes in rounding, so the result is the angle itself.
        EXPECT_EQ (vorn::warpFrequency (x), std::tan (x)) << x;
        // Needed next to the equality check, which treats 0.0 and -0.0 as the same.
        EXPECT_EQ (std::signbit (vorn::warpFrequency (x)), std::signbit (x)) << x;
    }
    EXPECT_TRUE (std::isnan (vorn::warpFrequency (std::numeric_limits<double>::quiet_NaN())));
}

// At each corner of cutoff, resonance and rate, with the strongest drive: a burst of noise, then
// silence. The stage states must stay far from the clearing bound and die away.
TEST (VoiceFilterRunTest, StagesStayStableAtEveryCornerOfTheSettings)
{
    const float coefficient = vorn::parameterSmoothingCoefficient (48000.0) * 0.25f;
    // The sub-sample rates are 88200 and 384000. A cutoff of a million lies above the limit at
    // both, so it stands for the highest cutoff the filter allows, while 20 lies at the other end.
    for (const double rate : { 4.0 * 22050.0, 4.0 * 96000.0 })
        for (const int type : { 1, 3 }) // the main stage with the second low-pass, with the second high-pass
            for (const float cutoff : { 20.0f, 1.0e6f })
                for (const float resonance : { 0.0f, 1.0f })
                {
                    vorn::VoiceFilter filter;
                    // The same seed at every corner gives the same noise, so the results can be
                    // compared and repeated. The unsigned arithmetic wraps around by definition,
                    // which the generator relies on.
                    std::uint32_t seed = 12345u;
                    double peak = 0.0, last = 0.0;
                    const int burst = (int) (rate * 0.05), silence = (int) (rate * 1.0);
                    for (int n = 0; n < burst + silence; ++n)
                    {
                        seed = seed * 1664525u + 1013904223u;
                        // Dropping the low 8 bits leaves 24, which a float holds exactly. Dividing
                        // by 2 to the power 23 gives 0 to just under 2, and taking off 1 centres
                        // the noise on zero.
                        const float x = n < burst ? (float) (seed >> 8) / 8388608.0f - 1.0f : 0.0f;
                        const float y = filter.process (x, 1.0f, type, cutoff, resonance, 24.0f, 1.0f, rate, coefficient);
                        ASSERT_TRUE (std::isfinite (y));
                        double state = 0.0;
                        for (const auto& stage : filter.stages)
                            state = std::max ({ state, std::abs (stage.s1), std::abs (stage.s2) });
                        // The first half of the silence still counts towards the peak, because a
                        // resonant stage can go on swelling after the burst. In the second half
                        // each step overwrites the last, so only the final state remains for the
                        // decay check.
                        if (n < burst + silence / 2)
                            peak = std::max (peak, state);
                        else
                            last = state;
                    }
                    const auto where = ::testing::Message() << "rate " << rate << " type " << type << " cutoff "
                                                            << cutoff << " resonance " << resonance;
                    // The lower bound proves that the burst reached the stages, without which the
                    // other two checks would mean nothing. The last one asks for a fall to a
                    // thousandth of the peak, which is 60 dB.
                    EXPECT_GT (peak, 1.0e-3) << where;
                    EXPECT_LT (peak, 1.0e3) << where;
                    EXPECT_LT (last, peak * 1.0e-3) << where;
                }
}

// With flush-to-zero and denormals-are-zero off, the stage states of a decaying tail never become
// subnormal (each step on them would be many times slower) and end as zeros.
TEST (VoiceFilterRunTest, DecayingTailsEndInZerosWithoutSubnormals)
{
    // The control register belongs to the thread, and later tests run on it too, so the old
    // setting is kept for the end. With either mode on, the processor itself would turn subnormals
    // into zeros and hide what the filter does.
    const unsigned savedControl = _mm_getcsr();
    _mm_setcsr (savedControl & ~0x8040u); // flush-to-zero and denormals-are-zero off

    for (const int type : { 1, 3 })
        for (const float cutoff : { 15000.0f, 500.0f })
            for (const float resonance : { 0.0f, 1.0f })
            {
                vorn::VoiceFilter filter;
                bool subnormal = false;
                // Stops at the first subnormal, as one is enough to fail. Otherwise it runs just
                // over two seconds at 192000, nearly all of it silence after the first 1000
                // sub-samples.
                for (int n = 0; n < 400000 && ! subnormal; ++n)
                {
                    filter.process (n < 1000 ? 0.5f : 0.0f, 1.0f, type, cutoff, resonance, 0.0f, 1.0f, 192000.0, 0.001f);
                    // Looks after every step, because a state could pass through the subnormal
                    // range and be zero again by the end.
                    for (const auto& stage : filter.stages)
                        subnormal = subnormal || std::fpclassify (stage.s1) == FP_SUBNORMAL
                                    || std::fpclassify (stage.s2) == FP_SUBNORMAL;
                }
                const auto where = ::testing::Message() << "type " << type << " cutoff " << cutoff << " resonance " << resonance;
                EXPECT_FALSE (subnormal) << where;
                for (const auto& stage : filter.stages)
                {
                    // Halving and halving a double leads through the subnormals before it reaches
                    // zero, so exact zeros without any subnormal mean that the filter cut the
                    // states off earlier itself.
                    EXPECT_EQ (stage.s1, 0.0) << where;
                    EXPECT_EQ (stage.s2, 0.0) << where;
                }
            }

    // This line is reached even when a check above has failed, because the EXPECT macros carry on.
    // An ASSERT would return from the test and leave the changed mode to whatever runs next.
    _mm_setcsr (savedControl);
}

} // namespace filterRun
