#pragma once

#include "library/FactoryLibrary.h"

namespace vorn::testing
{
// The record behind a factory list entry (entries before factoryInitEntryCount have none).
inline const FactoryPreset& entryRecord (int entry)
{
    return getFactoryLibrary()[(size_t) (entry - factoryInitEntryCount)];
}
} // namespace vorn::testing
