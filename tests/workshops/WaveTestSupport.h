#pragma once

// Helpers shared by the wave editor tests: what a processor holds in its bank and table slots, and
// a parameter set the way the host would set it.
#include "engine/VornProcessor.h"
#include "tests/engine/SetPlainParameter.h"

#include <atomic>
#include <memory>

namespace wavetest
{
inline std::shared_ptr<const vorn::Bank> bankOf (VornProcessor& p, int slot)
{
    return std::atomic_load (&p.banks[(size_t) slot]);
}

inline std::shared_ptr<const vorn::StepTable> tableOf (VornProcessor& p, int slot)
{
    return std::atomic_load (&p.tables[(size_t) slot]);
}

using vorn::testing::setPlain;
} // namespace wavetest
