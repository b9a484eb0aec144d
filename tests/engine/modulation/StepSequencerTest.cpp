#include <gtest/gtest.h>

#include "engine/parameters/ParameterTable.h"
#include "engine/modulation/StepSequencer.h"
#include "engine/sounddata/StepTable.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using namespace vorn::param;

struct SequencerVoice
{
    double position = 0.0;
    float output = 0.0f;
    bool started = false;
    std::int64_t lastStepCounter = std::numeric_limits<std::int64_t>::min();
    std::int64_t lastSequenceRevision = 0;
    std::int32_t groupStep = 0;
    bool stepFires = true;
    bool tieContinues = false;

    vorn::SequencerVoiceState state()
    {
        return { position, output, started, lastStepCounter, lastSequenceRevision, groupStep, stepFires, tieContinues };
    }
};

// A layer's sequencer parameters and table, with one voice. Step i holds the value (i + 1) / 100.
struct SequencerFixture
{
    std::array<float, vorn::parameterCount> values {};
    vorn::StepTable table {};
    std::int64_t revision = 1;
    double tempo = 120.0;
    double sampleRate = 1000.0; // 4000 sub-samples per second
    SequencerVoice voice;

    SequencerFixture()
    {
        for (int i = 0; i < vorn::parameterCount; ++i)
            values[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
        for (int i = 0; i < 32; ++i)
            table[(size_t) i] = (float) (i + 1) / 100.0f;
        values[seqSteps] = 4.0f;
        values[seqClock] = 7.0f; // "1/16 / step": 0.125 s at 120 BPM
    }

    void transport() { values[seqMode] = 1.0f; }
    void tie (int step, bool on = true) { values[(size_t) (seqTie1 + step)] = on ? 1.0f : 0.0f; }

    vorn::SequencerReading step (double sharedPosition = 0.0)
    {
        const auto s = vorn::makeSequencerSettings (values.data(), table.data(), revision, tempo, sampleRate);
        return vorn::renderSequencer (s, sharedPosition, voice.state());
    }

    float valueOf (int stepIndex) const { return table[(size_t) stepIndex]; }
};

TEST (StepSequencerTest, StepLengthsWithAndWithoutSwing)
{
    // swing, expected sub-samples of the first four steps (4000 sub-samples per second)
    const struct { float swing; int lengths[4]; } cases[] = {
        { 0.0f, { 500, 500, 500, 500 } },   // 0.125 s each
        { 0.5f, { 750, 250, 750, 250 } },   // 0.1875 s and 0.0625 s
        { 0.75f, { 875, 125, 875, 125 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "swing " << c.swing);
        SequencerFixture f;
        f.values[seqSwing] = c.swing;
        std::vector<int> lengths { 0 };
        std::vector<int> indices;
        std::int64_t counter = 0;
        for (int i = 0; i < 2000; ++i)
        {
            const auto r = f.step();
            if (r.stepCounter != counter)
            {
                counter = r.stepCounter;
                lengths.push_back (0);
            }
            if (lengths.back() == 0)
                indices.push_back (r.stepIndex);
            ++lengths.back();
            EXPECT_EQ (r.value, f.valueOf (r.stepIndex));
        }
        ASSERT_GE (lengths.size(), 4u);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_NEAR (lengths[(size_t) k], c.lengths[k], 1) << "step " << k;
            EXPECT_EQ (indices[(size_t) k], k);
        }
    }
}

TEST (StepSequencerTest, TransportPositionsIncludingPreRoll)
{
    // direction, steps, swing, shared position, expected step index, counter and fraction
    const struct { int dir; int steps; float swing; double pos; int idx; std::int64_t counter; double frac; } cases[] = {
        { 0, 4, 0.0f, 5.25, 1, 5, 0.25 },
        { 0, 4, 0.0f, -2.5, 1, -3, 0.5 },
        { 0, 4, 0.25f, -2.5, 1, -3, 1.0 / 3.0 },     // second of the pair (-4, -3): starts at 1.25
        { 0, 4, 0.25f, -3.0, 0, -4, 0.8 },           // first of the pair, 1.25 steps long
        { 1, 4, 0.0f, -0.5, 0, -1, 0.5 },
        { 2, 4, 0.0f, -1.5, 2, -2, 0.5 },           // ping-pong counter -2 is step 2 (0 1 2 3 2 1)
        { 2, 1, 0.0f, -7.25, 0, -8, 0.75 },          // ping-pong with one step
        { 2, 1, 0.5f, 3.2, 0, 2, 0.8 },
        { 3, 7, 0.0f, -2.0, 6, -2, 0.0 },
        { 0, 32, 0.0f, 5.0e12, 0, 1000000000000LL, 0.0 }, // clamped to 1e12 steps
        { 0, 4, 0.0f, -5.0e12, 0, -1000000000000LL, 0.0 },
        // Forward without swing takes the step from the wrapped position, so a position just below 0
        // that wraps to exactly 1.0 plays step 0 while its counter is already -1.
        { 0, 4, 0.0f, -1.0e-17, 0, -1, 1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "dir " << c.dir << " steps " << c.steps << " swing " << c.swing << " pos " << c.pos);
        SequencerFixture f;
        f.transport();
        f.values[seqDirection] = (float) c.dir;
        f.values[seqSteps] = (float) c.steps;
        f.values[seqSwing] = c.swing;
        const auto r = f.step (c.pos);
        EXPECT_EQ (r.stepIndex, c.idx);
        EXPECT_EQ (r.stepCounter, c.counter);
        EXPECT_NEAR (r.fraction, c.frac, 1e-9);
        EXPECT_NEAR (r.displayPosition, (c.idx + c.frac) / c.steps, 1e-6);
        EXPECT_EQ (r.value, f.valueOf (c.idx));
        EXPECT_EQ (f.voice.position, 120.0 / (0.25 * 60.0 * 4000.0)); // the own position runs anyway
    }
}

TEST (StepSequencerTest, GateSilencesTheRestOfTheStep)
{
    SequencerFixture f;
    f.transport();
    f.values[seqGate1 + 1] = 0.25f;
    const struct { double pos; float expected; } cases[] = {
        { 1.0, 0.02f }, { 1.2, 0.02f }, { 1.25, 0.0f }, { 1.9, 0.0f }, { 2.0, 0.03f },
    };
    for (const auto& c : cases)
        EXPECT_EQ (f.step (c.pos).value, c.expected) << "pos " << c.pos;

    // A tied step sounds for its whole length whatever its gate.
    f.tie (1);
    f.revision++;
    EXPECT_EQ (f.step (1.9).value, 0.02f);
}

TEST (StepSequencerTest, TiesHoldTheFirstStepOfTheGroup)
{
    // Ties on steps 0 and 1 of a forward sequence: steps 0-2 play step 0's value; step 2's own gate and
    // probability are not used. Step 3 plays itself.
    SequencerFixture f;
    f.transport();
    f.tie (0);
    f.tie (1);
    f.values[seqGate1 + 2] = 0.0f;
    f.values[seqChance1 + 2] = 0.0f;
    const struct { double pos; float expected; bool continues; } forward[] = {
        { 0.5, 0.01f, false }, { 1.5, 0.01f, true }, { 2.9, 0.01f, true }, { 3.5, 0.04f, false },
        { 4.5, 0.01f, false },   // a new cycle does not continue the group of the previous one
        { -2.5, 0.01f, true },   // pre-roll: counter -3 (step 1) belongs to the group from -4
        { -1.5, 0.01f, true },
        { -0.5, 0.04f, false },
    };
    for (const auto& c : forward)
    {
        const auto r = f.step (c.pos);
        EXPECT_EQ (r.value, c.expected) << "pos " << c.pos;
        EXPECT_EQ (f.voice.tieContinues, c.continues) << "pos " << c.pos;
    }

    // Ping-pong over 4 steps plays 0 1 2 3 2 1 per cycle; a tie on step 2 carries into the step that
    // follows it in that order.
    SequencerFixture p;
    p.transport();
    p.values[seqDirection] = 2.0f;
    p.tie (2);
    const float pingPong[] { 0.01f, 0.02f, 0.03f, 0.03f, 0.03f, 0.03f, 0.01f };
    for (int counter = 0; counter < 7; ++counter)
        EXPECT_EQ (p.step (counter + 0.5).value, pingPong[counter]) << "counter " << counter;
}

TEST (StepSequencerTest, ProbabilityIsAFixedDecisionPerGroupStart)
{
    // chance 0.5: u of counters -4..11 is 0.51 0.12 0.09 0.89 0.22 0.96 0.77 0.37 0.26 0.84 0.80 0.05 0.03 0.54 0.08 0.12
    const bool expected[] { false, true, true, false, true, false, false, true, true, false, false, true, true, false, true, true };
    for (int c = -4; c < 12; ++c)
        EXPECT_EQ (vorn::sequencerStepFires (0.5f, c), expected[c + 4]) << "counter " << c;
    EXPECT_TRUE (vorn::sequencerStepFires (1.0f, 5));
    EXPECT_FALSE (vorn::sequencerStepFires (0.0f, 0));
    EXPECT_FALSE (vorn::sequencerStepFires (0.03f, 8)); // u = 0.0304
    EXPECT_TRUE (vorn::sequencerStepFires (0.04f, 8));

    // Through the sequencer: every pass with the same counter takes the same decision, also after a
    // re-evaluation forced by a revision change.
    SequencerFixture f;
    f.transport();
    for (int i = 0; i < 4; ++i)
        f.values[(size_t) (seqChance1 + i)] = 0.5f;
    for (int pass = 0; pass < 3; ++pass)
    {
        f.revision++;
        for (int c = -4; c < 12; ++c)
        {
            const auto r = f.step (c + 0.5);
            EXPECT_EQ (r.value != 0.0f, expected[c + 4]) << "counter " << c;
        }
    }

    // A tied group plays or stays silent as a whole: the decision of its first counter.
    SequencerFixture g;
    g.transport();
    for (int i = 0; i < 4; ++i)
    {
        g.tie (i);
        g.values[(size_t) (seqChance1 + i)] = 0.5f;
    }
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ (g.step (c + 0.5).value != 0.0f, expected[4]) << "counter " << c; // counter 0 fires
    for (int c = 4; c < 8; ++c)
        EXPECT_EQ (g.step (c + 0.5).value != 0.0f, expected[8]) << "counter " << c; // counter 4 fires
    for (int c = -4; c < 0; ++c)
        EXPECT_EQ (g.step (c + 0.5).value != 0.0f, expected[0]) << "counter " << c; // counter -4 stays silent
}

TEST (StepSequencerTest, ARevisionChangeReevaluatesTheCurrentStepAtOnce)
{
    SequencerFixture f;
    f.transport();
    EXPECT_EQ (f.step (1.1).value, 0.02f);
    f.tie (0);
    EXPECT_EQ (f.step (1.2).value, 0.02f); // same step, same revision: the old decision stands
    f.revision++;
    EXPECT_EQ (f.step (1.3).value, 0.01f);
    f.tie (0, false);
    f.revision++;
    EXPECT_EQ (f.step (1.4).value, 0.02f);
}

TEST (StepSequencerTest, SmoothingSparesTheFirstValue)
{
    SequencerFixture f;
    f.values[seqSmooth] = 0.01f;
    const float c = (float) (1.0 - std::exp (-1.0 / (0.01 * 1000.0 * 4.0)));
    EXPECT_EQ (f.step().value, 0.01f); // first value after note-on: not smoothed
    f.table[0] = 1.0f;
    const auto second = f.step().value;
    EXPECT_FLOAT_EQ (second, 0.01f + (1.0f - 0.01f) * c);
    EXPECT_EQ (f.voice.output, second);

    // Note-on restart: not started again, so the next value is taken at once.
    f.voice = SequencerVoice();
    EXPECT_EQ (f.step().value, 1.0f);
}

TEST (StepSequencerTest, VoicePositionRunsAtTheStepRate)
{
    SequencerFixture f; // note retrigger: the voice's own position
    f.tempo = 90.0;
    f.values[seqClock] = 3.0f; // "1/4 / step": 1.5 steps per second at 90 BPM
    for (int i = 0; i < 4000; ++i)
        f.step();
    EXPECT_NEAR (f.voice.position, 1.5, 1e-9);
    EXPECT_EQ (f.step().stepIndex, 1);
}


TEST (StepSequencerTest, QuietStepsLandWhereFullStepsDo)
{
    // One voice steps fully every sub-sample; its twin steps quietly in the first three of every four
    // and fully in the fourth (as a voice whose value nothing reads); a third takes only the value in
    // the fourth (in every sub-sample with smoothing, where the quiet step is not allowed). After
    // every fourth sub-sample the three must agree in every field and the value, bit for bit, also
    // when the ties, chances and revision change between the groups of four.
    struct Case { int dir; int steps; float swing; bool transport; double tempo; float clock; double start; float smooth = 0.0f; };
    const Case cases[] = {
        { 0, 16, 0.0f, false, 120.0, 7.0f, 0.0 },
        { 0, 5, 0.3f, false, 171.0, 8.0f, 0.0 },
        { 1, 7, 0.0f, false, 133.0, 8.0f, 0.0 },
        { 2, 6, 0.2f, false, 200.0, 8.0f, 0.0 },
        { 2, 1, 0.0f, false, 200.0, 8.0f, 0.0 },
        { 3, 9, 0.75f, false, 999.0, 8.0f, 0.0 },
        { 0, 4, 0.0f, true, 150.0, 7.0f, -3.3 },  // host pre-roll
        { 3, 32, 0.1f, true, 90.0, 0.0f, -0.01 },
        { 0, 32, 0.0f, true, 120.0, 7.0f, 2.0e12 }, // beyond the position limit
        { 0, 8, 0.0f, false, 160.0, 8.0f, 0.0, 0.001f },
        { 2, 5, 0.4f, false, 240.0, 8.0f, 0.0, 0.02f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "dir " << c.dir << " steps " << c.steps << " swing " << c.swing
                                         << " transport " << c.transport);
        SequencerFixture f;
        f.sampleRate = 48000.0;
        f.tempo = c.tempo;
        f.values[seqDirection] = (float) c.dir;
        f.values[seqSteps] = (float) c.steps;
        f.values[seqSwing] = c.swing;
        f.values[seqClock] = c.clock;
        f.values[seqSmooth] = c.smooth;
        if (c.transport)
            f.transport();
        SequencerVoice full, quiet, valueOnly;
        double shared = c.start;
        for (int group = 0; group < 3000; ++group)
        {
            // Ties, chances and the revision move now and then between groups.
            if (group % 97 == 0)
            {
                for (int i = 0; i < 32; ++i)
                {
                    f.tie (i, ((i * 7 + group) % 5) < 2);
                    f.values[(size_t) (seqChance1 + i)] = (float) ((i * 13 + group) % 11) / 10.0f;
                    f.values[(size_t) (seqGate1 + i)] = (float) ((i * 3 + group) % 4) / 3.0f;
                }
            }
            if (group % 211 == 0)
                ++f.revision;
            const auto s = vorn::makeSequencerSettings (f.values.data(), f.table.data(), f.revision, f.tempo, f.sampleRate);
            vorn::SequencerReading a, b;
            for (int sub = 0; sub < 4; ++sub)
            {
                a = vorn::renderSequencer (s, shared, full.state());
                if (sub < 3 && ! s.smoothing)
                    vorn::advanceSequencerQuietly (s, shared, quiet.state());
                else
                    b = vorn::renderSequencer (s, shared, quiet.state());
                if (sub < 3 && ! s.smoothing)
                    vorn::advanceSequencerQuietly (s, shared, valueOnly.state());
                else
                    vorn::renderSequencerValue (s, shared, valueOnly.state());
                shared += s.stepsPerSubSample;
            }
            for (const auto* twin : { &quiet, &valueOnly })
            {
                ASSERT_EQ (std::memcmp (&full.position, &twin->position, sizeof (double)), 0) << group;
                ASSERT_EQ (std::memcmp (&full.output, &twin->output, sizeof (float)), 0) << group;
                ASSERT_EQ (full.lastStepCounter, twin->lastStepCounter) << group;
                ASSERT_EQ (full.groupStep, twin->groupStep) << group;
                ASSERT_EQ (full.stepFires, twin->stepFires) << group;
                ASSERT_EQ (full.tieContinues, twin->tieContinues) << group;
            }
            ASSERT_EQ (std::memcmp (&full.position, &quiet.position, sizeof (double)), 0) << group;
            ASSERT_EQ (std::memcmp (&full.output, &quiet.output, sizeof (float)), 0) << group;
            ASSERT_EQ (full.started, quiet.started);
            ASSERT_EQ (full.lastStepCounter, quiet.lastStepCounter) << group;
            ASSERT_EQ (full.lastSequenceRevision, quiet.lastSequenceRevision);
            ASSERT_EQ (full.groupStep, quiet.groupStep) << group;
            ASSERT_EQ (full.stepFires, quiet.stepFires) << group;
            ASSERT_EQ (full.tieContinues, quiet.tieContinues) << group;
            ASSERT_EQ (std::memcmp (&a.value, &b.value, sizeof (float)), 0) << group;
            ASSERT_EQ (a.stepIndex, b.stepIndex);
            ASSERT_EQ (a.stepCounter, b.stepCounter);
            ASSERT_EQ (std::memcmp (&a.displayPosition, &b.displayPosition, sizeof (float)), 0);
        }
    }
}

TEST (StepSequencerTest, QuietStepsInOneGoLandWhereStepByStepLands)
{
    // Stretches of 1 to 64 quiet steps taken in one go (advanceSequencerQuietlyBy) against the same
    // steps one by one, each stretch followed by a full step: every field bit for bit, across step
    // boundaries, swing pairs, a fresh voice, revision changes and falling positions.
    struct Case { int dir; float swing; bool transport; double tempo; float clock; double start; double sharedStep; };
    const Case cases[] = {
        { 0, 0.0f, false, 120.0, 8.0f, 0.0, 0.0 },       // 1/32 steps: a boundary every 12000 sub-samples
        { 2, 0.6f, false, 999.0, 8.0f, 0.0, 0.0 },       // short swung steps: every 1440 sub-samples
        { 0, 0.5f, true, 120.0, 8.0f, 0.0, 0.05 },       // boundaries inside most stretches
        { 3, 0.2f, false, 0.0, 8.0f, 0.0, 0.0 },         // a stopped position
        { 0, 0.0f, true, 120.0, 8.0f, -3.3, 0.0021 },    // host pre-roll
        { 1, 0.3f, true, 120.0, 8.0f, 40.0, -0.0013 },   // a position running backwards
        { 0, 0.0f, true, 120.0, 8.0f, 2.0e12, 1.0e-3 },  // beyond the position limit
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "dir " << c.dir << " swing " << c.swing << " transport " << c.transport
                                         << " tempo " << c.tempo << " start " << c.start);
        SequencerFixture f;
        f.sampleRate = 48000.0;
        f.tempo = c.tempo;
        f.values[seqDirection] = (float) c.dir;
        f.values[seqSteps] = 7.0f;
        f.values[seqSwing] = c.swing;
        f.values[seqClock] = c.clock;
        for (int i = 0; i < 32; ++i)
        {
            f.tie (i, i % 3 == 1);
            f.values[(size_t) (seqChance1 + i)] = (float) (i % 4) / 3.0f;
        }
        if (c.transport)
            f.transport();
        SequencerVoice byStep, inOneGo;
        double shared = c.start;
        double positions[64];
        for (int stretch = 0; stretch < 400; ++stretch)
        {
            if (stretch % 37 == 36)
                ++f.revision;
            const auto s = vorn::makeSequencerSettings (f.values.data(), f.table.data(), f.revision, f.tempo, f.sampleRate);
            const int count = 1 + (stretch * 29) % 64;
            for (int i = 0; i < count; ++i, shared += c.sharedStep)
            {
                positions[i] = shared;
                vorn::advanceSequencerQuietly (s, shared, byStep.state());
            }
            vorn::advanceSequencerQuietlyBy (s, positions, count, inOneGo.state());

            ASSERT_EQ (std::memcmp (&byStep.position, &inOneGo.position, sizeof (double)), 0) << stretch;
            ASSERT_EQ (byStep.started, inOneGo.started);
            ASSERT_EQ (byStep.lastStepCounter, inOneGo.lastStepCounter) << stretch;
            ASSERT_EQ (byStep.lastSequenceRevision, inOneGo.lastSequenceRevision) << stretch;
            ASSERT_EQ (byStep.groupStep, inOneGo.groupStep) << stretch;
            ASSERT_EQ (byStep.stepFires, inOneGo.stepFires) << stretch;
            ASSERT_EQ (byStep.tieContinues, inOneGo.tieContinues) << stretch;

            const auto a = vorn::renderSequencer (s, shared, byStep.state());
            const auto b = vorn::renderSequencer (s, shared, inOneGo.state());
            shared += c.sharedStep;
            ASSERT_EQ (std::memcmp (&a.value, &b.value, sizeof (float)), 0) << stretch;
        }
    }
}

TEST (StepSequencerTest, RunLandsWhereCallByCallLands)
{
    // Runs of 1 to 140 calls in one go (renderSequencerRun) against renderSequencer call by call: every
    // value, step, display position and state field bit for bit, across step boundaries inside runs,
    // gates, ties, chances, smoothing, swing, every direction, a fresh voice, revision changes, host
    // pre-roll, positions that fall, stand still or pass the position limit.
    struct Case { int dir; float swing; bool transport; double tempo; float clock; double start; double sharedStep; float smooth; };
    const Case cases[] = {
        { 0, 0.0f, false, 120.0, 8.0f, 0.0, 0.0, 0.0f },
        { 0, 0.0f, false, 6000.0, 8.0f, 0.0, 0.0, 0.0f },    // a step every 240 sub-samples
        { 2, 0.6f, false, 999.0, 8.0f, 0.0, 0.0, 0.01f },     // swung ping-pong, smoothed
        { 1, 0.0f, true, 120.0, 8.0f, 0.0, 0.013, 0.0f },     // several steps inside a run
        { 3, 0.2f, false, 0.0, 8.0f, 0.0, 0.0, 0.002f },      // a stopped position
        { 0, 0.0f, true, 120.0, 8.0f, -3.3, 0.0021, 0.0f },   // host pre-roll
        { 1, 0.3f, true, 120.0, 8.0f, 40.0, -0.0013, 0.0f },  // a position running backwards
        { 0, 0.0f, true, 120.0, 8.0f, 2.0e12, 1.0e-3, 0.0f }, // beyond the position limit
        { 0, 0.0f, true, 120.0, 8.0f, 6.999999, 1.0e-9, 0.0f }, // creeping over a cycle's end
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "dir " << c.dir << " swing " << c.swing << " transport " << c.transport
                                         << " tempo " << c.tempo << " start " << c.start);
        SequencerFixture f;
        f.sampleRate = 48000.0;
        f.tempo = c.tempo;
        f.values[seqDirection] = (float) c.dir;
        f.values[seqSteps] = 7.0f;
        f.values[seqSwing] = c.swing;
        f.values[seqClock] = c.clock;
        f.values[seqSmooth] = c.smooth;
        for (int i = 0; i < 32; ++i)
        {
            f.tie (i, i % 3 == 1);
            f.values[(size_t) (seqChance1 + i)] = (float) (i % 4) / 3.0f;
            f.values[(size_t) (seqGate1 + i)] = (float) (i % 5) / 4.0f;
        }
        if (c.transport)
            f.transport();
        SequencerVoice byCall, inOneGo;
        double shared = c.start;
        constexpr int stride = 3;
        std::vector<double> positions;
        std::vector<float> values;
        std::vector<std::int32_t> steps;
        for (int run = 0; run < 300; ++run)
        {
            if (run % 37 == 36)
                ++f.revision;
            const auto s = vorn::makeSequencerSettings (f.values.data(), f.table.data(), f.revision, f.tempo, f.sampleRate);
            const int count = 1 + (run * 29) % 140;
            positions.assign ((size_t) count, 0.0);
            values.assign ((size_t) (count * stride), 0.0f);
            steps.assign ((size_t) (count * stride), 0);
            vorn::SequencerReading last;
            for (int i = 0; i < count; ++i, shared += c.sharedStep)
            {
                positions[(size_t) i] = shared;
                last = vorn::renderSequencer (s, shared, byCall.state());
                values[(size_t) (i * stride)] = last.value;
                steps[(size_t) (i * stride)] = last.stepIndex;
            }
            std::vector<float> runValues ((size_t) (count * stride), 0.0f);
            std::vector<std::int32_t> runSteps ((size_t) (count * stride), 0);
            const float display = vorn::renderSequencerRun (s, positions.data(), count, inOneGo.state(), runValues.data(),
                                                            runSteps.data(), stride);

            ASSERT_EQ (std::memcmp (values.data(), runValues.data(), values.size() * sizeof (float)), 0) << run;
            ASSERT_EQ (steps, runSteps) << run;
            ASSERT_EQ (std::memcmp (&display, &last.displayPosition, sizeof (float)), 0) << run;
            ASSERT_EQ (std::memcmp (&byCall.position, &inOneGo.position, sizeof (double)), 0) << run;
            ASSERT_EQ (std::memcmp (&byCall.output, &inOneGo.output, sizeof (float)), 0) << run;
            ASSERT_EQ (byCall.started, inOneGo.started);
            ASSERT_EQ (byCall.lastStepCounter, inOneGo.lastStepCounter) << run;
            ASSERT_EQ (byCall.lastSequenceRevision, inOneGo.lastSequenceRevision) << run;
            ASSERT_EQ (byCall.groupStep, inOneGo.groupStep) << run;
            ASSERT_EQ (byCall.stepFires, inOneGo.stepFires) << run;
            ASSERT_EQ (byCall.tieContinues, inOneGo.tieContinues) << run;
        }
    }
}

TEST (StepSequencerTest, PositionAdvancedInOneGoLandsWhereAdditionByAdditionLands)
{
    // Positions near powers of two (sums that cross them), steps that are ties, below the spacing of
    // the doubles or not numbers, against the additions one by one, bit for bit.
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const double positions[] { 0.0, -0.0, 1.0, 0.75, 1000.3, 1023.9999999, 1024.0, 2047.99999999, 3.0e11, 1.0e12,
                               std::nextafter (1000.3, 2000.0), -5.5, 4.9e-324, 2.2250738585072014e-308, inf, -inf, nan };
    const double steps[] { 0.0, 4.1666666666666665e-05, 1.0 / 3.0, 0.5, 1.0e-20, 7.0, -4.0e-5, inf, nan,
                           1.5 * std::ldexp (1.0, 10 - 52), 2.5 * std::ldexp (1.0, -1 - 52), 2.5 * std::ldexp (1.0, 9 - 52),
                           std::ldexp (1.0, 10 - 52) };
    for (const double position : positions)
        for (const double step : steps)
            for (const int count : { 0, 1, 2, 3, 17, 63, 64, 1000, 100000 })
            {
                double expected = position;
                for (int i = 0; i < count; ++i)
                    expected += step;
                const double got = vorn::advancePositionBy (position, step, count);
                ASSERT_EQ (std::memcmp (&expected, &got, sizeof (double)), 0)
                    << "position " << position << " step " << step << " count " << count << ": " << got << " instead of " << expected;
            }

    // Positions spread over many binades, with steps that make the sums cross a power of two or not.
    for (int e = -30; e <= 40; ++e)
        for (const double offset : { 0.0, 0.37, 0.999999 })
        {
            const double position = std::ldexp (1.0 + offset, e);
            for (const double step : { std::ldexp (1.2345, e - 20), std::ldexp (3.3, e - 45), std::ldexp (1.0, e - 3) })
            {
                double expected = position;
                for (int i = 0; i < 64; ++i)
                    expected += step;
                const double got = vorn::advancePositionBy (position, step, 64);
                ASSERT_EQ (std::memcmp (&expected, &got, sizeof (double)), 0) << "position " << position << " step " << step;
            }
        }
}

} // namespace
