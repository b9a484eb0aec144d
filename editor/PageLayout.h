#pragma once

#include <JuceHeader.h>

#include "editor/PageState.h"
#include "engine/parameters/ParameterTable.h"

#include <array>

namespace vorn::page
{

/** Where a widget's bounds are measured: the canvas or one of the two panels. */
enum class Parent { canvas, filterFxPanel, reesePanel };

struct Placement
{
    juce::Rectangle<int> bounds;
    bool visible = true;
    Parent parent = Parent::canvas;

    bool operator== (const Placement& other) const
    {
        return bounds == other.bounds && visible == other.visible && parent == other.parent;
    }
};

/** Gives a widget its placement's bounds and visibility (the bounds are in its parent's units). */
inline void applyPlacement (juce::Component& widget, const Placement& p)
{
    widget.setBounds (p.bounds);
    widget.setVisible (p.visible);
}

#define TINDREL_PAGE_WIDGETS(X) \
    X (previousPresetButton) X (patchTitle) X (patchCategoryLabel) X (wireSourceFilter) X (showWiring) \
    X (compareA) X (compareB) X (copyAtoB) X (nextPresetButton) X (settingsButton) X (savePatch) X (openPatch) \
    X (browserSection) X (presetCount) X (presetCategory) X (presetSearch) X (presetTag) X (favoritesOnly) X (randomPreset) X (presetBrowser) \
    X (emptyListLabel) X (importSizeBox) \
    X (oscillatorSelect) X (addOscillator) X (removeOscillator) X (shapeChoiceA) X (shapeChoiceB) \
    X (morphA) X (morphB) X (expandA) X (expandB) X (warpedButtonA) X (warpedButtonB) \
    X (undoButtonA) X (undoButtonB) X (importButtonA) X (importButtonB) X (waveA) X (waveB) \
    X (interactionsButton) \
    X (ampEnvelopeView) X (expandAmp) X (envSelect) X (expandMod) X (modEnvelopeView) \
    X (lfoSelect) X (shapeChoiceLfo) X (expandLfo) X (undoButtonLfo) X (lfoDraw) \
    X (routingUndo) X (routingRedo) X (routePageBox) \
    X (reeseButton) X (filterFxButton) X (statusMessage) X (keyboard) X (outputMeter) X (spectrumView) \
    X (wireOverlay) X (filterFxPanel) X (reesePanel)

#define TINDREL_PAGE_WIDGET_ENUM(name) name,
/** The named widgets of the page: the editor's members of the same names, or the widgets of its sections
    (header, browser, footer, modulation, cable overlay) that carry these component IDs. */
enum class Widget : int { TINDREL_PAGE_WIDGETS (TINDREL_PAGE_WIDGET_ENUM) count };
#undef TINDREL_PAGE_WIDGET_ENUM

inline constexpr int widgetCount = (int) Widget::count;
inline constexpr int jackCount = 16;
inline constexpr int routeCount = 12;

/** The whole page for one page state: rectangles in the 1380 x 940 design units and visibility. */
struct PageLayout
{
    std::array<Placement, (size_t) widgetCount> widgets;
    std::array<Placement, (size_t) vorn::parameterCount> parameters; // knob or choice box of each parameter
    std::array<Placement, (size_t) jackCount> jacks;                 // 0 motion, 1 envelope, 2-3 macros, 4 + r rows
    std::array<Placement, (size_t) routeCount> routeTargets;
    std::array<Placement, (size_t) routeCount> routeMutes;

    const Placement& operator[] (Widget w) const { return widgets[(size_t) w]; }
};

PageLayout computePageLayout (const PageState& state);

/** The design size of the canvas. */
inline constexpr int canvasWidth = 1380;
inline constexpr int canvasHeight = 940;

/** The number drawn at the start of visible row j (0-3) and the rectangle it is centred in. */
int routeNumberFor (int routePage, int row) noexcept;
juce::Rectangle<int> routeNumberArea (int row) noexcept;

/** The section boxes of the page background. */
inline constexpr std::array<std::array<int, 4>, 7> sectionBoxes {{
    { 230, 76, 561, 282 }, { 803, 76, 561, 282 }, { 230, 370, 1134, 100 }, { 230, 482, 350, 192 },
    { 592, 482, 350, 192 }, { 954, 482, 410, 192 }, { 230, 686, 1134, 148 } }};

} // namespace vorn::page
