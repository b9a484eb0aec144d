#pragma once

#include "engine/banks/WavetableReader.h"

namespace vorn
{

/** The held read of TableReadKernels at the avx2 and avx2Fma levels, kept in 256-bit intrinsics: the
    kernel written over the lanes gives the same bits but measured 10 to 20 % slower there where the
    taps spread over more than 100 table values (the 512-bit and baseline kernels are as fast or
    faster). Only where takesAtLeast (InstructionLevel::avx2), x86-64 with GCC or Clang. */
void readThroughPlanWide256 (const WavetableReadPlan& plan, bool withFrame, bool withLevel, const double* shaped, int count, bool rewrap,
                             float* out) noexcept;

} // namespace vorn
