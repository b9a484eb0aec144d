#pragma once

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

} // namespace vorn
