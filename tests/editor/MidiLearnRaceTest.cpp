// A controller taking an armed MIDI learn on the audio thread while the message thread cancels,
// removes, clears or re-arms: the two sides' steps are run in the racing order by hand.
#include "editor/MidiAssignments.h"
#include "engine/exchange/MidiLearnTake.h"
#include "engine/VornProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
namespace param = vorn::param;

TEST (MidiLearnRaceTest, WhatTheMessageThreadDidBetweenTheTwoStepsDecides)
{
    constexpr int armedParameter = param::filter1Cutoff;
    constexpr int otherParameter = param::aLevel;
    constexpr int oldKey = 1 * 128 + 20; // the armed parameter's assignment before the learn
    constexpr int newKey = 3 * 128 + 7;  // the controller that arrives

    const struct
    {
        const char* what;
        std::function<void (VornProcessor&)> messageThread;
        int expectLearned, expectKey, expectArmed;
    } cases[] {
        { "nothing", [] (VornProcessor&) {}, armedParameter, newKey, -1 },
        { "removing the parameter's assignment", [] (VornProcessor& p) { vorn::midi::removeMidiAssignment (p, armedParameter); },
          -1, -1, -1 },
        { "clearing every assignment", [] (VornProcessor& p) { vorn::midi::clearMidiMappings (p); }, -1, -1, -1 },
        { "cancelling the learn", [] (VornProcessor& p) { vorn::midi::cancelMidiLearn (p); }, -1, oldKey, -1 },
        { "arming another parameter", [] (VornProcessor& p) { vorn::midi::armMidiLearn (p, otherParameter); },
          -1, oldKey, otherParameter },
        { "cancelling and arming the same parameter again",
          [] (VornProcessor& p) { vorn::midi::cancelMidiLearn (p); vorn::midi::armMidiLearn (p, armedParameter); },
          armedParameter, newKey, -1 },
    };

    auto processor = std::make_unique<VornProcessor>();
    auto& p = *processor;
    for (const auto& c : cases)
    {
        for (auto& key : p.midiCcMap)
            key.store (-1);
        p.midiCcMap[(size_t) armedParameter].store (oldKey);
        vorn::midi::armMidiLearn (p, armedParameter);

        const auto take = vorn::beginMidiLearnTake (p.midiLearnArmed, p.midiCcMap, newKey);
        c.messageThread (p);
        const int learned = vorn::finishMidiLearnTake (p.midiLearnArmed, p.midiCcMap, take);

        EXPECT_EQ (learned, c.expectLearned) << c.what;
        EXPECT_EQ (p.midiCcMap[(size_t) armedParameter].load(), c.expectKey) << c.what;
        EXPECT_EQ (p.midiLearnArmed.load(), c.expectArmed) << c.what;
        EXPECT_EQ (p.midiCcMap[(size_t) otherParameter].load(), -1) << c.what;
    }
}

// Nothing armed, or a value that is not a parameter (consumed): no entry changes.
TEST (MidiLearnRaceTest, AnArmedValueThatIsNoParameterAssignsNothing)
{
    auto processor = std::make_unique<VornProcessor>();
    auto& p = *processor;
    for (const int armed : { -1, 400 })
    {
        p.midiLearnArmed.store (armed);
        const auto take = vorn::beginMidiLearnTake (p.midiLearnArmed, p.midiCcMap, 130);
        EXPECT_EQ (vorn::finishMidiLearnTake (p.midiLearnArmed, p.midiCcMap, take), -1) << armed;
        EXPECT_EQ (p.midiLearnArmed.load(), -1) << armed;
        EXPECT_FALSE (vorn::midi::hasAnyMidiAssignment (p)) << armed;
    }
}
} // namespace
