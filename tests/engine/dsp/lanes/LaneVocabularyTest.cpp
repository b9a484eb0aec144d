#include <gtest/gtest.h>

#include "engine/dsp/InstructionLevel.h"
#include "engine/dsp/lanes/KernelsByLevel.h"
#include "engine/dsp/lanes/Lanes.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
constexpr int count = 64;

// The bytes lanesWithBit reads: every bit pattern of the low bits among them.
constexpr std::uint8_t shapingByte (int i) { return (std::uint8_t) ((i * 37 + i / 3) % 256); }

struct DoubleResults
{
    double floor[count], roundByShift[count], min[count], max[count], selectLess[count], keepGreaterOrEqual[count];
    double mulAdd[count], negMulAdd[count], abs[count], narrowed[count], bits[count];
    int lessBits[count];
    // Phase shaping's operations.
    double floorInRange[count];
    int withBitBits[count];
    // The moving shaping's.
    int notEqualBits[count];
    // The table reads', held phases' and phase chains'.
    double truncated[count];
};

struct FloatResults
{
    float floor[count], gathered[count], halves[count], mulAdd[count];
    float pairFirst[count], pairSecond[count];
    std::int32_t truncated[count], min32[count], max32[count];
    int notEqualBits[count], equal32Bits[count];
    std::uint8_t bytes[count];
    // Route rows' operations.
    float transposed[count], strided[count];
};

struct TableReadResults
{
    std::int32_t lowWords[count], highWords[count], firstLane[count], firstLanes[count], toInt32s[count];
    int anyBits[count], lowest[count], highest[count];
    float picked2[count], picked4[count], pickedAll[count];
};

struct VocabularyKernels
{
    void (*doubles) (const double*, const double*, const double*, int, DoubleResults&) noexcept;
    void (*floats) (const float*, const float*, const std::int32_t*, int, FloatResults&) noexcept;
    void (*firstLanes) (const double*, double*, const float*, float*) noexcept;
    void (*tableReads) (const double*, const std::int32_t*, const float*, int, TableReadResults&) noexcept;
    int (*doubleLanes)() noexcept;
    std::uint64_t (*lowBitsOfBytes) (const std::uint8_t*) noexcept;
    void (*laneMoves) (const double*, const double*, int, double*, double*) noexcept;
};

#define VORN_LANE_KERNELS "tests/engine/dsp/lanes/LaneVocabularyKernels.inc"
#include "engine/dsp/lanes/ForEachLevel.inc"

#if VORN_LANES_BUILT
 #define VORN_VOCABULARY(ns) VocabularyKernels { ns::runDoubleOperations, ns::runFloatOperations, ns::runFirstLanes, ns::runTableReadOperations, \
                                                   ns::laneCountOfDoubles, ns::lowBitsOfAllBytes, ns::runLaneMoves }
const vorn::KernelsByLevel<VocabularyKernels> vocabulary { { VORN_VOCABULARY (atBaseline), VORN_VOCABULARY (atAvx2),
                                                            VORN_VOCABULARY (atAvx2Fma), VORN_VOCABULARY (atAvx512) } };

// The same bits, or both NaN (a NaN's sign and payload depend on the instruction's operand order).
bool sameBits (double x, double y) { return std::memcmp (&x, &y, sizeof x) == 0 || (std::isnan (x) && std::isnan (y)); }
bool sameBits (float x, float y) { return std::memcmp (&x, &y, sizeof x) == 0 || (std::isnan (x) && std::isnan (y)); }

// Values that find the edges: signed zeros, halves (ties), the limits of the rounding shift and of
// floor's exact range, infinities and NaN, and ordinary values of both signs.
std::vector<double> edgeValues()
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> v { 0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                            1.0, -1.0, 0x1p51 - 0.5, -0x1p51 + 0.5, 0x1p52 - 0.5, -0x1p52 + 0.5, 0x1p52, -0x1p52,
                            0x1p60 + 4096.0, 1e300, -1e300, inf, -inf, nan, 1e-310, -1e-310, 3.25, -7.75 };
    for (int i = 0; (int) v.size() < count; ++i)
        v.push_back (std::ldexp ((double) ((i * 7919) % 2001 - 1000), (i % 17) - 8) + 0.3 * (i % 3));
    return v;
}
#endif

// Every operation at every level the processor offers gives what its scalar counterpart gives, bit for
// bit (rounding by shift only where it is exact), and a multiply-add rounds once exactly at the fused levels.
TEST (LaneVocabularyTest, EveryOperationAtEveryLevelGivesTheScalarResult)
{
#if VORN_LANES_BUILT
    const std::vector<double> a = edgeValues();
    std::vector<double> b (a.rbegin(), a.rend()), c (count);
    for (int i = 0; i < count; ++i)
        c[(size_t) i] = 0.25 * a[(size_t) ((i * 5) % count)];
    std::vector<float> af (count), bf (count);
    std::vector<std::int32_t> indices (count);
    for (int i = 0; i < count; ++i)
    {
        af[(size_t) i] = std::isfinite (a[(size_t) i]) && std::abs (a[(size_t) i]) < 1e9 ? (float) a[(size_t) i] : (float) (i - 30) * 1.25f;
        bf[(size_t) i] = (float) (count - i) * -0.75f;
        indices[(size_t) i] = (i * 37) % count;
    }

    for (const auto level : vorn::offeredInstructionLevels())
    {
        SCOPED_TRACE (vorn::instructionLevelName (level));
        const VocabularyKernels& k = vocabulary[level];
        const bool fused = level >= vorn::InstructionLevel::avx2Fma;
        DoubleResults d {};
        k.doubles (a.data(), b.data(), c.data(), count, d);
        for (int i = 0; i < count; ++i)
        {
            const double x = a[(size_t) i], y = b[(size_t) i], z = c[(size_t) i];
            SCOPED_TRACE (testing::Message() << "lane " << i << ": " << x << ", " << y << ", " << z);
            EXPECT_TRUE (sameBits (d.floor[i], std::floor (x)));
            if (std::abs (x) < 0x1p51)
                EXPECT_EQ (d.roundByShift[i], std::nearbyint (x)); // a zero's sign follows the shift, not x
            EXPECT_TRUE (sameBits (d.selectLess[i], x < y ? x : y));
            EXPECT_TRUE (sameBits (d.keepGreaterOrEqual[i], x >= y ? x : 0.0));
            if (! std::isnan (x) && ! std::isnan (y) && x != y)
            {
                EXPECT_EQ (d.min[i], std::min (x, y));
                EXPECT_EQ (d.max[i], std::max (x, y));
            }
            const double product = x * y;
            EXPECT_TRUE (sameBits (d.mulAdd[i], fused ? std::fma (x, y, z) : product + z));
            EXPECT_TRUE (sameBits (d.negMulAdd[i], fused ? std::fma (-x, y, z) : z - product));
            EXPECT_TRUE (sameBits (d.abs[i], std::abs (x)));
            EXPECT_TRUE (sameBits (d.narrowed[i], (double) (float) x));
            std::int64_t bits;
            std::memcpy (&bits, &x, sizeof bits);
            ++bits;
            double next;
            std::memcpy (&next, &bits, sizeof next);
            EXPECT_TRUE (sameBits (d.bits[i], next));
        }
        const int lanes = k.doubleLanes();
        for (int g = 0; g < count / lanes; ++g)
        {
            int expected = 0;
            for (int j = 0; j < lanes; ++j)
            {
                const int i = g * lanes + j;
                expected |= (a[(size_t) i] < b[(size_t) i] && c[(size_t) i] <= b[(size_t) i] ? 1 : 0) << j;
            }
            EXPECT_EQ (d.lessBits[g], expected) << "group " << g;
        }
        // Phase shaping's operations: floorInRange is floor within its range (signed zeros kept), and
        // lanesWithBit takes the lanes whose byte has the bit.
        for (int i = 0; i < count; ++i)
            if (std::abs (a[(size_t) i]) < 0x1p51)
                EXPECT_TRUE (sameBits (d.floorInRange[i], std::floor (a[(size_t) i]))) << "lane " << i << ": " << a[(size_t) i];
        for (int g = 0; g < count / lanes; ++g)
        {
            int expected = 0;
            for (int j = 0; j < lanes; ++j)
                expected |= ((shapingByte (g * lanes + j) & 4) != 0 ? 1 : 0) << j;
            EXPECT_EQ (d.withBitBits[g], expected) << "group " << g;
        }
        // notEqual takes the lanes != takes, a NaN's among them.
        for (int g = 0; g < count / lanes; ++g)
        {
            int expected = 0;
            for (int j = 0; j < lanes; ++j)
                expected |= (a[(size_t) (g * lanes + j)] != b[(size_t) (g * lanes + j)] ? 1 : 0) << j;
            EXPECT_EQ (d.notEqualBits[g], expected) << "group " << g;
        }
        // truncateInRange rounds toward zero within its range (a zero of either sign); lowBitsOfBytes
        // takes each byte's lowest bit.
        for (int i = 0; i < count; ++i)
            if (std::abs (a[(size_t) i]) < 0x1p31)
                EXPECT_EQ (d.truncated[i], std::trunc (a[(size_t) i])) << "lane " << i << ": " << a[(size_t) i];
        std::uint8_t bytes[64];
        std::uint64_t lowBits = 0;
        for (int j = 0; j < 64; ++j)
        {
            bytes[j] = shapingByte (j);
            lowBits |= (std::uint64_t) (bytes[j] & 1) << j;
        }
        EXPECT_EQ (k.lowBitsOfBytes (bytes), lowBits);

        FloatResults f {};
        k.floats (af.data(), bf.data(), indices.data(), count, f);
        const int floatLanes = 2 * lanes;
        for (int i = 0; i < count; ++i)
        {
            const float x = af[(size_t) i], y = bf[(size_t) i];
            SCOPED_TRACE (testing::Message() << "float lane " << i << ": " << x << ", " << y);
            EXPECT_TRUE (sameBits (f.floor[i], std::floor (x)));
            EXPECT_EQ (f.truncated[i], (std::int32_t) x);
            EXPECT_TRUE (sameBits (f.gathered[i], bf[(size_t) indices[(size_t) i]]));
            const auto pairIndex = (size_t) std::min (indices[(size_t) i], count - 2);
            EXPECT_TRUE (sameBits (f.pairFirst[i], bf[pairIndex]));
            EXPECT_TRUE (sameBits (f.pairSecond[i], bf[pairIndex + 1]));
            EXPECT_EQ (f.min32[i], std::min ((std::int32_t) x, (std::int32_t) y));
            EXPECT_EQ (f.max32[i], std::max ((std::int32_t) x, (std::int32_t) y));
            const int half = floatLanes / 2, start = i - i % floatLanes, j = i % floatLanes;
            EXPECT_TRUE (sameBits (f.halves[i], af[(size_t) (start + (j + half) % floatLanes)]));
            EXPECT_TRUE (sameBits (f.mulAdd[i], fused ? std::fma (x, y, x) : x * y + x));
            EXPECT_EQ (f.bytes[i], (std::uint8_t) ((std::int32_t) x & 255));
        }
        // The moving shaping's masks: notEqual as != (against the floor), equal32 where the bits are the
        // same (against the floor's magnitude: whole values from +0 on, but neither -0 nor the negative
        // whole values, whose bits differ from it in the sign alone).
        for (int g = 0; g < count / floatLanes; ++g)
        {
            int notEqualExpected = 0, sameExpected = 0;
            for (int j = 0; j < floatLanes; ++j)
            {
                const float x = af[(size_t) (g * floatLanes + j)], whole = std::floor (x), magnitude = std::abs (whole);
                notEqualExpected |= (x != whole ? 1 : 0) << j;
                sameExpected |= (std::memcmp (&x, &magnitude, sizeof x) == 0 ? 1 : 0) << j;
            }
            EXPECT_EQ (f.notEqualBits[g], notEqualExpected) << "group " << g;
            EXPECT_EQ (f.equal32Bits[g], sameExpected) << "group " << g;
        }

        // Route rows' operations: values three apart from the register's index on, and the 4 x 4 turn of
        // each 128-bit block of four registers.
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE (sameBits (f.strided[i], af[(size_t) (i / floatLanes + 3 * (i % floatLanes))])) << "lane " << i;
        for (int i = 0; i < count; ++i)
        {
            const int start = i - i % (4 * floatLanes), reg = (i - start) / floatLanes, lane = i % floatLanes;
            const int from = start + (lane % 4) * floatLanes + lane - lane % 4 + reg;
            EXPECT_TRUE (sameBits (f.transposed[i], af[(size_t) from])) << "lane " << i;
        }

        // Partial loads and stores: lanes from k on load as 0 and stay as they were in memory.
        std::vector<double> q (8 * 8, -1.0);
        std::vector<float> qf (16 * 16, -1.0f);
        k.firstLanes (a.data() + 8, q.data(), af.data() + 8, qf.data());
        for (int kk = 1; kk < lanes; ++kk)
            for (int j = 0; j < 8; ++j)
                EXPECT_TRUE (sameBits (q[(size_t) (kk * 8 + j)], j < kk ? a[(size_t) (8 + j)] : -1.0)) << kk << ", " << j;
        for (int kk = 1; kk < floatLanes; ++kk)
            for (int j = 0; j < 16; ++j)
                EXPECT_TRUE (sameBits (qf[(size_t) (kk * 16 + j)], j < kk ? af[(size_t) (8 + j)] : -1.0f)) << kk << ", " << j;
    }
#else
    GTEST_SKIP() << "the lanes are built on x86-64 only";
#endif
}

// The table reads' operations at every level the processor offers give their portable forms: a
// double's low and high words, whether any bit is set, the lowest, highest and first lane, the first
// lanes of one register then another, truncation into integers, and the values picked from a span
// held in registers (permutes at 512 bits, gathers below) as the span's values at the indices.
TEST (LaneVocabularyTest, TheTableReadOperationsGiveTheirPortableForms)
{
#if VORN_LANES_BUILT
    std::vector<double> a (2 * count);
    std::vector<std::int32_t> indices (count);
    std::vector<float> span (128);
    for (int i = 0; i < 2 * count; ++i)
        a[(size_t) i] = (i % 7 == 0 ? -1.0 : 1.0) * (std::ldexp ((double) ((i * 7919) % 2001), (i % 23) - 11) + 0.3 * (i % 5))
                      + (i % 11 == 0 ? 1536.0 : 0.0);
    for (int i = 0; i < count; ++i)
        indices[(size_t) i] = (i * 389 + i / 5) % 1500;
    // One register of indices none of which has bit 0x400, so that anyBits sees both answers.
    for (int i = 16; i < 32; ++i)
        indices[(size_t) i] &= 0x3ff;
    for (int i = 0; i < 128; ++i)
        span[(size_t) i] = std::sin (0.37f * (float) i) + (float) i;

    for (const auto level : vorn::offeredInstructionLevels())
    {
        SCOPED_TRACE (vorn::instructionLevelName (level));
        const VocabularyKernels& k = vocabulary[level];
        const int lanes = 2 * k.doubleLanes();
        TableReadResults r {};
        k.tableReads (a.data(), indices.data(), span.data(), count, r);
        for (int g = 0; g < count / lanes; ++g)
        {
            const int first = g * lanes;
            int any = 0, lowest = indices[(size_t) first], highest = lowest;
            for (int j = 0; j < lanes; ++j)
            {
                const int i = first + j;
                any |= (indices[(size_t) i] & 0x400) != 0 ? 1 : 0;
                lowest = std::min (lowest, (int) indices[(size_t) i]);
                highest = std::max (highest, (int) indices[(size_t) i]);
                // Lane j's word is the j-th double's of a from first (those of the second register past the first's).
                std::uint64_t bits;
                const double x = a[(size_t) (first + j)];
                std::memcpy (&bits, &x, sizeof bits);
                EXPECT_EQ ((std::uint32_t) r.lowWords[i], (std::uint32_t) bits) << i;
                EXPECT_EQ ((std::uint32_t) r.highWords[i], (std::uint32_t) (bits >> 32)) << i;
                EXPECT_EQ (r.firstLane[i], indices[(size_t) first]) << i;
                EXPECT_EQ (r.firstLanes[i], j < g % lanes ? indices[(size_t) i] : -7) << i;
                EXPECT_EQ (r.toInt32s[i], (std::int32_t) x) << i;
                EXPECT_TRUE (sameBits (r.picked2[i], span[(size_t) (indices[(size_t) i] & (2 * lanes - 1))])) << i;
                EXPECT_TRUE (sameBits (r.picked4[i], span[(size_t) (indices[(size_t) i] & (4 * lanes - 1))])) << i;
                EXPECT_TRUE (sameBits (r.pickedAll[i], span[(size_t) (indices[(size_t) i] & 127)])) << i;
            }
            EXPECT_EQ (r.anyBits[g], any) << "group " << g;
            EXPECT_EQ (r.lowest[g], lowest) << "group " << g;
            EXPECT_EQ (r.highest[g], highest) << "group " << g;
        }
    }
#else
    GTEST_SKIP() << "the lanes are built on x86-64 only";
#endif
}

// storeLane writes its one lane and nothing beside it, and interleaveLow and interleaveHigh take, in each
// 128-bit block, lane 0 (low) or lane 1 (high) of a's block, then of b's, at every level the processor offers.
TEST (LaneVocabularyTest, TheLaneMovesGiveTheirPortableForms)
{
#if VORN_LANES_BUILT
    std::vector<double> a (count), b (count);
    for (int i = 0; i < count; ++i)
    {
        a[(size_t) i] = 0.5 + i;
        b[(size_t) i] = -0.25 - i;
    }
    for (const auto level : vorn::offeredInstructionLevels())
    {
        SCOPED_TRACE (vorn::instructionLevelName (level));
        std::vector<double> spread (2 * count, -1.0), interleaved (2 * count, -1.0);
        vocabulary[level].laneMoves (a.data(), b.data(), count, spread.data(), interleaved.data());
        const int lanes = vocabulary[level].doubleLanes();
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ (spread[(size_t) (2 * i)], a[(size_t) i]) << i;
            EXPECT_EQ (spread[(size_t) (2 * i + 1)], -1.0) << i;
        }
        for (int i = 0; i < count; i += lanes)
            for (int half = 0; half < 2; ++half)
                for (int j = 0; j < lanes; ++j)
                {
                    // Lane j of the low (half 0) or high (half 1) interleaving of the register at i.
                    const int from = i + j - j % 2 + half;
                    const double expected = j % 2 == 0 ? a[(size_t) from] : b[(size_t) from];
                    EXPECT_EQ (interleaved[(size_t) (2 * i + half * lanes + j)], expected) << i << ", " << half << ", " << j;
                }
    }
#else
    GTEST_SKIP() << "the lanes are built on x86-64 only";
#endif
}

} // namespace
