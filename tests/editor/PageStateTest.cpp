// Which pages show: each switch as a transition with what it asks the window to refresh.
#include <gtest/gtest.h>

#include "editor/OscillatorPages.h"
#include "editor/PageState.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/routes/RouteCodes.h"

#include <functional>
#include <vector>

namespace
{
using namespace vorn::page;

// Everything PageState can show at one moment, so a case can prove that a switch changed its own
// page and left the other five values alone.
struct Shown
{
    int oscillator, lfo, envelope, routes;
    bool interactions, spectrum;

    // EXPECT_EQ needs this comparison; a field added to the struct has to be added here too, or a
    // difference in it would go unnoticed.
    bool operator== (const Shown& o) const
    {
        return oscillator == o.oscillator && lfo == o.lfo && envelope == o.envelope && routes == o.routes
            && interactions == o.interactions && spectrum == o.spectrum;
    }
};

Shown shownBy (const PageState& s)
{
    // The values fill the struct by position. The first four are all int, so a swapped pair would
    // still compile and compare the wrong pages.
    return { s.oscillatorPage(), s.lfoPage(), s.envelopePage(), s.routePage(), s.interactionsView(), s.spectrumExpanded() };
}

// Builds an expected refresh from six flags in a fixed order; being all bool, they are told apart
// by position alone.
PageRefresh refreshOf (bool layout, bool background, bool oscillatorView, bool closeWaveTools, bool motionView, bool envelopeView)
{
    PageRefresh r;
    r.layout = layout;
    r.background = background;
    r.oscillatorView = oscillatorView;
    r.closeWaveTools = closeWaveTools;
    r.motionView = motionView;
    r.envelopeView = envelopeView;
    return r;
}

TEST (PageState, EachSwitchChangesItsPageAndNamesWhatToRefresh)
{
    using Step = std::function<PageRefresh (PageState&)>;
    // Bits of the active mask: C, page 2, is bit 0 and D, page 3, is bit 1.
    constexpr int C = 1, D = 2;
    // The answer to a switch that leaves the page as it was, so the window has nothing to redraw.
    const PageRefresh none;
    // Of all the switches only this one closes the wave tools.
    const auto oscillator = refreshOf (true, true, true, true, false, false);
    const auto motion = refreshOf (true, false, false, false, true, false);
    const auto envelope = refreshOf (true, false, false, false, false, true);
    const auto background = refreshOf (true, true, false, false, false, false); // route page, interaction row
    const auto layoutOnly = refreshOf (true, false, false, false, false, false);

    // The steps in before lead to the starting page and their answers are ignored; only the answer
    // of step is compared.
    struct Case { const char* name; std::vector<Step> before; Step step; PageRefresh refresh; Shown shown; };
    // Bad page numbers are handled in two ways. LFO and route pages go to the nearest end, so 7
    // becomes 3 and -1 becomes 0, while oscillator page 6 becomes B and not F. The refresh follows
    // the page reached, not the one asked for: an inactive D asked for from B gives none, but the
    // same call made while D is shown falls back to B and refreshes everything an oscillator
    // switch does.
    const Case cases[] = {
        { "B again", {}, [] (PageState& s) { return s.showOscillator (1, 0); }, none, { 1, 0, 0, 0, false, false } },
        { "active D", {}, [] (PageState& s) { return s.showOscillator (3, D); }, oscillator, { 3, 0, 0, 0, false, false } },
        { "inactive D stays on B", {}, [] (PageState& s) { return s.showOscillator (3, C); }, none, { 1, 0, 0, 0, false, false } },
        { "D turned off returns to B", { [] (PageState& s) { return s.showOscillator (3, D); } },
          [] (PageState& s) { return s.showOscillator (3, C); }, oscillator, { 1, 0, 0, 0, false, false } },
        { "out of range is B", { [] (PageState& s) { return s.showOscillator (2, C); } },
          [] (PageState& s) { return s.showOscillator (6, allExtraOscillators); }, oscillator, { 1, 0, 0, 0, false, false } },
        { "sequencer", {}, [] (PageState& s) { return s.showLfo (3); }, motion, { 1, 3, 0, 0, false, false } },
        { "LFO 1 again", {}, [] (PageState& s) { return s.showLfo (0); }, none, { 1, 0, 0, 0, false, false } },
        { "LFO page clamped", {}, [] (PageState& s) { return s.showLfo (7); }, motion, { 1, 3, 0, 0, false, false } },
        { "envelope 2", {}, [] (PageState& s) { return s.showEnvelope (1); }, envelope, { 1, 0, 1, 0, false, false } },
        { "envelope 2 again", { [] (PageState& s) { return s.showEnvelope (1); } },
          [] (PageState& s) { return s.showEnvelope (1); }, none, { 1, 0, 1, 0, false, false } },
        { "routes 9-12", {}, [] (PageState& s) { return s.showRoutes (2); }, background, { 1, 0, 0, 2, false, false } },
        { "route page clamped", {}, [] (PageState& s) { return s.showRoutes (-1); }, none, { 1, 0, 0, 0, false, false } },
        { "extra sources", {}, [] (PageState& s) { return s.toggleInteractions(); }, background, { 1, 0, 0, 0, true, false } },
        { "back to carriers", { [] (PageState& s) { return s.toggleInteractions(); } },
          [] (PageState& s) { return s.toggleInteractions(); }, background, { 1, 0, 0, 0, false, false } },
        { "spectrum expanded", {}, [] (PageState& s) { return s.expandSpectrum (true); }, layoutOnly, { 1, 0, 0, 0, false, true } },
        { "spectrum already compact", {}, [] (PageState& s) { return s.expandSpectrum (false); }, none, { 1, 0, 0, 0, false, false } },
        { "pages are independent", { [] (PageState& s) { return s.showRoutes (1); }, [] (PageState& s) { return s.showLfo (2); } },
          [] (PageState& s) { return s.showOscillator (2, C); }, oscillator, { 2, 2, 0, 1, false, false } },
    };
    for (const auto& c : cases)
    {
        // A new state per case, so only the steps in before carry over into the one under test.
        PageState state;
        for (const auto& step : c.before)
            step (state);
        // This has to run before the next check, since the step itself changes the state that
        // shownBy() reads.
        EXPECT_EQ (c.step (state), c.refresh) << c.name;
        EXPECT_EQ (shownBy (state), c.shown) << c.name;
    }
}

TEST (PageState, ViewsAndJacksFollowTheirPages)
{
    using vorn::ModSource;
    struct Case { int lfo; int layer; ModSource source; };
    // The layer is -1 minus the page, so the sequencer on page 3 gives -4. Being negative, these
    // layers cannot collide with those of the oscillator views, which start at 0.
    const Case lfoCases[] = {
        { 0, -1, ModSource::lfo1 }, { 1, -2, ModSource::lfo2 }, { 2, -3, ModSource::lfo3 }, { 3, -4, ModSource::sequencer },
    };
    for (const auto& c : lfoCases)
    {
        PageState state;
        // For page 0 this changes nothing, so the first row also checks the state's initial
        // values.
        state.showLfo (c.lfo);
        EXPECT_EQ (state.motionLayer(), c.layer) << c.lfo;
        EXPECT_EQ (state.motionSource(), (int) c.source) << c.lfo;
    }

    PageState state;
    // Read before any switch, so these two are the defaults; the same object is then moved to the
    // second envelope, and both answers must follow it.
    EXPECT_EQ (state.modEnvelopeFirstParameter(), vorn::param::modAttack);
    EXPECT_EQ (state.envelopeSource(), (int) ModSource::modEnvelope);
    state.showEnvelope (1);
    EXPECT_EQ (state.modEnvelopeFirstParameter(), vorn::param::mod2Attack);
    EXPECT_EQ (state.envelopeSource(), (int) ModSource::modEnvelope2);
}

} // namespace
