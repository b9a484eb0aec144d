#pragma once

#include "engine/dsp/InstructionLevel.h"

namespace vorn
{

/** A family's table of kernels, one entry per instruction level (baseline, avx2, avx2Fma, avx512), each
    a struct of function pointers the family defines. taken() is the one place a call site asks which
    level's kernels to run: the level taken (instructionLevel(), lowered by InstructionLevelSetting). */
template <typename Kernels>
struct KernelsByLevel
{
    Kernels at[4];

    const Kernels& taken() const noexcept { return at[(int) instructionLevel()]; }
    const Kernels& operator[] (InstructionLevel level) const noexcept { return at[(int) level]; }
};

} // namespace vorn
