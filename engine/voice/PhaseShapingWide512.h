#pragma once

#include "engine/voice/OscillatorRunWide.h"

#include <cstdint>

namespace vorn
{

// The fused phase shaping and fold lanes eight doubles per instruction (AVX-512 F/DQ/BW/VL and FMA):
// in each lane the same operations in the same order as the four-lane fused form (shapePhasesWide,
// shapeMovingPhasesWide and foldValuesWide with fused), so the same bits and the same lanes left to the
// scalar code. Only at the avx512 instruction level; counts as the four-lane forms take them (multiples of 4).

/** shapePhasesWide's fused form, eight phases per instruction. */
void shapePhasesEight (const double* phases, int n, const RunPhaseShape& s, double* shaped, std::uint8_t* scalarLanes) noexcept;

/** shapeMovingPhasesWide's fused form, eight phases per instruction. */
void shapeMovingPhasesEight (const double* phases, int n, const MovingRunLanes& lanes, double* shaped, std::uint8_t* scalarLanes) noexcept;

/** foldValuesWide's fused form, eight values per instruction. */
void foldValuesEight (float* values, int count, const float* folds, int foldStride) noexcept;

/** bendExponentsWide, eight bends per instruction (its products and sums each rounded, as there). */
void bendExponentsEight (const float* bends, int count, double* exponents) noexcept;

} // namespace vorn
