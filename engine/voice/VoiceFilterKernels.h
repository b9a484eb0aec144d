#pragma once

#include "engine/dsp/lanes/KernelsByLevel.h"

namespace vorn
{

struct Voice;
struct VoiceFilter;
struct FilterSectionRows;
struct SvfCoefficients;

/** The voice filter's kernels at one instruction level (VoiceFilterKernels.inc, compiled per level by
    VoiceFilterKernels.cpp); voiceFilterKernels.taken() gives the level taken's. */
struct VoiceFilterKernels
{
    // The filter sections of as many voices as the kernel has lanes, their rows stepping alike
    // (rowsStepAlike): what filterPreparedRows gives for each (bit for bit where the kernel's multiply-adds
    // round apart, within a few roundings where they fuse).
    using StepLanes = void (*) (Voice* const* voices, FilterSectionRows* const* rows, const float* const* in,
                                float* const* out) noexcept;

    // How many voices' filter sections step side by side: 2 at baseline, 4 at avx2 and avx2Fma, 8 at avx512.
    int laneCount;
    // Two voices, rounded apart (the baseline's at every level, so that pairs give the scalar bits);
    // four voices (none at baseline; the avx2Fma kernel's at avx512, whose bits the eight lanes keep);
    // eight voices (avx512 only).
    StepLanes stepTwo, stepFour, stepEight;
    // Filter 1 and the parallel filter 2 of one settled voice, one per lane: bit for bit.
    void (*stepFirstAndParallel) (VoiceFilter& first, VoiceFilter& parallel, const float* in, const float* firstDriven,
                                  const float* parallelDriven, int m, float* firstOut, float* parallelOut) noexcept;
    // out[i] = driveTanhFloat (gains[i] x in[i]) x scales[i], and the same with one gain and scale: bit for bit.
    void (*driveRun) (const float* gains, const float* scales, const float* in, int n, float* out) noexcept;
    void (*driveRunHeld) (float gain, float scale, const float* in, int n, float* out) noexcept;
    // stageCoefficientRows (VoiceFilter.h): bit for bit.
    void (*stageCoefficientRows) (const double* arguments, const double* dampings, int n, double* frequencies,
                                  SvfCoefficients* mainStages, SvfCoefficients* butterworthStages) noexcept;
};

extern const KernelsByLevel<VoiceFilterKernels> voiceFilterKernels;

} // namespace vorn
