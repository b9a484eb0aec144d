#pragma once

#include <JuceHeader.h>

#include <array>
#include <vector>

class VornProcessor;

/** What a route row shows and writes, as plain functions of a route's seven raw parameter values. The
    main page's route rows, its cables and knob menus, and the modulation workshop's route rows all read
    a route through these, so that they agree on its source, target, item and texts. */
namespace vorn::routerow
{

/** The raw values of one route's seven parameters (`srcN`, `dstN`, `depthN`, `extDstN`, `depthDstN`,
    `muteN`, `fxDstN`). */
struct RouteValues
{
    float source = 0.0f;
    float mainTarget = 0.0f;
    float depth = 0.0f;
    float extraTarget = 0.0f;
    float interactionTarget = 0.0f;
    float mute = 0.0f;
    float fxTarget = 0.0f;

    bool operator== (const RouteValues& other) const noexcept;
    bool operator!= (const RouteValues& other) const noexcept { return ! (*this == other); }
};

/** The live values of route 0-11 (the processor's raw parameter values). */
RouteValues readRouteValues (const VornProcessor& processor, int route);
std::array<RouteValues, 12> readAllRouteValues (const VornProcessor& processor);

/** The route's source code, truncated and clamped to 0-14 (0: the route is Off). */
int sourceOf (const RouteValues& route) noexcept;
/** The one parameter the route acts on (effects, then interaction, then C-F, then main target). */
int targetOf (const RouteValues& route) noexcept;
bool isMuted (const RouteValues& route) noexcept;

/** The target box item (1-80) that shows the route's target: the effects item when `fxDstN` is above
    0.5, else the interaction item, else the C-F item, else the main item. */
int targetItemId (const RouteValues& route) noexcept;

/** The 80 target box texts, item k + 1 for entry k of the route target list. */
juce::StringArray targetItemTexts();

/** Oscillator 2-5 (C-F) whose parameter this is, or -1 for any other parameter. */
int targetOscillator (int parameter) noexcept;
/** The enable parameter of oscillator 2-5 (C-F). */
int oscillatorEnableParameter (int oscillator) noexcept;

inline constexpr const char* targetTooltipText
    = "Cable destination. Right-click for MIDI Learn of the selected A/B or C-F destination parameter.";
inline constexpr const char* removedTargetTooltipText
    = "Target oscillator is removed. Route retained; re-add the oscillator to resume.";

/** The texts of items 2-5 of the extra-source box of oscillator A (toB false) or B: "C > A" ...,
    each followed by " (removed)" when bit k of removedMask (oscillator C + k off) is set. */
juce::StringArray extraSourceItemTexts (bool toB, int removedMask);

/** One parameter write of a route edit, in plain units. */
struct ParameterWrite
{
    int parameter = -1;
    float value = 0.0f;
    bool operator== (const ParameterWrite& other) const noexcept { return parameter == other.parameter && value == other.value; }
};

/** The writes that choosing target item index b (item id - 1, 0-79) makes on route 0-11, in order:
    `dstN` (only for a main target), `fxDstN`, `depthDstN`, `extDstN`. Empty for b outside 0-79. */
std::vector<ParameterWrite> targetChoiceWrites (int route, int itemIndex);

/** depth x 100 with one decimal ("15.0", "-42.5"). */
juce::String depthPercentText (float depth);
/** The depth x 100 with three decimals, as the amount dialog opens with it. */
juce::String depthEntryText (float depth);

/** A cable label: "3: LFO 1", + " / 15.0%" when selected, + " [muted]" when muted. */
juce::String cableLabelText (int route, int source, float depth, bool selected, bool muted);
/** A knob menu's route sub-menu title: "3: LFO 1 / 15.0%", + " [muted]" when muted. */
juce::String routeMenuTitle (int route, int source, float depth, bool muted);
/** A route's caption by its target: "3 / Filter 1 cutoff Hz". */
juce::String routeCaption (int route, int targetParameter);

} // namespace vorn::routerow
