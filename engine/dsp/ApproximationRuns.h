#pragma once

namespace vorn
{

/** out[i] = (float) cycleSine (phases[i]) for i < n, bit for bit, two phases per instruction: for a
    run of sine phases (the sub oscillator's, say) worked out before they are mixed. */
void cycleSineRun (const double* phases, int n, float* out) noexcept;

/** out[i] = driveTanh (x[i]) for i < n, bit for bit (NaN for NaN), two values per instruction: for a
    run of drive inputs worked out before the filter that takes them. out may be x. */
void driveTanhRun (const float* x, int n, float* out) noexcept;

} // namespace vorn
