#include "editor/OverlayOpening.h"

namespace vorn::page
{

namespace
{

// The rules before looking at what is open: "remove" and "hide" act only on an open overlay,
// "open" creates, replaces or keeps depending on it.
enum class Rule { none, remove, hide, show, open, openOnce };

using Rules = std::array<Rule, (std::size_t) overlayCount>;

Rules rulesFor (OverlayOpening opening, const OpenOverlays& current) noexcept
{
    constexpr auto N = Rule::none, D = Rule::remove, H = Rule::hide, S = Rule::show;
    //                                 modWs  waveWs morph  settings unison save   amount filterFx files
    switch (opening)
    {
        case OverlayOpening::waveWorkshop:       return { D, Rule::openOnce, D, N, N, N, N, N, N };
        case OverlayOpening::modulationWorkshop: return { Rule::open, D, D, H, H, H, H, N, N };
        case OverlayOpening::morphBuilder:       return { D, D, Rule::open, H, N, H, N, N, N };
        case OverlayOpening::settingsButton:
            if (current[Overlay::settingsPage])  return { N, N, D, H, H, N, N, N, N };
            return { D, D, D, S, H, N, N, N, N };
        case OverlayOpening::filterFxPage:       return { D, D, D, H, H, N, N, S, N };
        case OverlayOpening::unisonPage:         return { D, D, D, H, S, H, N, N, N };
        case OverlayOpening::savePanel:
            // The workshops are closed together, and only when the wave workshop is open.
            if (current[Overlay::waveWorkshop])  return { D, D, D, H, H, Rule::open, N, N, N };
            return { N, N, D, H, H, Rule::open, N, N, N };
    }
    return {};
}

} // namespace

OverlayPlan planOverlayOpening (OverlayOpening opening, const OpenOverlays& current) noexcept
{
    const auto rules = rulesFor (opening, current);
    OverlayPlan plan {};
    for (std::size_t i = 0; i < plan.size(); ++i)
    {
        const bool isOpen = current.open[i];
        switch (rules[i])
        {
            case Rule::none:     plan[i] = OverlayAction::untouched; break;
            case Rule::remove:   plan[i] = isOpen ? OverlayAction::remove : OverlayAction::untouched; break;
            case Rule::hide:     plan[i] = isOpen ? OverlayAction::hide : OverlayAction::untouched; break;
            case Rule::show:     plan[i] = OverlayAction::show; break;
            case Rule::open:     plan[i] = isOpen ? OverlayAction::replace : OverlayAction::create; break;
            case Rule::openOnce: plan[i] = isOpen ? OverlayAction::keep : OverlayAction::create; break;
        }
    }
    return plan;
}

} // namespace vorn::page
