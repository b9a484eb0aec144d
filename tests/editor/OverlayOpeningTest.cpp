#include "editor/OverlayOpening.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace vorn::page;

// Overlay order in the strings: modulation workshop, wave workshop, morph builder, settings page,
// unison page, save panel, route amount panel, filter/effects page, file chooser (never touched).
// Open sets: '1' open or shown, '0' not. Plans: '-' untouched, 'D' remove, 'H' hide, 'S' show,
// 'C' create, 'R' replace, 'K' keep.
OpenOverlays openSet (const std::string& s)
{
    OpenOverlays o;
    for (size_t i = 0; i < s.size(); ++i)
        o.open[i] = s[i] == '1';
    return o;
}

std::string planText (const OverlayPlan& plan)
{
    std::string s;
    for (auto a : plan)
        s += "-DHSCRK"[(int) a];
    return s;
}

TEST (OverlayOpening, PolicyTable)
{
    using O = OverlayOpening;
    struct Row { O opening; const char* open; const char* plan; const char* what; };
    const Row rows[] = {
        // Every overlay open (settings shown): each rule visible.
        { O::waveWorkshop,       "11111111", "DKD------", "wave workshop, one already open" },
        { O::waveWorkshop,       "10111111", "DCD------", "wave workshop, none open" },
        { O::modulationWorkshop, "11111111", "RDDHHHH--", "modulation workshop replaces the open one" },
        { O::modulationWorkshop, "01111111", "CDDHHHH--", "modulation workshop, none open" },
        { O::morphBuilder,       "11111111", "DDRH-H---", "morph builder replaces the open one" },
        { O::morphBuilder,       "11011111", "DDCH-H---", "morph builder, none open" },
        { O::settingsButton,     "11101111", "DDDSH----", "settings opening" },
        { O::settingsButton,     "11111111", "--DHH----", "settings closing (shown)" },
        { O::filterFxPage,       "11111110", "DDDHH--S-", "filter/effects page" },
        { O::filterFxPage,       "11111111", "DDDHH--S-", "filter/effects page, already shown" },
        { O::unisonPage,         "11111111", "DDDHSH---", "unison page, already shown; filter/effects left beneath" },
        { O::unisonPage,         "11110111", "DDDHSH---", "unison page" },
        { O::savePanel,          "11111111", "DDDHHR---", "save panel closes both workshops with the wave workshop" },
        { O::savePanel,          "10111011", "--DHHC---", "save panel, none open and no wave workshop" },
        { O::savePanel,          "10111111", "--DHHR---", "save panel leaves the modulation workshop without a wave workshop" },
        // Nothing open: only the opened overlay acts.
        { O::waveWorkshop,       "00000000", "-C-------", "wave workshop on the plain page" },
        { O::modulationWorkshop, "00000000", "C--------", "modulation workshop on the plain page" },
        { O::morphBuilder,       "00000000", "--C------", "morph builder on the plain page" },
        { O::settingsButton,     "00000000", "---S-----", "settings on the plain page" },
        { O::filterFxPage,       "00000000", "-------S-", "filter/effects on the plain page" },
        { O::unisonPage,         "00000000", "----S----", "unison on the plain page" },
        { O::savePanel,          "00000000", "-----C---", "save panel on the plain page" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (planText (planOverlayOpening (row.opening, openSet (row.open))), row.plan) << row.what;
}

} // namespace
