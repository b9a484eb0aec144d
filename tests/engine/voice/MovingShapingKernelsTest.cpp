// The moving shaping's settle kernels at every level the processor offers, against their scalar forms:
// counts with and without a partial last register, columns held, lying together and strided, and
// values that take the edges (signed zeros, NaN, the neutral values, the bend's range limits).
#include "engine/dsp/InstructionLevel.h"
#include "engine/voice/MovingShapingKernels.h"
#include "engine/voice/OscillatorShaping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{
namespace movingShapingKernelsTest
{
using vorn::MovingChunk;
using vorn::MovingRunLanes;
using vorn::MovingShapingKernels;

constexpr int counts[] { 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 48, 63, 64 };
const float nan = std::numeric_limits<float>::quiet_NaN();

bool sameBits (float x, float y) { return std::memcmp (&x, &y, sizeof x) == 0; }
bool sameBits (double x, double y) { return std::memcmp (&x, &y, sizeof x) == 0; }

// Value i of column k in pattern p: each column's neutral value mostly, moving values and edges at
// places that differ from column to column (p 0 all neutral, p 1 one value throughout, p 2 and on
// moving).
float columnValue (int p, int k, int i)
{
    const float neutral = k == 3 ? 1.0f : k == 0 ? 0.3f : 0.0f;
    if (p == 0)
        return neutral;
    if (p == 1)
        return neutral + 0.25f;
    const float edges[] { -0.0f, 0.0f, 1.0f, nan, -500.0f, 3.0f, 3.0000002f, -500.00003f, 0.75f, -1.5f };
    if ((i * (k + 3) + p) % 5 == 0)
        return edges[(size_t) (i * 7 + k + p) % std::size (edges)];
    return (i + k) % (p + 1) == 0 ? neutral : neutral + 0.01f * (float) (i % 13);
}

// Six columns of 64 sub-samples, stride floats apart (0: each holds its first value).
struct Columns
{
    std::vector<float> storage;
    vorn::ShapingColumns columns;

    Columns (int p, int stride)
    {
        storage.assign ((size_t) (64 * (stride == 0 ? 1 : stride) * 6 + 6), -7.0f);
        for (int k = 0; k < 6; ++k)
        {
            float* column = storage.data() + (stride <= 1 ? k * 64 : k);
            for (int i = 0; i < (stride == 0 ? 1 : 64); ++i)
                column[i * stride] = columnValue (p, k, i);
            columns.values[k] = column;
            columns.strides[k] = stride;
        }
    }
};

void expectSameChunk (const MovingChunk& got, const MovingChunk& expected, int count)
{
    const float* const gotRows[6] { got.scans, got.bends, got.asymmetries, got.syncs, got.folds, got.distortions };
    const float* const expectedRows[6] { expected.scans, expected.bends, expected.asymmetries, expected.syncs, expected.folds,
                                         expected.distortions };
    for (int i = 0; i < count; ++i)
    {
        for (int k = 0; k < 6; ++k)
            ASSERT_TRUE (sameBits (gotRows[k][i], expectedRows[k][i])) << "row " << k << " i " << i;
        ASSERT_EQ (got.lanes.steps[i], expected.lanes.steps[i]) << "i " << i;
    }
    for (int i = count; i < MovingRunLanes::size; ++i)
        ASSERT_EQ (got.lanes.steps[i], 0xee) << "beyond the count, i " << i;
}

TEST (MovingShapingKernelsTest, SettlesTheStepsAsTheScalarFormAtEveryLevel)
{
    const MovingShapingKernels& scalar = vorn::scalarMovingShaping;
    for (const auto level : vorn::offeredInstructionLevels())
    {
        SCOPED_TRACE (vorn::instructionLevelName (level));
        const MovingShapingKernels& k = vorn::movingShapingKernels()[level];
        for (const int stride : { 0, 1, 6 })
            for (int p = 0; p < 6; ++p)
            {
                const Columns c (p, stride);
                for (const int count : counts)
                    for (const int start : { 0, 64 - count })
                    {
                        SCOPED_TRACE (testing::Message() << "stride " << stride << " pattern " << p << " count " << count << " start " << start);
                        auto got = std::make_unique<MovingChunk>(), expected = std::make_unique<MovingChunk>();
                        std::memset (got->lanes.steps, 0xee, sizeof (got->lanes.steps));
                        const vorn::SettledSteps a = k.settleSteps (c.columns, stride == 0 ? 0 : start, count, *got);
                        const vorn::SettledSteps b = scalar.settleSteps (c.columns, stride == 0 ? 0 : start, count, *expected);
                        EXPECT_EQ (a.any, b.any);
                        EXPECT_EQ (a.every, b.every);
                        EXPECT_EQ (a.mayLeave, b.mayLeave);
                        EXPECT_EQ (a.syncHolds, b.syncHolds);
                        EXPECT_EQ (a.foldHolds, b.foldHolds);
                        expectSameChunk (*got, *expected, count);

                        // The rows it kept are the columns' values, and one differing bit anywhere is seen.
                        for (int col = 0; col < 6; ++col)
                        {
                            const float* keptRow = col == 0 ? got->scans : col == 1 ? got->bends : col == 2 ? got->asymmetries
                                                 : col == 3 ? got->syncs : col == 4 ? got->folds : got->distortions;
                            const float* column = c.columns.values[col] + (stride == 0 ? 0 : start) * stride;
                            EXPECT_TRUE (k.columnKept (column, stride, keptRow, count));
                            std::vector<float> changed (keptRow, keptRow + count);
                            std::uint32_t bits;
                            std::memcpy (&bits, &changed[(size_t) (count - 1)], sizeof bits);
                            bits ^= 1u << (count % 32);
                            std::memcpy (&changed[(size_t) (count - 1)], &bits, sizeof bits);
                            EXPECT_FALSE (k.columnKept (column, stride, changed.data(), count)) << "column " << col;
                        }
                    }
            }
    }
}

// A level's plans against the scalar form's: what holds (the weight only where the frames hold), and
// each sub-sample's tables and weights (the level weights where withLevels).
void expectSamePlans (vorn::FramesHold a, vorn::FramesHold b, const MovingRunLanes& got, const MovingRunLanes& expected, int count,
                      bool withLevels)
{
    EXPECT_EQ (a.frames, b.frames);
    if (b.frames)
        EXPECT_EQ (a.weight, b.weight);
    for (int i = 0; i < count; ++i)
    {
        for (int t = 0; t < 4; ++t)
            ASSERT_EQ (got.tables[t][i], expected.tables[t][i]) << "table " << t << " i " << i;
        ASSERT_TRUE (sameBits (got.u[i], expected.u[i])) << "u " << i;
        if (withLevels)
            ASSERT_TRUE (sameBits (got.w[i], expected.w[i])) << "w " << i;
    }
}

TEST (MovingShapingKernelsTest, ChecksWidensAndPlansAsTheScalarFormAtEveryLevel)
{
    const MovingShapingKernels& scalar = vorn::scalarMovingShaping;
    // Bends within the range, one at its edges or past them, NaN and zero placed late; exponents and
    // asymmetries likewise.
    std::vector<std::vector<float>> floatRows;
    for (const float odd : { 0.5f, -500.0f, 3.0f, -500.00003f, 3.0000002f, 0.0f, -0.0f, nan })
        for (const int at : { 0, 5, 17, 63 })
        {
            std::vector<float> row (64);
            for (int i = 0; i < 64; ++i)
                row[(size_t) i] = i == at ? odd : (at % 2 == 0 ? 0.5f : -2.0f + 0.03f * (float) i);
            floatRows.push_back (row);
        }
    std::vector<float> scans (64);
    for (int i = 0; i < 64; ++i)
        scans[(size_t) i] = i % 9 == 4 ? nan : i % 7 == 3 ? -0.25f : i % 11 == 5 ? 1.5f : 0.013f * (float) i;
    for (const auto level : vorn::offeredInstructionLevels())
    {
        SCOPED_TRACE (vorn::instructionLevelName (level));
        const MovingShapingKernels& k = vorn::movingShapingKernels()[level];
        for (const int count : counts)
        {
            SCOPED_TRACE (testing::Message() << "count " << count);
            for (const auto& row : floatRows)
            {
                bool holdsA = false, holdsB = false;
                const bool fitsA = k.bendsInRange (row.data(), count, holdsA), fitsB = scalar.bendsInRange (row.data(), count, holdsB);
                EXPECT_EQ (fitsA, fitsB);
                if (fitsB)
                    EXPECT_EQ (holdsA, holdsB);
                EXPECT_EQ (k.sameBitsThroughout (row.data(), count), scalar.sameBitsThroughout (row.data(), count));
                std::vector<double> widened (64, -1.0), expected (64, -1.0);
                k.widen (row.data(), count, widened.data());
                scalar.widen (row.data(), count, expected.data());
                for (int i = 0; i < 64; ++i)
                    ASSERT_TRUE (sameBits (widened[(size_t) i], expected[(size_t) i])) << "widened " << i;
                std::vector<double> exponents (row.begin(), row.end());
                EXPECT_EQ (k.allPositive (exponents.data(), count), scalar.allPositive (exponents.data(), count));
            }
            // Frequencies in fours of one value, but for one value (a signed zero or another NaN's
            // bits) somewhere in one four.
            for (const double odd : { 440.0, 440.00000000000006, -0.0, 0.0, (double) nan, -(double) nan })
                for (const int at : { -1, 0, 3, 6, 13, 60, 63 })
                {
                    std::vector<double> fours (64);
                    for (int i = 0; i < 64; ++i)
                        fours[(size_t) i] = i == at ? odd : (at == 13 ? 0.0 : at == 60 ? (double) nan : 440.0) + (double) (i / 4);
                    EXPECT_EQ (k.comeInFours (fours.data(), count), scalar.comeInFours (fours.data(), count)) << "odd " << odd << " at " << at;
                }
            std::vector<float> filled (64, -1.0f);
            k.fill (filled.data(), count, -0.0f);
            for (int i = 0; i < 64; ++i)
                ASSERT_TRUE (sameBits (filled[(size_t) i], i < count ? -0.0f : -1.0f)) << "filled " << i;

            for (const int frames : { 0, 1, 2, 7, 256 })
                for (const bool holding : { false, true })
                {
                    SCOPED_TRACE (testing::Message() << "frames " << frames << " holding " << holding);
                    std::vector<float> planned = scans;
                    if (holding)
                        for (int i = 0; i < 64; ++i)
                            planned[(size_t) i] = i == 40 ? 0.5f + 1e-7f : 0.5f;
                    auto got = std::make_unique<MovingRunLanes>(), expected = std::make_unique<MovingRunLanes>();
                    expectSamePlans (k.planScanFrames (planned.data(), count, frames, *got),
                                     scalar.planScanFrames (planned.data(), count, frames, *expected), *got, *expected, count, false);

                    // With each sub-sample's mip level: moving (edges among them) or holding but for one.
                    std::vector<float> levels (64);
                    const float levelEdges[] { nan, -1.0f, -0.0f, 0.0f, 8.5f, 9.0f, 9.5f, 12.0f, std::numeric_limits<float>::infinity() };
                    for (int i = 0; i < 64; ++i)
                        levels[(size_t) i] = holding ? (i == 52 ? 3.25f : 3.5f)
                                             : i % 5 == 2 ? levelEdges[(size_t) i % std::size (levelEdges)] : 0.37f * (float) i;
                    expectSamePlans (k.planReads (planned.data(), levels.data(), count, frames, *got),
                                     scalar.planReads (planned.data(), levels.data(), count, frames, *expected), *got, *expected, count,
                                     true);
                }
        }
    }
}

// The mip levels in lanes against mipLevelFor itself, bit for bit: a sweep over the audible range and
// far past it, values whose log2 lies within a few double steps of a float rounding boundary (where
// the lanes must hand over to the scalar form), n at and next to one, and the edges (zeros, negatives,
// denormals, infinities, NaN) in frequency and sync, each column moving or held.
TEST (MovingShapingKernelsTest, MipLevelsAreMipLevelForBitForBitAtEveryLevel)
{
    constexpr double rate = 192000.0;
    std::vector<double> frequencies;
    for (int i = 0; i < 60000; ++i)
        frequencies.push_back (std::exp2 (-4.0 + 24.0 * i / 60000.0));
    for (const double level : { 1e-6, 0.1, 0.5, 1.3, 3.7, 7.99, 8.5, 12.0 })
    {
        // Halfway between a float and the next, as a frequency, and the doubles around it.
        const float f = (float) level;
        const long double mid = ((long double) f + (long double) std::nextafter (f, 2.0f * f + 1.0f)) / 2.0L;
        const double boundary = (double) (std::exp2l (mid) * (long double) rate / 1024.0L);
        double x = boundary;
        for (int k = 0; k < 40; ++k)
            x = std::nextafter (x, 0.0);
        for (int k = 0; k < 80; ++k, x = std::nextafter (x, 1e300))
            frequencies.push_back (x);
    }
    const double one = rate / 1024.0;
    double below = one, above = one;
    for (int k = 0; k < 20; ++k)
    {
        below = std::nextafter (below, 0.0);
        above = std::nextafter (above, 1e300);
        frequencies.insert (frequencies.end(), { below, above });
    }
    const double inf = std::numeric_limits<double>::infinity();
    for (const double edge : { one, 0.0, -0.0, -440.0, 4.9e-324, 1e300, inf, -inf, (double) nan })
        frequencies.push_back (edge);
    while (frequencies.size() % 64 != 0)
        frequencies.push_back (440.0);
    std::vector<float> syncs (frequencies.size());
    const float syncEdges[] { 1.0f, 1.0f, 1.0f, 2.5f, 16.0f, 0.0f, -1.0f, nan, 1e-30f, std::numeric_limits<float>::infinity() };
    for (size_t i = 0; i < syncs.size(); ++i)
        syncs[i] = syncEdges[(i * 7) % std::size (syncEdges)];

    for (const auto level : vorn::offeredInstructionLevels())
    {
        SCOPED_TRACE (vorn::instructionLevelName (level));
        const MovingShapingKernels& k = vorn::movingShapingKernels()[level];
        float levels[64];
        for (size_t start = 0; start < frequencies.size(); start += 64)
            for (const int count : { 64, 13 })
                for (const int strides : { 0, 1, 2, 3 })
                {
                    const int frequencyStride = strides & 1, syncStride = strides >> 1;
                    k.mipLevels (frequencies.data() + start, frequencyStride, syncs.data() + start, syncStride, count, rate, levels);
                    for (int i = 0; i < count; ++i)
                    {
                        const double frequency = frequencies[start + (size_t) (i * frequencyStride)];
                        const float sync = syncs[start + (size_t) (i * syncStride)];
                        ASSERT_TRUE (sameBits (levels[i], vorn::mipLevelFor (frequency, sync, rate)))
                            << "frequency " << frequency << " sync " << sync << " gives " << levels[i];
                    }
                }
    }
}

} // namespace movingShapingKernelsTest
} // namespace
