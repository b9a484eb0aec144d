#pragma once

#include "engine/parameters/ParameterTable.h"
#include "engine/sounddata/Breakpoints.h"
#include "engine/sounddata/StepTable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace vorn
{

/** One factory sound: a plain value whose texts are static and whose contours are shared.

    Copying shares the three contours; moving hands them over (the source's handles end empty) and
    releases the ones the target held. The sound engine defines the record because the processor's
    loader reads it; the sound library builds the records. */
struct FactoryPreset
{
    using ContourHandle = std::shared_ptr<const Breakpoints>;

    const char* category = "";
    const char* name = "";
    std::int32_t bankA = 0;
    std::int32_t bankB = 0;
    std::int32_t lfo1Shape = 0;
    std::array<float, parameterCount> params {};
    std::int32_t lfo2Shape = -1; // negative: the loader picks the shape
    std::int32_t lfo3Shape = -1;
    bool hasSeqTable = false;
    StepTable seq {};
    const char* description = "";
    bool hasLfoTables = false;
    std::array<StepTable, 3> lfoTables {};
    std::array<std::int32_t, 4> banksCDEF {};
    std::array<ContourHandle, 3> contours;

    /** Row t (0-2) of lfoTables. */
    StepTable& lfoTableAt (int t) noexcept { return lfoTables[(size_t) t]; }
    const StepTable& lfoTableAt (int t) const noexcept { return lfoTables[(size_t) t]; }
};

/** Point k of a contour's point array. */
inline BreakpointPoint& contourPointAt (Breakpoints& contour, int k) noexcept { return contour.points[(size_t) k]; }

/** The factory library: 442 records; factory entry i (6-447) is record i - 6. */
using FactoryLibrary = std::vector<FactoryPreset>;

/** Entries 0-5 are the built-in initial sounds that the loader makes itself. */
inline constexpr int factoryInitEntryCount = 6;

/** The process-wide factory library, built on first use under thread-safe one-time initialisation
    and never changed afterwards. Declared here so that the processor's loader can read it; the
    sound library defines it (library/FactoryLibrary.cpp). */
const FactoryLibrary& getFactoryLibrary();

} // namespace vorn
