/*
 * Holds the colour tables of the themes and accents, builds a ten-slot palette from one row of
 * each, and keeps the process's current choice. Painters read the current palette through
 * references bound to its slots, so colours written into it show at their next paint. A colour
 * stored elsewhere is carried over by remapping it from the previous theme key.
 */
#include "ui/Palette.h"

#include <algorithm>
#include <cstdint>

const std::array<const char*, themeCount> themeNames { "Original dark", "White", "Grey", "Graphite",
                                                       "Midnight", "Ocean", "Plum", "Sand" };
const std::array<const char*, accentCount> accentNames { "Spectrum", "Neon", "Ocean",
                                                         "Sunset", "Orchid", "Monochrome" };

namespace
{
using Row6 = std::array<std::uint32_t, 6>;
using Row4 = std::array<std::uint32_t, 4>;

// One row per theme, in the order of themeNames; the columns are palette slots 0 to 5.
constexpr std::array<Row6, themeCount> themeRows {{
    { 0xff0c1015, 0xff11171e, 0xff171e27, 0xff293440, 0xffe9edf2, 0xff8795a6 },
    { 0xfffafafa, 0xffeeeeee, 0xffffffff, 0xffb8b8b8, 0xff202020, 0xff606060 },
    { 0xffbdbdbd, 0xffadadad, 0xffd2d2d2, 0xff858585, 0xff151515, 0xff414141 },
    { 0xff292c32, 0xff22252a, 0xff353941, 0xff555c68, 0xfff0f1f4, 0xffb0b6c0 },
    { 0xff111a30, 0xff0c1427, 0xff1b2943, 0xff405777, 0xffedf3ff, 0xffa8b9d2 },
    { 0xff10282d, 0xff0a2025, 0xff1a363d, 0xff3d646a, 0xffeaf8f6, 0xffa1c4c7 },
    { 0xff261c2e, 0xff1e1626, 0xff382940, 0xff65516f, 0xfff8edf9, 0xffc4aacb },
    { 0xffeee5d5, 0xffe2d7c3, 0xfffff7e8, 0xffb5a48a, 0xff29241e, 0xff665a4b },
}};

constexpr std::array<Row4, accentCount> darkAccentRows {{
    { 0xffffb16c, 0xff7dcef5, 0xffb9a0f5, 0xffa3dfb7 },
    { 0xff54e4ef, 0xffff80da, 0xffffc45c, 0xffadf578 },
    { 0xff61dcce, 0xff8bc5ff, 0xffb5b2ff, 0xff92e7ba },
    { 0xffffb275, 0xffff91a8, 0xffd1a6ff, 0xfff3d985 },
    { 0xffdba0ff, 0xffff9ac9, 0xffa6bcff, 0xff8fe2d4 },
    { 0xffeeeeee, 0xffd2d2d2, 0xffbababa, 0xffa6a6a6 },
}};

constexpr std::array<Row4, accentCount> lightAccentRows {{
    { 0xff914600, 0xff005a94, 0xff63359a, 0xff176440 },
    { 0xff00616c, 0xff922465, 0xff805000, 0xff3b6300 },
    { 0xff00635b, 0xff18558b, 0xff514593, 0xff21643e },
    { 0xff924100, 0xff982c49, 0xff6c3894, 0xff725700 },
    { 0xff77388d, 0xff92285e, 0xff364f98, 0xff006458 },
    { 0xff353535, 0xff454545, 0xff505050, 0xff585858 },
}};
} // namespace

bool isLightTheme (int theme) noexcept
{
    // These indices are tied to the row order of themeRows: they are the rows whose text colour,
    // slot 4, is dark. Reordering the themes means changing them too.
    return theme == 1 || theme == 2 || theme == 7;
}

Palette makeThemePalette (int theme, int accent) noexcept
{
    theme = std::clamp (theme, 0, themeCount - 1);
    accent = std::clamp (accent, 0, accentCount - 1);

    Palette palette;
    const auto& themeRow = themeRows[(size_t) theme];
    // Both accent tables share one row order, so an accent keeps its index when the theme changes.
    // Theme 7 with accent 2 takes the light row 2 and puts 0xff00635b in slot 6.
    const auto& accentRow = (isLightTheme (theme) ? lightAccentRows : darkAccentRows)[(size_t) accent];

    for (size_t i = 0; i < themeRow.size(); ++i)
        palette[i] = juce::Colour (themeRow[i]);

    for (size_t i = 0; i < accentRow.size(); ++i)
        palette[6 + i] = juce::Colour (accentRow[i]);

    return palette;
}

int currentTheme = 0;
int currentAccent = 0;
// The references below are bound to the elements of this array, so a palette change must assign
// into it.
Palette currentPalette = makeThemePalette (0, 0);

const juce::Colour& paletteBackground = currentPalette[0];
const juce::Colour& paletteField = currentPalette[1];
const juce::Colour& palettePanel = currentPalette[2];
const juce::Colour& paletteOutline = currentPalette[3];
const juce::Colour& paletteText = currentPalette[4];
const juce::Colour& paletteMutedText = currentPalette[5];
const juce::Colour& paletteAccent1 = currentPalette[6];
const juce::Colour& paletteAccent2 = currentPalette[7];
const juce::Colour& paletteAccent3 = currentPalette[8];
const juce::Colour& paletteAccent4 = currentPalette[9];

juce::ListenerList<ui::ThemeObserver> themeObservers;

juce::Colour remapThemeColour (juce::Colour colour, int previousThemeKey)
{
    // Undoes makeThemeKey: key 19 gives theme 19 % 8 = 3 and accent 19 / 8 = 2. The current
    // palette must already hold the new colours, or the colour is mapped to the old ones.
    const auto previous = makeThemePalette (previousThemeKey % themeCount, previousThemeKey / themeCount);
    // The palette's colours are all opaque, so a translucent colour can match only without its
    // alpha. Going from key 0 to the White theme, 0x80171e27 matches slot 2 and becomes
    // 0x80ffffff.
    const auto opaque = colour.withAlpha ((juce::uint8) 0xff);

    for (size_t slot = 0; slot < previous.size(); ++slot)
        if (opaque == previous[slot])
            return currentPalette[slot].withAlpha (colour.getFloatAlpha());

    return colour;
}
