#pragma once

namespace vorn
{

/** The modulation effect's LFO values and phaser allpass coefficients of a run: for each of count
    positions (the channels' LFO phases, left and right of each sample side by side), lfo[i] =
    (float) cycleSine (positions[i]) and g[i] the phaser coefficient (phaserAllpassCoefficient) of the
    centre 300 Hz x 2^(3 (depth x lfo[i] + 1)), at most 0.4 x sampleRate (a centre that is not a number
    taking that limit). depth x lfo must lie in -1..1. Bit for bit as the scalar functions at every
    instruction level, a register of positions at a time. */
void modulationSweeps (const double* positions, int count, float depth, double sampleRate, float* lfo, float* g) noexcept;

} // namespace vorn
