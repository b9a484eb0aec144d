#pragma once

#include "engine/sounddata/FactoryPreset.h"
#include "library/FactoryCatalogue.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace vorn
{

/** One override: a parameter index (0-342) and its plain value in the parameter's own unit. */
struct ParamOverride
{
    int index;
    float value;
};

/** True when every index of the list lies in 0-342; constant data checks itself with it at compile time. */
template <std::size_t N>
constexpr bool overridesInRange (const std::array<ParamOverride, N>& list) noexcept
{
    for (const auto& pair : list)
        if (pair.index < 0 || pair.index >= parameterCount)
            return false;
    return true;
}

/** The 343 values of a factory sound: table defaults, gain -20 dB instead of -12, then the pairs in
    order (a later pair for the same index wins). A pair outside 0-342 is a programming error: it
    asserts in debug builds and is skipped. */
std::array<float, parameterCount> makeParamValues (const ParamOverride* overrides, std::size_t count);
std::array<float, parameterCount> makeParamValues (std::initializer_list<ParamOverride> overrides);
std::array<float, parameterCount> makeParamValues (const std::vector<ParamOverride>& overrides);
template <std::size_t N>
std::array<float, parameterCount> makeParamValues (const std::array<ParamOverride, N>& overrides)
{
    return makeParamValues (overrides.data(), N);
}

/** Builds one record from an override list with the Macro 1 route (11) and the Macro 2 route (12)
    written over the list, LFO 3 shape 0, the given sequence steps (at most 32; more assert and are
    cut) followed by zeros, no LFO tables, no C-F banks and no contours, and appends a copy. */
void addFactoryPreset (FactoryLibrary& library, const char* category, const char* name, const char* description,
                       int bankA, int bankB, int lfo1Shape, int lfo2Shape, const std::vector<ParamOverride>& overrides,
                       int macro1Target, int macro2Target, std::initializer_list<float> sequenceSteps);

/** Assembles the 442 records in their fixed order and returns them. Reads only constant data. */
FactoryLibrary buildFactoryLibrary();

// The stages, each appending or revising a fixed count of records (sizes asserted by the build).
void appendBaseFactoryPresets (FactoryLibrary& library);   // 60 records, trims included
void addCharacterPresets (FactoryLibrary& library);        // 20 records (library 60-79)
void applyCharacterGainTrims (FactoryLibrary& library);    // library 60-79
void appendFactoryTablePresets (FactoryLibrary& library);  // 216 records (library 80-295)
void addWorkshopPresets (FactoryLibrary& library);         // 48 records (library 296-343)
void appendUnisonPresets (FactoryLibrary& library);        // 6 records (library 344-349)
void appendInteractionPresets (FactoryLibrary& library);   // 12 records (library 350-361)
void addMotionPresets (FactoryLibrary& library);           // revises 350-361, appends 362-385
void reviseFactoryPresets (FactoryLibrary& library);       // replaces 33 records, sets 196 gains
void addHeavyBassPresets (FactoryLibrary& library);        // 26 records (library 386-411)
void addExtendedPresets (FactoryLibrary& library);         // 30 records (library 412-441)

/** The absolute output level of a factory entry when the level table holds one, else current. */
float factoryOutputGain (int entry, float current) noexcept;

/** The entries that have a value in the output level table (196, ascending). */
const std::vector<int>& factoryOutputGainEntries();

/** True when the level table's value for the entry is given by the design documents; the other
    values of the table are calibrated (FactoryCalibratedGains). */
bool factoryOutputGainIsGiven (int entry) noexcept;

/** The factory entries whose records still carry stand-in values (values not yet designed). Empty:
    every sound is designed and every open level calibrated. */
const std::vector<int>& factoryPlaceholderEntries();

} // namespace vorn
