/*
 * Turns a PageState into a table of rectangles, visibility flags and parents for the page's
 * widgets; no component is touched here. computePageLayout hides the parameters that are edited
 * elsewhere, then lets one helper per region of the page fill its entries in the same PageLayout.
 * Widgets of different pages share the same rectangles, and the page numbers in PageState decide
 * which set is visible. An entry that no helper writes keeps the Placement defaults: empty bounds,
 * visible, on the canvas.
 */
#include "editor/PageLayout.h"

#include "engine/parameters/ParameterPredicates.h"
#include "engine/parameters/RoutingTable.h"

namespace vorn::page
{
namespace
{
namespace param = vorn::param;
using R = juce::Rectangle<int>;

// Both helpers measure on the canvas; widgets inside the two panels get their parent in
// placePanels instead.
Placement shown (int x, int y, int w, int h) { return { R (x, y, w, h), true, Parent::canvas }; }
// The bounds are stored even when the widget is hidden, so hiding is purely a matter of the flag.
Placement shownIf (bool visible, int x, int y, int w, int h) { return { R (x, y, w, h), visible, Parent::canvas }; }

// The eight controls of each oscillator in order, position first; C-F have their enable box after them.
constexpr std::array<int, 6> oscillatorFirstParameters { param::aScan, param::bScan, param::cScan, param::dScan,
                                                          param::eScan, param::fScan };
// Also the distance from an oscillator's first parameter to the enable box of C-F, so it must
// follow the parameter order.
constexpr int oscillatorControlCount = 8;

// Oscillator A keeps the left section permanently, while B to F are stacked on one another in the
// right section. Page 1 is B and page 5 is F, so the page number can be compared directly with the
// loop index.
void placeOscillators (PageLayout& layout, const PageState& state)
{
    for (int osc = 0; osc < 6; ++osc)
    {
        const int first = oscillatorFirstParameters[(size_t) osc];
        const int left = osc == 0 ? 0 : 573; // the page section sits 573 units right of oscillator A
        const bool visible = osc == 0 || osc == state.oscillatorPage();
        for (int field = 0; field < oscillatorControlCount; ++field)
        {
            // The eight controls are addressed by counting up from the first one, which works only
            // while their indices stay consecutive.
            auto& p = layout.parameters[(size_t) (first + field)];
            // The position control is a wide strip and the other seven are knobs in a row below
            // it, 76 units apart. For the last knob of the right section, field 7, x is 244 + 573
            // + 76 * 6 = 1273.
            p = field == 0 ? shownIf (visible, 245 + left, 241, 531, 29)
                           : shownIf (visible, 244 + left + 76 * (field - 1), 273, 76, 77);
        }
        // A and B must be skipped: they have no enable box, so first + 8 would hide a parameter
        // that has nothing to do with it.
        if (osc >= 2) // the enable boxes are driven by the add and remove buttons
            layout.parameters[(size_t) (first + oscillatorControlCount)] = shownIf (false, 0, 0, 0, 0);
    }
}

// Two sets of controls take turns in one row. They overlap, so each set must test the opposite
// value of the same flag, or knobs would be drawn on top of each other.
void placeInteractionRow (PageLayout& layout, const PageState& state)
{
    auto& p = layout.parameters;
    const bool carrier = ! state.interactionsView();
    p[param::route] = shownIf (carrier, 248, 411, 180, 31);
    p[param::pm] = shownIf (carrier, 460, 380, 90, 81);
    p[param::fm] = shownIf (carrier, 568, 380, 90, 81);
    p[param::ring] = shownIf (carrier, 676, 380, 90, 81);
    p[param::sub] = shownIf (carrier, 871, 375, 86, 78);
    p[param::noise] = shownIf (carrier, 990, 375, 86, 78);
    // The output gain belongs to neither set and stays in place when the row is toggled.
    p[param::gain] = shown (1251, 380, 90, 81);
    p[param::aModSource] = shownIf (! carrier, 248, 413, 155, 30);
    p[param::bModSource] = shownIf (! carrier, 652, 413, 155, 30);
    p[param::aExtraPM] = shownIf (! carrier, 420, 380, 82, 81);
    p[param::aExtraFM] = shownIf (! carrier, 518, 380, 82, 81);
    p[param::bExtraPM] = shownIf (! carrier, 837, 380, 82, 81);
    p[param::bExtraFM] = shownIf (! carrier, 935, 380, 82, 81);
}

// The amplitude envelope is permanent; the two modulation envelopes share one place, as do the
// three LFOs and the sequencer.
void placeEnvelopesAndMotion (PageLayout& layout, const PageState& state)
{
    auto& p = layout.parameters;
    for (int k = 0; k < 4; ++k)
    {
        // Adding k relies on attack, decay, sustain and release having consecutive indices in each
        // of the three envelopes.
        p[(size_t) (param::attack + k)] = shown (246 + 80 * k, 584, 78, 80);
        p[(size_t) (param::modAttack + k)] = shownIf (state.envelopePage() == 0, 608 + 80 * k, 584, 78, 80);
        p[(size_t) (param::mod2Attack + k)] = shownIf (state.envelopePage() == 1, 608 + 80 * k, 584, 78, 80);
    }

    for (int n = 0; n < 3; ++n)
    {
        // On page 3 none of the three LFOs matches, which clears the area for the sequencer
        // controls placed after the loop.
        const bool visible = state.lfoPage() == n;
        p[(size_t) (param::lfo1Mode + n)] = shownIf (visible, 970, 527, 145, 27);
        // Clock and rate are looked up in tables, whereas mode and start phase are counted from
        // the LFO 1 index.
        p[(size_t) lfoClockParameters[(size_t) n]] = shownIf (visible, 1125, 527, 116, 27);
        p[(size_t) (param::lfo1Phase + n)] = shownIf (visible, 1178, 571, 80, 80);
        p[(size_t) lfoRateParameters[(size_t) n]] = shownIf (visible, 1266, 567, 80, 84);
    }
    // Mode and clock reuse the rectangles of the LFO boxes, so switching to the sequencer does not
    // move them.
    const bool sequencer = state.lfoPage() == 3;
    p[param::seqMode] = shownIf (sequencer, 970, 527, 145, 27);
    p[param::seqClock] = shownIf (sequencer, 1125, 527, 116, 27);
    p[param::seqSteps] = shownIf (sequencer, 1252, 527, 100, 27);
    p[param::seqQuant] = shownIf (sequencer, 1252, 562, 100, 27);
    p[param::seqSmooth] = shownIf (sequencer, 1264, 595, 80, 69);

    p[param::macro1] = shown (450, 692, 280, 27);
    p[param::macro2] = shown (797, 692, 280, 27);

    p[param::voiceMode] = shown (230, 842, 140, 27);
    p[param::glide] = shown (382, 842, 181, 27);
    p[param::envRetrigger] = shown (579, 842, 169, 27);
    p[param::lfoRetrigger] = shown (759, 842, 169, 27);
}

// Lays out twelve routes as three pages of four rows. Rows fill the left column downwards first,
// then the right one. Route 6 gives q = 2, so it is the top row of the right column (x offset 564,
// y 738) and shows on page 6 / 4 = 1; route 7 sits below it at y 786.
void placeRouteRows (PageLayout& layout, const PageState& state)
{
    for (int r = 0; r < routeCount; ++r)
    {
        const int q = r % 4;
        const int x = q < 2 ? 0 : 564; // the right column sits 564 units right of the left one
        const int y = (q % 2 == 0) ? 738 : 786;
        const bool visible = r / 4 == state.routePage();
        const auto route = vorn::routeParameters (r);

        // Jacks 0-3 are the fixed ones set in placeNamedWidgets, so the rows take 4 to 15 and fill
        // the array exactly.
        layout.jacks[(size_t) (4 + r)] = shownIf (visible, 244 + x, y + 3, 24, 24);
        layout.parameters[(size_t) route.source] = shownIf (visible, 271 + x, y, 126, 32);
        layout.routeTargets[(size_t) r] = shownIf (visible, 412 + x, y, 170, 32);
        layout.parameters[(size_t) route.depth] = shownIf (visible, 601 + x, y, 145, 32);
        layout.routeMutes[(size_t) r] = shownIf (visible, 753 + x, y + 4, 24, 24);

        // The target box and the mute button stand for these: same place, never shown.
        for (int hidden : { route.mainTarget, route.extraTarget, route.interactionTarget, route.mute })
            layout.parameters[(size_t) hidden] = shownIf (false, 412 + x, y, 170, 32);
    }
}

// Places the controls of the two panels in panel units. They are marked visible regardless of the
// page state, because a JUCE child does not appear while its parent is hidden; the panel's own
// visibility decides.
void placePanels (PageLayout& layout)
{
    auto& p = layout.parameters;
    auto inFx = [] (int x, int y, int w, int h) { return Placement { R (x, y, w, h), true, Parent::filterFxPanel }; };

    p[param::filter1On] = inFx (271, 55, 120, 27);
    p[param::filter2On] = inFx (831, 55, 120, 27);
    p[param::filter1Type] = inFx (401, 55, 155, 27);
    p[param::filter2Type] = inFx (961, 55, 155, 27);
    // The two filters are mirror columns 560 units apart, each with five knobs taken from
    // consecutive indices starting at its cutoff.
    for (int k = 0; k < 5; ++k)
    {
        p[(size_t) (param::filter1Cutoff + k)] = inFx (24 + 105 * k, 92, 100, 115);
        p[(size_t) (param::filter2Cutoff + k)] = inFx (584 + 105 * k, 92, 100, 115);
    }
    p[param::filterRouting] = inFx (448, 224, 250, 28);

    // Effects columns: boxes and knobs of each section in index order.
    static constexpr std::array<std::array<int, 2>, 4> sections {{ { param::distOn, param::distMix },
                                                                     { param::modFxOn, param::modFxMix },
                                                                     { param::delayOn, param::delayMix },
                                                                     { param::verbOn, param::verbMix } }};
    // The left edges of the four effect columns, in the same order as the sections above.
    static constexpr std::array<int, 4> columns { 16, 296, 576, 856 };
    for (size_t s = 0; s < sections.size(); ++s)
    {
        const int c = columns[s];
        // Boxes and knobs are counted separately because they are stacked in different areas
        // although their parameters are mixed in one index range.
        int boxes = 0, knobs = 0;
        // Both ends are included, so a parameter inserted between a section's first and last index
        // gets a place without further changes.
        for (int i = sections[s][0]; i <= sections[s][1]; ++i)
        {
            // Boxes stack 31 units apart from y 310. The third ends at 372 + 27 = 399; a fourth
            // would reach into the knobs, which start at 410.
            if (vorn::isSteppedParameter (i))
                p[(size_t) i] = inFx (c + 12, 310 + 31 * boxes++, 240, 27);
            else
            {
                // Knobs fill two per row. The fourth knob (knobs = 3) of the column at 576 lands
                // at x 576 + 10 + 126 = 712 and y 410 + 83 = 493.
                p[(size_t) i] = inFx (c + 10 + 126 * (knobs % 2), 410 + 83 * (knobs / 2), 120, 80);
                ++knobs;
            }
        }
    }
    // The effect targets of the routes have no widget of their own to show, so they get an empty,
    // hidden rectangle.
    for (int r = 0; r < routeCount; ++r)
        p[(size_t) vorn::routeParameters (r).fxTarget] = { R(), false, Parent::filterFxPanel };

    // This panel covers the canvas from its origin, so these numbers read the same in panel and
    // canvas units.
    p[param::unisonVoices] = { R (445, 370, 240, 34), true, Parent::reesePanel };
    p[param::unisonDetune] = { R (455, 430, 200, 140), true, Parent::reesePanel };
    p[param::unisonSpread] = { R (715, 430, 200, 140), true, Parent::reesePanel };
}

// Sets the widgets that are not bound to a parameter, and the four fixed jacks. Two entries depend
// on the state: the width of the motion drawing and the size of the spectrum.
void placeNamedWidgets (PageLayout& layout, const PageState& state)
{
    auto set = [&layout] (Widget w, Placement p) { layout.widgets[(size_t) w] = p; };
    using W = Widget;

    // Header
    set (W::previousPresetButton, shown (248, 20, 32, 30));
    set (W::patchTitle, shown (299, 13, 240, 32));
    set (W::patchCategoryLabel, shown (300, 43, 495, 15));
    set (W::wireSourceFilter, shown (550, 20, 158, 30));
    set (W::showWiring, shown (718, 20, 98, 30));
    set (W::compareA, shown (826, 20, 32, 30));
    set (W::compareB, shown (862, 20, 32, 30));
    set (W::copyAtoB, shown (900, 20, 42, 30));
    set (W::nextPresetButton, shown (950, 20, 32, 30));
    set (W::settingsButton, shown (1000, 20, 107, 30));
    set (W::savePatch, shown (1119, 20, 107, 30));
    set (W::openPatch, shown (1237, 20, 107, 30));

    // Left column
    set (W::browserSection, shown (9, 100, 198, 745)); // holds the browser's widgets below
    // The browser's widgets are given in canvas units with the canvas as parent, not as offsets
    // within the section that holds them.
    set (W::presetCount, shown (19, 249, 180, 14));
    set (W::presetCategory, shown (18, 100, 180, 30));
    set (W::presetSearch, shown (18, 140, 180, 31));
    set (W::presetTag, shown (18, 181, 180, 26));
    set (W::favoritesOnly, shown (18, 215, 88, 26));
    set (W::randomPreset, shown (112, 215, 86, 26));
    set (W::presetBrowser, shown (9, 270, 198, 575));
    set (W::emptyListLabel, shown (15, 302, 188, 50));
    set (W::importSizeBox, shown (18, 888, 180, 28));

    // Oscillator A and the oscillator page
    set (W::oscillatorSelect, shown (817, 84, 76, 24));
    set (W::addOscillator, shown (897, 84, 22, 24));
    set (W::removeOscillator, shown (923, 84, 22, 24));
    // Every button of the right section is its left twin moved by 573, as are the wave views.
    // placeOscillators uses the same offset for the knobs, so the two must change together.
    set (W::shapeChoiceA, shown (376, 84, 66, 24));
    set (W::shapeChoiceB, shown (949, 84, 66, 24));
    set (W::morphA, shown (447, 84, 61, 24));
    set (W::morphB, shown (1020, 84, 61, 24));
    set (W::expandA, shown (512, 84, 64, 24));
    set (W::expandB, shown (1085, 84, 64, 24));
    set (W::warpedButtonA, shown (584, 84, 64, 24));
    set (W::warpedButtonB, shown (1157, 84, 64, 24));
    set (W::undoButtonA, shown (656, 84, 54, 24));
    set (W::undoButtonB, shown (1229, 84, 54, 24));
    set (W::importButtonA, shown (718, 84, 58, 24));
    set (W::importButtonB, shown (1291, 84, 58, 24));
    set (W::waveA, shown (242, 115, 537, 126));
    set (W::waveB, shown (815, 115, 537, 126));

    set (W::interactionsButton, shown (1087, 404, 111, 30));

    // Envelopes
    set (W::ampEnvelopeView, shown (242, 520, 326, 61));
    set (W::expandAmp, shown (498, 491, 64, 24));
    set (W::envSelect, shown (609, 489, 206, 28));
    set (W::expandMod, shown (822, 491, 64, 24));
    set (W::modEnvelopeView, shown (604, 520, 326, 61));

    // Motion sources
    set (W::lfoSelect, shown (970, 489, 126, 28));
    set (W::shapeChoiceLfo, shown (1102, 491, 80, 24));
    set (W::expandLfo, shown (1222, 491, 64, 24));
    set (W::undoButtonLfo, shown (1294, 491, 54, 24));
    // The drawing stops short of whatever stands to its right: with 202 it ends at 1168, before
    // the LFO start knob at 1178; with 278 it ends at 1244, before the sequencer boxes at 1252.
    set (W::lfoDraw, shown (966, 560, state.lfoPage() == 3 ? 278 : 202, 101));

    // Modulation
    set (W::routingUndo, shown (1084, 692, 47, 27));
    set (W::routingRedo, shown (1137, 692, 47, 27));
    set (W::routePageBox, shown (1190, 692, 156, 27));

    // Bottom band
    set (W::reeseButton, shown (942, 842, 96, 27));
    set (W::filterFxButton, shown (1046, 842, 145, 27));
    set (W::statusMessage, shown (1198, 842, 155, 25));
    set (W::keyboard, shown (230, 873, 882, 51));
    set (W::outputMeter, shown (1120, 873, 110, 51));
    // Enlarged, the spectrum takes the whole canvas; otherwise it is a small tile beside the
    // output meter.
    set (W::spectrumView, state.spectrumExpanded() ? shown (0, 0, canvasWidth, canvasHeight) : shown (1238, 873, 126, 51));
    set (W::wireOverlay, shown (0, 0, canvasWidth, canvasHeight));

    // The two panels keep their bounds; the editor shows and hides them.
    set (W::filterFxPanel, { R (230, 65, 1134, 770), false, Parent::canvas });
    set (W::reesePanel, { R (0, 0, canvasWidth, canvasHeight), false, Parent::canvas });

    // The motion and envelope jacks stay put when their page changes. The macro jacks end two
    // units left of their macro knobs: 424 + 24 = 448, and macro 1 starts at 450.
    layout.jacks[0] = shown (1188, 491, 24, 24);
    layout.jacks[1] = shown (895, 491, 24, 24);
    layout.jacks[2] = shown (424, 693, 24, 24);
    layout.jacks[3] = shown (771, 693, 24, 24);
}

} // namespace

// Depends on nothing but the given state, so equal states give equal layouts and the result can be
// compared or applied at any time.
PageLayout computePageLayout (const PageState& state)
{
    // The hiding loop runs before the helpers, so a helper that places a parameter from this range
    // has the last word.
    PageLayout layout;
    // The sequence steps, swing, envelope curves and loops are edited in the modulation workshop.
    for (int i = param::seqDirection; i <= param::env2LoopEnd; ++i)
        layout.parameters[(size_t) i] = shownIf (false, 0, 0, 0, 0);

    placeNamedWidgets (layout, state);
    placeOscillators (layout, state);
    placeInteractionRow (layout, state);
    placeEnvelopesAndMotion (layout, state);
    placeRouteRows (layout, state);
    placePanels (layout);
    return layout;
}

// Numbers are counted from 1 across the pages: page 2, row 3 gives 4 * 2 + 3 + 1 = 12.
int routeNumberFor (int routePage, int row) noexcept { return 4 * routePage + row + 1; }

// Follows the row order of placeRouteRows: rows 0 and 1 on the left, 2 and 3 on the right, 564
// units apart. The top is 7 units below the row's own top, 738 or 786, so both places must move
// together.
juce::Rectangle<int> routeNumberArea (int row) noexcept
{
    return { row < 2 ? 234 : 798, row % 2 == 0 ? 745 : 793, 12, 18 };
}

} // namespace vorn::page
