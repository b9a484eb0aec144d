#pragma once

#include "engine/parameters/ParameterTable.h"

#include <array>
#include <utility>

namespace filterTest
{
/** Every parameter at its default, with both filters on, driven and key-tracked, in the routing
    halfway between serial and parallel: the start the filter-row tests move from. */
inline std::array<float, vorn::parameterCount> drivenFiltersValues()
{
    namespace param = vorn::param;
    std::array<float, vorn::parameterCount> values {};
    for (int i = 0; i < vorn::parameterCount; ++i)
        values[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
    const std::pair<int, float> start[] {
        { param::filter1On, 1.0f },    { param::filter1Type, 1.0f },   { param::filter1Res, 0.4f },
        { param::filter1Drive, 6.0f }, { param::filter1Key, 0.5f },    { param::filter2On, 1.0f },
        { param::filter2Type, 3.0f },  { param::filter2Drive, 3.0f }, { param::filter2Key, 0.3f },
        { param::filterRouting, 0.5f },
    };
    for (const auto& [index, value] : start)
        values[(size_t) index] = value;
    return values;
}
} // namespace filterTest
