#include "engine/voice/OscillatorShaping.h"

#include "engine/dsp/MathConstants.h"
#include "engine/dsp/PhaseWrap.h"

#include <algorithm>
#include <cmath>

namespace vorn
{

float mipLevelFor (double frequency, float sync, double rate) noexcept
{
    const double n = (double) sync * frequency * (double) Bank::frameSize / rate;
    if (n <= 1.0)
        return 0.0f;
    return std::max ((float) std::log2 (n), 0.0f);
}

float wavefold (float v, float k) noexcept
{
    if (foldLeavesUnchanged (v, k))
        return v;

    const double t = wrapPhase ((((double) k + 1.0) * (double) v + 1.0) * 0.25);
    return (float) (1.0 - 4.0 * std::abs (t - 0.5));
}

double shapePhase (double p, float bend, float asymmetry, float sync, float distortion) noexcept
{
    if (bend != 0.0f)
        p = std::pow (p, (double) std::exp2 (2.0f * bend));

    if (asymmetry != 0.0f)
    {
        const double m = (double) (0.49f * asymmetry + 0.5f);
        p = p < m ? p * 0.5 / m : (p - m) * 0.5 / (1.0 - m) + 0.5;
    }

    if (sync != 1.0f)
        p = wrapPhase ((double) sync * p);

    if (distortion != 0.0f)
        p = p + std::sin (twoPi * p) * (double) distortion * 0.45;

    return p;
}

float cacheMipLevel (double frequency, float sync, double rate, MipCache* cache) noexcept
{
    const float level = mipLevelFor (frequency, sync, rate);
    if (cache != nullptr)
        *cache = { frequency, sync, level };
    return level;
}

} // namespace vorn
