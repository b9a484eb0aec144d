/*
 * Builds starter snapshots from a source number and a type from 1 to 3 and compares them with
 * exact expected values. The first test sends each starter through the preset text and back, so
 * one that the decoder rejects or alters fails there. The other tests pin chosen starters: the
 * settings they pick, the defaults they leave alone, and their drawing and contour.
 */
#include "engine/parameters/ParameterTable.h"
#include "workshops/StarterLibrary.h"

#include "ModulationPresetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace modpresettest;

float defaultOf (int parameterIndex) { return vorn::parameterTable[(size_t) parameterIndex].defaultValue; }

TEST (StarterLibraryTest, EveryStarterOfEverySourcePassesThePresetRules)
{
    for (int source = 0; source < modulationSourceCount; ++source)
    {
        // Types count from 1 but names from 0, so type 2 has its name at index 1. Asserting the
        // size ends the test before the name lookups below could index past a short list.
        ASSERT_EQ (getStarterNames (source).size(), 3);
        for (int type = 1; type <= 3; ++type)
        {
            const auto starter = makeStarterSnapshot (source, type);
            ModulationSnapshot out = makeSentinel();
            ASSERT_TRUE (decodePreset (presetText (starter.toXml (source)), source, out)) << source << " " << type;
            EXPECT_EQ (out, starter) << source << " " << type;

            // Slots from count upwards must stay zero; with an empty contour the loop covers the
            // whole array.
            for (int slot = starter.contour.count; slot < vorn::Breakpoints::maxPoints; ++slot)
            {
                const auto& p = starter.contour.points[(size_t) slot];
                EXPECT_TRUE (p.x == 0.0f && p.y == 0.0f && p.curve == 0.0f) << source << " " << type << " " << slot;
            }
        }
    }
    EXPECT_EQ (getStarterNames (1)[1], "Stepped pulse");
    EXPECT_EQ (getStarterNames (3)[2], "Rising staircase");
    EXPECT_EQ (getStarterNames (6)[2], "Looping swell");
}

TEST (StarterLibraryTest, SteppedPulseHoldsFourLevelsOverItsTable)
{
    const auto s = makeStarterSnapshot (1, 2);
    const auto params = getModulationParameters (1);
    EXPECT_EQ (s.settings[1], 4.0f) << "clocked to 1/4";
    EXPECT_EQ (s.settings[0], defaultOf (params[0]));
    EXPECT_EQ (s.settings[2], defaultOf (params[2]));
    EXPECT_EQ (s.settings[3], defaultOf (params[3]));
    EXPECT_TRUE (s.contour.enabled);
    EXPECT_EQ (s.contour.count, 5);

    const float levels[] = { 1.0f, -1.0f, 0.6f, -0.6f };
    // Eight entries per level: entry 7 is still 1.0, entry 8 is the first -1.0, and entries 24 to
    // 31 hold -0.6.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (s.drawing[(size_t) i], levels[i / 8]) << i;
}

TEST (StarterLibraryTest, SequencesAndEnvelopesSetOnlyTheirOwnValues)
{
    const auto sequence = getModulationParameters (3);
    const auto staircase = makeStarterSnapshot (3, 3);
    EXPECT_EQ (staircase.settings[0], 8.0f);
    EXPECT_EQ (staircase.settings[1], 5.0f);
    for (size_t i = 2; i < sequence.size(); ++i)
        EXPECT_EQ (staircase.settings[i], defaultOf (sequence[i])) << i;
    // The climb takes eight entries, from -1 at entry 0 to 1 at entry 7, and entry 8 is back at
    // the bottom.
    EXPECT_EQ (staircase.drawing[0], -1.0f);
    EXPECT_EQ (staircase.drawing[7], 1.0f);
    EXPECT_EQ (staircase.drawing[8], -1.0f);
    EXPECT_EQ (makeStarterSnapshot (3, 1).drawing[2], (float) std::sin (2.0 * juce::MathConstants<double>::pi / 4.0));
    EXPECT_EQ (makeStarterSnapshot (3, 2).drawing[1], -0.5f);
    EXPECT_EQ (staircase.contour, vorn::Breakpoints {});

    // "Looping swell" on the amp envelope: the soft values and nothing else.
    const auto amp = getModulationParameters (6);
    const auto swell = makeStarterSnapshot (6, 3);
    EXPECT_EQ (swell, makeStarterSnapshot (6, 1));
    const float adsr[] = { 0.25f, 0.5f, 0.6f, 0.3f };
    for (size_t i = 0; i < amp.size(); ++i)
        EXPECT_EQ (swell.settings[i], i < 4 ? adsr[i] : defaultOf (amp[i])) << i;

    // For source 5 the third starter does set entries 7 to 9, whereas source 6 keeps its defaults
    // from index 4 on.
    const auto looping = makeStarterSnapshot (5, 3);
    EXPECT_EQ (looping.settings[7], 1.0f);
    EXPECT_EQ (looping.settings[8], 0.1f);
    EXPECT_EQ (looping.settings[9], 0.9f);
    const auto pluck = makeStarterSnapshot (4, 2);
    EXPECT_EQ (pluck.settings[0], 0.002f);
    EXPECT_EQ (pluck.settings[7], 0.0f);
}
} // namespace
