/*
 * Holds the page choices and reports what a change makes stale. Each transition first brings the
 * request into range, returns an empty PageRefresh if that page already shows, and otherwise
 * stores it and flags the parts to redraw. The caller does the refreshing.
 */
#include "editor/PageState.h"

#include "editor/OscillatorPages.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/routes/RouteCodes.h"

#include <algorithm>
#include <array>

namespace vorn::page
{

int PageState::modEnvelopeFirstParameter() const noexcept
{
    return envelope == 1 ? vorn::param::mod2Attack : vorn::param::modAttack;
}

int PageState::motionSource() const noexcept
{
    // Listed in page order. showLfo clamps to 0-3, which keeps this lookup in range.
    static constexpr std::array<ModSource, 4> sources { ModSource::lfo1, ModSource::lfo2, ModSource::lfo3,
                                                        ModSource::sequencer };
    return (int) sources[(size_t) lfo];
}

int PageState::envelopeSource() const noexcept
{
    return (int) (envelope == 0 ? ModSource::modEnvelope : ModSource::modEnvelope2);
}

PageRefresh PageState::showOscillator (int requested, int activeMask) noexcept
{
    // The comparison uses the resolved page, not the request: an unavailable oscillator resolves
    // to B, and if B already shows nothing is refreshed.
    const int page = shownOscillatorPage (requested, activeMask);
    if (page == oscillator)
        return {};
    oscillator = page;
    PageRefresh r;
    r.layout = r.background = r.oscillatorView = r.closeWaveTools = true;
    return r;
}

PageRefresh PageState::showLfo (int page) noexcept
{
    page = std::clamp (page, 0, 3);
    if (page == lfo)
        return {};
    lfo = page;
    PageRefresh r;
    r.layout = r.motionView = true;
    return r;
}

PageRefresh PageState::showRoutes (int page) noexcept
{
    page = std::clamp (page, 0, 2);
    if (page == routes)
        return {};
    routes = page;
    PageRefresh r;
    r.layout = r.background = true;
    return r;
}

PageRefresh PageState::showEnvelope (int page) noexcept
{
    page = std::clamp (page, 0, 1);
    if (page == envelope)
        return {};
    envelope = page;
    PageRefresh r;
    r.layout = r.envelopeView = true;
    return r;
}

// Has no early return, since a toggle is a change by definition.
PageRefresh PageState::toggleInteractions() noexcept
{
    extraSources = ! extraSources;
    PageRefresh r;
    r.layout = r.background = true;
    return r;
}

PageRefresh PageState::expandSpectrum (bool expanded) noexcept
{
    if (expanded == spectrumLarge)
        return {};
    spectrumLarge = expanded;
    PageRefresh r;
    r.layout = true;
    return r;
}

} // namespace vorn::page
