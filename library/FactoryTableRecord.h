#pragma once

#include "engine/parameters/ParameterTable.h"

#include <array>
#include <cstdint>

namespace vorn
{

/** The constant record of the factory table: 1920 bytes, parameters 0-93 carry values, 94-342 are
    stored as 0 (the library build sets them to the defaults). */
struct FactoryTableRecord
{
    const char* category;
    const char* name;
    const char* description;
    std::int32_t bankA;
    std::int32_t bankB;
    std::array<float, parameterCount> params;
    std::array<std::array<float, 32>, 3> lfoTables;
    std::array<float, 32> seq;
    std::int32_t reserved;
};

static_assert (sizeof (void*) != 8 || sizeof (FactoryTableRecord) == 1920, "the table record keeps its 1920-byte layout");

inline constexpr int factoryTableCount = 216;
inline constexpr int firstFactoryTableEntry = 86;

/** The 216 table records in library order (entries 86-301), made once per process. */
const std::array<FactoryTableRecord, factoryTableCount>& getFactoryPresetTable();

} // namespace vorn
