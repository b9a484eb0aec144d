#pragma once

#include "engine/banks/Bank.h"
#include "engine/voice/MipCache.h"

namespace vorn
{

/** The mip level for an oscillator at frequency (Hz) with hard sync factor sync, at sub-sample rate
    rate: log2 of the table step sync x frequency x 1024 / rate, and 0 when the step is at most 1. */
float mipLevelFor (double frequency, float sync, double rate) noexcept;

/** Folds v back into [-1, 1] with fold amount k (0-6): identity for k = 0 inside [-1, 1]. */
float wavefold (float v, float k) noexcept;

/** The phase shaping chain of one oscillator: wrap, bend, asymmetry, hard sync and phase distortion
    of the read phase, the band-limited read at the mip level for (frequency, sync), then the
    wavefold. group points at the oscillator's scan, bend, asymmetry, sync, fold and phase
    distortion values (in that order). cache (may be null) remembers the mip level per
    (frequency, sync). Neutral settings skip their step; the result is the same. */
float shapeOscillator (const Bank& bank, const float* group, double phase, double frequency, double rate,
                       bool fastPath, MipCache* cache) noexcept;

} // namespace vorn
