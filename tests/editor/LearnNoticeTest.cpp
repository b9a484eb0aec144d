/*
 * Checks how a learned MIDI controller becomes a notice: its text from parameter and key, and the
 * exchange on a shared atomic that hands each learn out once.
 */
#include "editor/LearnNotice.h"

#include <gtest/gtest.h>

namespace
{

using vorn::page::learnNoticeText;

TEST (LearnNotice, TextTable)
{
    struct Row { int parameter, key; const char* text; };
    // A key is channel * 128 + controller, so 330 is 2 * 128 + 74. Parameter 342 still gives text,
    // 343 does not.
    const Row rows[] = {
        { 10, 330, "MIDI CC 74 / ch 2 learned." }, { 0, 0, "MIDI CC 0 / ch 0 learned." },
        { 342, 2047, "MIDI CC 127 / ch 15 learned." },
        { 10, -1, "" }, { -1, 330, "" }, { 343, 330, "" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (learnNoticeText (row.parameter, row.key), juce::String (row.text)) << row.parameter << " " << row.key;
}

TEST (LearnNotice, AnnouncedOnceByExchange)
{
    std::atomic<int> lastLearned { 7 };
    auto keyOf = [] (int parameter) { return parameter == 7 ? 330 : -1; };
    EXPECT_EQ (vorn::page::takeLearnNotice (lastLearned, keyOf), "MIDI CC 74 / ch 2 learned.");
    EXPECT_EQ (lastLearned.load(), -1);
    EXPECT_EQ (vorn::page::takeLearnNotice (lastLearned, keyOf), "");

    lastLearned = 500; // out of range: no notice, and the key is never read
    EXPECT_EQ (vorn::page::takeLearnNotice (lastLearned, [] (int) -> int { ADD_FAILURE(); return 0; }), "");
}

} // namespace
