#pragma once

#include <array>

namespace vorn
{

/** The modulation sources a route can read (the value of `src1`..`src12`). 0 makes a route free. */
enum class ModSource : int
{
    off = 0,
    lfo1 = 1,
    modEnvelope = 2,
    velocity = 3,
    keyTracking = 4,
    lfo2 = 5,
    lfo3 = 6,
    randomHold = 7,
    randomSmooth = 8,
    modWheel = 9,
    pressure = 10,
    macro1 = 11,
    macro2 = 12,
    sequencer = 13,
    modEnvelope2 = 14,
};

inline constexpr int modSourceCount = 15;
inline constexpr int routeTargetCount = 24;       // `RouteTarget` 0-23 (main targets)
inline constexpr int extraTargetCount = 33;       // `ExtraTarget` 0-32 (0: use the main target)
inline constexpr int interactionTargetCount = 5;  // `InteractionTarget` 0-4 (0: use the targets before it)
inline constexpr int fxTargetCount = 21;          // `FxTarget` 0-20 (0: none)

/** Full source names, used by route rows and choice boxes. */
inline constexpr std::array<const char*, modSourceCount> modSourceNames {
    "Off", "LFO 1", "Mod envelope", "Velocity", "Key tracking", "LFO 2", "LFO 3", "Random / hold",
    "Random / smooth", "Mod wheel", "Pressure", "Macro 1", "Macro 2", "Sequencer", "Mod envelope 2"
};

/** Short source names of cable labels and route menus. */
inline constexpr std::array<const char*, modSourceCount> sourceShortNames {
    "Off", "LFO 1", "Env 1", "Velocity", "Key", "LFO 2", "LFO 3", "Random hold",
    "Random smooth", "Mod wheel", "Pressure", "Macro 1", "Macro 2", "Sequence", "Env 2"
};

/** Labels of the main target codes. */
inline constexpr std::array<const char*, routeTargetCount> routeTargetNames {
    "A / position", "A / bend", "A / asymmetry", "A / sync", "A / fold", "A / phase",
    "B / position", "B / bend", "B / asymmetry", "B / sync", "B / fold", "B / phase",
    "Phase modulation", "Linear FM", "Ring mix", "A / pitch", "B / pitch", "A / level",
    "B / level", "Sub level", "Noise level", "LFO 1 rate", "LFO 2 rate", "LFO 3 rate"
};

/** Labels of the interaction target codes. */
inline constexpr std::array<const char*, interactionTargetCount> interactionTargetNames {
    "Use previous target", "A / extra PM", "A / extra FM", "B / extra PM", "B / extra FM"
};

/** Label of C-F target code 0. */
inline constexpr const char* extraTargetNoneName = "Use left target";

} // namespace vorn
