#pragma once

#include "engine/VornProcessor.h"

namespace vorn::testing
{
// Sets a parameter to a plain value (in its own units) the way a host would, notifying listeners.
inline void setPlain (VornProcessor& p, int index, float value)
{
    auto* parameter = p.parameterObjects[(size_t) index];
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace vorn::testing
