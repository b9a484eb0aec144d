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

/** The same outputs in double precision, without the notch. */
struct SvfSignals
{
    double lowpass = 0.0;
    double highpass = 0.0;
    double bandpass = 0.0;
};

/** The per-step constants of a stage for warped frequency g and damping k, worked out once for as
    long as g and k hold: a1 = 1 / (1 + g (g + k)), a2 = g a1, a3 = g a2. With them a step needs no
    division and its integrator states depend on each other through two products only. */
struct SvfCoefficients
{
    // No default values, so that arrays of rows cost nothing until they are filled.
    double k;
    double a1;
    double a2;
    double a3;

    static SvfCoefficients of (double g, double k) noexcept
    {
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        return { k, a1, a2, g * a2 };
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

    /** Sets a state below 1e-100 in size to 0, so that a decaying tail ends in zeros instead of running
        on in subnormal numbers (slow on most processors) where flush-to-zero is not set. A state that
        small adds nothing a float output can hold. */
    void flushTiny() noexcept
    {
        s1 = std::abs (s1) < 1.0e-100 ? 0.0 : s1;
        s2 = std::abs (s2) < 1.0e-100 ? 0.0 : s2;
    }

    /** The same step with the constants of (g, k) worked out beforehand. */
    SvfOutputs tick (float input, const SvfCoefficients& c) noexcept
    {
        const SvfSignals o = step ((double) input, c);
        return { (float) o.lowpass, (float) o.highpass, (float) o.bandpass, (float) (o.lowpass + o.highpass) };
    }

    /** The step in double precision: low-pass, high-pass and k x band-pass (the notch is low-pass +
        high-pass). */
    SvfSignals step (double x, const SvfCoefficients& c) noexcept
    {
        const double v3 = x - s2;
        const double bp = c.a1 * s1 + c.a2 * v3;
        const double lp = s2 + (c.a2 * s1 + c.a3 * v3);
        s1 = bp + bp - s1;
        s2 = lp + lp - s2;

        // The comparisons are false for NaN, so NaN states fail the "still healthy" test too.
        if (! (std::abs (s1) <= 1.0e8 && std::abs (s2) <= 1.0e8))
        {
            s1 = 0.0;
            s2 = 0.0;
            return {};
        }
        const double kbp = c.k * bp;
        return { lp, x - kbp - lp, kbp };
    }
};

} // namespace vorn
