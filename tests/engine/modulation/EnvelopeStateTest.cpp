/*
 * Steps envelopes one sub-sample at a time and checks their stage lengths, outputs and display
 * positions against values worked out from times in seconds and the step rate. The settings go in
 * afresh with each step, so a test can change a field between two steps and see how the running
 * envelope takes it. The usual path starts from zero, goes through attack and decay into sustain,
 * and needs a call to release before it can run down to idle. The later tests hold quicker ways of
 * stepping, an inline sustain step and a run of many steps, to the plain single step bit for bit.
 */
#include "engine/dsp/SubSampling.h"
#include "engine/modulation/EnvelopeParameters.h"
#include "engine/modulation/EnvelopeState.h"
#include "engine/parameters/ParameterTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
using vorn::EnvelopeState;

// Default settings for one envelope; a test overrides just the fields it is about. Step counts
// worked out below rely on these defaults, for example 0.01 s of attack at 192000 steps a second
// is 1920 steps.
struct Settings
{
    // Attack and decay are times in seconds, while sustain is a level between 0 and the peak of 1.
    float attack = 0.01f, decay = 0.1f, sustain = 0.5f;
    float attackCurve = 0.0f, decayCurve = 0.0f, releaseCurve = 0.0f;
    bool loop = false;
    // The loop window is given in fractions of attack plus decay, not in seconds: with 0.1 s and
    // 0.3 s, a start of 0.25 lies at 0.1 s, the peak.
    float loopStart = 0.0f, loopEnd = 1.0f;
};

float step (EnvelopeState& e, const Settings& s, double rate)
{
    return e.advance (s.attack, s.decay, s.sustain, rate, s.attackCurve, s.decayCurve, s.releaseCurve, s.loop, s.loopStart, s.loopEnd);
}

// Sub-samples until the envelope leaves the stage it is in.
int stepsInStage (EnvelopeState& e, const Settings& s, double rate)
{
    // The stage is remembered first, so the step that leaves it is counted too. The cap ends the
    // loop for a stage that does not finish by itself, such as a held sustain, and the test then
    // fails on the count instead of hanging.
    const int stage = e.stage;
    int n = 0;
    while (e.stage == stage && n < 10000000)
    {
        step (e, s, rate);
        ++n;
    }
    return n;
}

EnvelopeState started()
{
    EnvelopeState e;
    e.startFromZero();
    return e;
}

TEST (EnvelopeStateTest, ShapeCurveTable)
{
    // The expected values follow x to the power 4^curve: curve 1 gives 0.5^4 = 0.0625, curve 0.5
    // gives 0.5^2 = 0.25 and curve -1 gives 0.5^0.25. Inputs outside 0 to 1 are clamped first, so
    // 1.5 gives 1 and -0.2 gives 0, even where a fractional power of a negative number would be
    // NaN.
    struct Case { float x; float curve; double expected; };
    const Case cases[] = {
        { 0.5f, 0.0f, 0.5 }, { 0.5f, 1.0f, 0.0625 }, { 0.5f, 0.5f, 0.25 }, { 0.5f, -0.5f, std::sqrt (0.5) },
        { 0.5f, -1.0f, std::pow (0.5, 0.25) }, { 1.5f, 1.0f, 1.0 }, { -0.2f, -1.0f, 0.0 }, { 1.0f, 0.7f, 1.0 },
        { 0.0f, 0.3f, 0.0 }, { -0.2f, 0.0f, 0.0 }, { 1.2f, 0.0f, 1.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (vorn::shapeCurve (c.x, c.curve), c.expected, 1.0e-6) << c.x << " " << c.curve;
}

TEST (EnvelopeStateTest, StageTimingsAtBothRates)
{
    for (double sampleRate : { 48000.0, 96000.0 })
    {
        const double rate = vorn::subSampleRateOf (sampleRate);
        for (float curve : { 0.0f, 0.8f, -0.6f }) // curves reshape the output, never the timing
        {
            Settings s;
            s.attackCurve = s.decayCurve = s.releaseCurve = curve;
            // A fresh envelope for each curve; the measurements below depend on each other, as
            // every count starts in the stage where the one before it ended.
            auto e = started();

            const int attack = stepsInStage (e, s, rate);
            EXPECT_NEAR (attack, 0.01 * rate, 1.0) << sampleRate << " " << curve;
            EXPECT_EQ (e.stage, EnvelopeState::decayStage);

            // The level runs in float: tiny steps summed over tens of thousands of sub-samples drift by
            // up to a few tenths of a percent.
            const int decay = stepsInStage (e, s, rate);
            EXPECT_NEAR (decay, 0.1 * rate, 0.003 * 0.1 * rate) << sampleRate << " " << curve;
            EXPECT_EQ (e.stage, EnvelopeState::sustainStage);
            // Compared exactly: the step that ends the decay must land on the sustain value
            // itself, not on wherever the summed float steps happened to arrive.
            EXPECT_EQ (e.output, 0.5f);

            for (int n = 0; n < 1000; ++n)
                step (e, s, rate);
            EXPECT_EQ (e.stage, EnvelopeState::sustainStage);
            s.sustain = 0.3f; // the sustain stage follows the setting
            step (e, s, rate);
            EXPECT_EQ (e.output, 0.3f);

            // The release gets its time and rate here, once, and the steps after it run at the
            // pace fixed by this call.
            e.release (0.2f, rate);
            const int release = stepsInStage (e, s, rate);
            EXPECT_NEAR (release, 0.2 * rate, 0.003 * 0.2 * rate) << sampleRate << " " << curve;
            EXPECT_EQ (e.stage, EnvelopeState::idle);
            EXPECT_EQ (e.output, 0.0f);
        }
    }
}

TEST (EnvelopeStateTest, ShortestAttackAndFullSustain)
{
    Settings s;
    s.attack = 0.001f;
    s.sustain = 1.0f;
    auto e = started();
    // 0.001 s at 192000 steps a second is 192 steps; one more is allowed because the summed float
    // steps may fall just short of 1.
    const int attack = stepsInStage (e, s, 192000.0);
    EXPECT_GE (attack, 192);
    EXPECT_LE (attack, 193);

    // With sustain 1 the first decay step ends the decay.
    EXPECT_EQ (stepsInStage (e, s, 192000.0), 1);
    EXPECT_EQ (e.stage, EnvelopeState::sustainStage);
    EXPECT_EQ (e.output, 1.0f);
}

TEST (EnvelopeStateTest, CurvesShapeEachSegment)
{
    const double rate = 192000.0;
    Settings s;
    s.attack = 0.1f;
    s.decay = 0.2f;
    s.sustain = 0.5f;
    s.attackCurve = 0.5f;  // x^2
    s.decayCurve = 1.0f;   // x^4
    s.releaseCurve = -0.5f; // square root

    auto e = started();
    for (int n = 0; n < 9600; ++n) // half the attack
        step (e, s, rate);
    // The level stays linear whatever the curve, so half the attack's 19200 steps give 0.5; the
    // curve acts on the output alone, giving 0.5^2 = 0.25.
    EXPECT_NEAR (e.level, 0.5f, 1.0e-3f);
    EXPECT_NEAR (e.output, 0.25f, 1.0e-3f);
    // During attack and decay the display position is the time passed over attack plus decay: 0.05
    // s of 0.3 s is about 0.167.
    EXPECT_NEAR (e.displayPosition, 0.1 * 0.5 / 0.3, 1.0e-3);

    stepsInStage (e, s, rate);
    for (int n = 0; n < 19200; ++n) // half the decay
        step (e, s, rate);
    // The curve shapes the part above sustain: half way down, 0.5 of that part is left, 0.5^4 is
    // 0.0625, and half of this is added to the sustain of 0.5.
    EXPECT_NEAR (e.output, 0.5 + 0.5 * std::pow (0.5, 4.0), 1.0e-3); // 0.53125
    EXPECT_NEAR (e.displayPosition, (0.1 + 0.1) / 0.3, 1.0e-3);

    stepsInStage (e, s, rate);
    // Display positions past the decay are fixed marks: 2 for sustain, 3 plus the finished share
    // of the release, and 4 for idle.
    EXPECT_EQ (e.displayPosition, 2.0f);
    e.release (0.1f, rate);
    for (int n = 0; n < 9600; ++n) // half the release
        step (e, s, rate);
    // The release curve scales the output the release began from, here 0.5, so half way the result
    // is about 0.354 rather than the bare square root of 0.5.
    EXPECT_NEAR (e.output, std::sqrt (0.5) * 0.5, 1.0e-3);
    EXPECT_NEAR (e.displayPosition, 3.5f, 1.0e-3f);

    stepsInStage (e, s, rate);
    step (e, s, rate);
    EXPECT_EQ (e.displayPosition, 4.0f);
}

TEST (EnvelopeStateTest, ReleaseTakesItsTimeFromEveryStage)
{
    const double rate = 192000.0;
    // At 192000 steps a second the default attack takes 1920 steps and the decay 19200. So 700
    // steps end inside the attack, 3000 and 5000 inside the decay, and 30000 are past the 21120
    // steps where sustain begins.
    struct Case { const char* name; int stepsBeforeRelease; bool loop; };
    const Case cases[] = {
        { "attack", 700, false }, { "decay", 3000, false }, { "sustain", 30000, false },
        { "looping attack", 700, true }, { "looping decay", 5000, true }, { "very first step", 1, false },
    };
    for (const auto& c : cases)
    {
        Settings s;
        s.loop = c.loop;
        s.loopStart = 0.3f;
        auto e = started();
        for (int n = 0; n < c.stepsBeforeRelease; ++n)
            step (e, s, rate);
        const float startOutput = e.output;
        const int stage = e.stage;

        e.release (0.1f, rate);
        EXPECT_EQ (e.stage, EnvelopeState::releaseStage) << c.name;
        EXPECT_EQ (e.releaseStartOutput, startOutput) << c.name;
        // In a loop the release has to take its starting level from the output that was last
        // heard; without a loop it takes the level the stages were summing.
        EXPECT_EQ (e.releaseStartLevel, c.loop ? startOutput : e.level) << c.name;

        // Linear in output from where it was (release curve 0), no jump.
        const float first = step (e, s, rate);
        // The 0.1 s release has 19200 steps, so the first one may move the output by no more than
        // a 19200th of where it started. A larger move would be a click.
        EXPECT_NEAR (first, startOutput, startOutput / 19200.0f + 1.0e-6f) << c.name << " from stage " << stage;
        // Counts from 1 because the step above was the first, which makes 9600 in total, half the
        // release.
        for (int n = 1; n < 9600; ++n)
            step (e, s, rate);
        EXPECT_NEAR (e.output, startOutput * 0.5f, 1.0e-3f * startOutput + 1.0e-6f) << c.name;

        const int rest = stepsInStage (e, s, rate);
        if (startOutput > 0.0f)
            EXPECT_NEAR (9600 + rest, 19200, 20) << c.name; // float drift of the level, as above
        EXPECT_EQ (e.stage, EnvelopeState::idle) << c.name;
        EXPECT_EQ (e.output, 0.0f) << c.name;
    }

    // Releasing a releasing or idle envelope changes nothing.
    Settings s;
    auto e = started();
    stepsInStage (e, s, rate);
    e.release (0.1f, rate);
    step (e, s, rate);
    // Kept to show that the second call is ignored: a 3 s release would make the step about thirty
    // times smaller than the 0.1 s one already running.
    const EnvelopeState before = e;
    e.release (3.0f, rate);
    EXPECT_EQ (e.releaseStep, before.releaseStep);
    EnvelopeState idle;
    idle.release (0.1f, rate);
    EXPECT_EQ (idle.stage, EnvelopeState::idle);
}

TEST (EnvelopeStateTest, LoopRetracesItsWindow)
{
    const double rate = 192000.0;
    Settings s;
    s.attack = 0.1f;
    s.decay = 0.3f;
    s.sustain = 0.2f;
    s.loop = true;
    // With 0.4 s of attack and decay the window runs from 0.1 s, the peak, to 0.4 s, so each pass
    // after the first lasts 0.3 s and retraces the decay alone.
    s.loopStart = 0.25f;
    s.loopEnd = 1.0f;
    auto e = started();

    // The first 0.4 s run the whole attack and decay.
    float previousDisplay = 0.0f;
    int wraps = 0;
    for (int n = 1; n <= (int) (1.5 * rate); ++n)
    {
        const float out = step (e, s, rate);
        const double t = n / rate;
        // These two stop the test at the first failure, as they are checked on each of 288000
        // steps. Sustain must not be entered although the window reaches the very end of the
        // decay.
        ASSERT_TRUE (e.looping);
        ASSERT_NE (e.stage, EnvelopeState::sustainStage);
        // The display position rises through the window, so a fall marks the jump back to its
        // start.
        if (e.displayPosition < previousDisplay)
        {
            ++wraps;
            EXPECT_NEAR (e.displayPosition, 0.25f, 1.0e-4f);
            EXPECT_NEAR (out, 1.0f, 1.0e-3f); // back at the peak
            EXPECT_NEAR (t, 0.4 + 0.3 * (wraps - 1), 1.0e-4);
        }
        previousDisplay = e.displayPosition;

        // Inside the decay part of the window the output follows the decay line.
        if (t > 0.45 && std::fmod (t - 0.4, 0.3) > 0.01 && std::fmod (t - 0.4, 0.3) < 0.29)
        {
            // Turns the time into a position in the envelope: at 0.55 s the loop is 0.15 s into
            // its second pass, the clock stands at 0.25 s and the output is 1 - 0.5 x 0.8 = 0.6.
            // The margins in the condition skip the jump, where a rounding error in the remainder
            // could pick the wrong end.
            const double clock = 0.1 + std::fmod (t - 0.4, 0.3);
            ASSERT_NEAR (out, 1.0 - (clock - 0.1) / 0.3 * 0.8, 1.0e-3) << t;
        }
    }
    EXPECT_EQ (wraps, 4); // at 0.4, 0.7, 1.0 and 1.3 s
}

TEST (EnvelopeStateTest, LoopEndBeforeStartNearlyFreezes)
{
    const double rate = 192000.0;
    Settings s;
    s.attack = 0.1f;
    s.decay = 0.3f;
    s.sustain = 0.0f;
    s.loop = true;
    s.loopStart = 0.5f;  // 0.2 s: in the decay, output 1 - 0.1 / 0.3
    // An end before the start leaves a minimum window of 0.1 % of 0.4 s, which is 0.4 ms. The
    // decay falls by 0.0004 / 0.3, about 0.0013, in that time, under the 0.002 allowed below.
    s.loopEnd = 0.1f;
    auto e = started();
    // Runs past the window's start at 0.2 s first, so the attack and early decay stay out of the
    // range measured next.
    for (int n = 0; n < (int) (0.21 * rate); ++n)
        step (e, s, rate);
    // Both start outside the output's range, so the first step replaces them.
    float low = 2.0f, high = -1.0f;
    for (int n = 0; n < (int) rate; ++n)
    {
        const float out = step (e, s, rate);
        low = std::min (low, out);
        high = std::max (high, out);
    }
    EXPECT_NEAR (low, 1.0 - 0.1 / 0.3, 2.0e-3);
    EXPECT_LT (high - low, 2.0e-3f); // a window of 0.1 % of 0.4 s
}

TEST (EnvelopeStateTest, SwitchingTheLoopOffContinuesFromThePresentPoint)
{
    const double rate = 192000.0;
    Settings s;
    s.attack = 0.1f;
    s.decay = 0.3f;
    s.sustain = 0.2f;
    s.loop = true;
    s.loopStart = 0.5f;
    auto e = started();
    for (int n = 0; n < (int) (0.55 * rate); ++n) // loop clock at 0.35 s: output 1 - 0.25 / 0.3 x 0.8
        step (e, s, rate);
    ASSERT_EQ (e.stage, EnvelopeState::decayStage);
    ASSERT_NEAR (e.output, 1.0 - 0.25 / 0.3 * 0.8, 1.0e-3);
    // The loop has to keep the level in line with what it plays, because the plain decay picks up
    // from this field once the loop is off.
    const float level = e.level;

    s.loop = false;
    const float next = step (e, s, rate);
    EXPECT_NEAR (next, level - 0.8f / (0.3f * 192000.0f), 1.0e-6f);
    // About 0.133 is left above sustain and each step takes 0.8 / 57600, which makes 9600 steps.
    // The added 1 is the step already taken above.
    EXPECT_NEAR (stepsInStage (e, s, rate) + 1, (level - 0.2) / (0.8 / (0.3 * rate)), 20.0);
}

TEST (EnvelopeStateTest, MonoRestartKeepsTheLevel)
{
    const double rate = 192000.0;
    Settings s;
    s.loop = true;
    auto e = started();
    for (int n = 0; n < 5000; ++n)
        step (e, s, rate);
    const float level = e.level;
    // Passing true keeps the level, so the new attack climbs from where the sound was. The loop's
    // flag and clock must still be cleared, or the attack would carry on from the old loop
    // position.
    e.restartAttack (true);
    EXPECT_EQ (e.stage, EnvelopeState::attackStage);
    EXPECT_EQ (e.level, level);
    EXPECT_FALSE (e.looping);
    EXPECT_EQ (e.loopClock, 0.0);
}

TEST (EnvelopeStateTest, ParameterSetsReadTheirOwnSettings)
{
    std::array<float, vorn::parameterCount> values {};
    for (int i = 0; i < vorn::parameterCount; ++i)
        values[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
    // Three different attacks, so a set that read another set's parameter would show a wrong
    // length: 384, 768 and 1536 steps are expected.
    values[vorn::param::attack] = 0.002f;
    values[vorn::param::modAttack] = 0.004f;
    values[vorn::param::mod2Attack] = 0.008f;
    values[vorn::param::env1Loop] = 1.0f; // looping does not change the attack's length

    const double rate = 192000.0;
    const vorn::EnvelopeParameters* sets[] = { &vorn::ampEnvelopeParameters, &vorn::modEnvelopeParameters, &vorn::envelope2Parameters };
    const double attacks[] = { 0.002, 0.004, 0.008 };
    for (int i = 0; i < 3; ++i)
    {
        auto e = started();
        int n = 0;
        // Watches the output instead of the stage. The margin is smaller than the last step of
        // even the slowest linear attack, 1 / 1536 or about 0.00065, so the count does not stop a
        // step early.
        while (e.output < 1.0f - 1.0e-4f && n < 100000)
        {
            vorn::advanceEnvelope (e, *sets[i], values.data(), rate);
            ++n;
        }
        EXPECT_NEAR (n, attacks[i] * rate, 2.0) << i;
        vorn::releaseEnvelope (e, *sets[i], values.data(), rate);
        EXPECT_EQ (e.stage, EnvelopeState::releaseStage);
    }
}


TEST (EnvelopeStateTest, InlineSustainStepMatchesTheFullStepBitForBit)
{
    // A held envelope in its sustain stage takes the inline step: every field must come out as
    // EnvelopeState::advance leaves it, for odd sustain values, curves and both loop settings.
    const float sustains[] = { 0.0f, -0.0f, 0.8f, 1.0f, 1.0e-40f, 0.5f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity() };
    const float curves[] = { 0.0f, 0.5f, -1.0f };
    // 0.5 and 0.6 lie on either side of the switching point: a loop is on above 0.5, so exactly
    // 0.5 is still off.
    const float loops[] = { 0.0f, 0.5f, 0.6f, 1.0f };
    const vorn::EnvelopeParameters* sets[] = { &vorn::ampEnvelopeParameters, &vorn::modEnvelopeParameters, &vorn::envelope2Parameters };
    const double rate = 192000.0;
    for (const auto* set : sets)
        for (const float sustain : sustains)
            for (const float curve : curves)
                for (const float loop : loops)
                {
                    SCOPED_TRACE (testing::Message() << "sustain " << sustain << " curve " << curve << " loop " << loop);
                    std::array<float, vorn::parameterCount> values {};
                    for (int i = 0; i < vorn::parameterCount; ++i)
                        values[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
                    values[(size_t) set->sustain] = sustain;
                    values[(size_t) set->attackCurve] = curve;
                    values[(size_t) set->decayCurve] = curve;
                    values[(size_t) set->releaseCurve] = curve;
                    // A negative index means the set has no loop parameter. The full step is then
                    // given no loop and the whole range, 0 to 1.
                    if (set->loop >= 0)
                        values[(size_t) set->loop] = loop;

                    // Level and output begin at values that none of the sustains has, so a field
                    // that the quick step forgot to write would differ from the full step's.
                    EnvelopeState e;
                    e.stage = EnvelopeState::sustainStage;
                    e.level = 0.25f;
                    e.output = 0.125f;
                    e.loopClock = 0.01;
                    e.displayPosition = 1.5f;
                    auto full = e;

                    const float fast = vorn::advanceEnvelope (e, *set, values.data(), rate);
                    const bool loops = set->loop >= 0 && values[(size_t) set->loop] > 0.5f;
                    const float expected = full.advance (values[(size_t) set->attack], values[(size_t) set->decay], sustain, rate,
                                                         curve, curve, curve, loops,
                                                         set->loop >= 0 ? values[(size_t) set->loopStart] : 0.0f,
                                                         set->loop >= 0 ? values[(size_t) set->loopEnd] : 1.0f);
                    // Bytes are compared because == would fail for two equal NaNs and would let
                    // 0.0 pass for -0.0.
                    EXPECT_EQ (std::memcmp (&fast, &expected, sizeof (float)), 0);
                    EXPECT_EQ (std::memcmp (&e.level, &full.level, sizeof (float)), 0);
                    EXPECT_EQ (std::memcmp (&e.output, &full.output, sizeof (float)), 0);
                    EXPECT_EQ (std::memcmp (&e.displayPosition, &full.displayPosition, sizeof (float)), 0);
                    EXPECT_EQ (e.stage, full.stage);
                    EXPECT_EQ (e.loopClock, full.loopClock);
                    EXPECT_EQ (e.looping, full.looping);
                }
}

} // namespace

namespace
{
// A run of steps gives what as many single steps give: outputs and the whole state bit for bit,
// through the stage changes, into idle (stopping there or not), with curves and loops (step by step).
TEST (EnvelopeStateTest, RunMatchesSingleStepsBitForBit)
{
    struct Case
    {
        const char* name;
        Settings settings;
        int releaseAfter; // single steps before the release (-1: none)
        int count;
        bool stopWhenIdle;
    };
    Settings curved;
    curved.attackCurve = 0.5f;
    curved.releaseCurve = -0.7f;
    Settings looping;
    looping.loop = true;
    looping.loopEnd = 0.5f;
    // Very short stages, so that a single run can cross from one stage into the next.
    Settings fast;
    fast.attack = 0.0001f;
    fast.decay = 0.0002f;
    fast.sustain = 0.25f;
    const Case cases[] {
        { "attack into decay and sustain", fast, -1, 120, false },
        { "a long attack", Settings {}, -1, 64, false },
        { "release into idle, stopping", fast, 150, 64, true },
        { "release into idle, going on", fast, 150, 64, false },
        { "curves", curved, 30, 64, true },
        { "a loop", looping, -1, 64, false },
        { "a looped release", looping, 40, 64, true },
        { "no steps", fast, -1, 0, false },
    };
    const double rate = vorn::subSampleRateOf (48000.0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EnvelopeState start;
        start.startFromZero();
        int steps = 0;
        // Without a release the loop ends at once, so the run begins with the first attack step.
        for (; c.releaseAfter >= 0 && steps < c.releaseAfter; ++steps)
            step (start, c.settings, rate);
        if (c.releaseAfter >= 0)
            start.release (0.0003f, rate);

        EnvelopeState single = start, run = start;
        // Longer than the largest count, 120, and filled with zeros: the comparison of the whole
        // arrays also catches a run that writes beyond the steps it reports.
        float expected[200] {}, got[200] {};
        int expectedCount = 0;
        for (; expectedCount < c.count; ++expectedCount)
        {
            expected[expectedCount] = step (single, c.settings, rate);
            if (c.stopWhenIdle && ! single.isActive())
            {
                // The step that reaches idle has produced an output and counts as part of the run,
                // so it is added before leaving.
                ++expectedCount;
                break;
            }
        }
        const auto& s = c.settings;
        const int count = run.advanceRun (s.attack, s.decay, s.sustain, rate, s.attackCurve, s.decayCurve, s.releaseCurve,
                                          s.loop, s.loopStart, s.loopEnd, got, c.count, c.stopWhenIdle);
        EXPECT_EQ (count, expectedCount);
        EXPECT_EQ (std::memcmp (got, expected, sizeof (got)), 0);
        // Compares the whole object, so the next run would carry on from the same state as single
        // steps would.
        EXPECT_EQ (std::memcmp (&run, &single, sizeof (run)), 0);
    }
}
} // namespace
