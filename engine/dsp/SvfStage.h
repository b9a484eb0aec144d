#pragma once

namespace vorn
{

/** The four outputs of one state-variable filter step. bandpass is the band signal times the damping
    k (unity gain at the centre frequency); notch = lowpass + highpass. */
struct SvfOutputs
{
    float lowpass = 0.0f;
    float highpass = 0.0f;
    float bandpass = 0.0f;
    float notch = 0.0f;
};

/** The two integrator states of one topology-preserving (trapezoidal) state-variable filter. */
struct SvfStage
{
    double s1 = 0.0;
    double s2 = 0.0;

    /** One step with warped frequency g = tan(pi fc / rate) and damping k = 1 / Q. A state that
        becomes non-finite or larger than 1e8 is cleared and the step outputs 0, so the stage recovers
        on the next step. */
    SvfOutputs tick (float input, double g, double k) noexcept;
};

} // namespace vorn
