#pragma once

namespace vorn
{

/** out[i] = (float) cycleSine (phases[i]) for i < n, bit for bit at every instruction level, a register
    of phases (two to eight) per instruction: for a run of sine phases (the sub oscillator's, say) worked
    out before they are mixed. */
void cycleSineRun (const double* phases, int n, float* out) noexcept;

} // namespace vorn
