#pragma once

#include "engine/parameters/ParameterTable.h"

namespace vorn::testing
{
// The index of the parameter with this identifier, -1 when there is none: short for the tests' tables.
constexpr int idx (const char* id) noexcept { return vorn::findParameterIndex (id); }
} // namespace vorn::testing
