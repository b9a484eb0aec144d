// Item lists and knob styles of the page's parameter widgets.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "editor/ParameterWidgetStyle.h"
#include "engine/parameters/ParameterPredicates.h"
#include "engine/parameters/ParameterTable.h"

namespace
{
using namespace vorn::page;

// Walks the whole parameter table and checks choiceItemsFor() both ways: stepped parameters get
// items, the others an empty list.
TEST (ParameterWidgetStyle, EverySteppedParameterHasOneItemPerValue)
{
    // The JUCE 7 combo box attachment spreads the items over the normalised range by index, so a box
    // with a different item count would select the wrong value.
    int boxes = 0;
    for (int i = 0; i < vorn::parameterCount; ++i)
    {
        const auto& info = vorn::parameterTable[(size_t) i];
        const auto items = choiceItemsFor (i, 8);
        if (vorn::isSteppedParameter (i))
        {
            ++boxes;
            // Both ends of the range count: 0 to 8 would need 9 items.
            EXPECT_EQ (items.size(), (int) (info.max - info.min) + 1) << info.id;
            for (const auto& item : items)
                EXPECT_TRUE (item.isNotEmpty()) << info.id;
        }
        else
            EXPECT_TRUE (items.isEmpty()) << info.id;
    }
    // Pinned totals, 142 + 201 = 343 parameters. A parameter that is added or changes between
    // stepped and continuous has to be counted here.
    EXPECT_EQ (boxes, 142);
    EXPECT_EQ (vorn::parameterCount - boxes, 201);
}

TEST (ParameterWidgetStyle, ExactTexts)
{
    struct Case { int index; int item; const char* text; };
    const Case cases[] = {
        { 16, 0, "B  >  A" }, { 16, 1, "A  >  B" },
        { 31, 2, "Mod envelope" }, { 72, 14, "Mod envelope 2" },
        { 32, 23, "LFO 3 rate" }, { 46, 0, "Free Hz" }, { 48, 9, "1/32" },
        { 89, 0, "1 steps" }, { 89, 31, "32 steps" }, { 90, 0, "2 bars / step" }, { 90, 8, "1/32 / step" },
        { 133, 0, "Use left target" }, { 133, 1, "C / position" }, { 144, 32, "F / level" },
        { 145, 0, "Extra > A: Off" }, { 146, 4, "F > B" }, { 151, 4, "B extra FM" },
        { 311, 0, "Free" }, { 331, 1, "Filter 1 cutoff Hz" }, { 342, 20, "Reverb mix" }, { 288, 1, "Enabled" },
    };
    // StringArray's index operator yields an empty string past the end, so a list that is too
    // short fails as a mismatch instead of crashing.
    for (const auto& c : cases)
        EXPECT_EQ (choiceItemsFor (c.index, 8)[c.item], juce::String (c.text)) << c.index << "/" << c.item;

    // The second argument is the voice count; it goes into the text of parameter 75, with the
    // singular for 1.
    EXPECT_EQ (choiceItemsFor (75, 1)[0], "Poly / 1 voice");
    EXPECT_EQ (choiceItemsFor (75, 8)[0], "Poly / 8 voices");
    // Parameter 47 has a tooltip text of its own, while 75 falls back to the name in the table.
    EXPECT_TRUE (choiceTooltipFor (47).startsWith ("Host-tempo division."));
    EXPECT_EQ (choiceTooltipFor (75), juce::String (vorn::parameterTable[75].name));
}

TEST (ParameterWidgetStyle, KnobCaptionsAccentsAndForms)
{
    struct Case { int index; const char* caption; int accent; bool horizontal; };
    // Rows are parameter index, caption, accent slot and whether the knob is horizontal. An empty
    // caption is an expected result for 33 and 74.
    const Case cases[] = {
        { 0, "POSITION", 6, true }, { 3, "SYNC", 6, false }, { 8, "POSITION", 7, true }, { 113, "LEVEL", 7, false },
        { 17, "PHASE MOD", 6, false }, { 24, "SUSTAIN", 6, false }, { 27, "DECAY", 8, false }, { 88, "RELEASE", 8, false },
        { 44, "RATE", 9, false }, { 33, "", 9, true }, { 74, "", 9, true }, { 43, "OUTPUT", 6, false },
        { 50, "MACRO 2", 9, true }, { 76, "GLIDE", 6, true }, { 84, "START", 9, false }, { 91, "SMOOTH", 9, false },
        { 96, "SPREAD", 6, false }, { 150, "B FM", 6, false }, { 291, "RESONANCE", 6, false }, { 301, "KEY TRACK", 6, false },
        { 305, "DRIVE", 6, false }, { 314, "STEREO PHASE", 6, false }, { 318, "TIME", 6, false }, { 321, "LOW CUT", 6, false },
        { 327, "PRE-DELAY", 6, false }, { 176, "Sequence swing", 6, false },
    };
    for (const auto& c : cases)
    {
        const auto style = knobStyleFor (c.index);
        // The caption in the row for 176 isn't compared: this parameter takes its name from the
        // table, so a renamed entry needs no change here.
        if (c.index == 176)
            EXPECT_EQ (style.caption, juce::String (vorn::parameterTable[176].name));
        else
            EXPECT_EQ (style.caption, juce::String (c.caption)) << c.index;
        EXPECT_EQ (style.accentSlot, c.accent) << c.index;
        EXPECT_EQ (style.horizontal, c.horizontal) << c.index;
    }
}

} // namespace
