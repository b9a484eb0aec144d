// The filter section's rows prepared a chunk at a time from columns of values against the same rows
// prepared sub-sample by sub-sample, both then stepped: the same outputs and filter states, bit for bit.
#include "engine/parameters/ParameterSmoothing.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/voice/Voice.h"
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

namespace filterColumnRows
{
namespace param = vorn::param;

using Values = std::array<float, vorn::parameterCount>;

// Bits rather than ==, because == would let 0.0f pass for -0.0f and would fail a NaN against the
// very same NaN.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

// A sine of amplitude 1 whose period is counted in sub-samples: with period 700 it peaks at i =
// 175.
float wave (int i, double period)
{
    return (float) std::sin (6.283185307179586 * i / period);
}

// Two voices get the same values and input. One has its rows prepared singly by prepareFilterRow,
// the other a chunk at a time by prepareFilterRows, and filterPreparedRows steps both, so a
// difference can only come from the preparing.
TEST (VoiceFilterColumnRowsTest, ChunksFromColumnsGiveWhatRowByRowGives)
{
    struct Case
    {
        const char* name;
        // Called once per sub-sample in rising order on one array kept for the whole case, so a
        // value it leaves alone stays as the start or an earlier call set it.
        std::function<float (Values&, int)> move; // sets sub-sample i's values, returns its pitch
        // Only the settings glides count here; the cutoff has its own rest flag, so a case may
        // sweep it and still settle.
        bool settles;                             // filter 1's settings glides come to rest
    };
    const Case cases[] {
        { "filter 1's cutoff swept, the rest held: once the glides rest only the cutoff glides",
          [] (Values& v, int i)
          {
              // Runs between 100 and 2900.
              v[param::filter1Cutoff] = 1500.0f + 1400.0f * wave (i, 700.0);
              return 57.0f;
          },
          true },
        { "nothing moving: the rows repeat once the glides rest",
          [] (Values&, int) { return 64.0f; }, true },
        { "the pitch alone stepping inside chunks, through both filters' key tracking",
          [] (Values&, int i) { return 60.0f + (float) ((i / 5) % 4); }, true },
        { "filter 2 off and passing, filter 1's cutoff swept, routing wholly parallel",
          [] (Values& v, int i)
          {
              v[param::filter2On] = 0.0f;
              v[param::filterRouting] = 1.0f;
              v[param::filter1Cutoff] = 300.0f + 200.0f * wave (i, 90.0);
              return 60.0f;
          },
          true },
        { "both off, bypassed until a burst switches them on and off again",
          [] (Values& v, int i)
          {
              // On from sub-sample 9001 to 20999, so the run has a bypassed stretch on both sides
              // of the burst.
              v[param::filter1On] = v[param::filter2On] = i > 9000 && i < 21000 ? 1.0f : 0.0f;
              v[param::filter1Cutoff] = 200.0f + 100.0f * wave (i, 50.0);
              return 60.0f;
          },
          false },
        { "resonance, mix and routing stepping inside chunks, the pitch stepping now and then",
          [] (Values& v, int i)
          {
              // Steps at multiples of 7, which fall inside the longer chunks: 0.2 for i = 0 to 6,
              // then 0.6 for 7 to 20.
              v[param::filter1Res] = (i / 7) % 3 == 0 ? 0.2f : 0.6f;
              v[param::filter2Mix] = (i / 2500) % 2 == 0 ? 1.0f : 0.4f;
              v[param::filterRouting] = (i / 9000) % 2 == 1 ? 0.0f : 0.5f;
              v[param::filter1Cutoff] = 3000.0f + 2900.0f * wave (i, 101.0);
              return 60.0f + (float) ((i / 13) % 3);
          },
          false },
        { "types switched and filters switched off and on, cutoffs swept",
          [] (Values& v, int i)
          {
              v[param::filter1Type] = (float) ((i / 1500) % 6);
              v[param::filter2Type] = (float) ((i / 2300) % 6);
              // Filter 1 is off from 7000 to 13999 and filter 2 from 5000 to 9999, so there are
              // stretches with one off, the other off, and both off.
              v[param::filter1On] = (i / 7000) % 3 == 1 ? 0.0f : 1.0f;
              v[param::filter2On] = (i / 5000) % 2 == 1 ? 0.0f : 1.0f;
              v[param::filter1Cutoff] = 3000.0f + 2900.0f * wave (i, 101.0);
              v[param::filter2Cutoff] = 400.0f + 300.0f * wave (i, 333.0);
              return 64.0f;
          },
          false },
        { "a new sound's settings from sub-sample 5000 on: every glide moving for many chunks, the cutoffs swept",
          [] (Values& v, int i)
          {
              // The change lands inside a chunk: 71 rounds of the lengths end at 4970, the next
              // three chunks at 4992, and 5000 is the ninth sub-sample of the following 16.
              if (i >= 5000)
              {
                  v[param::filter1Type] = 3.0f;
                  v[param::filter1Res] = 0.9f;
                  v[param::filter1Drive] = 3.0f;
                  v[param::filter2Drive] = 18.0f;
                  v[param::filter2Mix] = 0.5f;
              }
              v[param::filter1Cutoff] = 3000.0f + 2900.0f * wave (i, 101.0);
              v[param::filter2Cutoff] = 400.0f + 300.0f * wave (i, 333.0);
              return 60.0f;
          },
          false }, // the old type's weight decays toward 0 for longer than the run
        { "cutoffs not numbers and out of range",
          [] (Values& v, int i)
          {
              // Sub-sample 0 is already a NaN, so the filter's first cutoff is one too.
              v[param::filter1Cutoff] = i % 97 == 0 ? std::nanf ("") : 1.0e6f * wave (i, 301.0);
              v[param::filter2Cutoff] = i % 89 == 0 ? -std::numeric_limits<float>::infinity() : 500.0f;
              return 60.0f;
          },
          true },
    };
    // One round is 70 sub-samples. The run ends 30 into a round, so its last chunk is cut from 16
    // to 8.
    const int chunkLengths[] { 16, 1, 5, 16, 3, 11, 16, 2 };
    // At 192000 there are four sub-samples to each sample at 48000, so each takes a quarter of the
    // glide coefficient.
    const float coefficient = vorn::parameterSmoothingCoefficient (48000.0) * 0.25f;
    constexpr int subSamples = 40000;
    constexpr int count = vorn::FilterValueColumns::count;

    for (const auto& c : cases)
    {
        Values values = filterTest::drivenFiltersValues();
        // Preparing moves the glides kept in the voice, so each way needs its own voice and rows,
        // new for each case.
        vorn::Voice byRow, byColumns;
        vorn::FilterSectionRows rowRows, columnRows;
        std::vector<float> in (subSamples), viaRow (subSamples), viaColumns (subSamples);
        for (int i = 0; i < subSamples; ++i)
            in[(size_t) i] = 0.6f * (float) std::sin (0.031 * i) + 0.3f * (float) ((i * 7919) % 2001 - 1000) * 0.001f;

        for (int i = 0, chunk = 0; i < subSamples; ++chunk)
        {
            const int m = std::min (chunkLengths[chunk % 8], subSamples - i);
            // The chunk's columns start a few sub-samples in (start), after values the rows must not read.
            const int start = chunk % 3;
            // start is at most 2, so even a full chunk leaves at least one unused value behind it.
            float columnValues[count][3 + vorn::FilterSectionRows::maxSubSamples];
            float pitches[vorn::FilterSectionRows::maxSubSamples];
            // Whatever lies before or after the chunk's own values is a NaN, so that a read at a
            // wrong index can show in the results.
            for (auto& column : columnValues)
                std::fill (std::begin (column), std::end (column), std::nanf (""));
            for (int k = 0; k < m; ++k)
            {
                // The row and the columns must both be taken before the next call of move
                // overwrites the values.
                pitches[k] = c.move (values, i + k);
                vorn::prepareFilterRow (byRow, { values.data(), pitches[k], 192000.0, coefficient }, rowRows);
                // The columns follow the parameter table's order from filter1On, so column j holds
                // parameter filter1On + j.
                for (int j = 0; j < count; ++j)
                    columnValues[j][start + k] = values[(size_t) (param::filter1On + j)];
            }
            // Columns whose values hold through the chunk read one value (stride 0) every other chunk.
            vorn::FilterValueColumns columns;
            for (int j = 0; j < count; ++j)
            {
                const float* column = columnValues[j] + start;
                // Compared by bits, so a column of equal NaNs counts as held.
                const bool holds = std::all_of (column, column + m, [column] (float x) { return sameBits (x, column[0]); });
                // The number of lengths is even, so stride 0 meets only the lengths at even
                // places: 16, 5, 3 and 16.
                columns.strides[j] = holds && chunk % 2 == 0 ? 0 : 1;
                columns.values[j] = columnValues[j];
                // With stride 0 the index no longer moves the read, so the pointer itself must
                // stand on the chunk's first value; the column's beginning would be a NaN whenever
                // start is not 0.
                if (columns.strides[j] == 0)
                    columns.values[j] = column;
            }
            vorn::prepareFilterRows (byColumns, columns, pitches, start, m, 192000.0, coefficient, columnRows);
            ASSERT_EQ (columnRows.count, m) << c.name;
            // Both are stepped before the next chunk is prepared, since the rows have room for
            // only maxSubSamples.
            vorn::filterPreparedRows (byRow, rowRows, in.data() + i, viaRow.data() + i);
            vorn::filterPreparedRows (byColumns, columnRows, in.data() + i, viaColumns.data() + i);
            i += m;
        }
        // The first difference ends the whole test, so the cases after it do not run.
        for (int i = 0; i < subSamples; ++i)
            ASSERT_TRUE (sameBits (viaRow[(size_t) i], viaColumns[(size_t) i])) << c.name << ", sub-sample " << i;
        // Equal outputs do not prove equal states: a difference in what the voices keep might only
        // be heard later, so the states are compared too.
        EXPECT_TRUE (sameBits (byColumns.routingMix, byRow.routingMix)) << c.name;
        EXPECT_EQ (byColumns.filter1.settingsAtRest, c.settles) << c.name;
        for (const auto filter : { &vorn::Voice::filter1, &vorn::Voice::filter2Serial, &vorn::Voice::filter2Parallel })
        {
            const auto& a = byColumns.*filter;
            const auto& b = byRow.*filter;
            // Compares the stages' memory as a whole, so even a zero of the other sign counts as a
            // difference.
            EXPECT_EQ (std::memcmp (&a.stages, &b.stages, sizeof (a.stages)), 0) << c.name;
            EXPECT_TRUE (sameBits (a.amount, b.amount) && sameBits (a.cutoff, b.cutoff)) << c.name;
            // The rest flags must agree as well, since they decide whether later glides are
            // skipped.
            EXPECT_TRUE (sameBits (a.lastInputs.cutoff, b.lastInputs.cutoff) && a.cutoffAtRest == b.cutoffAtRest
                         && a.settingsAtRest == b.settingsAtRest)
                << c.name;
        }
    }
}

} // namespace filterColumnRows
