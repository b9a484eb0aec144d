// The prepared filter rows of two, three or four voices stepped side by side against each voice's rows stepped alone:
// outputs and everything the filters keep, where the rows step alike and where they do not. Bit for bit in the two
// SSE2 lanes; within a stated bound in the four AVX2 lanes, which fuse multiplies with adds. Five to eight voices
// give the same bits with the eight AVX-512 lanes as without.
#include "engine/parameters/ParameterSmoothing.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/voice/Voice.h"
#include "engine/voice/VoiceFilterSection.h"
#include "engine/dsp/InstructionLevel.h"
#include "tests/engine/voice/FilterTestValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace filterLanes
{
namespace param = vorn::param;

using Values = std::array<float, vorn::parameterCount>;

float wave (int i, double period)
{
    return (float) std::sin (6.283185307179586 * i / period);
}

// A voice's part of a case: how its values move (returns the pitch) and its input at each sub-sample.
struct VoicePart
{
    std::function<float (Values&, int)> move;
    std::function<float (int)> input;
};

float noisySine (int i)
{
    return 0.6f * (float) std::sin (0.031 * i) + 0.3f * (float) ((i * 7919) % 2001 - 1000) * 0.001f;
}

float sweptCutoffs (Values& v, int i, double period, float pitch)
{
    v[param::filter1Cutoff] = 1500.0f + 1400.0f * wave (i, period);
    v[param::filter2Cutoff] = 400.0f + 300.0f * wave (i, period * 0.47);
    return pitch;
}

Values startingValues()
{
    return filterTest::drivenFiltersValues();
}

// The largest difference between x and y relative to the larger of their sizes and 1 (0 where their bits are
// the same, infinite where only one is a number).
double difference (double x, double y)
{
    if (std::memcmp (&x, &y, sizeof (double)) == 0)
        return 0.0;
    if (std::isnan (x) || std::isnan (y))
        return std::numeric_limits<double>::infinity();
    return std::abs (x - y) / std::max ({ std::abs (x), std::abs (y), 1.0 });
}

// The largest difference of the filters' stage states and main stage constants; the glides, flush counts and
// routing, which the lanes do not compute, must be the same bit for bit (else infinite).
double filterDifference (const vorn::Voice& x, const vorn::Voice& y)
{
    double largest = 0.0;
    for (const auto filter : { &vorn::Voice::filter1, &vorn::Voice::filter2Serial, &vorn::Voice::filter2Parallel })
    {
        const auto& p = x.*filter;
        const auto& q = y.*filter;
        if (p.stepsSinceFlush != q.stepsSinceFlush || std::memcmp (&p.cutoff, &q.cutoff, sizeof (float)) != 0)
            return std::numeric_limits<double>::infinity();
        for (size_t s = 0; s < p.stages.size(); ++s)
            largest = std::max ({ largest, difference (p.stages[s].s1, q.stages[s].s1), difference (p.stages[s].s2, q.stages[s].s2) });
        const auto& a = p.coefficients.mainStage;
        const auto& b = q.coefficients.mainStage;
        largest = std::max ({ largest, difference (a.k, b.k), difference (a.a1, b.a1), difference (a.a2, b.a2), difference (a.a3, b.a3) });
    }
    return std::memcmp (&x.routingMix, &y.routingMix, sizeof (float)) == 0 ? largest : std::numeric_limits<double>::infinity();
}

// A voice's two parts and how they stand to each other.
struct Case
{
    const char* name;
    VoicePart a, b;
    int leadB;       // sub-samples each voice renders alone before the one before it starts (flush counts apart)
    bool stepAlike;  // every stretch steps side by side
    bool endsSilent = false; // the tails end in main stages flushed to zero
};

// The cases the lanes are stepped through: voices play part a or b.
std::vector<Case> laneCases()
{
    const VoicePart swept { [] (Values& v, int i) { return sweptCutoffs (v, i, 700.0, 57.0f); }, noisySine };
    const auto decaying = [] (Values& v, int i)
    {
        v[param::filter1Res] = 0.0f;
        v[param::filter1Cutoff] = 3000.0f + 1000.0f * wave (i, 700.0);
        v[param::filter2Cutoff] = 4000.0f + 1000.0f * wave (i, 333.0);
        return 60.0f;
    };
    return {
        { "cutoffs swept apart, pitches and inputs apart, flush counts apart",
          swept,
          { [] (Values& v, int i) { return sweptCutoffs (v, i, 533.0, 64.0f + wave (i, 97.0)); },
            [] (int i) { return 0.8f * noisySine (i * 3 + 11); } },
          23, true },
        { "tails decaying below the flush threshold, one voice falling silent sooner",
          { decaying, [] (int i) { return i < 4000 ? noisySine (i) : 0.0f; } },
          { decaying, [] (int i) { return i < 9000 ? noisySine (i + 5) : 0.0f; } },
          40, true, true },
        { "one voice's input not a number or infinite now and then",
          swept,
          { swept.move,
            [] (int i)
            {
                return i % 1013 == 0 ? std::nanf ("") : i % 1511 == 0 ? std::numeric_limits<float>::infinity() : noisySine (i);
            } },
          0, true },
        { "one voice's types switched: from there its second stages differ and the stretches step apart",
          { [] (Values& v, int i)
            {
                v[param::filter1Type] = i < 20000 ? 1.0f : 4.0f;
                v[param::filter2Type] = i < 30000 ? 3.0f : 0.0f;
                return sweptCutoffs (v, i, 300.0, 60.0f);
            },
            noisySine },
          swept, 7, false },
        { "one voice's filters switched off and on, its routing wholly serial at times",
          swept,
          { [] (Values& v, int i)
            {
                v[param::filter1On] = (i / 7000) % 3 == 1 ? 0.0f : 1.0f;
                v[param::filter2On] = (i / 5000) % 2 == 1 ? 0.0f : 1.0f;
                v[param::filterRouting] = (i / 9000) % 2 == 1 ? 1.0f : 0.0f;
                return sweptCutoffs (v, i, 411.0, 50.0f);
            },
            noisySine },
          0, false },
        { "filter 2's cutoffs held apart, its glides at rest: each stretch's stage constants of filter 2 hold",
          { [] (Values& v, int i)
            {
                v[param::filter1Cutoff] = 1500.0f + 1400.0f * wave (i, 700.0);
                return 57.0f;
            },
            noisySine },
          { [] (Values& v, int i)
            {
                v[param::filter1Cutoff] = 900.0f + 800.0f * wave (i, 533.0);
                v[param::filter2Cutoff] = 700.0f;
                return 64.0f;
            },
            [] (int i) { return 0.8f * noisySine (i * 3 + 11); } },
          13, true },
        { "resonance at its highest, cutoffs swept apart",
          swept,
          { [] (Values& v, int i)
            {
                v[param::filter1Res] = v[param::filter2Res] = 1.0f;
                return sweptCutoffs (v, i, 611.0, 55.0f);
            },
            noisySine },
          9, true },
    };
}

TEST (VoiceFilterLanesTest, RowsInLanesGiveWhatEachVoiceAloneGives)
{
    const auto cases = laneCases();
    const int chunkLengths[] { 16, 1, 5, 16, 3, 11, 16, 2 };
    const float coefficient = vorn::parameterSmoothingCoefficient (48000.0) * 0.25f;
    constexpr int subSamples = 40000;

    // At the level the processor offers and, where it has AVX2, at the avx2 level (four lanes rounded
    // apart): two voices (the baseline's two lanes at every level) and, where the level has four lanes,
    // three (the fourth lane repeating the first) and four; voice k plays part a or b, each later voice
    // leadB sub-samples ahead of the one before.
    std::vector<vorn::InstructionLevel> levels { vorn::processorInstructionLevel };
    if (vorn::processorInstructionLevel > vorn::InstructionLevel::avx2)
        levels.push_back (vorn::InstructionLevel::avx2);
    for (const auto level : levels)
    {
        const vorn::InstructionLevelSetting setting (level);
        std::vector<int> laneCounts { 2 };
        if (vorn::filterLaneCount() >= 4)
            laneCounts.insert (laneCounts.end(), { 3, 4 });
        for (const int count : laneCounts)
            for (const auto& c : cases)
            {
                struct Rendering
                {
                    Values values;
                    vorn::Voice voice;
                    vorn::FilterSectionRows rows;
                    std::vector<float> out = std::vector<float> (subSamples);
                };
                std::vector<Rendering> paired ((size_t) count), alone ((size_t) count);
                std::vector<std::vector<float>> in ((size_t) count, std::vector<float> (subSamples));
                for (int k = 0; k < count; ++k)
                {
                    paired[(size_t) k].values = alone[(size_t) k].values = startingValues();
                    for (int i = 0; i < subSamples; ++i)
                        in[(size_t) k][(size_t) i] = (k % 2 == 0 ? c.a : c.b).input (i + (k / 2) * 37);
                }
                const auto prepare = [&] (int k, int i)
                {
                    for (auto* r : { &paired[(size_t) k], &alone[(size_t) k] })
                    {
                        const float pitch = (k % 2 == 0 ? c.a : c.b).move (r->values, i);
                        vorn::prepareFilterRow (r->voice, { r->values.data(), pitch, 192000.0, coefficient }, r->rows);
                    }
                };
                const auto stepAlone = [&] (Rendering& r, int k, int i) { vorn::filterPreparedRows (r.voice, r.rows, in[(size_t) k].data() + i, r.out.data() + i); };
                const auto startOf = [&] (int k) { return c.leadB * k; }; // voice k's sub-sample when voice 0 starts
                // Voice k renders its first startOf (k) sub-samples alone, in both renderings.
                for (int k = 1; k < count; ++k)
                    for (int i = 0; i < startOf (k); i += vorn::FilterSectionRows::maxSubSamples)
                    {
                        for (int j = i; j < std::min (startOf (k), i + vorn::FilterSectionRows::maxSubSamples); ++j)
                            prepare (k, j);
                        stepAlone (paired[(size_t) k], k, i);
                        stepAlone (alone[(size_t) k], k, i);
                    }

                int alike = 0, stretches = 0;
                for (int i = 0, chunk = 0; startOf (count - 1) + i < subSamples; ++chunk, ++stretches)
                {
                    const int m = std::min (chunkLengths[chunk % 8], subSamples - startOf (count - 1) - i);
                    for (int k = 0; k < count; ++k)
                        for (int j = i; j < i + m; ++j)
                            prepare (k, startOf (k) + j);
                    bool all = true;
                    for (int k = 1; k < count; ++k)
                        all = all && vorn::rowsStepAlike (paired[0].rows, paired[(size_t) k].rows);
                    alike += all ? 1 : 0;
                    vorn::Voice* voices[4];
                    vorn::FilterSectionRows* rows[4];
                    const float* ins[4];
                    float* outs[4];
                    for (int k = 0; k < count; ++k)
                    {
                        voices[k] = &paired[(size_t) k].voice;
                        rows[k] = &paired[(size_t) k].rows;
                        ins[k] = in[(size_t) k].data() + startOf (k) + i;
                        outs[k] = paired[(size_t) k].out.data() + startOf (k) + i;
                        stepAlone (alone[(size_t) k], k, startOf (k) + i);
                    }
                    vorn::filterPreparedRowLanes (voices, rows, ins, outs, count);
                    i += m;
                }

                const std::string name = std::string (c.name) + ", " + std::to_string (count) + " voices, level "
                                         + std::to_string ((int) level);
                if (c.stepAlike)
                    EXPECT_EQ (alike, stretches) << name;
                else
                    EXPECT_TRUE (alike > 0 && alike < stretches) << name << ": " << alike << " of " << stretches;
                // Four lanes fuse: their states and constants stay within 1e-14 of the scalar ones (relative to
                // the larger of their sizes and 1; the largest seen is 4.8e-15, about 21 double roundings, from
                // differences each step adds and the stages carry), so an output can differ at most by one float
                // rounding (2^-23 relative; none seen). Two lanes, and four that round apart, give the very bits.
                const bool fused = count > 2 && level >= vorn::InstructionLevel::avx2Fma;
                const double outputBound = fused ? 0x1.0p-23 : 0.0, filterBound = fused ? 1.0e-14 : 0.0;
                for (int k = 0; k < count; ++k)
                {
                    const auto& p = paired[(size_t) k];
                    const auto& q = alone[(size_t) k];
                    double largest = 0.0;
                    for (int i = 0; i < subSamples; ++i)
                        largest = std::max (largest, difference (p.out[(size_t) i], q.out[(size_t) i]));
                    EXPECT_LE (largest, outputBound) << name << ", voice " << k;
                    EXPECT_LE (filterDifference (p.voice, q.voice), filterBound) << name << ", voice " << k;
                    EXPECT_EQ (p.rows.count, 0) << name;
                    if (c.endsSilent) // the main stages, which step at every row, flushed to zero
                        for (const auto* filter : { &p.voice.filter1, &p.voice.filter2Serial, &p.voice.filter2Parallel })
                            EXPECT_TRUE (filter->stages[0].s1 == 0.0 && filter->stages[0].s2 == 0.0) << name;
                }
            }
    }
}

// Five to eight voices' rows stepped as two groups (the first four and the rest), with the 512-bit paths
// taken and without: the very same bits, outputs and filters, whether the groups step side by side in
// eight lanes, apart in four, or alone. Chunks of up to 32 rows reach both halves of the eight lanes'
// blocks and every tail.
TEST (VoiceFilterLanesTest, EightLanesGiveTheFourLanesBits)
{
    if (vorn::processorInstructionLevel < vorn::InstructionLevel::avx512)
        GTEST_SKIP() << "no AVX-512 here";
    const int chunkLengths[] { 32, 1, 5, 17, 3, 31, 16, 2, 24, 9 };
    const float coefficient = vorn::parameterSmoothingCoefficient (48000.0) * 0.25f;
    constexpr int subSamples = 32000;
    struct Rendering
    {
        Values values;
        vorn::Voice voice;
        vorn::FilterSectionRows rows;
        std::vector<float> out = std::vector<float> (subSamples);
    };
    // Part a or b by voice: alternating, so that each group mixes both; or by group, so that each group
    // can step alike while the two groups do not.
    const std::function<bool (int)> playsB[] { [] (int k) { return k % 2 == 1; }, [] (int k) { return k >= 4; } };
    for (const int count : { 5, 6, 7, 8 })
        for (const auto& partOf : playsB)
            for (const auto& c : laneCases())
            {
                const auto render = [&] (bool taken)
                {
                    const vorn::InstructionLevelSetting setting (taken ? vorn::InstructionLevel::avx512 : vorn::InstructionLevel::avx2Fma);
                    std::vector<Rendering> r ((size_t) count);
                    std::vector<std::vector<float>> in ((size_t) count, std::vector<float> (subSamples));
                    for (int k = 0; k < count; ++k)
                    {
                        r[(size_t) k].values = startingValues();
                        for (int i = 0; i < subSamples; ++i)
                            in[(size_t) k][(size_t) i] = (partOf (k) ? c.b : c.a).input (i + (k / 2) * 37);
                    }
                    for (int i = 0, chunk = 0; i < subSamples; ++chunk)
                    {
                        const int m = std::min (chunkLengths[chunk % 10], subSamples - i);
                        vorn::Voice* voices[8];
                        vorn::FilterSectionRows* rows[8];
                        const float* ins[8];
                        float* outs[8];
                        for (int k = 0; k < count; ++k)
                        {
                            auto& v = r[(size_t) k];
                            // Each voice leadB sub-samples ahead of the one before.
                            for (int j = i; j < i + m; ++j)
                            {
                                const float pitch = (partOf (k) ? c.b : c.a).move (v.values, j + c.leadB * k);
                                vorn::prepareFilterRow (v.voice, { v.values.data(), pitch, 192000.0, coefficient }, v.rows);
                            }
                            voices[k] = &v.voice;
                            rows[k] = &v.rows;
                            ins[k] = in[(size_t) k].data() + i;
                            outs[k] = v.out.data() + i;
                        }
                        vorn::filterPreparedRowLanes (voices, rows, ins, outs, count);
                        i += m;
                    }
                    return r;
                };
                const auto wide = render (true), narrow = render (false);
                const std::string name = std::string (c.name) + ", " + std::to_string (count) + " voices, "
                                         + (&partOf == &playsB[0] ? "parts alternating" : "parts by group");
                for (int k = 0; k < count; ++k)
                {
                    const auto& p = wide[(size_t) k];
                    const auto& q = narrow[(size_t) k];
                    EXPECT_EQ (std::memcmp (p.out.data(), q.out.data(), sizeof (float) * subSamples), 0) << name << ", voice " << k;
                    EXPECT_EQ (filterDifference (p.voice, q.voice), 0.0) << name << ", voice " << k;
                    for (const auto filter : { &vorn::Voice::filter1, &vorn::Voice::filter2Serial })
                        EXPECT_EQ (std::memcmp (&(p.voice.*filter).coefficients.butterworthStage,
                                                &(q.voice.*filter).coefficients.butterworthStage, sizeof (vorn::SvfCoefficients)),
                                   0)
                            << name << ", voice " << k;
                }
            }
}

} // namespace filterLanes
