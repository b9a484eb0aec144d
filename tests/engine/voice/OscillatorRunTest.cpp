// The oscillator runs (steady and moving frequency) against one shapeOscillator call per phase: the
// same values bit for bit on the baseline (every vector step is the scalar step's operations in the
// scalar order); with AVX2 within readBound (the reads' fixed-point weights, the held read's mixing,
// and fused multiply-adds in the shaping), scaled by the fold where it magnifies them, and the caches
// left alike.
#include "engine/banks/DefaultBank.h"
#include "engine/dsp/InstructionLevel.h"
#include "engine/voice/MovingChunk.h"
#include "engine/voice/OscillatorRun.h"
#include "engine/voice/OscillatorShaping.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace oscillatorRun
{
// A value compared bit for bit, NaN matching any NaN.
bool sameBits (float a, float b)
{
    if (std::isnan (a) || std::isnan (b))
        return std::isnan (a) && std::isnan (b);
    return std::memcmp (&a, &b, sizeof (a)) == 0;
}

// Every instruction level the processor offers, each taken in turn.
const auto allInstructions = vorn::offeredInstructionLevels();

// How far a wide or fused run's value may lie from the scalar one: a fused shaped phase lies within
// 1e-14 of the scalar phase, which moves a table read (slopes up to a few thousand per cycle) far less
// than a float's rounding; the held read's fixed-point weight lies one float step (at most 2^-24) from
// the scalar weight, and where frames and levels both mix it weighs the four tables at once, rounding
// otherwise: the read lies within two float steps (2^-23 below 1) of the scalar one, and a fold
// (amounts up to 6 here) steepens that up to about eight times.
constexpr float readBound = 0x1p-20f;

// The run's value against the scalar one: bit for bit on the baseline, else within readBound.
bool matches (float run, float scalar, vorn::InstructionLevel instructions)
{
    if (instructions == vorn::InstructionLevel::baseline || std::isnan (run) || std::isnan (scalar))
        return sameBits (run, scalar);
    return std::abs (run - scalar) <= readBound;
}

// A moving run's value against the scalar one, where the wide read's fixed-point weights may move a
// read by a float step (2^-24 below 1) before the fold, which multiplies that by fold + 1 and rounds once more (by half
// a float step below 1): within (fold + 2) x readBound off the baseline.
bool matchesFolded (float run, float scalar, vorn::InstructionLevel instructions, float fold)
{
    if (instructions == vorn::InstructionLevel::baseline || std::isnan (run) || std::isnan (scalar) || ! (fold >= 0.0f))
        return sameBits (run, scalar);
    return std::abs (run - scalar) <= (fold + 2.0f) * 0x1p-24f;
}

// Phases as a voice feeds them: a ramp that crosses the cycle's ends, with phase modulation pushing
// it below 0 and above 1, and (after 70 values) exact 0 and 1, a tiny negative value that wraps to
// 1.0, phases just below 1 that the bend and asymmetry can round past 1, far values (some beyond the
// wide read's fixed-point range of 2^9 cycles), infinities and NaN that the scalar code's fall-backs
// handle.
std::vector<double> voicePhases (int n, bool withOddValues)
{
    std::vector<double> phases;
    double p = 0.93;
    for (int i = 0; i < n; ++i)
    {
        phases.push_back (p + 0.3 * std::sin (0.37 * i));
        p = p + 0.0173;
        p = p >= 1.0 ? p - 1.0 : p;
    }
    const double odd[] { 0.0, -0.0, 1.0, -1.0e-17, 1.0e-310, -0.75, 3.25, 0x1p-1001, 0.5, 1.0e17, 1.0 - 0x1p-53,
                         1.0 - 0x1p-52, 1.0 - 0x1p-50, 1.0 - 1.0e-12,
                         std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 0.25,
                         700.3, -600.7, 511.9 };
    if (withOddValues)
        for (int i = 0; i < (int) std::size (odd) && 70 + 2 * i < n; ++i)
            phases[(size_t) (70 + 2 * i)] = odd[i];
    return phases;
}

TEST (OscillatorRunTest, RunGivesTheScalarCallsValuesBitForBit)
{
    const auto bank = vorn::makeDefaultBank();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // scan, bend, asymmetry, sync, fold, phase distortion
    using Group = std::array<float, 6>;
    const Group groups[] {
        { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f },    // neutral
        { 0.4f, 0.3f, 0.0f, 1.0f, 0.0f, 0.0f },    // bend, scanned
        { 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f },   // the widest bend down
        { 0.0f, 0.0f, -0.6f, 1.0f, 0.0f, 0.0f },   // asymmetry
        { 0.0f, 0.0f, 0.0f, 3.7f, 0.0f, 0.0f },    // hard sync
        { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, -0.8f },   // phase distortion
        { 1.0f, 0.0f, 0.0f, 1.0f, 4.5f, 0.0f },    // fold, last frame
        { 0.4f, 0.3f, -0.2f, 2.5f, 1.5f, 0.4f },   // everything at once
        { 0.7f, 1.0f, 1.0f, 8.0f, 6.0f, 1.0f },    // everything at its top
        { 0.0f, 40.0f, 0.0f, 1.0f, 0.0f, 0.0f },   // an exponent beyond the polynomial's range
        { 0.0f, 0.5f, nan, 1.0f, 0.0f, 0.0f },     // a non-number setting
    };
    struct Pitch { double frequency; bool fastPath; };
    const Pitch pitches[] { { 110.0, true }, { 440.0, true }, { 440.0, false }, { 3000.0, false } };
    const int counts[] { 0, 1, 3, 5, 64, 67, 131 };

    for (const auto instructions : allInstructions)
        if (const vorn::InstructionLevelSetting setting (instructions); true)
    for (const auto& group : groups)
        for (const auto& pitch : pitches)
            for (const int n : counts)
                for (const bool oddValues : { false, true })
                {
                    const auto phases = voicePhases (n, oddValues);
                    vorn::MipCache scalarCache, runCache;
                    vorn::BendExponentCache scalarBend, runBend;
                    std::vector<float> out ((size_t) n + 1, 123.0f);
                    vorn::shapeOscillatorRun (*bank, group.data(), phases.data(), n, pitch.frequency, 192000.0,
                                              pitch.fastPath, runCache, runBend, out.data());
                    for (int i = 0; i < n; ++i)
                    {
                        const float expected = vorn::shapeOscillator (*bank, group.data(), phases[(size_t) i], pitch.frequency,
                                                                      192000.0, pitch.fastPath, &scalarCache, &scalarBend);
                        ASSERT_TRUE (matches (out[(size_t) i], expected, instructions))
                            << "instructions " << vorn::instructionLevelName (instructions) << " group " << (&group - groups) << " frequency " << pitch.frequency << " n " << n << " i " << i
                            << " phase " << phases[(size_t) i] << ": " << out[(size_t) i] << " vs " << expected;
                    }
                    EXPECT_EQ (out[(size_t) n], 123.0f); // nothing written past the run
                    if (n > 0)
                    {
                        EXPECT_EQ (runCache.level, scalarCache.level);
                        EXPECT_EQ (runCache.plan.low0, scalarCache.plan.low0);
                        EXPECT_TRUE (sameBits (runBend.exponent, scalarBend.exponent));
                    }
                }
}

TEST (OscillatorRunTest, RunAtMovingFrequenciesGivesTheScalarCallsValuesBitForBit)
{
    const auto bank = vorn::makeDefaultBank();
    using Group = std::array<float, 6>;
    const Group groups[] { { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f }, { 0.4f, 0.3f, -0.2f, 2.5f, 1.5f, 0.4f } };
    // Sub-sample i's frequency: steady, stepping every 4 sub-samples in step with the reads, every 3
    // out of step, gliding every sub-sample, and a glide through a non-number and a step below the
    // first mip level.
    const auto steady = [] (int) { return 440.0; };
    const auto everyFour = [] (int i) { return 300.0 + 50.0 * (i / 4); };
    const auto everyThree = [] (int i) { return 300.0 + 50.0 * (i / 3); };
    const auto gliding = [] (int i) { return 220.0 * std::exp2 (i / 100.0); };
    const auto odd = [] (int i) { return i == 9 ? std::numeric_limits<double>::quiet_NaN() : (i < 20 ? 100.0 : 2000.0); };
    const std::function<double (int)> patterns[] { steady, everyFour, everyThree, gliding, odd };
    const int n = 131;
    const auto phases = voicePhases (n, true);

    for (const auto instructions : allInstructions)
        if (const vorn::InstructionLevelSetting setting (instructions); true)
        for (const auto& group : groups)
            for (const auto& pattern : patterns)
                for (const bool fastPath : { false, true })
                {
                    std::vector<double> frequencies;
                    for (int i = 0; i < n; ++i)
                        frequencies.push_back (pattern (i));
                    vorn::MipCache scalarCache, runCache;
                    vorn::BendExponentCache scalarBend, runBend;
                    std::vector<float> out ((size_t) n);
                    vorn::shapeOscillatorRunAtFrequencies (*bank, group.data(), phases.data(), frequencies.data(), n, 192000.0,
                                                           fastPath, runCache, runBend, out.data());
                    for (int i = 0; i < n; ++i)
                    {
                        const float expected = vorn::shapeOscillator (*bank, group.data(), phases[(size_t) i], frequencies[(size_t) i],
                                                                      192000.0, fastPath, &scalarCache, &scalarBend);
                        ASSERT_TRUE (matches (out[(size_t) i], expected, instructions))
                            << "instructions " << vorn::instructionLevelName (instructions) << " pattern " << (&pattern - patterns) << " i " << i << ": " << out[(size_t) i] << " vs " << expected;
                    }
                    EXPECT_EQ (runCache.level, scalarCache.level);
                    EXPECT_EQ (runCache.frequency, scalarCache.frequency);
                }
}

TEST (OscillatorRunTest, RunWithMovingShapingGivesTheScalarCallsValuesBitForBit)
{
    const auto bank = vorn::makeDefaultBank();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Sub-sample i's value of one shaping setting (scan, bend, asymmetry, sync, fold, phase distortion)
    // on top of a base group: each setting sweeping and stepping through its neutral value, all at
    // once, and moving through values the vector forms leave to the scalar code.
    struct Moving
    {
        const char* name;
        std::array<float, 6> base;
        std::function<void (int, float*)> move;
    };
    const Moving cases[] {
        { "scan", { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f }, [] (int i, float* g) { g[0] = 0.5f + 0.5f * std::sin (0.1f * (float) i); } },
        { "scan, shaped and folded", { 0.0f, 0.3f, -0.2f, 2.5f, 1.5f, 0.4f }, [] (int i, float* g) { g[0] = 0.01f * (float) (i % 100); } },
        { "scan creeping within a frame pair", { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f }, [] (int i, float* g) { g[0] = 0.41f + 0.0001f * (float) i; } },
        { "scan creeping, bent and folded (taps spread wide)", { 0.0f, -0.9f, 0.0f, 1.0f, 3.0f, 0.0f },
          [] (int i, float* g) { g[0] = 0.41f + 0.0001f * (float) i; } },
        { "bend through 0", { 0.3f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f }, [] (int i, float* g) { g[1] = (i % 5 == 0) ? 0.0f : 0.8f * std::sin (0.2f * (float) i); } },
        { "bend moving, never 0 (with an exponent that rounds to 0 in one run)", { 0.3f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f },
          [] (int i, float* g) { g[1] = i == 100 ? -600.0f : 0.1f + 0.85f * std::abs (std::sin (0.2f * (float) i)); } },
        { "bend moving over a held asymmetry", { 0.3f, 0.0f, 0.35f, 1.0f, 0.0f, 0.0f },
          [] (int i, float* g) { g[1] = 0.1f + 0.85f * std::abs (std::sin (0.2f * (float) i)); } },
        { "asymmetry moving, never 0", { 0.0f, 0.2f, 0.0f, 1.0f, 0.0f, 0.0f },
          [] (int i, float* g) { g[2] = -0.95f + 0.9f * (float) (i % 23) / 11.0f + (i % 23 == 11 ? 0.01f : 0.0f); } },
        { "asymmetry through 0", { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f }, [] (int i, float* g) { g[2] = (i % 3 == 0) ? 0.0f : -0.9f + 0.015f * (float) i; } },
        { "sync through 1", { 0.6f, 0.2f, 0.0f, 1.0f, 0.0f, 0.0f }, [] (int i, float* g) { g[3] = (i % 4 == 0) ? 1.0f : 1.0f + 0.05f * (float) i; } },
        { "fold", { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f }, [] (int i, float* g) { g[4] = (i % 6 < 2) ? 0.0f : 0.05f * (float) i; } },
        { "distortion through 0", { 0.2f, 0.0f, 0.4f, 1.0f, 0.0f, 0.0f }, [] (int i, float* g) { g[5] = (i % 7 == 0) ? 0.0f : std::cos (0.3f * (float) i); } },
        { "everything", { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f }, [] (int i, float* g)
          {
              const float x = (float) i;
              g[0] = 0.5f + 0.5f * std::sin (0.05f * x);
              g[1] = std::sin (0.11f * x);
              g[2] = 0.9f * std::sin (0.07f * x);
              g[3] = 1.0f + 3.0f * std::abs (std::sin (0.03f * x));
              g[4] = i % 2 == 0 ? 0.0f : 2.0f;
              g[5] = std::sin (0.13f * x);
          } },
        { "scans outside 0-1", { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f }, [nan] (int i, float* g)
          {
              const float scans[] { -0.5f, 0.0f, 1.0f, 1.5f, nan, 0.999999f, -0.0f, 0.33f };
              g[0] = scans[i % 8];
          } },
        { "odd values", { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f }, [nan] (int i, float* g)
          {
              g[1] = i % 9 == 0 ? 40.0f : (i % 9 == 3 ? nan : 0.25f);
              g[2] = i % 11 == 5 ? nan : 0.1f;
              g[3] = i % 13 == 7 ? nan : 2.0f;
              g[4] = i % 17 == 1 ? nan : 0.0f;
          } },
    };
    constexpr int stride = 7; // rows wider than one group, as the voice's rows are
    const int counts[] { 1, 3, 5, 16, 64, 131 };
    const auto steadyFrequency = [] (int) { return 440.0; };
    const auto glidingFrequency = [] (int i) { return 220.0 * std::exp2 (i / 40.0); };
    const std::function<double (int)> frequencyPatterns[] { steadyFrequency, glidingFrequency };
    // A chunk kept from run to run through all the cases: left by other values, counts, frequencies
    // and instructions, or by the same values.
    const auto kept = std::make_unique<vorn::MovingChunk>();

    for (const auto instructions : allInstructions)
        if (const vorn::InstructionLevelSetting setting (instructions); true)
    for (const auto& c : cases)
        for (const int n : counts)
            for (const auto& frequencyOf : frequencyPatterns)
                for (const bool fastPath : { false, true })
                {
                    SCOPED_TRACE (testing::Message() << c.name << ", n " << n << ", fast " << fastPath << ", instructions "
                                                     << vorn::instructionLevelName (instructions));
                    const bool frequencyHolds = &frequencyOf == frequencyPatterns;
                    const auto phases = voicePhases (n, true);
                    std::vector<float> rows ((size_t) (n * stride), -5.0f);
                    std::vector<double> frequencies;
                    for (int i = 0; i < n; ++i)
                    {
                        float* g = rows.data() + i * stride;
                        std::copy (c.base.begin(), c.base.end(), g);
                        c.move (i, g);
                        frequencies.push_back (frequencyOf (i));
                    }
                    vorn::MipCache scalarCache, runCache;
                    vorn::BendExponentCache scalarBend, runBend;
                    std::vector<float> out ((size_t) n + 1, 123.0f);
                    vorn::shapeOscillatorRunMoving (*bank, rows.data(), stride, phases.data(), frequencies.data(), frequencyHolds,
                                                    n, 192000.0, fastPath, runCache, runBend, out.data());
                    for (int i = 0; i < n; ++i)
                    {
                        const float expected = vorn::shapeOscillator (*bank, rows.data() + i * stride, phases[(size_t) i],
                                                                      frequencies[(size_t) i], 192000.0, fastPath, &scalarCache,
                                                                      &scalarBend);
                        ASSERT_TRUE (matchesFolded (out[(size_t) i], expected, instructions, rows[(size_t) (i * stride + 4)]))
                            << "i " << i << " phase " << phases[(size_t) i] << ": " << out[(size_t) i] << " vs " << expected;
                    }
                    EXPECT_EQ (out[(size_t) n], 123.0f); // nothing written past the run

                    // The same values as columns, those that hold given once (stride 0).
                    vorn::ShapingColumns columns;
                    for (int k = 0; k < 6; ++k)
                    {
                        bool holds = true;
                        for (int i = 1; i < n; ++i)
                            holds = holds && sameBits (rows[(size_t) (i * stride + k)], rows[(size_t) k]);
                        columns.values[k] = rows.data() + k;
                        columns.strides[k] = holds ? 0 : stride;
                    }
                    vorn::MipCache columnCache;
                    vorn::BendExponentCache columnBend;
                    std::vector<float> fromColumns ((size_t) n, 0.0f);
                    vorn::shapeOscillatorRunMoving (*bank, columns, phases.data(), frequencies.data(), frequencyHolds, n, 192000.0,
                                                    fastPath, columnCache, columnBend, fromColumns.data());
                    EXPECT_EQ (std::memcmp (fromColumns.data(), out.data(), sizeof (float) * (size_t) n), 0);
                    EXPECT_EQ (columnCache.plan.low0, runCache.plan.low0);
                    EXPECT_TRUE (sameBits (columnBend.exponent, runBend.exponent));

                    // Through the kept chunk as an earlier run left it, then as this run left it: the
                    // same values, and the caches left alike.
                    for (int pass = 0; pass < 2; ++pass)
                    {
                        SCOPED_TRACE (pass);
                        vorn::ShapingColumns keptColumns = columns;
                        keptColumns.kept = kept.get();
                        vorn::MipCache keptCache;
                        vorn::BendExponentCache keptBend;
                        std::vector<float> fromKept ((size_t) n, 0.0f);
                        vorn::shapeOscillatorRunMoving (*bank, keptColumns, phases.data(), frequencies.data(), frequencyHolds, n,
                                                        192000.0, fastPath, keptCache, keptBend, fromKept.data());
                        EXPECT_EQ (std::memcmp (fromKept.data(), out.data(), sizeof (float) * (size_t) n), 0);
                        EXPECT_EQ (keptCache.level, runCache.level);
                        EXPECT_EQ (keptCache.plan.low0, runCache.plan.low0);
                        EXPECT_TRUE (sameBits (keptBend.bend, runBend.bend));
                        EXPECT_TRUE (sameBits (keptBend.exponent, runBend.exponent));
                        EXPECT_TRUE (sameBits (keptBend.asymmetry, runBend.asymmetry));
                        for (const auto slope : { &vorn::BendExponentCache::knee, &vorn::BendExponentCache::rise,
                                                  &vorn::BendExponentCache::fall })
                            EXPECT_EQ (std::memcmp (&(keptBend.*slope), &(runBend.*slope), sizeof (double)), 0);
                    }

                    EXPECT_EQ (runCache.frequency, scalarCache.frequency);
                    EXPECT_TRUE (sameBits (runCache.sync, scalarCache.sync));
                    EXPECT_EQ (runCache.level, scalarCache.level);
                    EXPECT_EQ (runCache.plan.low0, scalarCache.plan.low0);
                    EXPECT_TRUE (sameBits (runCache.plan.scan, scalarCache.plan.scan));
                    EXPECT_EQ (runCache.plan.u, scalarCache.plan.u);
                    EXPECT_TRUE (sameBits (runBend.bend, scalarBend.bend));
                    EXPECT_TRUE (sameBits (runBend.exponent, scalarBend.exponent));
                    EXPECT_TRUE (sameBits (runBend.asymmetry, scalarBend.asymmetry));
                    EXPECT_EQ (std::memcmp (&runBend.knee, &scalarBend.knee, sizeof (double)), 0);
                    EXPECT_EQ (std::memcmp (&runBend.fall, &scalarBend.fall, sizeof (double)), 0);
                }
}

TEST (OscillatorRunTest, KeptChunkServesVoicesAtOtherPitchesAsAFreshChunk)
{
    // Voices of a chord one after another through one kept chunk, with the same moving shaping values:
    // each voice's pitch (a mip level of its own, or the last voice's) reads as a run with no chunk kept.
    const auto bank = vorn::makeDefaultBank();
    constexpr int n = 64, stride = 6;
    const auto phases = voicePhases (n, false);
    const double pitches[] { 440.0, 440.0, 452.0, 110.0, 110.0, 3000.0, 440.0 };
    for (const bool scanMoves : { false, true })
        for (const auto instructions : allInstructions)
        {
            const vorn::InstructionLevelSetting setting (instructions);
            std::vector<float> rows ((size_t) (n * stride));
            for (int i = 0; i < n; ++i)
            {
                float* g = rows.data() + i * stride;
                const float x = (float) i;
                const float values[] { scanMoves ? 0.5f + 0.5f * std::sin (0.1f * x) : 0.3f, 0.4f * std::sin (0.11f * x), 0.2f, 1.0f,
                                       0.0f, 0.0f };
                std::copy (std::begin (values), std::end (values), g);
            }
            vorn::ShapingColumns columns;
            for (int k = 0; k < 6; ++k)
            {
                columns.values[k] = rows.data() + k;
                columns.strides[k] = k == 1 || (k == 0 && scanMoves) ? stride : 0;
            }
            const auto kept = std::make_unique<vorn::MovingChunk>();
            for (const double frequency : pitches)
            {
                SCOPED_TRACE (testing::Message() << "scan moves " << scanMoves << ", " << frequency << " Hz");
                const std::vector<double> frequencies ((size_t) n, frequency);
                const auto render = [&] (vorn::MovingChunk* chunk)
                {
                    vorn::ShapingColumns c = columns;
                    c.kept = chunk;
                    vorn::MipCache cache;
                    vorn::BendExponentCache bendCache;
                    std::vector<float> out ((size_t) n, 0.0f);
                    vorn::shapeOscillatorRunMoving (*bank, c, phases.data(), frequencies.data(), true, n, 192000.0, true, cache,
                                                    bendCache, out.data());
                    return out;
                };
                EXPECT_EQ (render (kept.get()), render (nullptr));
            }
        }
}

TEST (OscillatorRunTest, KeptChunkTakesColumnsOfItsStampWithoutComparingThem)
{
    // The stamp promises the values the chunk was settled for: the kept constants serve them as they
    // stand (a lie shows it). Another stamp, or none, compares the values and settles anew.
    const auto bank = vorn::makeDefaultBank();
    constexpr int n = 64, stride = 6;
    const auto phases = voicePhases (n, false);
    const std::vector<double> frequencies ((size_t) n, 440.0);
    const auto rowsBending = [] (float depth)
    {
        std::vector<float> rows ((size_t) (n * stride));
        for (int i = 0; i < n; ++i)
        {
            const float values[] { 0.3f, depth * std::sin (0.11f * (float) i), 0.0f, 1.0f, 0.0f, 0.0f };
            std::copy (std::begin (values), std::end (values), rows.data() + i * stride);
        }
        return rows;
    };
    const auto first = rowsBending (0.4f), second = rowsBending (-0.7f);
    const auto kept = std::make_unique<vorn::MovingChunk>();
    for (const auto instructions : allInstructions)
    {
        const vorn::InstructionLevelSetting setting (instructions);
        const auto render = [&] (const std::vector<float>& rows, std::uint64_t stamp, vorn::MovingChunk* chunk)
        {
            vorn::ShapingColumns c = vorn::shapingColumnsOfRows (rows.data(), stride);
            c.kept = chunk;
            c.stamp = stamp;
            vorn::MipCache cache;
            vorn::BendExponentCache bendCache;
            std::vector<float> out ((size_t) n, 0.0f);
            vorn::shapeOscillatorRunMoving (*bank, c, phases.data(), frequencies.data(), true, n, 192000.0, true, cache, bendCache,
                                            out.data());
            return out;
        };
        const auto firstAlone = render (first, 0, nullptr), secondAlone = render (second, 0, nullptr);
        ASSERT_NE (firstAlone, secondAlone);
        // step: values, stamp, what it renders
        const struct { const std::vector<float>* rows; std::uint64_t stamp; const std::vector<float>* expected; } steps[] = {
            { &first, 7, &firstAlone },   // settles
            { &first, 7, &firstAlone },   // keeps
            { &second, 7, &firstAlone },  // keeps what the stamp promises
            { &second, 8, &secondAlone }, // compares, settles
            { &second, 8, &secondAlone }, // keeps
            { &first, 0, &firstAlone },   // no stamp: compares, settles
            { &first, 9, &firstAlone },   // compares, keeps
            { &second, 0, &secondAlone }, // no stamp never keeps by stamp
        };
        for (size_t i = 0; i < std::size (steps); ++i)
            EXPECT_EQ (render (*steps[i].rows, steps[i].stamp, kept.get()), *steps[i].expected)
                << "step " << i << ", instructions " << vorn::instructionLevelName (instructions);
    }
}

} // namespace oscillatorRun
