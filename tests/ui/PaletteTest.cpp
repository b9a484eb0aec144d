#include "tests/editor/GuiTestSupport.h"

#include "ui/Palette.h"

#include <limits>
#include <set>
#include <string>

namespace
{
using guitest::GuiTest;

struct ThemeRowCase { int theme; std::uint32_t slots[6]; };
struct AccentRowCase { int accent; std::uint32_t dark[4]; std::uint32_t light[4]; };

const ThemeRowCase themeRows[] = {
    { 0, { 0xff0c1015, 0xff11171e, 0xff171e27, 0xff293440, 0xffe9edf2, 0xff8795a6 } },
    { 1, { 0xfffafafa, 0xffeeeeee, 0xffffffff, 0xffb8b8b8, 0xff202020, 0xff606060 } },
    { 2, { 0xffbdbdbd, 0xffadadad, 0xffd2d2d2, 0xff858585, 0xff151515, 0xff414141 } },
    { 3, { 0xff292c32, 0xff22252a, 0xff353941, 0xff555c68, 0xfff0f1f4, 0xffb0b6c0 } },
    { 4, { 0xff111a30, 0xff0c1427, 0xff1b2943, 0xff405777, 0xffedf3ff, 0xffa8b9d2 } },
    { 5, { 0xff10282d, 0xff0a2025, 0xff1a363d, 0xff3d646a, 0xffeaf8f6, 0xffa1c4c7 } },
    { 6, { 0xff261c2e, 0xff1e1626, 0xff382940, 0xff65516f, 0xfff8edf9, 0xffc4aacb } },
    { 7, { 0xffeee5d5, 0xffe2d7c3, 0xfffff7e8, 0xffb5a48a, 0xff29241e, 0xff665a4b } },
};

const AccentRowCase accentRows[] = {
    { 0, { 0xffffb16c, 0xff7dcef5, 0xffb9a0f5, 0xffa3dfb7 }, { 0xff914600, 0xff005a94, 0xff63359a, 0xff176440 } },
    { 1, { 0xff54e4ef, 0xffff80da, 0xffffc45c, 0xffadf578 }, { 0xff00616c, 0xff922465, 0xff805000, 0xff3b6300 } },
    { 2, { 0xff61dcce, 0xff8bc5ff, 0xffb5b2ff, 0xff92e7ba }, { 0xff00635b, 0xff18558b, 0xff514593, 0xff21643e } },
    { 3, { 0xffffb275, 0xffff91a8, 0xffd1a6ff, 0xfff3d985 }, { 0xff924100, 0xff982c49, 0xff6c3894, 0xff725700 } },
    { 4, { 0xffdba0ff, 0xffff9ac9, 0xffa6bcff, 0xff8fe2d4 }, { 0xff77388d, 0xff92285e, 0xff364f98, 0xff006458 } },
    { 5, { 0xffeeeeee, 0xffd2d2d2, 0xffbababa, 0xffa6a6a6 }, { 0xff353535, 0xff454545, 0xff505050, 0xff585858 } },
};

bool isLight (int theme) { return theme == 1 || theme == 2 || theme == 7; }
} // namespace

// All 48 palettes against the theme and accent tables: slots 0-5 from the theme row, slots 6-9 from
// the accent row of the dark or light table, and ten distinct colours in each.
TEST (PaletteTest, FortyEightPalettesFollowTheTablesAndHaveDistinctSlots)
{
    for (const auto& t : themeRows)
        for (const auto& a : accentRows)
        {
            SCOPED_TRACE ("theme " + std::to_string (t.theme) + " accent " + std::to_string (a.accent));
            const auto palette = makeThemePalette (t.theme, a.accent);

            for (int i = 0; i < 6; ++i)
                EXPECT_EQ (palette[(size_t) i].getARGB(), t.slots[i]) << "slot " << i;

            const auto* accentRow = isLight (t.theme) ? a.light : a.dark;
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ (palette[(size_t) (6 + i)].getARGB(), accentRow[i]) << "slot " << 6 + i;

            std::set<juce::uint32> distinct;
            for (const auto& c : palette)
                distinct.insert (c.getARGB());
            EXPECT_EQ (distinct.size(), 10u);
        }
}

// The fixed colours that painters use beside the palette (the original knob body gradient, the
// on-screen keyboard's keys) must never be taken for palette colours by the remapping.
TEST (PaletteTest, FixedColoursMatchNoSlotOfAnyPalette)
{
    // Knob body of theme 0; keyboard white and black keys and key labels.
    const juce::uint32 fixed[] = { 0xff35414d, 0xff17202a, 0xffdddddd, 0xff222222, 0xff555555 };

    for (int key = 0; key < 48; ++key)
    {
        const auto palette = makeThemePalette (key % 8, key / 8);
        for (const auto colour : fixed)
            for (const auto& slot : palette)
                EXPECT_NE (slot.getARGB(), colour) << "key " << key;
    }
}

TEST (PaletteTest, OutOfRangeIndicesAreClamped)
{
    const struct { int theme, accent, expectedTheme, expectedAccent; } cases[] = {
        { -1, 0, 0, 0 }, { 8, 0, 7, 0 }, { 3, -5, 3, 0 }, { 3, 6, 3, 5 }, { -4, 99, 0, 5 },
        { std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0, 5 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (makeThemePalette (c.theme, c.accent), makeThemePalette (c.expectedTheme, c.expectedAccent))
            << c.theme << " " << c.accent;
}

TEST (PaletteTest, NamesOfThemesAndAccents)
{
    EXPECT_STREQ (themeNames[0], "Original dark");
    EXPECT_STREQ (themeNames[7], "Sand");
    EXPECT_STREQ (accentNames[2], "Ocean");
    EXPECT_STREQ (accentNames[5], "Monochrome");
}

class PaletteRemapTest : public GuiTest {};

// Remapping: a colour of the previous palette at any alpha becomes the same slot of the current
// palette at the same alpha; a colour of no slot comes back unchanged.
TEST_F (PaletteRemapTest, RemapsSlotsKeepingAlpha)
{
    const int previousKey = makeThemeKey (0, 0);
    const auto previous = makeThemePalette (0, 0);
    setUiTheme (1, 3, false); // a light theme: slots 6-9 come from the other accent table
    const auto current = makeThemePalette (1, 3);

    const struct { juce::Colour input; juce::Colour expected; } cases[] = {
        { previous[6].withAlpha (0.3f), current[6].withAlpha (0.3f) },
        { previous[0], current[0] },
        { previous[9].withAlpha (0.0f), current[9].withAlpha (0.0f) },
        { previous[4].withAlpha (0.5f), current[4].withAlpha (0.5f) },
        { juce::Colour (0xff123456), juce::Colour (0xff123456) },
        { juce::Colour (0x80123456), juce::Colour (0x80123456) },
        { previous[3].brighter (0.2f), previous[3].brighter (0.2f) }, // derived colours stay
    };

    for (const auto& c : cases)
        EXPECT_EQ (remapThemeColour (c.input, previousKey).getARGB(), c.expected.getARGB())
            << c.input.toDisplayString (true).toStdString();

    // Alpha is carried over as a float: 0.3 keeps the 8-bit value that withAlpha (0.3f) gives.
    EXPECT_EQ (remapThemeColour (previous[6].withAlpha (0.3f), previousKey).getAlpha(),
               previous[6].withAlpha (0.3f).getAlpha());
}

TEST_F (PaletteRemapTest, LowestSlotWinsAndKeysOutsideTheRangeAreClamped)
{
    // Key 47 is theme 7 / accent 5; a key of 100 (theme 4, accent 12) clamps to theme 4 / accent 5.
    setUiTheme (3, 1, false);
    const auto current = makeThemePalette (3, 1);
    EXPECT_EQ (remapThemeColour (makeThemePalette (7, 5)[2], 47), current[2]);
    EXPECT_EQ (remapThemeColour (makeThemePalette (4, 5)[8], 100), current[8]);
}
