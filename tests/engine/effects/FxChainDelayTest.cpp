#include <gtest/gtest.h>

#include "tests/engine/effects/FxChainTestSupport.h"
#include "engine/dsp/MathConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace fxtest;

// Delay alone, wet only, feedback filters wide open.
struct DelayFixture : FxHarness
{
    explicit DelayFixture (double rateToUse = 48000.0) : FxHarness (rateToUse)
    {
        in[param::delayOn] = 1.0f;
        in[param::delayMix] = 1.0f;
        in[param::delayFeedback] = 0.5f;
        in[param::delayLow] = 20.0f;
        in[param::delayHigh] = 20000.0f;
    }
};

using vorn::pi;

// A 10 ms Hann-windowed 1 kHz burst starting at sample `at`: inside the pass band of both feedback
// filters, so that its echoes show the feedback itself.
float burst (int i, int at, float amplitude)
{
    const int k = i - at;
    if (k < 0 || k >= 480)
        return 0.0f;
    const double window = 0.5 - 0.5 * std::cos (2.0 * pi * k / 480.0);
    return (float) (amplitude * window * std::sin (2.0 * pi * 1000.0 * k / 48000.0));
}

struct Echo
{
    double time = 0.0;  // energy-weighted centre, in samples
    double level = 0.0; // RMS over the window
};

Echo echoAround (const std::vector<float>& x, double centre, double halfWidth)
{
    Echo e;
    double sum = 0.0;
    const auto from = (size_t) std::max (0.0, centre - halfWidth);
    const auto to = std::min (x.size(), (size_t) (centre + halfWidth));
    for (size_t i = from; i < to; ++i)
    {
        const double p = (double) x[i] * x[i];
        sum += p;
        e.time += p * (double) i;
    }
    e.time = sum > 0.0 ? e.time / sum : -1.0;
    e.level = std::sqrt (sum / (double) (to - from));
    return e;
}

// A burst comes back after the set time, free or synced to the tempo, and each further echo is the set
// feedback times the one before.
TEST (FxChainDelayTest, EchoesArriveAtTheSetTimeWithTheSetFeedback)
{
    const struct { float clock; float seconds; double tempo; float feedback; double expectedSeconds; } cases[] = {
        { 0.0f, 0.25f, 120.0, 0.5f, 0.25 },
        { 0.0f, 0.08f, 120.0, 0.85f, 0.08 },
        { 4.0f, 0.25f, 120.0, 0.5f, 0.5 },          // "1/4" at 120 BPM
        { 6.0f, 0.25f, 100.0, 0.3f, 0.3 },          // "1/8" at 100 BPM
        { 7.0f, 0.25f, 120.0, 0.5f, 1.0 / 6.0 },    // a third of a beat at 120 BPM
        { 9.0f, 0.25f, 60.0, 0.7f, 0.125 },         // "1/32" at 60 BPM
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "clock " << c.clock << " time " << c.seconds << " tempo " << c.tempo);
        DelayFixture f;
        f.in[param::delayClock] = c.clock;
        f.in[param::delayTime] = c.seconds;
        f.in[param::delayFeedback] = c.feedback;
        f.tempo = c.tempo;
        f.prepare();

        const int at = f.samples (0.2); // the switch-on fade and the time glide have settled
        const float amplitude = 0.01f;
        const auto out = f.run (at + f.samples (3.5 * c.expectedSeconds), [&] (int i) { return std::pair { burst (i, at, amplitude), 0.0f }; });
        const double d = c.expectedSeconds * 48000.0;
        const double centre = at + 240.0;
        const double width = std::min (0.5 * d, 600.0);

        const auto dry = echoAround (out.left, centre, width);
        const auto first = echoAround (out.left, centre + d, width);
        const auto second = echoAround (out.left, centre + 2.0 * d, width);
        const auto third = echoAround (out.left, centre + 3.0 * d, width);
        EXPECT_LT (dry.level, 1.0e-6 * first.level); // wet only
        EXPECT_NEAR (first.time, centre + d, 0.01);
        EXPECT_NEAR (second.time, centre + 2.0 * d, 0.5);
        EXPECT_NEAR (third.time, centre + 3.0 * d, 1.0);
        EXPECT_NEAR (second.level / first.level, c.feedback, 0.005 * c.feedback);
        EXPECT_NEAR (third.level / second.level, c.feedback, 0.005 * c.feedback);
        EXPECT_TRUE (std::all_of (out.right.begin(), out.right.end(), [] (float v) { return v == 0.0f; }));
    }
}

// A synced "2 bars" at 30 BPM asks for 16 s and plays the longest delay, 8 s, exactly.
TEST (FxChainDelayTest, SyncedTimeIsLimitedTo8Seconds)
{
    DelayFixture f (8000.0);
    f.in[param::delayClock] = 1.0f;
    f.tempo = 30.0;
    f.prepare();
    const int impulseAt = f.samples (0.3);
    const auto out = f.run (impulseAt + f.samples (8.5), [&] (int i) { return std::pair { i == impulseAt ? 1.0f : 0.0f, 0.0f }; });
    EXPECT_EQ (f.chain.delaySeconds, 8.0f);
    EXPECT_EQ (out.left[(size_t) impulseAt + 64000], 1.0f);
}

// Ping-pong with a right-only input: nothing enters the right line directly. The mono sum goes to the
// left, and the feedback crosses over, so the echoes alternate left, right, left.
TEST (FxChainDelayTest, PingPongAlternatesFromTheLeft)
{
    DelayFixture f;
    f.in[param::delayPing] = 1.0f;
    f.in[param::delayTime] = 0.1f;
    f.prepare();
    const int at = f.samples (0.2);
    const auto out = f.run (at + f.samples (0.35), [&] (int i) { return std::pair { 0.0f, burst (i, at, 0.02f) }; });
    const double d = 4800.0, centre = at + 240.0;
    const auto level = [&] (const std::vector<float>& x, int echo) { return echoAround (x, centre + echo * d, 600.0).level; };
    const double firstLeft = level (out.left, 1);
    EXPECT_GT (firstLeft, 0.0);
    EXPECT_LT (level (out.right, 1), 1.0e-6 * firstLeft);
    EXPECT_LT (level (out.left, 2), 1.0e-6 * firstLeft);
    EXPECT_NEAR (level (out.right, 2) / firstLeft, 0.5, 0.0025);
    EXPECT_NEAR (level (out.left, 3) / firstLeft, 0.25, 0.00125);
    EXPECT_LT (level (out.right, 3), 1.0e-6 * firstLeft);

    // The first echo is half the right input (the mono sum).
    DelayFixture plain;
    plain.in[param::delayTime] = 0.1f;
    plain.prepare();
    const auto direct = plain.run (at + f.samples (0.15), [&] (int i) { return std::pair { burst (i, at, 0.02f), 0.0f }; });
    EXPECT_NEAR (firstLeft / echoAround (direct.left, centre + d, 600.0).level, 0.5, 1.0e-5);
}

// Switched off, the delay fades out with the 10 ms constant, its echoes keep sounding, and the tail flag
// stays up until the lines have been silent for more than trunc (8.1 x rate) samples.
TEST (FxChainDelayTest, TailRunsOnAfterSwitchOffUntilSilent)
{
    DelayFixture f (8000.0);
    f.in[param::delayTime] = 0.5f;
    f.in[param::delayFeedback] = 0.0f;
    f.prepare();
    EXPECT_FALSE (f.chain.delayActive);
    f.step (0.0f, 0.0f);
    EXPECT_TRUE (f.chain.delayActive);

    const int impulseAt = f.samples (0.3);
    f.run (impulseAt + 1, [&] (int i) { return std::pair { i == impulseAt ? 1.0f : 0.0f, 0.0f }; });
    f.in[param::delayOn] = 0.0f;
    f.silence (f.samples (0.01));
    EXPECT_NEAR (f.chain.enableWeights[2], std::exp (-1.0), 0.01);

    std::vector<float> out;
    std::vector<bool> active;
    for (int i = 0; i < f.samples (10.0); ++i)
    {
        out.push_back (f.step (0.0f, 0.0f).left);
        active.push_back (f.chain.delayActive);
    }
    EXPECT_EQ (f.chain.enableWeights[2], 0.0f);
    const auto last = (size_t) (std::find_if (out.rbegin(), out.rend(), [] (float v) { return v != 0.0f; }).base() - out.begin()) - 1;
    ASSERT_LT (last, out.size());
    EXPECT_EQ (out[last], 1.0f); // the echo, heard with the delay already off
    EXPECT_TRUE (active[last + 64800]);
    EXPECT_FALSE (active[last + 64801]);

    // Stopped: the chain passes its input through untouched again.
    EXPECT_EQ (f.step (0.123f, -0.5f).left, 0.123f);
}

// After a reset no sample written before it is heard, and a delay longer than the history since the
// reset reads silence.
TEST (FxChainDelayTest, ResetForgetsTheLines)
{
    DelayFixture f;
    f.in[param::delayTime] = 0.5f;
    f.in[param::delayFeedback] = 0.85f;
    f.prepare();
    Noise noise;
    f.run (f.samples (1.3), [&] (int) { return std::pair { noise.next(), noise.next() }; });
    f.chain.reset();
    EXPECT_FALSE (f.chain.delayActive);
    EXPECT_EQ (f.chain.enableWeights[2], 0.0f);
    const auto out = f.silence (f.samples (1.2));
    EXPECT_TRUE (std::all_of (out.left.begin(), out.left.end(), [] (float v) { return v == 0.0f; }));
    EXPECT_TRUE (std::all_of (out.right.begin(), out.right.end(), [] (float v) { return v == 0.0f; }));
}

// Whatever goes in, every line holds finite values within +-32.
TEST (FxChainDelayTest, LinesStayFiniteAndWithin32)
{
    FxHarness f;
    for (int k : { param::distOn, param::modFxOn, param::delayOn, param::verbOn })
        f.in[k] = 1.0f;
    f.in[param::delayFeedback] = 0.85f;
    f.in[param::modFxFeedback] = 0.85f;
    f.in[param::verbDecay] = 12.0f;
    f.in[param::delayTime] = 0.01f;
    f.prepare();
    Noise noise;
    noise.amplitude = 1.0e30f;
    const auto out = f.run (f.samples (0.5), [&] (int) { return std::pair { noise.next(), noise.next() }; });

    const auto& c = f.chain;
    for (const auto* group : { &c.chorusLines, &c.flangerLines, &c.delayLines, &c.preDelayLines })
        for (const auto& line : *group)
            EXPECT_TRUE (std::all_of (line.buffer.begin(), line.buffer.end(), [] (float v) { return std::abs (v) <= 32.0f; }));
    for (const auto* group : { &c.tankLines, &c.diffuserLines })
        for (const auto& line : *group)
            EXPECT_TRUE (std::all_of (line.buffer.begin(), line.buffer.end(), [] (float v) { return std::abs (v) <= 32.0f; }));
    EXPECT_TRUE (std::all_of (out.left.begin(), out.left.end(), [] (float v) { return std::isfinite (v); }));
    EXPECT_TRUE (std::all_of (out.right.begin(), out.right.end(), [] (float v) { return std::isfinite (v); }));
}
} // namespace
