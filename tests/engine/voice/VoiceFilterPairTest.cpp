// The prepared filter rows of two voices stepped side by side against each voice's rows stepped alone:
// outputs and everything the filters keep, bit for bit, where the rows step alike and where they do not.
#include "engine/parameters/ParameterSmoothing.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/voice/Voice.h"
#include "engine/voice/VoiceFilterSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace filterPairs
{
namespace param = vorn::param;

using Values = std::array<float, vorn::parameterCount>;

// One full sine cycle every period sub-samples, worked out in double and narrowed only at the end:
// with a period of 700, i = 175 gives 1 and i = 350 gives practically 0.
float wave (int i, double period)
{
    return (float) std::sin (6.283185307179586 * i / period);
}

// A voice's part of a case: how its values move (returns the pitch) and its input at each sub-sample.
struct VoicePart
{
    // Called once for each sub-sample in rising order on the same array, so what a mover leaves
    // alone keeps its value from the call before.
    std::function<float (Values&, int)> move;
    std::function<float (int)> input;
};

float noisySine (int i)
{
    return 0.6f * (float) std::sin (0.031 * i) + 0.3f * (float) ((i * 7919) % 2001 - 1000) * 0.001f;
}

// Filter 1 sweeps 100 to 2900 and filter 2 sweeps 100 to 700. The factor 0.47 keeps the two sweeps
// from repeating together, so the cutoffs meet in many combinations.
float sweptCutoffs (Values& v, int i, double period, float pitch)
{
    v[param::filter1Cutoff] = 1500.0f + 1400.0f * wave (i, period);
    v[param::filter2Cutoff] = 400.0f + 300.0f * wave (i, period * 0.47);
    return pitch;
}

Values startingValues()
{
    Values values {};
    for (int i = 0; i < vorn::parameterCount; ++i)
        values[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
    // Both filters start on with different types, drives and key amounts, so a mix-up between the
    // two would change the output. Routing at one half makes both the serial and the parallel copy
    // of filter 2 matter.
    const std::pair<int, float> start[] {
        { param::filter1On, 1.0f },    { param::filter1Type, 1.0f },   { param::filter1Res, 0.4f },
        { param::filter1Drive, 6.0f }, { param::filter1Key, 0.5f },    { param::filter2On, 1.0f },
        { param::filter2Type, 3.0f },  { param::filter2Drive, 3.0f }, { param::filter2Key, 0.3f },
        { param::filterRouting, 0.5f },
    };
    for (const auto& [index, value] : start)
        values[(size_t) index] = value;
    return values;
}

// Bytes are compared instead of values, so a not-a-number state matches itself and zeros of
// opposite sign count as different.
bool sameFilters (const vorn::Voice& x, const vorn::Voice& y)
{
    for (const auto filter : { &vorn::Voice::filter1, &vorn::Voice::filter2Serial, &vorn::Voice::filter2Parallel })
    {
        const auto& p = x.*filter;
        const auto& q = y.*filter;
        // The flush count is compared too, because a count that is off by one leaves the stages
        // equal until a later flush falls on a different step.
        if (std::memcmp (&p.stages, &q.stages, sizeof (p.stages)) != 0 || p.stepsSinceFlush != q.stepsSinceFlush
            || std::memcmp (&p.coefficients.mainStage, &q.coefficients.mainStage, sizeof (vorn::SvfCoefficients)) != 0
            || std::memcmp (&p.cutoff, &q.cutoff, sizeof (float)) != 0)
            return false;
    }
    return std::memcmp (&x.routingMix, &y.routingMix, sizeof (float)) == 0;
}

TEST (VoiceFilterPairTest, PairedRowsGiveWhatEachVoiceAloneGivesBitForBit)
{
    const VoicePart swept { [] (Values& v, int i) { return sweptCutoffs (v, i, 700.0, 57.0f); }, noisySine };
    struct Case
    {
        const char* name;
        VoicePart a, b;
        int leadB;       // sub-samples voice b renders alone first, so that the flush counts differ
        bool stepAlike;  // every stretch steps side by side
        bool endsSilent = false; // the tails end in main stages flushed to zero
    };
    const auto decaying = [] (Values& v, int i)
    {
        // Without resonance the filters ring for the shortest time, which lets the tails reach the
        // flush threshold well before the case ends.
        v[param::filter1Res] = 0.0f;
        v[param::filter1Cutoff] = 3000.0f + 1000.0f * wave (i, 700.0);
        v[param::filter2Cutoff] = 4000.0f + 1000.0f * wave (i, 333.0);
        return 60.0f;
    };
    const Case cases[] {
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
                // Index 0 is a multiple of both numbers and gives NaN, since that test comes
                // first; 1013 gives NaN again and 1511 infinity. Bad input alone must not make the
                // stretches step apart, hence the case still expects every stretch to be alike.
                return i % 1013 == 0 ? std::nanf ("") : i % 1511 == 0 ? std::numeric_limits<float>::infinity() : noisySine (i);
            } },
          0, true },
        { "one voice's types switched: from there its second stages differ and the stretches step apart",
          { [] (Values& v, int i)
            {
                // Both voices start with types 1 and 3, so they step side by side until this
                // voice's index reaches 20000. The second switch at 30000 changes the other filter
                // while the voices are already apart.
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
                // The three periods differ on purpose: filter 1 is off over 7000 to 13999, filter
                // 2 over 5000 to 9999, and routing is 1 over 9000 to 17999. Each switch therefore
                // happens under different states of the other two.
                v[param::filter1On] = (i / 7000) % 3 == 1 ? 0.0f : 1.0f;
                v[param::filter2On] = (i / 5000) % 2 == 1 ? 0.0f : 1.0f;
                v[param::filterRouting] = (i / 9000) % 2 == 1 ? 1.0f : 0.0f;
                return sweptCutoffs (v, i, 411.0, 50.0f);
            },
            noisySine },
          0, false },
    };
    // Odd and even lengths, a single row among them, move the stretch boundaries around. The eight
    // add up to 70 sub-samples before the pattern repeats.
    const int chunkLengths[] { 16, 1, 5, 16, 3, 11, 16, 2 };
    // The filters run at 192000, four times 48000, so the smoothing coefficient for one sample is
    // shared out over four sub-samples.
    const float coefficient = vorn::parameterSmoothingCoefficient (48000.0) * 0.25f;
    constexpr int subSamples = 40000;

    for (const auto& c : cases)
    {
        Values valuesA = startingValues(), valuesB = startingValues();
        vorn::Voice pairedA, pairedB, aloneA, aloneB;
        vorn::FilterSectionRows rowsPairedA, rowsPairedB, rowsAloneA, rowsAloneB;
        // The vectors start as zeros. Voice a renders leadB fewer sub-samples than its buffers
        // hold, so the unused end stays zero in both renderings and the whole buffers can be
        // compared.
        std::vector<float> inA (subSamples), inB (subSamples), outPairedA (subSamples), outPairedB (subSamples),
            outAloneA (subSamples), outAloneB (subSamples);
        for (int i = 0; i < subSamples; ++i)
        {
            inA[(size_t) i] = c.a.input (i);
            inB[(size_t) i] = c.b.input (i);
        }
        // Moves the values once and prepares the same row for both renderings. By the time a
        // stretch is filtered the values have moved on, so a row has to carry what its own
        // sub-sample needs.
        const auto prepare = [&] (const VoicePart& part, Values& values, int i, vorn::Voice& paired,
                                  vorn::FilterSectionRows& rowsPaired, vorn::Voice& alone, vorn::FilterSectionRows& rowsAlone)
        {
            const float pitch = part.move (values, i);
            const vorn::VoiceFilterContext context { values.data(), pitch, 192000.0, coefficient };
            vorn::prepareFilterRow (paired, context, rowsPaired);
            vorn::prepareFilterRow (alone, context, rowsAlone);
        };

        // Voice b runs ahead by leadB sub-samples, alone in both renderings.
        for (int i = 0; i < c.leadB; ++i)
            prepare (c.b, valuesB, i, pairedB, rowsPairedB, aloneB, rowsAloneB);
        if (c.leadB > 0)
        {
            vorn::filterPreparedRows (pairedB, rowsPairedB, inB.data(), outPairedB.data());
            vorn::filterPreparedRows (aloneB, rowsAloneB, inB.data(), outAloneB.data());
        }

        int alike = 0, stretches = 0;
        // Here i counts voice a's sub-samples, while voice b stands leadB further on. The loop
        // ends when b reaches the end of its buffers.
        for (int i = 0, chunk = 0; c.leadB + i < subSamples; ++chunk, ++stretches)
        {
            // The last stretch is cut to what remains: with a lead of 23, 39977 sub-samples make
            // 571 rounds of 70 and leave 7, so a length of 16 becomes 7.
            const int m = std::min (chunkLengths[chunk % 8], subSamples - c.leadB - i);
            for (int k = i; k < i + m; ++k)
            {
                prepare (c.a, valuesA, k, pairedA, rowsPairedA, aloneA, rowsAloneA);
                prepare (c.b, valuesB, c.leadB + k, pairedB, rowsPairedB, aloneB, rowsAloneB);
            }
            // Asked before the filtering, which leaves the row counts at zero and so nothing to
            // compare.
            alike += vorn::rowsStepAlike (rowsPairedA, rowsPairedB) ? 1 : 0;
            const int j = c.leadB + i;
            vorn::filterPreparedRowPair (pairedA, rowsPairedA, inA.data() + i, outPairedA.data() + i, pairedB,
                                         rowsPairedB, inB.data() + j, outPairedB.data() + j);
            vorn::filterPreparedRows (aloneA, rowsAloneA, inA.data() + i, outAloneA.data() + i);
            vorn::filterPreparedRows (aloneB, rowsAloneB, inB.data() + j, outAloneB.data() + j);
            i += m;
        }

        // A case that steps apart must also contain stretches that step alike. Otherwise only one
        // of the two ways through the pair call would have been tried, and equal outputs would say
        // little.
        if (c.stepAlike)
            EXPECT_EQ (alike, stretches) << c.name;
        else
            EXPECT_TRUE (alike > 0 && alike < stretches) << c.name << ": " << alike << " of " << stretches;
        EXPECT_EQ (std::memcmp (outPairedA.data(), outAloneA.data(), sizeof (float) * (size_t) subSamples), 0) << c.name;
        EXPECT_EQ (std::memcmp (outPairedB.data(), outAloneB.data(), sizeof (float) * (size_t) subSamples), 0) << c.name;
        EXPECT_TRUE (sameFilters (pairedA, aloneA)) << c.name;
        EXPECT_TRUE (sameFilters (pairedB, aloneB)) << c.name;
        EXPECT_EQ (rowsPairedA.count + rowsPairedB.count, 0) << c.name;
        if (c.endsSilent) // the main stages, which step at every row, flushed to zero
            for (const auto* voice : { &pairedA, &pairedB })
                for (const auto* filter : { &voice->filter1, &voice->filter2Serial, &voice->filter2Parallel })
                    EXPECT_TRUE (filter->stages[0].s1 == 0.0 && filter->stages[0].s2 == 0.0) << c.name;
    }
}

} // namespace filterPairs
