#include <gtest/gtest.h>

#include "engine/parameters/ParameterSmoothing.h"
#include "engine/parameters/ParameterTable.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using namespace vorn::param;

using Values = std::array<float, vorn::parameterCount>;

Values defaults()
{
    Values v {};
    for (int i = 0; i < vorn::parameterCount; ++i)
        v[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
    return v;
}

TEST (ParameterSmoothingTest, SwitchesAndCodesStepWhileEverythingElseGlides)
{
    // parameter, changes at once
    const struct { int index; bool stepped; } cases[] = {
        { src3, true }, { dst3, true }, { depth3, false }, { mute3, false }, { extDst3, true }, { depthDst3, true },
        { fxDst3, true }, { aModSource, true }, { bModSource, true }, { route, true }, { lfo2Clock, true },
        { lfo3Mode, true }, { lfoRate, false }, { lfo1Phase, false }, { seqSteps, true }, { seqClock, true },
        { seqQuant, true }, { seqMode, true }, { seqDirection, true }, { seqSwing, false }, { seqSmooth, false },
        { seqGate1, true }, { seqChance17, true }, { seqTie32, true }, { voiceMode, true }, { envRetrigger, true },
        { lfoRetrigger, true }, { filter1On, true }, { filter1Type, true }, { filter1Cutoff, false },
        { filterRouting, true }, { distMode, true }, { modFxClock, true }, { delayClock, true }, { delayPing, true },
        { verbOn, true }, { env1Loop, true }, { env2Loop, true }, { env1LoopStart, false }, { cEnabled, false },
        { macro1, false }, { aScan, false }, { unisonVoices, false },
    };
    for (const auto& c : cases)
    {
        const auto& info = vorn::parameterTable[(size_t) c.index];
        SCOPED_TRACE (info.id);
        EXPECT_EQ (vorn::steppedParameters[(size_t) c.index], c.stepped);

        Values current = defaults(), target = defaults();
        target[(size_t) c.index] = info.max == info.defaultValue ? info.min : info.max;
        vorn::smoothParameters (current.data(), target.data(), 0.1f);
        if (c.stepped)
            EXPECT_EQ (current[(size_t) c.index], target[(size_t) c.index]);
        else
            EXPECT_FLOAT_EQ (current[(size_t) c.index], info.defaultValue + (target[(size_t) c.index] - info.defaultValue) * 0.1f);
    }
}

TEST (ParameterSmoothingTest, FiveMillisecondOnePole)
{
    const float c = vorn::parameterSmoothingCoefficient (48000.0);
    EXPECT_FLOAT_EQ (c, (float) (1.0 - std::exp (-1.0 / 240.0)));
    Values current = defaults(), target = defaults();
    target[depth1] = 1.0f;
    for (int i = 0; i < 240; ++i) // 5 ms
        vorn::smoothParameters (current.data(), target.data(), c);
    EXPECT_NEAR (current[depth1], 1.0 - std::exp (-1.0), 1e-3);
}

TEST (ParameterSmoothingTest, GlidingValuesArriveAtTheirTargets)
{
    // A plain float one-pole stalls short of 1.0 (a mute would never pass 0.999999); the smoothing
    // takes the target once a step no longer changes the value.
    const float c = vorn::parameterSmoothingCoefficient (48000.0);
    for (float target : { 1.0f, -1.0f, 19000.0f, 0.0f, 0.5f })
    {
        Values current = defaults(), values = defaults();
        current[mute1] = 0.0f;
        values[mute1] = 1.0f;
        current[depth1] = target == 0.0f ? 1.0f : 0.0f;
        values[depth1] = target;
        current[filter1Cutoff] = 20.0f;
        values[filter1Cutoff] = target == 19000.0f ? target : 20000.0f;
        for (int i = 0; i < 48000; ++i)
            vorn::smoothParameters (current.data(), values.data(), c);
        EXPECT_EQ (current[mute1], 1.0f);
        EXPECT_EQ (current[depth1], target);
        EXPECT_EQ (current[filter1Cutoff], values[filter1Cutoff]);
    }
}

TEST (ParameterSmoothingTest, ValuesGlidingTowardsZeroArriveLikeTheOthers)
{
    // Towards zero the float one-pole never stalls short of its target: it would glide on through the
    // smallest floats for about 0.4 s, the layer unsettled all along. A jump across the whole range
    // arrives after 50-150 ms at 48 kHz, whatever its target.
    const float c = vorn::parameterSmoothingCoefficient (48000.0);
    // parameter, from, to
    const struct { int index; float from; float to; } cases[] = {
        { depth1, 1.0f, 0.0f }, { depth1, -1.0f, 0.0f }, { aBend, 1.0f, 0.0f }, { cLevel, 1.0f, 0.0f },
        { filter1Cutoff, 20000.0f, 20.0f }, { gain, 0.0f, -36.0f },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (vorn::parameterTable[(size_t) k.index].id);
        Values current = defaults(), target = defaults();
        current[(size_t) k.index] = k.from;
        target[(size_t) k.index] = k.to;
        int samples = 0;
        for (; samples < 48000 && ! vorn::parametersSettled (current.data(), target.data()); ++samples)
            vorn::smoothParameters (current.data(), target.data(), c);
        EXPECT_GT (samples, 2400);
        EXPECT_LT (samples, 7200);
        EXPECT_EQ (current[(size_t) k.index], k.to);
    }
}

TEST (ParameterSmoothingTest, StructuralChangesStartTheCrossfade)
{
    // parameter, new target, starts the crossfade
    const struct { int index; float value; bool structural; } cases[] = {
        { src3, 5.0f, true }, { dst7, 3.0f, true }, { extDst12, 1.0f, true }, { aModSource, 1.0f, true },
        { bModSource, 2.0f, true }, { depthDst1, 2.0f, true }, { route, 1.0f, true },
        { route, 0.5f, false },  // the routing switch counts by its truncated value
        { depth3, 0.5f, false }, { mute3, 1.0f, false }, { fxDst3, 4.0f, false }, { seqSteps, 3.0f, false },
        { aScan, 0.5f, false },
    };
    for (const auto& c : cases)
    {
        Values current = defaults(), target = defaults();
        target[(size_t) c.index] = c.value;
        EXPECT_EQ (vorn::structuralChangePending (current.data(), target.data()), c.structural)
            << vorn::parameterTable[(size_t) c.index].id << " " << c.value;
    }
}

// Values that already hold their targets are skipped; the result must be the plain step's, bit for
// bit, including the edges where "equal" and "same bits" part: signed zeros and values that are not
// finite (which the step turns into a NaN).
TEST (ParameterSmoothingTest, SkippingSettledValuesKeepsEveryBitOfThePlainStep)
{
    const auto bitsOf = [] (float v) { std::uint32_t b; std::memcpy (&b, &v, sizeof (b)); return b; };
    const auto plainStep = [] (Values current, const Values& target, float coefficient)
    {
        for (int i = 0; i < vorn::parameterCount; ++i)
        {
            const float c = current[(size_t) i], t = target[(size_t) i];
            const float next = c + (t - c) * coefficient;
            const auto& info = vorn::parameterTable[(size_t) i];
            const bool arrived = next == c || std::fabs (t - c) <= (info.max - info.min) * 0x1p-30f;
            current[(size_t) i] = (arrived || vorn::steppedParameters[(size_t) i]) ? t : next;
        }
        return current;
    };

    const float inf = std::numeric_limits<float>::infinity();
    const float c = vorn::parameterSmoothingCoefficient (48000.0);
    // parameter, smoothed value, target (everything else settled at its default)
    const struct { int index; float current; float target; } cases[] = {
        { aScan, 0.25f, 0.25f },  { aBend, -0.0f, 0.0f },  { aBend, 0.0f, -0.0f }, { filter2Cutoff, inf, inf },
        { macro2, -inf, -inf },   { fxDst12, 3.0f, 3.0f }, { fxDst12, 3.0f, 4.0f }, { depth12, 0.5f, 0.5000001f },
        { gain, -12.0f, -12.0f },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (vorn::parameterTable[(size_t) k.index].id);
        Values current = defaults(), target = defaults();
        current[(size_t) k.index] = k.current;
        target[(size_t) k.index] = k.target;
        const bool sameBits = bitsOf (k.current) == bitsOf (k.target) && std::isfinite (k.current);
        EXPECT_EQ (vorn::parametersSettled (current.data(), target.data()), sameBits);

        const Values expected = plainStep (current, target, c);
        vorn::smoothParameters (current.data(), target.data(), c);
        for (int i = 0; i < vorn::parameterCount; ++i)
            ASSERT_EQ (bitsOf (current[(size_t) i]), bitsOf (expected[(size_t) i])) << i;
    }
    // Every value gliding at once, each parameter in turn meeting each kind of step (far, within a
    // float step of its target, within 2^-30 of its range, from or to a value that is not finite),
    // over several samples: each value as the plain step has it wherever it lies among its neighbours.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int shift = 0; shift < 7; ++shift)
    {
        SCOPED_TRACE (shift);
        Values current = defaults(), target = defaults();
        for (int i = 0; i < vorn::parameterCount; ++i)
        {
            const auto& info = vorn::parameterTable[(size_t) i];
            const float range = info.max - info.min;
            float& from = current[(size_t) i];
            float& to = target[(size_t) i];
            switch ((i + shift) % 7)
            {
                case 0: from = info.min; to = info.max; break;
                case 1: from = to + range * 0x1p-32f; break;
                case 2: from = std::nextafter (to, inf); break;
                case 3: from = nan; break;
                case 4: to = inf; break;
                case 5: from = -to - 0.5f; break;
                default: break;
            }
        }
        for (int sample = 0; sample < 4; ++sample)
        {
            const Values expected = plainStep (current, target, c);
            vorn::smoothParameters (current.data(), target.data(), c);
            for (int i = 0; i < vorn::parameterCount; ++i)
                ASSERT_EQ (bitsOf (current[(size_t) i]), bitsOf (expected[(size_t) i])) << i << " sample " << sample;
        }
    }
}

TEST (ParameterSmoothingTest, SteppingTheChunksOfTheGlidingValuesIsTheWholeStep)
{
    const auto bitsOf = [] (float v) { std::uint32_t b; std::memcpy (&b, &v, sizeof (b)); return b; };
    const float c = vorn::parameterSmoothingCoefficient (48000.0);
    // the parameters that glide (everything else holds its target, finite): in chunks of their own, two
    // in one chunk, the last chunk (shorter than the others), a value next to a settled -0
    const std::vector<std::vector<int>> cases = {
        { aScan },
        { 0, 1, 2, 3 },
        { filter1Cutoff, filter1Cutoff + 1, gain },
        { vorn::parameterCount - 1 },
        { vorn::parameterCount - 4, vorn::parameterCount - 2 },
        { aBend - 1, aBend + 1 },
    };
    for (const auto& gliding : cases)
    {
        Values current = defaults(), target = defaults();
        current[(size_t) aBend] = target[(size_t) aBend] = -0.0f;
        std::vector<std::int16_t> chunks;
        for (const int p : gliding)
        {
            const auto& info = vorn::parameterTable[(size_t) p];
            current[(size_t) p] = info.min;
            target[(size_t) p] = info.max;
            const auto chunk = (std::int16_t) (p / vorn::smoothingChunkSize);
            if (chunks.empty() || chunks.back() != chunk)
                chunks.push_back (chunk);
        }
        Values whole = current;
        for (int sample = 0; sample < 3; ++sample)
        {
            vorn::smoothParameters (whole.data(), target.data(), c);
            vorn::smoothParameterChunks (current.data(), target.data(), c, chunks.data(), (int) chunks.size());
            for (int i = 0; i < vorn::parameterCount; ++i)
                ASSERT_EQ (bitsOf (current[(size_t) i]), bitsOf (whole[(size_t) i])) << gliding[0] << " at " << i << " sample " << sample;
        }
    }
}

TEST (ParameterSmoothingTest, GlidesCloseToTheirTargetsNearlySettle)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float near = 36.0f * 0x1p-20f; // 2^-20 of the level's range (-36 to 0 dB)
    // parameter, smoothed value, target (everything else settled at its default), nearly settled
    const struct { int index; float current; float target; bool nearly; } cases[] = {
        { gain, -12.0f, -12.0f, true },
        { gain, -12.0f + near, -12.0f, true },
        { gain, -12.0f - 2.0f * near, -12.0f, false },
        { gain, -6.0f, -12.0f, false },
        { gain, nan, nan, false },
        { aBend, -0.0f, 0.0f, true },
        { seqSteps, 16.0f, 16.0f + 0x1p-12f, false }, // a stepped value waits for its target
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (testing::Message() << vorn::parameterTable[(size_t) k.index].id << " " << k.current << " -> " << k.target);
        Values current = defaults(), target = defaults();
        current[(size_t) k.index] = k.current;
        target[(size_t) k.index] = k.target;
        EXPECT_EQ (vorn::parametersNearlySettled (current.data(), target.data()), k.nearly);
    }
}

TEST (ParameterSmoothingTest, SmoothingOverARunEndsWhereItsSamplesEndAndHoldsTheirMean)
{
    const auto bitsOf = [] (float v) { std::uint32_t b; std::memcpy (&b, &v, sizeof (b)); return b; };
    Values start = defaults(), target = defaults();
    target[(size_t) aScan] = 0.9f;                         // gliding
    start[(size_t) gain] = -12.0f + 1.0e-5f;               // arriving within the run
    start[(size_t) aBend] = target[(size_t) aBend] = -0.0f; // settled beside a gliding value
    start[(size_t) filter1Type] = 1.0f;                    // stepped
    target[(size_t) depth12] = 1.0e-9f;                    // gliding near zero
    // run length, coefficient
    const struct { int count; float coefficient; } cases[] = {
        { 1, vorn::parameterSmoothingCoefficient (48000.0) },
        { 7, vorn::parameterSmoothingCoefficient (48000.0) },
        { 16, vorn::parameterSmoothingCoefficient (44100.0) },
        { 16, std::numeric_limits<float>::quiet_NaN() },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (testing::Message() << k.count << " samples, coefficient " << k.coefficient);
        Values stepped = start;
        double exactSums[vorn::parameterCount] {};
        for (int s = 0; s < k.count; ++s)
        {
            vorn::smoothParameters (stepped.data(), target.data(), k.coefficient);
            for (int i = 0; i < vorn::parameterCount; ++i)
                exactSums[i] = s == 0 ? (double) stepped[(size_t) i] : exactSums[i] + (double) stepped[(size_t) i];
        }
        Values over = start, held {};
        vorn::smoothParametersOver (over.data(), target.data(), k.coefficient, k.count, held.data());
        for (int i = 0; i < vorn::parameterCount; ++i)
        {
            ASSERT_EQ (bitsOf (over[(size_t) i]), bitsOf (stepped[(size_t) i])) << vorn::parameterTable[(size_t) i].id;
            ASSERT_EQ (bitsOf (held[(size_t) i]), bitsOf ((float) (exactSums[i] / k.count))) << vorn::parameterTable[(size_t) i].id;
        }
        // A value that does not move through the run keeps its bits (-0 included).
        EXPECT_EQ (bitsOf (held[(size_t) aBend]), bitsOf (-0.0f));
    }
}

} // namespace

