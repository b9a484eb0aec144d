#include <gtest/gtest.h>

#include "engine/sounddata/Breakpoints.h"
#include "engine/dsp/SubSampling.h"
#include "engine/modulation/Lfo.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/sounddata/StepTable.h"

#include <array>
#include <cmath>

namespace
{
using vorn::param::lfo1Clock;
using vorn::param::lfo1Mode;
using vorn::param::lfo1Phase;
using vorn::param::lfoRate;

std::array<float, vorn::parameterCount> defaults()
{
    std::array<float, vorn::parameterCount> v {};
    for (int i = 0; i < vorn::parameterCount; ++i)
        v[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
    return v;
}

// One LFO with its own parameter copy, table and contour, rendered like one voice.
struct LfoFixture
{
    std::array<float, vorn::parameterCount> values = defaults();
    vorn::StepTable table = vorn::makeSineStepTable();
    vorn::Breakpoints contour;
    double tempo = 120.0;
    double subSampleRate = vorn::subSampleRateOf (48000.0);
    double voicePhase = 0.0;

    vorn::LfoSettings settings() const
    {
        return vorn::makeLfoSettings (0, values.data(), table.data(), contour, tempo);
    }

    vorn::LfoOutput step (float rateOffset = 0.0f, double sharedPhase = 0.0)
    {
        const auto s = settings();
        return vorn::renderVoiceLfo (s, sharedPhase, subSampleRate, voicePhase, rateOffset);
    }
};

TEST (LfoTest, DrawnShapesAtKnownPhases)
{
    // shape (makeTableShape), phase, expected value
    const struct { int shape; double phase; float expected; } cases[] = {
        { 0, 0.0, 0.0f }, { 0, 0.25, 1.0f }, { 0, 0.75, -1.0f },
        { 1, 0.0, -1.0f }, { 1, 0.5, 1.0f }, { 1, 0.25, 0.0f },          // triangle
        { 2, 0.0, 1.0f }, { 2, 0.5, 0.0f },                              // ramp down
        { 3, 0.0, -1.0f }, { 3, 0.125, 0.2f }, { 3, 0.75, 1.0f },          // step pattern
        { 5, 0.25, 1.0f }, { 5, 0.75, -1.0f },                            // square
        { 6, 0.0, 1.0f },                                                 // decay
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "shape " << c.shape << " phase " << c.phase);
        const auto table = vorn::makeTableShape (c.shape);
        EXPECT_NEAR (vorn::readStepTable (table.data(), c.phase), c.expected, 1.0e-6f);
    }
}

TEST (LfoTest, TableReadsInterpolateAndWrapFromStep31ToStep0)
{
    vorn::StepTable t {};
    for (int i = 0; i < 32; ++i)
        t[(size_t) i] = (float) i;

    const struct { double phase; float expected; } cases[] = {
        { 0.0, 0.0f },
        { 3.0 / 32.0, 3.0f },
        { 3.5 / 32.0, 3.5f },
        { 31.0 / 32.0, 31.0f },
        { 31.5 / 32.0, 15.5f }, // halfway from step 31 back to step 0
        { 1.0, 0.0f },          // phase 1.0 is step 0 again
        { 0.99999999999, 0.0f } // rounds to 32 in float: step 0, not past the table
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (vorn::readStepTable (t.data(), c.phase), c.expected) << "phase " << c.phase;
}

TEST (LfoTest, ContourReads)
{
    vorn::Breakpoints c;
    c.enabled = true;
    c.count = 4;
    c.points[0] = { 0.0f, -1.0f, 0.0f };  // straight to (0.5, 1)
    c.points[1] = { 0.5f, 1.0f, 0.5f };   // bent (t^2) to (0.75, 0)
    c.points[2] = { 0.75f, 0.0f, 2.0f };  // held until 1
    c.points[3] = { 1.0f, 0.5f, 0.0f };

    const struct { double phase; float expected; } cases[] = {
        { -0.5, -1.0f },         // clamped to 0
        { 0.0, -1.0f },
        { 0.25, 0.0f },
        { 0.5, 1.0f },           // exactly on a point: the segment that starts there
        { 0.625, 0.75f },        // t = 0.5, bent to 0.25: 1 + (0 - 1) x 0.25
        { 0.8, 0.0f },           // hold
        { 0.999, 0.0f },
        { 1.0, 0.5f },           // the last point
        { 1.5, 0.5f },
    };
    for (const auto& k : cases)
        EXPECT_FLOAT_EQ (vorn::readContour (c, k.phase), k.expected) << "phase " << k.phase;

    // Curve -0.5 bends the other way: t^(1/2).
    c.points[1].curve = -0.5f;
    EXPECT_FLOAT_EQ (vorn::readContour (c, 0.625), 1.0f - std::sqrt (0.5f));

    // Two points at the same x: the later point wins there, no division by zero.
    vorn::Breakpoints step;
    step.enabled = true;
    step.count = 4;
    step.points[0] = { 0.0f, 0.0f, 0.0f };
    step.points[1] = { 0.5f, 0.0f, 0.0f };
    step.points[2] = { 0.5f, 1.0f, 0.0f };
    step.points[3] = { 1.0f, 1.0f, 0.0f };
    EXPECT_FLOAT_EQ (vorn::readContour (step, 0.5), 1.0f);
    EXPECT_FLOAT_EQ (vorn::readContour (step, 0.49), 0.0f);
}

TEST (LfoTest, EnabledContourReplacesTheTable)
{
    LfoFixture f;
    f.contour.enabled = true;
    f.contour.points[0] = { 0.0f, 0.5f, 2.0f };
    f.contour.points[1] = { 1.0f, 0.5f, 0.0f };
    EXPECT_FLOAT_EQ (f.step().value, 0.5f);

    f.contour.enabled = false;
    f.voicePhase = 0.25;
    EXPECT_FLOAT_EQ (f.step().value, 1.0f);

    // A copy with an impossible point count is not read.
    f.contour.enabled = true;
    f.contour.count = 0;
    f.voicePhase = 0.25;
    EXPECT_FLOAT_EQ (f.step().value, 1.0f);
}

TEST (LfoTest, SyncedRatesFollowTheHostTempoAndIgnoreRateModulation)
{
    // clock code, tempo, expected cycles per second
    const struct { int clock; double tempo; double hz; } cases[] = {
        { 4, 120.0, 2.0 },           // "1/4" at 120 BPM
        { 5, 100.0, 100.0 / 45.0 },  // "1/8 dot" at 100 BPM
        { 1, 120.0, 0.25 },          // "2 bars"
        { 9, 60.0, 8.0 },            // "1/32"
        { 7, 90.0, 4.5 },            // "1/8 trip"
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "clock " << c.clock << " at " << c.tempo);
        LfoFixture f;
        f.values[lfo1Clock] = (float) c.clock;
        f.tempo = c.tempo;
        f.subSampleRate = 4000.0;
        const auto s = f.settings();
        EXPECT_NEAR (s.syncedRate, c.hz, 1e-12);

        // 0.1 s of sub-samples with a large rate offset: the offset must not count.
        double phase = 0.0;
        double unwrapped = 0.0;
        for (int i = 0; i < 400; ++i)
        {
            const double before = phase;
            vorn::renderVoiceLfo (s, 0.0, f.subSampleRate, phase, 15.0f);
            unwrapped += phase - before + (phase < before ? 1.0 : 0.0);
        }
        EXPECT_NEAR (unwrapped, c.hz * 0.1, 1e-9);
    }
}

TEST (LfoTest, FreeRateAddsTheRouteOffsetClampedToRange)
{
    const struct { float rate, offset; double expectedHz; } cases[] = {
        { 2.0f, 0.0f, 2.0 }, { 2.0f, 3.0f, 5.0 }, { 15.0f, 10.0f, 20.0 }, { 1.0f, -5.0f, 0.05 },
    };
    for (const auto& c : cases)
    {
        LfoFixture f;
        f.values[lfoRate] = c.rate;
        f.subSampleRate = 1000.0;
        f.step (c.offset);
        EXPECT_NEAR (f.voicePhase, c.expectedHz / 1000.0, 1e-9) << c.rate << " + " << c.offset;
    }
}

TEST (LfoTest, NoteRetriggerStartsAtTheStartPhase)
{
    vorn::StepTable t {};
    for (int i = 0; i < 32; ++i)
        t[(size_t) i] = (float) i;

    LfoFixture f;
    f.table = t;
    f.values[lfo1Phase] = 0.25f;
    // A fresh voice (position 0) reads table position 8 and displays phase 0.25.
    const auto first = f.step();
    EXPECT_FLOAT_EQ (first.value, 8.0f);
    EXPECT_FLOAT_EQ (first.displayPosition, 0.25f);
    // The start phase wraps: a voice position of 0.9 reads 0.15.
    f.voicePhase = 0.9;
    EXPECT_NEAR (f.step().displayPosition, 0.15f, 1e-6f);
    // In the shared-clock modes the voice's own position is not what is heard.
    f.values[lfo1Mode] = 1.0f;
    f.voicePhase = 0.0;
    EXPECT_NEAR (f.step (0.0f, 0.5).displayPosition, 0.75f, 1e-6f);
}

TEST (LfoTest, OneShotHoldsTheLastStepAfterOneCycle)
{
    vorn::StepTable t {};
    for (int i = 0; i < 32; ++i)
        t[(size_t) i] = (float) i;

    LfoFixture f;
    f.table = t;
    f.values[lfo1Mode] = 3.0f;
    f.values[lfoRate] = 10.0f;
    f.subSampleRate = 1000.0;

    int completions = 0;
    vorn::LfoOutput out;
    for (int i = 0; i < 300; ++i) // three cycles' worth
    {
        out = f.step();
        completions += out.cycleCompleted ? 1 : 0;
    }
    EXPECT_EQ (completions, 1);
    EXPECT_EQ (f.voicePhase, 1.0);
    EXPECT_FLOAT_EQ (out.value, 31.0f); // T[31], not T[0]
    EXPECT_FLOAT_EQ (out.displayPosition, 1.0f);

    // With a contour the hold is the contour's last value.
    f.contour.enabled = true;
    f.contour.points[1] = { 1.0f, -0.75f, 0.0f };
    EXPECT_FLOAT_EQ (f.step().value, -0.75f);

    // A start phase never pushes a one-shot past its end.
    f.contour.enabled = false;
    f.voicePhase = 0.9;
    f.values[lfo1Phase] = 0.5f;
    EXPECT_FLOAT_EQ (f.step().value, 31.0f);
}

TEST (LfoTest, LoopingModesCompleteACycleEveryPeriod)
{
    LfoFixture f;
    f.values[lfoRate] = 4.0f;
    f.subSampleRate = 1000.0;
    int completions = 0;
    for (int i = 0; i < 1010; ++i) // a little over one second
        completions += f.step().cycleCompleted ? 1 : 0;
    EXPECT_EQ (completions, 4);
    EXPECT_GE (f.voicePhase, 0.0);
    EXPECT_LT (f.voicePhase, 1.0);
}

} // namespace
