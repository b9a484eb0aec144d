#include <gtest/gtest.h>

#include "ui/FocusRing.h"
#include "ui/Palette.h"

namespace
{

TEST (FocusRingColour, ContrastRatioFollowsRelativeLuminance)
{
    struct Row { juce::uint32 a, b; double ratio; };
    const Row rows[] = {
        { 0xff000000, 0xffffffff, 21.0 },
        { 0xffffffff, 0xff000000, 21.0 },
        { 0xff777777, 0xff777777, 1.0 },
        { 0xff767676, 0xffffffff, 4.54 }, // the usual least grey for text on white
    };
    for (const auto& row : rows)
        EXPECT_NEAR (ui::contrastRatio (juce::Colour (row.a), juce::Colour (row.b)), row.ratio, 0.01);
}

// Every theme and accent: the ring stands out from every surface it is drawn over (background,
// field and panel) by at least 7:1, and from the outlines of the controls it surrounds by 3:1.
TEST (FocusRingColour, StandsOutInEveryThemeAndAccent)
{
    for (int theme = 0; theme < themeCount; ++theme)
        for (int accent = 0; accent < accentCount; ++accent)
        {
            const auto palette = makeThemePalette (theme, accent);
            const auto ring = ui::focusRingColour (palette);
            for (const int slot : { 0, 1, 2 })
                EXPECT_GE (ui::contrastRatio (ring, palette[(size_t) slot]), 7.0)
                    << themeNames[(size_t) theme] << " / " << accentNames[(size_t) accent] << ", slot " << slot;
            EXPECT_GE (ui::contrastRatio (ring, palette[3]), 3.0)
                << themeNames[(size_t) theme] << " / " << accentNames[(size_t) accent] << ", outline";
        }
}

} // namespace
