#pragma once

namespace vorn
{

/** Antiderivative of the distortion curve of `DistortionMode` mode: 0 tanh (ln cosh x, written so that
    it cannot overflow), 1 hard clip to -1..1, any other mode the sine fold (-cos x). */
double distortionAntiderivative (double x, int mode) noexcept;

/** The antialiased distortion output for the step from the previous drive input p to the current one
    v: the mean of the curve over [p, v] (difference of antiderivatives over the step), or the curve at
    the midpoint when the step is below 1e-4, where the quotient would lose its precision. */
double distortionShaperValue (double v, double p, int mode) noexcept;

/** The same with the antiderivatives at v and p already at hand (a caller that keeps the previous
    step's value saves one evaluation per step); identical results. */
double distortionShaperValue (double v, double p, double antiderivativeV, double antiderivativeP, int mode) noexcept;

} // namespace vorn
