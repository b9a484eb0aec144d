#pragma once

#include "engine/banks/Bank.h"
#include "engine/banks/WavetableReader.h"
#include "engine/dsp/PhaseWrap.h"
#include "engine/voice/BendExponentCache.h"
#include "engine/voice/MipCache.h"

#include <cmath>

namespace vorn
{

/** The mip level for an oscillator at frequency (Hz) with hard sync factor sync, at sub-sample rate
    rate: log2 of the table step sync x frequency x 1024 / rate, and 0 when the step is at most 1. */
float mipLevelFor (double frequency, float sync, double rate) noexcept;


/** The phase shaping steps after the wrap: bend, asymmetry, hard sync and phase distortion, each
    skipped at its neutral setting. */
double shapePhase (double p, float bend, float asymmetry, float sync, float distortion) noexcept;

/** mipLevelFor, remembered in cache (may be null) for (frequency, sync). */
float cacheMipLevel (double frequency, float sync, double rate, MipCache* cache) noexcept;

namespace oscillatorShapingDetail
{
constexpr float foldIdentityFloor = 1.0f / 536870912.0f; // 2^-29: below it the fold formula is not exact
} // namespace oscillatorShapingDetail

/** With no fold, a sample within -1..1 (and not too small for the formula to be exact) comes out as
    it went in, so the fold can be skipped. */
inline bool foldLeavesUnchanged (float v, float k) noexcept
{
    const float magnitude = std::abs (v);
    return k == 0.0f && magnitude >= oscillatorShapingDetail::foldIdentityFloor && magnitude <= 1.0f;
}

/** Folds v back into [-1, 1] with fold amount k (0-6): identity for k = 0 inside [-1, 1]. */
inline float wavefold (float v, float k) noexcept
{
    if (foldLeavesUnchanged (v, k))
        return v;

    const double t = wrapPhase ((((double) k + 1.0) * (double) v + 1.0) * 0.25);
    return (float) (1.0 - 4.0 * std::abs (t - 0.5));
}

/** The phase shaping chain of one oscillator: wrap, bend, asymmetry, hard sync and phase distortion
    of the read phase, the band-limited read at the mip level for (frequency, sync), then the
    wavefold. group points at the oscillator's scan, bend, asymmetry, sync, fold and phase
    distortion values (in that order). cache (may be null) remembers the mip level per
    (frequency, sync) and the read plan per (bank, scan, level); bendCache (may be null) the bend
    exponent. Neutral settings skip their step; the result is the same. */
inline float shapeOscillator (const Bank& bank, const float* group, double phase, double frequency, double rate,
                              bool fastPath, MipCache* cache, BendExponentCache* bendCache = nullptr) noexcept
{
    const float scan = group[0];
    const float bend = group[1];
    const float asymmetry = group[2];
    const float sync = group[3];
    const float fold = group[4];
    const float distortion = group[5];

    double p = wrapPhase (phase);
    if (bend != 0.0f || asymmetry != 0.0f || sync != 1.0f || distortion != 0.0f)
        p = bendCache != nullptr ? shapePhase (p, bend, asymmetry, sync, distortion, *bendCache)
                                 : shapePhase (p, bend, asymmetry, sync, distortion);

    const float level = cache != nullptr && cache->frequency == frequency && cache->sync == sync
                            ? cache->level
                            : cacheMipLevel (frequency, sync, rate, cache);

    // The fold's identity case inline, so that an unfolded oscillator costs no call.
    float v;
    if (cache != nullptr)
    {
        planWavetableRead (bank, scan, level, cache->plan);
        v = readPlannedWavetable (cache->plan, p, fastPath);
    }
    else
    {
        v = readWavetable (bank, p, scan, level, fastPath);
    }
    return foldLeavesUnchanged (v, fold) ? v : wavefold (v, fold);
}

} // namespace vorn
