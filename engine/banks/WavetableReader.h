#pragma once

#include "engine/banks/Bank.h"
#include "engine/dsp/ClampOrLow.h"
#include "engine/dsp/PhaseWrap.h"

namespace vorn
{

namespace wavetableReaderDetail
{
constexpr int indexMask = Bank::frameSize - 1;
static_assert ((Bank::frameSize & indexMask) == 0, "the table size must be a power of two");

struct TableTap
{
    int i0, i1;
    float t;
};
} // namespace wavetableReaderDetail

/** Where readWavetable reads for one bank, frame position and mip level: the four tables (frames f0
    and f1 at levels m0 and m1) and the weights between them. It depends only on those inputs, so an
    oscillator whose bank, scan and level stay the same keeps it (planWavetableRead refreshes it
    when they change). An unset plan has no bank. */
struct WavetableReadPlan
{
    const Bank* bank = nullptr;
    int frames = 0;
    float scan = 0.0f;
    float mipLevel = 0.0f;
    const Bank::Frame* low0 = nullptr;  // frame f0, level m0
    const Bank::Frame* low1 = nullptr;  // frame f1, level m0
    const Bank::Frame* high0 = nullptr; // frame f0, level m1
    const Bank::Frame* high1 = nullptr; // frame f1, level m1
    float u = 0.0f;                     // frame weight
    float w = 0.0f;                     // level weight
};

/** The frame pair of a plan for a bank with frames frames in use at frame position scan: frames f0
    and f1 and the weight u between them. */
struct PlannedFrames
{
    int f0, f1;
    float u;
};

inline PlannedFrames planFrames (int frames, float scan) noexcept
{
    const int last = frames > 0 ? frames - 1 : 0;
    const float s = clampOrLow (scan, 0.0f, 1.0f);
    const float q = (float) last * s;
    const int f0 = (int) q;
    return { f0, f0 + 1 < last ? f0 + 1 : last, q - (float) f0 };
}

/** The level pair of a plan at a fractional mip level: levels m0 and m1 and the weight w between them. */
struct PlannedLevels
{
    int m0, m1;
    float w;
};

inline PlannedLevels planLevels (float mipLevel) noexcept
{
    constexpr int topLevel = Bank::numMipLevels - 1;
    const float m = clampOrLow (mipLevel, 0.0f, (float) topLevel);
    const int m0 = (int) m;
    return { m0, m0 + 1 < topLevel ? m0 + 1 : topLevel, m - (float) m0 };
}

/** Makes plan the plan of (bank, scan, mipLevel) unless it already is (compared by value: a
    non-number scan or level is planned anew every time, which gives the same plan). */
inline void planWavetableRead (const Bank& bank, float scan, float mipLevel, WavetableReadPlan& plan) noexcept
{
    const int frames = bank.framesInUse();
    if (plan.bank == &bank && plan.frames == frames && plan.scan == scan && plan.mipLevel == mipLevel)
        return;

    const PlannedFrames f = planFrames (frames, scan);
    const PlannedLevels m = planLevels (mipLevel);
    plan.bank = &bank;
    plan.frames = frames;
    plan.scan = scan;
    plan.mipLevel = mipLevel;
    plan.low0 = &bank.mipLevels[(size_t) f.f0][(size_t) m.m0];
    plan.low1 = &bank.mipLevels[(size_t) f.f1][(size_t) m.m0];
    plan.high0 = &bank.mipLevels[(size_t) f.f0][(size_t) m.m1];
    plan.high1 = &bank.mipLevels[(size_t) f.f1][(size_t) m.m1];
    plan.u = f.u;
    plan.w = m.w;
}

namespace wavetableReaderDetail
{
/** The table taps of a phase: wrapped into [0, 1), the index below it (masked into the table) and
    the weight of the one after. A tiny negative phase wraps to exactly 1.0, which would index one
    past the table: the mask reads index 0 there (the same point of the cycle); every other index is
    unchanged. A phase that is not a number reads index 0 and yields a non-number, without leaving
    the table. */
inline TableTap tapAt (double phase) noexcept
{
    phase = wrapPhase (phase);
    const double p = phase * (double) Bank::frameSize;
    const int whole = p >= 0.0 && p <= (double) Bank::frameSize ? (int) p : 0;
    TableTap tap;
    tap.i0 = whole & indexMask;
    tap.i1 = (tap.i0 + 1) & indexMask;
    tap.t = (float) (p - (double) whole);
    return tap;
}
} // namespace wavetableReaderDetail

/** The plan's four tables mixed at table index i: the frames by u, then the levels by w. withFrame
    false leaves the second frame out and withLevel false the upper level (what weighing them by a
    zero weight gives, up to the sign of a zero). Every read of a plan goes through this mix, so a
    run may mix a stretch of the tables once and interpolate in it. */
inline float mixPlannedTables (const WavetableReadPlan& plan, int i, bool withFrame, bool withLevel) noexcept
{
    const float u = plan.u;
    const auto frames = [&] (const Bank::Frame* f0, const Bank::Frame* f1) noexcept
    {
        return withFrame ? (1.0f - u) * (*f0)[(size_t) i] + u * (*f1)[(size_t) i] : (*f0)[(size_t) i];
    };
    const float low = frames (plan.low0, plan.low1);
    return withLevel ? (1.0f - plan.w) * low + plan.w * frames (plan.high0, plan.high1) : low;
}

/** readWavetable with its frame and level choice taken from a plan made for the same bank, scan
    and level: the tables mixed at the two taps (mixPlannedTables), then interpolated between them.
    The fast path leaves out the neighbouring frame when the frame weight is 0 and the upper level
    when the level weight is 0; the value is the same. */
inline float readPlannedWavetable (const WavetableReadPlan& plan, double phase, bool fastPath) noexcept
{
    const wavetableReaderDetail::TableTap tap = wavetableReaderDetail::tapAt (phase);
    const bool withFrame = ! (fastPath && plan.u == 0.0f);
    const bool withLevel = ! (fastPath && plan.w == 0.0f);
    return (1.0f - tap.t) * mixPlannedTables (plan, tap.i0, withFrame, withLevel)
         + tap.t * mixPlannedTables (plan, tap.i1, withFrame, withLevel);
}

/** The band-limited value of a bank at a phase (cycles; wrapped into [0, 1)), a frame position scan
    (0-1 across the bank's frames) and a fractional mip level (0-9), interpolated linearly between
    neighbouring samples, frames and levels. Reads only the mip levels, never the raw frames.

    fastPath skips the interpolation steps whose weight is exactly zero; the value is the same either
    way. Pure: called by the voices on the audio thread and by the wave displays on the message
    thread. Inline: the voices call it for every oscillator and sub-sample.

    The phase is wrapped with wrapPhase, which can round a tiny negative phase to exactly 1.0; the
    table index is therefore masked into the table. */
inline float readWavetable (const Bank& bank, double phase, float scan, float mipLevel, bool fastPath) noexcept
{
    WavetableReadPlan plan;
    planWavetableRead (bank, scan, mipLevel, plan);
    return readPlannedWavetable (plan, phase, fastPath);
}

} // namespace vorn
