#pragma once

// The engine's 512-bit paths give the same bits as its 256-bit fused paths. A render test runs once with
// them taken (where the processor has them) and once without; this holds the setting for one render and
// puts it back after.
#include "engine/dsp/ProcessorFeatures.h"

#include <vector>

namespace enginetest
{
struct Avx512PathsSetting
{
    // Never takes the paths where the processor lacks them.
    explicit Avx512PathsSetting (bool taken) : before (vorn::avx512PathsTaken)
    {
        vorn::avx512PathsTaken = taken && vorn::processorHasAvx512;
    }
    ~Avx512PathsSetting() { vorn::avx512PathsTaken = before; }
    Avx512PathsSetting (const Avx512PathsSetting&) = delete;
    Avx512PathsSetting& operator= (const Avx512PathsSetting&) = delete;

    const bool before;
};

// The settings a render test goes through on this processor: without the 512-bit paths always, with
// them where the processor has them.
inline std::vector<bool> avx512SettingsToTry()
{
    if (vorn::processorHasAvx512)
        return { true, false };
    return { false };
}
} // namespace enginetest
