#pragma once

#include <array>
#include <cstddef>

namespace vorn::page
{

/** The overlays that open over the main page (the file chooser is a dialog of its own, which no
    opening closes). */
enum class Overlay : int
{
    modulationWorkshop,
    waveWorkshop,
    morphBuilder,
    settingsPage,
    unisonPage,
    savePanel,
    routeAmountPanel,
    filterFxPage,
    fileChooser,
    count
};

inline constexpr int overlayCount = (int) Overlay::count;

/** Which overlays are open (workshops, morph builder, save panel, amount panel) or shown (pages). */
struct OpenOverlays
{
    std::array<bool, (std::size_t) overlayCount> open {};

    bool operator[] (Overlay o) const noexcept { return open[(std::size_t) o]; }
    bool& operator[] (Overlay o) noexcept { return open[(std::size_t) o]; }
};

/** What one opening does to one overlay. */
enum class OverlayAction
{
    untouched,
    remove,   // deleted; the wave workshop is closed (its page view shown again)
    hide,     // a page or panel that stays alive, made invisible
    show,     // made visible and brought to the front
    create,   // a new one, none was open
    replace,  // the open one deleted, a new one created
    keep      // already open: no second one
};

/** The user actions that open (or, for the settings button, toggle) an overlay. */
enum class OverlayOpening
{
    waveWorkshop,
    modulationWorkshop,
    morphBuilder,
    settingsButton, // opens the settings page, or closes it when it is shown
    filterFxPage,
    unisonPage,
    savePanel
};

using OverlayPlan = std::array<OverlayAction, (std::size_t) overlayCount>;

/** What each overlay undergoes when `opening` happens with `current` open. An overlay that a rule
    would delete or hide but is not open stays untouched. */
OverlayPlan planOverlayOpening (OverlayOpening opening, const OpenOverlays& current) noexcept;

} // namespace vorn::page
