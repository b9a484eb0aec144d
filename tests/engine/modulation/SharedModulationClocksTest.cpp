/*
 * These tests advance three LFO clocks and a sequencer clock in sub-samples and compare positions
 * with hand-worked values or with another way of advancing. ClockFixture owns the clock state;
 * each step() rebuilds the LFO settings, hands that state over to be changed in place, and returns
 * the reading taken before the advance. State therefore carries from one call to the next, and a
 * test sees an advance either in the fixture's fields or in the following reading. The last two
 * tests use single steps as the reference for the bulk functions, on a twin fixture with identical
 * starting state.
 */
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/exchange/HostPosition.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/modulation/SharedModulationClocks.h"
#include "engine/sounddata/StepTable.h"

#include <array>
#include <limits>
#include <vector>

namespace
{
// A layer's clock fields and three LFOs built from parameter values.
struct ClockFixture
{
    std::array<float, vorn::parameterCount> values {};
    vorn::StepTable table = vorn::makeSineStepTable();
    vorn::Breakpoints contour;
    double lfoClockPositions[3] {};
    double freeSequencePosition = 0.0;
    // Brace initialisers in the tests fill this in order: tempo in BPM, position in beats, whether
    // that position is valid, whether the host is playing.
    vorn::HostPosition host;
    // The divisor in the expected increments: a 2 Hz clock moves 2 / 4000 = 0.0005 cycle per step.
    double subSampleRate = 4000.0;
    // Passed to the clocks directly rather than derived from values, so a test that needs another
    // step length must set it here.
    double sequenceStepBeats = 0.25;

    ClockFixture()
    {
        for (int i = 0; i < vorn::parameterCount; ++i)
            values[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
    }

    // Settings are rebuilt on every call, so a change to values or the host tempo counts from the
    // next step. The braced clock group refers to the fixture's own fields, which is how positions
    // persist between calls.
    vorn::SharedClockReading step()
    {
        vorn::LfoSettings lfos[3];
        for (int k = 0; k < 3; ++k)
            lfos[k] = vorn::makeLfoSettings (k, values.data(), table.data(), contour, host.tempo);
        return vorn::advanceSharedClocks (lfos, sequenceStepBeats, subSampleRate,
                                          { lfoClockPositions, freeSequencePosition, host.ppqPosition, host.tempo,
                                            host.ppqValid, host.playing });
    }
};

TEST (SharedModulationClocksTest, TransportLfoFollowsTheHostPositionAndHoldsWhenStopped)
{
    ClockFixture f;
    f.values[vorn::param::lfo1Mode] = 2.0f;  // transport
    f.values[vorn::param::lfo1Clock] = 2.0f; // "1 bar"
    f.host = { 120.0, 6.0, true, false };

    // One bar is 4 beats, so beat 6 is 1.5 cycles and the phase is 0.5. A hundred identical
    // readings show that nothing drifts while stopped.
    for (int i = 0; i < 100; ++i)
        EXPECT_DOUBLE_EQ (f.step().lfoPhases[0], 0.5);
    EXPECT_DOUBLE_EQ (f.host.ppqPosition, 6.0); // stopped: the position stays

    // Playing: the position advances with the sub-samples, 2 beats per second at 120 BPM.
    f.host.playing = true;
    // This reading still shows beat 6; only the stored position moves, by 2 / 4000 = 0.0005 beat.
    // The next reading is the first to show it, as 0.0005 / 4 = 0.000125 cycle.
    f.step();
    EXPECT_DOUBLE_EQ (f.host.ppqPosition, 6.0 + 2.0 / 4000.0);
    EXPECT_NEAR (f.step().lfoPhases[0], 0.5 + 2.0 / 4000.0 / 4.0, 1e-12);
}

TEST (SharedModulationClocksTest, WithoutAHostPositionTransportLfosRunOnTheFreeClock)
{
    ClockFixture f;
    f.values[vorn::param::lfo1Mode] = 2.0f;
    f.values[vorn::param::lfo1Clock] = 4.0f; // "1/4": 2 Hz at 120 BPM
    // Playing is set but the position is invalid, so validity alone must send the LFO to its free
    // clock.
    f.host = { 120.0, 6.0, false, true };

    double last = 0.0;
    for (int i = 0; i < 1000; ++i) // a quarter of a second
        last = f.step().lfoPhases[0];
    // The last reading precedes the 1000th advance, so it holds 999 increments (0.4995) while the
    // stored clock already holds 1000 (0.5).
    EXPECT_NEAR (last, 999.0 * 2.0 / 4000.0, 1e-12);
    EXPECT_NEAR (f.lfoClockPositions[0], 0.5, 1e-12);
    EXPECT_DOUBLE_EQ (f.host.ppqPosition, 6.0); // an unknown position never advances
}

TEST (SharedModulationClocksTest, FreeClocksRunAtTheSmoothedRateOrTheDivision)
{
    ClockFixture f;
    f.values[vorn::param::lfoRate] = 3.0f;   // LFO 1 free at 3 Hz
    f.values[vorn::param::lfo2Clock] = 6.0f; // LFO 2 "1/8" at 120 BPM: 4 Hz
    f.values[vorn::param::lfo3Rate] = 0.05f;
    f.step();
    EXPECT_NEAR (f.lfoClockPositions[0], 3.0 / 4000.0, 1e-15);
    EXPECT_NEAR (f.lfoClockPositions[1], 4.0 / 4000.0, 1e-15);
    // The cast keeps the float's rounding: 0.05f differs from the double 0.05 by about 7e-10,
    // which after division by 4000 still exceeds the 1e-15 tolerance.
    EXPECT_NEAR (f.lfoClockPositions[2], (double) 0.05f / 4000.0, 1e-15);

    // Positions wrap into [0, 1).
    f.lfoClockPositions[0] = 0.9999;
    f.step();
    // 0.9999 + 0.00075 = 1.00065, which wraps to 0.00065; the remainder is kept, since resetting
    // to 0 would lose time on every cycle.
    EXPECT_NEAR (f.lfoClockPositions[0], 0.9999 + 3.0 / 4000.0 - 1.0, 1e-12);
}

TEST (SharedModulationClocksTest, SequencerPositionFromHostOrFreeCounter)
{
    ClockFixture f;
    f.sequenceStepBeats = 0.25; // "1/16 / step"
    f.host = { 120.0, -1.0, true, true };
    // Beat -1 divided by 0.25 beat per step gives -4.
    EXPECT_DOUBLE_EQ (f.step().sequencePosition, -4.0); // pre-roll: negative steps
    f.host.ppqValid = false;
    // Set after the first step, so whatever that step did to the free counter cannot affect the
    // expected values. One advance then adds 120 / 60000 = 0.002 step.
    f.freeSequencePosition = 10.25;
    EXPECT_DOUBLE_EQ (f.step().sequencePosition, 10.25);
    EXPECT_DOUBLE_EQ (f.freeSequencePosition, 10.25 + 120.0 / (0.25 * 60.0 * 4000.0));
}

} // namespace

namespace
{
// advanceSharedClocksBy lands every clock on the exact bits that as many single steps reach, for
// free and synced LFOs, extreme rates, a playing and a stopped host and odd step counts.
TEST (SharedModulationClocksTest, AdvancingByManyStepsMatchesSteppingOneByOneBitForBit)
{
    struct Case
    {
        float rate1, clock2, rate3;
        vorn::HostPosition host;
        int steps;
    };
    const Case cases[] {
        { 2.0f, 0.0f, 0.05f, { 120.0, 0.0, false, false }, 2048 },
        { 20.0f, 3.0f, 7.3f, { 97.5, 3.25, true, true }, 4099 },
        { 0.05f, 9.0f, 19.99f, { 999.0, 1.0e6, true, false }, 1 },
        { 13.7f, 1.0f, 0.3f, { 61.0, -2.5, true, true }, 20000 },
    };
    for (const auto& c : cases)
    {
        ClockFixture stepped, jumped;
        for (auto* f : { &stepped, &jumped })
        {
            f->values[vorn::param::lfoRate] = c.rate1;
            f->values[vorn::param::lfo2Clock] = c.clock2;
            f->values[vorn::param::lfo3Rate] = c.rate3;
            f->values[vorn::param::lfo2Mode] = 1.0f;
            f->host = c.host;
            // Starting just below 1 makes the clock wrap early: at 2 Hz it gains 0.0005 per step
            // and reaches the end within a few steps.
            f->lfoClockPositions[0] = 0.999;
            f->lfoClockPositions[2] = 0.5;
            f->freeSequencePosition = 3.0;
        }
        for (int n = 0; n < c.steps; ++n)
            stepped.step();

        vorn::LfoSettings lfos[3];
        for (int k = 0; k < 3; ++k)
            lfos[k] = vorn::makeLfoSettings (k, jumped.values.data(), jumped.table.data(), jumped.contour, jumped.host.tempo);
        // One set of settings serves the whole jump because neither the parameters nor the tempo
        // change during the stepped loop.
        vorn::advanceSharedClocksBy (lfos, jumped.sequenceStepBeats, jumped.subSampleRate,
                                     { jumped.lfoClockPositions, jumped.freeSequencePosition, jumped.host.ppqPosition,
                                       jumped.host.tempo, jumped.host.ppqValid, jumped.host.playing },
                                     c.steps);

        // Exact comparison is deliberate. Repeated addition rounds at each step, so a single
        // multiplication by the step count could land on slightly different bits and a tolerance
        // would hide it.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ (jumped.lfoClockPositions[k], stepped.lfoClockPositions[k]) << "LFO " << k + 1 << ", " << c.steps;
        EXPECT_EQ (jumped.freeSequencePosition, stepped.freeSequencePosition) << c.steps;
        EXPECT_EQ (jumped.host.ppqPosition, stepped.host.ppqPosition) << c.steps;
    }
}
} // namespace

namespace
{
// advanceSharedClocksRun gives the readings and end state of as many single steps, bit for bit:
// free, synced and host-following LFOs, a playing, a stopped and an absent host position.
TEST (SharedModulationClocksTest, RunMatchesSteppingOneByOneBitForBit)
{
    struct Case
    {
        float mode1, clock1, clock2;
        vorn::HostPosition host;
        int steps;
    };
    // The mode in the first column makes LFO 1 use the shared clock (1), follow the host (2) or
    // retrigger per note (0). Both host-following rows have a valid position, one playing and one
    // stopped.
    const Case cases[] {
        { 1.0f, 0.0f, 0.0f, { 120.0, 0.0, false, false }, 64 },
        { 2.0f, 3.0f, 5.0f, { 97.5, 3.25, true, true }, 64 },
        { 2.0f, 9.0f, 1.0f, { 999.0, 1.0e6, true, false }, 4 },
        { 0.0f, 1.0f, 0.0f, { 61.0, -2.5, true, true }, 37 },
    };
    for (const auto& c : cases)
    {
        ClockFixture stepped, run;
        for (auto* f : { &stepped, &run })
        {
            f->values[vorn::param::lfo1Mode] = c.mode1;
            f->values[vorn::param::lfo1Clock] = c.clock1;
            f->values[vorn::param::lfo2Clock] = c.clock2;
            f->values[vorn::param::lfo3Rate] = 13.7f;
            f->host = c.host;
            f->lfoClockPositions[0] = 0.999;
            f->lfoClockPositions[2] = 0.5;
            f->freeSequencePosition = 3.0;
        }
        // The reference readings come from the stepped twin alone, so collecting them leaves the
        // run's starting state untouched.
        std::vector<vorn::SharedClockReading> expected;
        for (int n = 0; n < c.steps; ++n)
            expected.push_back (stepped.step());

        vorn::LfoSettings lfos[3];
        for (int k = 0; k < 3; ++k)
            lfos[k] = vorn::makeLfoSettings (k, run.values.data(), run.table.data(), run.contour, run.host.tempo);
        // Both buffers need one entry per step before the call, since the run writes through raw
        // pointers and cannot grow them.
        std::vector<vorn::SharedClockReading> readings ((size_t) c.steps);
        std::vector<double> positions ((size_t) c.steps);
        vorn::advanceSharedClocksRun (lfos, run.sequenceStepBeats, run.subSampleRate,
                                      { run.lfoClockPositions, run.freeSequencePosition, run.host.ppqPosition,
                                        run.host.tempo, run.host.ppqValid, run.host.playing },
                                      c.steps, readings.data(), positions.data());

        for (int n = 0; n < c.steps; ++n)
        {
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ (readings[(size_t) n].lfoPhases[k], expected[(size_t) n].lfoPhases[k]) << "LFO " << k + 1 << " at " << n;
            EXPECT_EQ (readings[(size_t) n].sequencePosition, expected[(size_t) n].sequencePosition) << n;
            // The separate positions output must repeat the sequence position of each reading, so
            // the two outputs cannot disagree.
            EXPECT_EQ (positions[(size_t) n], expected[(size_t) n].sequencePosition) << n;
        }
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ (run.lfoClockPositions[k], stepped.lfoClockPositions[k]) << "LFO " << k + 1;
        EXPECT_EQ (run.freeSequencePosition, stepped.freeSequencePosition);
        EXPECT_EQ (run.host.ppqPosition, stepped.host.ppqPosition);
    }
}
} // namespace
