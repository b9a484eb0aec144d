#include <gtest/gtest.h>

#include "tests/engine/effects/FxChainTestSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using namespace fxtest;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr int switches[4] { param::distOn, param::modFxOn, param::delayOn, param::verbOn };

void switchAllOn (FxHarness& f)
{
    for (int k : switches)
        f.in[k] = 1.0f;
}

TEST (FxChainTest, PrepareSizesTheLinesForUsableRates)
{
    const struct { double rate, used; } cases[] = {
        { 44100.0, 44100.0 }, { 8000.0, 8000.0 }, { 768000.0, 768000.0 },
        { 0.0, 48000.0 }, { 1.0e6, 48000.0 }, { -44100.0, 48000.0 }, { std::numeric_limits<double>::quiet_NaN(), 48000.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        FxHarness f (c.rate);
        f.prepare();
        EXPECT_EQ (f.chain.sampleRate, c.used);
        EXPECT_FLOAT_EQ (f.chain.smoothing, (float) (1.0 - std::exp (-1.0 / (c.used * 0.01))));
        EXPECT_EQ (f.chain.delayLines[1].buffer.size(), (size_t) std::floor (8.0 * c.used) + 4);
        EXPECT_EQ (f.chain.chorusLines[0].buffer.size(), (size_t) std::floor (0.06 * c.used) + 4);
        EXPECT_EQ (f.chain.preDelayLines[0].buffer.size(), (size_t) std::floor (0.21 * c.used) + 4);
        EXPECT_EQ (f.chain.tankLines[7].buffer.size(), (size_t) std::floor (0.22 * c.used) + 4);
        EXPECT_EQ (f.chain.diffuserLines[7].buffer.size(), (size_t) std::floor (0.02 * c.used) + 4);
    }
}

// With every effect off the chain is a wire, bit for bit: after preparing, and again once the delay's
// and reverb's tails have ended.
TEST (FxChainTest, AllOffPassesTheInputUnchanged)
{
    FxHarness f (8000.0);
    f.prepare();
    Noise noise;
    for (int i = 0; i < 1000; ++i)
    {
        const float l = noise.next(), r = noise.next() * 1.0e-30f;
        const auto y = f.step (l, r);
        ASSERT_EQ (y.left, l);
        ASSERT_EQ (y.right, r);
    }

    switchAllOn (f);
    f.run (800, [&] (int) { return std::pair { noise.next(), noise.next() }; });
    for (int k : switches)
        f.in[k] = 0.0f;
    f.silence (f.samples (16.0)); // the feedback echoes die away, then 8.1 s of silence
    EXPECT_FALSE (f.chain.delayActive);
    EXPECT_FALSE (f.chain.reverbActive);
    for (int i = 0; i < 1000; ++i)
    {
        const float l = noise.next(), r = noise.next();
        const auto y = f.step (l, r);
        ASSERT_EQ (y.left, l);
        ASSERT_EQ (y.right, r);
    }
}

// Each effect fades in and out with the 10 ms constant, reaches exactly 1, and exactly 0 once off;
// the delay and reverb raise their tail flags as soon as they fade in.
TEST (FxChainTest, EnableWeightsFollowTheSwitchesWith10Milliseconds)
{
    for (int effect = 0; effect < 4; ++effect)
    {
        SCOPED_TRACE (effect);
        FxHarness f;
        f.prepare();
        f.in[switches[effect]] = 1.0f;
        f.step (0.0f, 0.0f);
        EXPECT_EQ (f.chain.delayActive, effect == 2);
        EXPECT_EQ (f.chain.reverbActive, effect == 3);
        f.silence (f.samples (0.01) - 1);
        for (int other = 0; other < 4; ++other)
            EXPECT_NEAR (f.chain.enableWeights[(size_t) other], other == effect ? 1.0 - std::exp (-1.0) : 0.0, 1.0e-3);
        f.silence (f.samples (0.3));
        EXPECT_EQ (f.chain.enableWeights[(size_t) effect], 1.0f);

        f.in[switches[effect]] = 0.0f;
        f.silence (f.samples (0.01));
        EXPECT_NEAR (f.chain.enableWeights[(size_t) effect], std::exp (-1.0), 1.0e-3);
        f.silence (f.samples (0.3));
        EXPECT_EQ (f.chain.enableWeights[(size_t) effect], 0.0f);
    }
}

// Smoothed values end exactly on their targets, also for a long delay at the highest rate, where a
// plain float one-pole would stall short of them.
TEST (FxChainTest, GlidesEndOnTheirTargets)
{
    FxHarness f (768000.0);
    f.in[param::delayOn] = 1.0f;
    f.prepare();
    f.in[param::delayTime] = 4.0f;
    f.in[param::distDrive] = 35.5f;
    f.in[param::verbDecay] = 11.9f;
    f.silence (f.samples (0.25));
    EXPECT_EQ (f.chain.values[(size_t) param::delayTime], 4.0f);
    EXPECT_EQ (f.chain.values[(size_t) param::distDrive], 35.5f);
    EXPECT_EQ (f.chain.values[(size_t) param::verbDecay], 11.9f);
    EXPECT_EQ (f.chain.delaySeconds, 4.0f);
}

// Incoming values are clamped to their ranges and non-finite ones (infinities too) fall back to the
// defaults; a mode or clock code that is not finite counts as 0; a NaN tempo as 120 BPM.
TEST (FxChainTest, IncomingValuesAreSanitised)
{
    const struct { int index; float incoming; float settled; } cases[] = {
        { param::distDrive, nan, 6.0f }, { param::distTone, inf, 8000.0f }, { param::modFxRate, -inf, 0.5f },
        { param::delayTime, 100.0f, 4.0f }, { param::verbDecay, -5.0f, 0.2f }, { param::verbMix, nan, 0.25f },
        { param::delayLow, inf, 100.0f }, { param::modFxFeedback, -1.0f, -0.85f }, { param::distMix, 2.0f, 1.0f },
    };
    FxHarness f;
    switchAllOn (f);
    f.prepare();
    for (const auto& c : cases)
        f.in[(size_t) c.index] = c.incoming;
    f.in[param::distMode] = nan;
    f.in[param::modFxMode] = inf;
    f.in[param::modFxClock] = nan;
    f.in[param::delayClock] = -inf;
    f.tempo = std::numeric_limits<double>::quiet_NaN();

    Noise noise;
    const auto out = f.run (f.samples (0.5), [&] (int) { return std::pair { noise.next(), noise.next() }; });
    EXPECT_TRUE (std::all_of (out.left.begin(), out.left.end(), [] (float v) { return std::isfinite (v); }));
    EXPECT_TRUE (std::all_of (out.right.begin(), out.right.end(), [] (float v) { return std::isfinite (v); }));
    for (const auto& c : cases)
        EXPECT_EQ (f.chain.values[(size_t) c.index], c.settled) << vorn::parameterTable[(size_t) c.index].id;
    EXPECT_EQ (f.chain.distortionModeWeights[0], 1.0f);
    EXPECT_EQ (f.chain.modFxModeWeights[0], 1.0f);
    EXPECT_EQ (f.chain.delaySeconds, 4.0f); // free time, not a clock division
    const double cycles = f.samples (0.5) * 0.5 / 48000.0; // free rate, the default
    EXPECT_NEAR (f.chain.modPhase, cycles, 1.0e-4);

    EXPECT_EQ (vorn::fxCode (nan, 0, 9), 0);
    EXPECT_EQ (vorn::fxCode (2.99f, 0, 9), 2);
    EXPECT_EQ (vorn::fxCode (-0.5f, 0, 9), 0);
    EXPECT_EQ (vorn::fxCode (1.0e20f, 0, 9), 9);
    EXPECT_EQ (vorn::fxCode (inf, 0, 2), 0);
}

// A sample that is not finite enters the chain as 0: the output stays finite and is, from then on,
// exactly what the chain gives for a 0 there, so the chain has recovered at once, not at the next reset.
TEST (FxChainTest, NonFiniteInputIsTakenAsSilence)
{
    const struct { float left, right; } injections[] = { { nan, 0.1f }, { 0.1f, nan }, { nan, nan }, { inf, -inf }, { -inf, 0.2f } };
    for (bool effectsOn : { true, false })
        for (const auto& injection : injections)
        {
            SCOPED_TRACE (testing::Message() << "effects " << effectsOn << " " << injection.left << " " << injection.right);
            FxHarness hit, clean;
            for (auto* f : { &hit, &clean })
            {
                if (effectsOn)
                    switchAllOn (*f);
                f->in[param::modFxMode] = 2.0f; // the phaser, whose allpass states a NaN would poison
                f->in[param::delayTime] = 0.02f;
                f->prepare();
            }
            const int at = 2000, block = 512;
            const auto signal = [] (int i) { return std::pair { (float) std::sin (0.01 * i), (float) std::cos (0.013 * i) }; };
            const auto a = hit.run (at + 3 * block, [&] (int i) { return i == at ? std::pair { injection.left, injection.right } : signal (i); });
            const auto b = clean.run (at + 3 * block, [&] (int i) {
                if (i != at)
                    return signal (i);
                return std::pair { std::isfinite (injection.left) ? injection.left : 0.0f, std::isfinite (injection.right) ? injection.right : 0.0f };
            });
            for (size_t i = 0; i < a.left.size(); ++i)
            {
                ASSERT_TRUE (std::isfinite (a.left[i]) && std::isfinite (a.right[i])) << i;
                ASSERT_EQ (a.left[i], b.left[i]) << i;
                ASSERT_EQ (a.right[i], b.right[i]) << i;
            }
            // And the block after the injection carries the signal.
            EXPECT_GT (energy (a.left, at + 1, block), 10.0);
            EXPECT_TRUE (std::isfinite (hit.chain.phaserFeedback[0]) && std::isfinite (hit.chain.distortionHistory[0]));
        }
}

// Inputs near the float limit cannot overflow the filter and feedback states either.
TEST (FxChainTest, HugeInputsLeaveTheStatesFinite)
{
    FxHarness f;
    switchAllOn (f);
    f.in[param::modFxMode] = 2.0f;
    f.in[param::modFxFeedback] = -0.85f;
    f.prepare();
    const auto out = f.run (2000, [] (int i) { return i < 64 ? std::pair { 3.0e38f, -3.0e38f } : std::pair { 0.1f, -0.1f }; });
    EXPECT_TRUE (std::all_of (out.left.begin(), out.left.end(), [] (float v) { return std::isfinite (v); }));
    EXPECT_TRUE (std::all_of (out.right.begin(), out.right.end(), [] (float v) { return std::isfinite (v); }));
    for (const auto& stages : f.chain.phaserStages)
        for (float z : stages)
            EXPECT_TRUE (std::isfinite (z));
    for (float v : { f.chain.phaserFeedback[0], f.chain.phaserFeedback[1], f.chain.toneState[0], f.chain.toneState[1],
                     f.chain.delayHighState[0], f.chain.tankDamping[0] })
        EXPECT_TRUE (std::isfinite (v));
}

// Without prepare (which a host must call first) the chain still returns finite samples.
TEST (FxChainTest, UnpreparedChainStaysFinite)
{
    FxHarness f;
    switchAllOn (f);
    Noise noise;
    const auto out = f.run (1000, [&] (int) { return std::pair { noise.next(), noise.next() }; });
    EXPECT_TRUE (std::all_of (out.left.begin(), out.left.end(), [] (float v) { return std::isfinite (v); }));
}

// Reset keeps the storage (no allocation on the audio thread) and takes the current modes at once.
TEST (FxChainTest, ResetKeepsStorageAndTakesTheCurrentModes)
{
    FxHarness f;
    switchAllOn (f);
    f.in[param::distMode] = 1.0f;
    f.in[param::modFxMode] = 2.0f;
    f.prepare();
    const float* storage = f.chain.delayLines[0].buffer.data();
    f.in[param::distMode] = 2.0f;
    f.in[param::modFxMode] = 1.0f;
    f.silence (f.samples (0.5));
    f.chain.reset();
    EXPECT_EQ (f.chain.delayLines[0].buffer.data(), storage);
    EXPECT_EQ (f.chain.delayLines[0].filled, 0u);
    EXPECT_EQ (f.chain.distortionModeWeights, (std::array<float, 3> { 0.0f, 0.0f, 1.0f }));
    EXPECT_EQ (f.chain.modFxModeWeights, (std::array<float, 3> { 0.0f, 1.0f, 0.0f }));
    EXPECT_EQ (f.chain.enableWeights, (std::array<float, 4> {}));
    EXPECT_EQ (f.chain.modPhase, 0.0);
}
} // namespace
