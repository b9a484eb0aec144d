#pragma once

#include "engine/dsp/Exp2Polynomial.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorn
{

/** tanh x worked wholly in single precision, for the filter drive over runs of sub-samples: below
    |x| = 1/4 its odd Taylor polynomial to x^13, up to 22 as 1 - 2 / (2^(2|x| / ln 2) + 1) with 2^y
    as 2^round(y) x (1 + f R(f)) (R the exp2 polynomial's coefficients in float), beyond that +-1.
    Relative error below 1e-6. Zeros keep their sign, denormals pass unchanged, infinities give +-1
    and NaN stays NaN. The filter's kernels (VoiceFilterKernels: driveRun, driveRunHeld) give the same
    bits a register at a time. */
namespace filterDriveDetail
{
inline constexpr float small = 0.25f;
inline constexpr float large = 22.0f;
inline constexpr float twoOverLn2 = 2.8853900817779268f;
inline constexpr float taylor[] { -1.0f / 3.0f, 2.0f / 15.0f, -17.0f / 315.0f, 62.0f / 2835.0f, -1382.0f / 155925.0f,
                                  21844.0f / 6081075.0f };
inline constexpr float exp2Terms[] { (float) exp2PolynomialDetail::coefficients[0], (float) exp2PolynomialDetail::coefficients[1],
                                     (float) exp2PolynomialDetail::coefficients[2], (float) exp2PolynomialDetail::coefficients[3],
                                     (float) exp2PolynomialDetail::coefficients[4], (float) exp2PolynomialDetail::coefficients[5],
                                     (float) exp2PolynomialDetail::coefficients[6] };

// 2^y for 0 <= y <= 64: y = k + f, k the nearest integer (ties to even), f in [-1/2, 1/2].
inline float exp2Float (float y) noexcept
{
    const auto k = (std::int32_t) std::nearbyint (y);
    const float f = y - (float) k;
    const float f2 = f * f;
    const float f4 = f2 * f2;
    constexpr const float* c = exp2Terms;
    const float r = (c[0] + f * c[1]) + f2 * (c[2] + f * c[3]) + f4 * ((c[4] + f * c[5]) + f2 * c[6]);
    const std::uint32_t scaleBits = (std::uint32_t) (k + 127) << 23;
    float scale = 0.0f;
    std::memcpy (&scale, &scaleBits, sizeof (scale));
    return (1.0f + f * r) * scale;
}

inline float taylorTanh (float x) noexcept
{
    const float z = x * x;
    constexpr const float* c = taylor;
    return x * (1.0f + z * (c[0] + z * (c[1] + z * (c[2] + z * (c[3] + z * (c[4] + z * c[5]))))));
}
} // namespace filterDriveDetail

inline float driveTanhFloat (float x) noexcept
{
    using namespace filterDriveDetail;
    if (std::isnan (x))
        return x;
    const float a = std::abs (x);
    if (a < small)
        return taylorTanh (x);
    const float e = exp2Float ((a < large ? a : large) * twoOverLn2);
    return std::copysign (1.0f - 2.0f / (e + 1.0f), x);
}

} // namespace vorn
