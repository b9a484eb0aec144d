// The filter section prepared row by row and then stepped, with values and pitch that move every
// sub-sample, against filterVoiceSignal sub-sample after sub-sample; the amplifier over a run against
// its sub-sample calls.
#include "engine/parameters/ParameterSmoothing.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/voice/Voice.h"
#include "engine/voice/VoiceAmplifier.h"
#include "engine/voice/VoiceFilterSection.h"
#include "tests/engine/voice/FilterTestValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace filterRows
{
namespace param = vorn::param;

using Values = std::array<float, vorn::parameterCount>;

// Stricter than ==, which would call zeros of opposite sign equal and would reject a NaN that both
// sides produce.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

// Sets the values of sub-sample i; returns the pitch.
using Mover = std::function<float (Values&, int)>;

TEST (VoiceFilterRowsTest, RowsGiveWhatSubSampleCallsGiveBitForBit)
{
    const auto wave = [] (int i, double period) { return (float) std::sin (6.283185307179586 * i / period); };
    struct Case { const char* name; Mover move; };
    const Case cases[] {
        { "cutoff swept by an LFO, both filters half parallel",
          [&] (Values& v, int i)
          {
              // The cutoff runs from 100 to 2900 and changes at nearly every sub-sample, so stage
              // constants carried over from the previous row would show up as a difference.
              v[param::filter1Cutoff] = 1500.0f + 1400.0f * wave (i, 700.0);
              v[param::filter2Cutoff] = 400.0f + 300.0f * wave (i, 333.0);
              return 57.0f;
          } },
        { "resonance, drive, mix and routing moving, the pitch gliding",
          [&] (Values& v, int i)
          {
              v[param::filter1Res] = 0.5f + 0.5f * wave (i, 911.0);
              v[param::filter1Drive] = 12.0f + 12.0f * wave (i, 1201.0);
              v[param::filter2Mix] = 0.5f + 0.5f * wave (i, 517.0);
              // Routing swings from -0.2 to 1.2, past both ends of its range, so the two ways must
              // also agree on values outside it.
              v[param::filterRouting] = 0.5f + 0.7f * wave (i, 2003.0);
              return 40.0f + 30.0f * (float) i / 40000.0f;
          } },
        { "types switched, filters switched off and on, routing wholly serial between",
          [&] (Values& v, int i)
          {
              // Each filter goes through types 0 to 5, but one changes every 1500 sub-samples and
              // the other every 2300. The pairings keep shifting, and changes often fall inside a
              // chunk instead of at its start.
              v[param::filter1Type] = (float) ((i / 1500) % 6);
              v[param::filter2Type] = (float) ((i / 2300) % 6);
              v[param::filter1On] = (i / 7000) % 3 == 1 ? 0.0f : 1.0f;
              v[param::filter2On] = (i / 5000) % 2 == 1 ? 0.0f : 1.0f;
              v[param::filterRouting] = (i / 9000) % 2 == 1 ? 1.0f : 0.0f;
              v[param::filter1Cutoff] = 3000.0f + 2900.0f * wave (i, 101.0);
              return 64.0f;
          } },
        { "both off: bypassed until the fades end, then a burst",
          [&] (Values& v, int i)
          {
              // The filters are on only from 4001 to 8999. The long stretches before and after
              // leave time for the fades to end, so the case covers entering the bypass as well as
              // leaving it.
              v[param::filter1On] = v[param::filter2On] = i > 4000 && i < 9000 ? 1.0f : 0.0f;
              v[param::filter1Cutoff] = 200.0f + 100.0f * wave (i, 50.0);
              return 60.0f + wave (i, 77.0);
          } },
        { "the pitch alone moving through key tracking, a resonance step now and then",
          [&] (Values& v, int i)
          {
              // The cutoff settings stay put here, so a new cutoff can come only from the pitch.
              // The resonance jumps every 3000 sub-samples and filter 2 alternates between types 0
              // and 3 every 5000.
              v[param::filter1Res] = (i / 3000) % 2 == 1 ? 0.2f : 0.6f;
              v[param::filter2Type] = (float) ((i / 5000) % 2 * 3);
              return 60.0f + 0.5f * wave (i, 97.0);
          } },
        { "values that are not numbers and out of range",
          [&] (Values& v, int i)
          {
              // Index 0 already gives NaN, so the very first row starts from a bad cutoff.
              // Elsewhere the value swings a million either way, going negative for half of each
              // cycle.
              v[param::filter1Cutoff] = i % 97 == 0 ? std::nanf ("") : 1.0e6f * wave (i, 301.0);
              v[param::filter1Res] = i % 89 == 0 ? -std::numeric_limits<float>::infinity() : 3.0f * wave (i, 17.0);
              v[param::filter2Drive] = 40.0f * wave (i, 23.0);
              return 60.0f;
          } },
    };
    const int chunkLengths[] { 16, 1, 5, 16, 3, 11, 16, 2 };
    const float coefficient = vorn::parameterSmoothingCoefficient (48000.0) * 0.25f;
    constexpr int subSamples = 40000;

    for (const auto& c : cases)
    {
        Values values = filterTest::drivenFiltersValues();

        // Two fresh voices, one for each way of working, get the same contexts in the same order.
        // Any difference at the end therefore comes from the way of working alone.
        vorn::Voice byCall, byRows;
        vorn::FilterSectionRows rows;
        std::vector<float> in (subSamples), viaCalls (subSamples), viaRows (subSamples);
        for (int i = 0; i < subSamples; ++i)
            in[(size_t) i] = 0.6f * (float) std::sin (0.031 * i) + 0.3f * (float) ((i * 7919) % 2001 - 1000) * 0.001f;

        for (int i = 0, chunk = 0; i < subSamples; ++chunk)
        {
            const int m = std::min (chunkLengths[chunk % 8], subSamples - i);
            // The first voice finishes each sub-sample at once, while the second only has its row
            // prepared. Its audio is stepped after the whole chunk, when the values already belong
            // to the last row, so a row that read them late would give a different output.
            for (int k = i; k < i + m; ++k)
            {
                const float pitch = c.move (values, k);
                const vorn::VoiceFilterContext context { values.data(), pitch, 192000.0, coefficient };
                viaCalls[(size_t) k] = vorn::filterVoiceSignal (byCall, context, in[(size_t) k]);
                vorn::prepareFilterRow (byRows, context, rows);
            }
            // The offset matches the chunk's first row, since row 0 belongs to sub-sample i and
            // not to the start of the buffer.
            vorn::filterPreparedRows (byRows, rows, in.data() + i, viaRows.data() + i);
            i += m;
        }
        // The first mismatch ends the test and names its sub-sample, because everything after it
        // would differ as well through the filters' feedback.
        for (int i = 0; i < subSamples; ++i)
            ASSERT_TRUE (sameBits (viaCalls[(size_t) i], viaRows[(size_t) i])) << c.name << ", sub-sample " << i;
        EXPECT_EQ (rows.count, 0) << c.name;
        EXPECT_TRUE (sameBits (byRows.routingMix, byCall.routingMix)) << c.name;
        // Equal outputs do not prove equal states: a filter that is faded out or not routed can
        // drift unheard. So the stages, fade amounts, cutoffs and main constants of all three
        // filters are compared too.
        for (const auto pair : { &vorn::Voice::filter1, &vorn::Voice::filter2Serial, &vorn::Voice::filter2Parallel })
        {
            EXPECT_EQ (std::memcmp (&(byRows.*pair).stages, &(byCall.*pair).stages, sizeof (byCall.filter1.stages)), 0)
                << c.name;
            EXPECT_TRUE (sameBits ((byRows.*pair).amount, (byCall.*pair).amount)) << c.name;
            EXPECT_TRUE (sameBits ((byRows.*pair).cutoff, (byCall.*pair).cutoff)) << c.name;
            EXPECT_EQ (std::memcmp (&(byRows.*pair).coefficients.mainStage, &(byCall.*pair).coefficients.mainStage,
                                    sizeof (vorn::SvfCoefficients)),
                       0)
                << c.name;
        }
    }
}

// The stage constants worked out two rows at a time against warpFrequency and SvfCoefficients::of,
// over every angle the filter can ask for and every damping, odd and even row counts.
TEST (VoiceFilterRowsTest, StageCoefficientRowsAreTheScalarOnesBitForBit)
{
    constexpr int n = 15;
    double arguments[n], dampings[n], frequencies[n];
    vorn::SvfCoefficients mainStages[n], secondStages[n];
    for (int sweep = 0; sweep < 4000; ++sweep)
    {
        for (int i = 0; i < n; ++i)
        {
            // The remainder runs from 0 to 4000, so the angle goes from exactly 0 up to pi *
            // 0.1125, both ends included. Sweep 0 has a single row, and it checks the zero angle.
            arguments[i] = 3.141592653589793 * 0.1125 * (double) ((sweep * n + i) % 4001) / 4000.0;
            // A resonance in hundredths turned into a damping: 0 gives 1 / 0.70710678, about
            // 1.414, and 1 gives 1 / 8 = 0.125.
            dampings[i] = 1.0 / ((double) ((sweep * 7 + i) % 101) / 100.0 * 7.29289322 + 0.70710678);
        }
        // Counts go from 1 to 15 in turn. An odd count leaves one row without a partner, and that
        // row must come out the same as the paired ones.
        const int count = 1 + sweep % n;
        vorn::stageCoefficientRows (arguments, dampings, count, frequencies, mainStages, secondStages);
        for (int i = 0; i < count; ++i)
        {
            const double g = vorn::warpFrequency (arguments[i]);
            const auto main = vorn::SvfCoefficients::of (g, dampings[i]);
            // The second stage shares the main stage's frequency but has a fixed damping, so the
            // resonance must not reach it.
            const auto second = vorn::SvfCoefficients::of (g, vorn::butterworthDamping);
            ASSERT_EQ (std::memcmp (&frequencies[i], &g, sizeof (g)), 0) << sweep << ", " << i;
            ASSERT_EQ (std::memcmp (&mainStages[i], &main, sizeof (main)), 0) << sweep << ", " << i;
            ASSERT_EQ (std::memcmp (&secondStages[i], &second, sizeof (second)), 0) << sweep << ", " << i;
        }
    }
}

TEST (VoiceFilterRowsTest, AmplifierRunGivesWhatSubSampleCallsGive)
{
    // Runs that start inside the declick, end inside it, and lie wholly after it.
    const int runLengths[] { 5, 64, 1, 64, 64, 300 };
    constexpr double rate = 192000.0;
    // The runs end at 5, 69, 70, 134, 198 and 498 sub-samples. A declick of 3 is shorter than the
    // first run, 200 reaches just into the last one, 700 outlasts them all and 0 means none.
    for (const int declick : { 0, 3, 200, 700 })
    {
        vorn::Voice byCall, byRun;
        for (auto* v : { &byCall, &byRun })
        {
            v->velocity = 0.787f;
            v->declickRemaining = declick;
            v->declickFrom = -0.31f;
        }
        // Time carries on from run to run, so signal and envelope stay continuous and a jump at a
        // run boundary can come only from the amplifier.
        int t = 0;
        for (const int n : runLengths)
        {
            std::vector<float> signal ((size_t) n), envelope ((size_t) n), out ((size_t) n);
            for (int i = 0; i < n; ++i, ++t)
            {
                signal[(size_t) i] = (float) std::sin (0.01 * t);
                envelope[(size_t) i] = (float) t / 1000.0f;
            }
            vorn::amplifyVoiceRun (byRun, signal.data(), envelope.data(), n, rate, out.data());
            // The sub-sample voice catches up only after the run is done. By then t has moved on
            // by n, which is why the message takes n off again.
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE (sameBits (out[(size_t) i], vorn::amplifyVoice (byCall, signal[(size_t) i], envelope[(size_t) i], rate)))
                    << "declick " << declick << ", sub-sample " << t - n + i;
            // Checked after each run and not only at the end, since the next run starts from these
            // values and would hide where they first went apart.
            EXPECT_EQ (byRun.declickRemaining, byCall.declickRemaining);
            EXPECT_TRUE (sameBits (byRun.lastOutput, byCall.lastOutput));
        }
    }
}

} // namespace filterRows
