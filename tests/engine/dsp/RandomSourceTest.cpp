#include <gtest/gtest.h>

#include "engine/modulation/Lfo.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/dsp/RandomSource.h"
#include "engine/sounddata/StepTable.h"

#include <array>
#include <cmath>
#include <set>

namespace
{
// One voice's random sources clocked by its own LFO 3, as the render runs them per sub-sample.
struct RandomVoice
{
    std::array<float, vorn::parameterCount> values {};
    vorn::StepTable table = vorn::makeSineStepTable();
    vorn::Breakpoints contour;
    double lfo3Phase = 0.0;
    std::uint32_t state = vorn::noteOnRandomState (1, 1, 60);
    float hold = vorn::randomSourceValue (state);
    float smooth = hold;

    RandomVoice()
    {
        for (int i = 0; i < vorn::parameterCount; ++i)
            values[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
    }

    // Renders seconds of sub-samples at subSampleRate; returns how often the held value changed.
    int run (double seconds, double subSampleRate, float slowCoefficient = 0.0f)
    {
        const auto lfo = vorn::makeLfoSettings (2, values.data(), table.data(), contour, 120.0);
        int changes = 0;
        for (int i = 0; i < (int) std::lround (seconds * subSampleRate); ++i)
        {
            const float before = hold;
            if (vorn::renderVoiceLfo (lfo, 0.0, subSampleRate, lfo3Phase, 0.0f).cycleCompleted)
                vorn::drawRandomHold (state, hold);
            vorn::glideRandomSmooth (smooth, hold, slowCoefficient);
            changes += hold != before ? 1 : 0;
        }
        return changes;
    }
};

TEST (RandomSourceTest, GeneratorSteps)
{
    // Known outputs of the 13/17/5 xorshift32 generator.
    EXPECT_EQ (vorn::xorshift32 (1u), 270369u);
    EXPECT_EQ (vorn::xorshift32 (270369u), 67634689u);
    // Values span [-1, 1).
    EXPECT_EQ (vorn::randomSourceValue (0u), -1.0f);
    EXPECT_EQ (vorn::randomSourceValue (0x80000000u), 0.0f);
    EXPECT_LT (vorn::randomSourceValue (0xffffffffu), 1.0f + 1e-6f);
}

TEST (RandomSourceTest, NoteOnSeedIsDeterministicAndDependsOnVoiceChannelAndNote)
{
    // x = 0x6d2b79f5 ^ (counter x 65537 + channel x 131 + note x 977), then one generator step.
    EXPECT_EQ (vorn::noteOnRandomState (1, 1, 60), vorn::xorshift32 (0x6d2b79f5u ^ (65537u + 131u + 58620u)));
    EXPECT_EQ (vorn::noteOnRandomState (0x100000001ull, 1, 60), vorn::noteOnRandomState (1, 1, 60)); // low 32 bits

    std::set<std::uint32_t> seen;
    for (std::uint64_t counter = 1; counter <= 4; ++counter)
        for (int channel : { 1, 16 })
            for (int note : { 0, 60, 127 })
                seen.insert (vorn::noteOnRandomState (counter, channel, note));
    EXPECT_EQ (seen.size(), 24u);

    // Two voices with the same seed draw the same values.
    RandomVoice a, b;
    a.run (1.0, 4000.0, 0.01f);
    b.run (1.0, 4000.0, 0.01f);
    EXPECT_EQ (a.state, b.state);
    EXPECT_EQ (a.hold, b.hold);
    EXPECT_EQ (a.smooth, b.smooth);
}

TEST (RandomSourceTest, HoldRedrawsOncePerLfo3Cycle)
{
    // LFO 3 rate, playback, seconds rendered, expected redraws
    const struct { float rate; float playback; double seconds; int changes; } cases[] = {
        { 4.0f, 0.0f, 1.01, 4 },
        { 4.0f, 1.0f, 1.01, 4 },   // the voice's own position clocks the source in every mode
        { 10.0f, 0.0f, 0.51, 5 },
        { 4.0f, 3.0f, 2.0, 1 },    // one shot: once, at the end of the cycle
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, playback " << c.playback);
        RandomVoice v;
        v.values[vorn::param::lfo3Rate] = c.rate;
        v.values[vorn::param::lfo3Mode] = c.playback;
        EXPECT_EQ (v.run (c.seconds, 4000.0), c.changes);
    }

    // The one-shot redraw happens when LFO 3 completes its cycle (0.25 s at 4 Hz), not before.
    RandomVoice v;
    v.values[vorn::param::lfo3Rate] = 4.0f;
    v.values[vorn::param::lfo3Mode] = 3.0f;
    EXPECT_EQ (v.run (0.2495, 4000.0), 0);
    EXPECT_EQ (v.run (0.001, 4000.0), 1);
}

TEST (RandomSourceTest, SmoothGlidesTowardsTheHeldValueIn80Milliseconds)
{
    const double sampleRate = 1000.0;
    const float c = vorn::randomSmoothCoefficient (sampleRate);
    EXPECT_FLOAT_EQ (c, (float) (1.0 - std::exp (-1.0 / 320.0)));

    float smooth = 0.0f;
    for (int i = 0; i < 320; ++i) // one time constant at the sub-sample rate
        vorn::glideRandomSmooth (smooth, 1.0f, c);
    EXPECT_NEAR (smooth, 1.0 - std::exp (-1.0), 2e-3);
}

} // namespace
