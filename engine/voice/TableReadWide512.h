#pragma once

#include "engine/banks/WavetableReader.h"

namespace vorn
{

/** How a 512-bit read ended: read, not read because its taps spread too far for the mix over their
    span to pay (as readMovingFrameWeightsWide's false), or not read because a phase lies outside the
    fixed-point taps' range (the 256-bit read then reads the run, taking the scalar taps). */
enum class WideRead512
{
    read,
    spreadTooFar,
    outsideFixedPoint
};

/** readThroughPlanWide in 512-bit lanes, each value bit for bit the 256-bit read's: the same taps
    and the same mixing and interpolation lane by lane. Where the taps' span is short, its values sit
    in registers and each tap picks its two by permutes instead of gathers; the tables are mixed once
    over the span for taps spread up to twice as far as the 256-bit read mixes them (the same
    values: it only mixes at each tap instead). Never spreadTooFar.
    Only at the avx512 instruction level. */
WideRead512 readThroughPlanWide512 (const WavetableReadPlan& plan, bool withFrame, bool withLevel, const double* shaped,
                                    int count, float* out) noexcept;

/** readMovingFrameWeightsWide in 512-bit lanes, each value bit for bit the 256-bit read's, short
    spans read by permutes as above. Only at the avx512 instruction level. */
WideRead512 readMovingFrameWeightsWide512 (const WavetableReadPlan& plan, const float* u, int count, const double* shaped,
                                           bool fastPath, float* out) noexcept;

} // namespace vorn
