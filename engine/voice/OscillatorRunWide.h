#pragma once

#include "engine/banks/WavetableReader.h"

#include <cstdint>

namespace vorn
{

/** The phase shaping of a run with its settings worked out: which steps run and their constants (the
    bend exponent in (0, 64], the asymmetry's knee and slopes, the sync multiple, the distortion). */
struct RunPhaseShape
{
    bool bend = false, asymmetry = false, sync = false, distortion = false;
    double exponent = 1.0, knee = 0.5, rise = 1.0, fall = 1.0, syncMultiple = 1.0, distortionAmount = 0.0;
};

/** A run whose shaping values move, sub-sample by sub-sample (up to size of them): the phase shaping
    steps each sub-sample takes with their constants (a sub-sample whose bend exponent lies outside
    (0, 64] is marked scalarOnly), and its read plan as the offsets of its four tables (low0, low1,
    high0, high1) from the first table of the bank's levels (each plus its level's offset), with its
    frame and level weights. */
struct MovingRunLanes
{
    static constexpr int size = 64;
    enum : std::uint8_t
    {
        bendStep = 1,
        asymmetryStep = 2,
        syncStep = 4,
        distortionStep = 8,
        scalarOnly = 16
    };
    std::uint8_t steps[size];
    int sharedSteps = -1; // the steps every sub-sample takes where all take the same ones (-1: not known)
    double exponent[size], knee[size], rise[size], fall[size], sync[size], distortion[size];
    std::int32_t tables[4][size];
    std::int32_t levelOffsets[2] {}; // added to the offsets of the lower (low0, low1) and upper (high0, high1) level tables
    float u[size], w[size];
};

/** count shaped phases (a multiple of 8, at most 64) read through one plan, eight per instruction:
    readPlannedWavetable's values with the plan's second frame left out unless withFrame and its upper
    level unless withLevel; rewrap wraps the phases first (needed where they may lie outside [0, 1]).
    The taps are taken in fixed point, the wrap with them: each phase's place in the cycle rounded to
    2^-42, so that a weight rounds one float step from the scalar one's at most (phases 2^9 cycles or
    more from zero, and non-numbers, take the scalar taps). Where the taps lie close together the
    tables are mixed once over their span and each phase interpolates in the mix. Where frames and
    levels both mix, each table is weighed at once by its product of the two weights (a float step or
    so from mixing frames, then levels). Only where takesAtLeast (InstructionLevel::avx2). */
void readThroughPlanWide (const WavetableReadPlan& plan, bool withFrame, bool withLevel, const double* shaped, int count,
                          bool rewrap, float* out) noexcept;

/** heldPhases (the phases of a held step worked out directly), four per instruction with the same
    values. Only where takesAtLeast (InstructionLevel::avx2). */
void heldPhasesWide (double phase, double step, int n, double* before) noexcept;

/** What a run adds to each phase of a held step it works out, rounded as phase + (double) (x[j] x
    amount) + (double) offsets[j] (amounts[j] where amounts is given, else amount; a null x or offsets
    adds nothing of its part). */
struct HeldPhaseAdditions
{
    const float* x = nullptr;
    const float* amounts = nullptr;
    float amount = 0.0f;
    const float* offsets = nullptr;
};

/** heldPhasesWide with additions added to each phase in the same pass. Only where takesAtLeast (InstructionLevel::avx2). */
void heldPhasesAddedWide (double phase, double step, int n, const HeldPhaseAdditions& added, double* before) noexcept;

/** heldPhasesWide, returning heldPhaseRun's cycle ends (bit j set where step j ends a cycle) taken
    from the whole parts the lanes work out: for a phase in [0, 1), a step in [0, 0.5) and n from 1
    to 64. Only where takesAtLeast (InstructionLevel::avx2). */
std::uint64_t heldPhasesAndEndsWide (double phase, double step, int n, double* before) noexcept;

/** heldPhasesAndEndsWide with additions added to each phase in the same pass (the cycle ends are those
    of the phases without them). Only where takesAtLeast (InstructionLevel::avx2). */
std::uint64_t heldPhasesAndEndsAddedWide (double phase, double step, int n, const HeldPhaseAdditions& added, double* before) noexcept;

/** (float) cycleSine of the first count phases (a multiple of 4) with the phase shaping kernels of the
    level taken, bit for bit as cycleSine. Only where takesAtLeast (InstructionLevel::avx2). */
void cycleSinesWide (const double* phases, int count, float* out) noexcept;

/** The table reads of a moving run's first count shaped phases (a multiple of 8), eight per
    instruction, each through its own plan (readPlannedWavetable's arithmetic lane by lane; the taps
    in fixed point as readThroughPlanWide takes them, so a weight lies one float step from the scalar
    one at most; the fast path leaves out a lane's second frame at a zero frame weight and its upper
    level at a zero level weight); levels is the bank's first table. Only where takesAtLeast (InstructionLevel::avx2). */
void readMovingEightsWide (const float* levels, const MovingRunLanes& lanes, int count, const double* shaped, bool rewrap,
                           bool fastPath, float* out) noexcept;

/** readMovingEightsWide where every sub-sample reads plan's four tables at plan's level weight and
    only the frame weights u move: the levels mixed once over the stretch of table the taps read,
    then each sub-sample's frames at its taps (the same operations in another order: each value within
    a few float steps of readPlannedWavetable's). False (nothing read) where the taps spread too far
    for that to pay. Only where takesAtLeast (InstructionLevel::avx2). */
bool readMovingFrameWeightsWide (const WavetableReadPlan& plan, const float* u, int count, const double* shaped, bool rewrap,
                                 bool fastPath, float* out) noexcept;

} // namespace vorn
