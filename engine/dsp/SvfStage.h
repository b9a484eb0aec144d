#pragma once

#include <cmath>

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

/** The per-step constants of a stage for warped frequency g and damping k: g + k and the divisor
    1 + g (g + k), worked out once for as long as g and k hold (a step computes them the same way). */
struct SvfCoefficients
{
    double g = 0.0;
    double k = 0.0;
    double gPlusK = 0.0;
    double divisor = 1.0;

    static SvfCoefficients of (double g, double k) noexcept
    {
        const double gPlusK = g + k;
        return { g, k, gPlusK, 1.0 + g * gPlusK };
    }
};

/** The two integrator states of one topology-preserving (trapezoidal) state-variable filter. */
struct SvfStage
{
    double s1 = 0.0;
    double s2 = 0.0;

    /** One step with warped frequency g = tan(pi fc / rate) and damping k = 1 / Q. A state that
        becomes non-finite or larger than 1e8 is cleared and the step outputs 0, so the stage recovers
        on the next step. */
    SvfOutputs tick (float input, double g, double k) noexcept { return tick (input, SvfCoefficients::of (g, k)); }

    /** The same step with the constants of (g, k) worked out beforehand. */
    SvfOutputs tick (float input, const SvfCoefficients& c) noexcept
    {
        const double x = (double) input;
        const double hp = (x - c.gPlusK * s1 - s2) / c.divisor;
        const double d1 = c.g * hp;
        const double bp = d1 + s1;
        s1 = bp + d1;
        const double d2 = c.g * bp;
        const double lp = d2 + s2;
        s2 = lp + d2;

        // The comparisons are false for NaN, so NaN states fail the "still healthy" test too.
        if (! (std::abs (s1) <= 1.0e8 && std::abs (s2) <= 1.0e8))
        {
            s1 = 0.0;
            s2 = 0.0;
            return {};
        }

        return { (float) lp, (float) hp, (float) (c.k * bp), (float) (lp + hp) };
    }
};

} // namespace vorn
