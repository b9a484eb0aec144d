#include "engine/voice/OscillatorShaping.h"

#include "engine/dsp/MathConstants.h"
#include "engine/dsp/PhaseWrap.h"
#include "engine/banks/WavetableReader.h"

#include <algorithm>
#include <cmath>

namespace vorn
{

namespace
{
constexpr float foldIdentityFloor = 1.0f / 536870912.0f; // 2^-29: below it the fold formula is not exact

// With no fold, a sample within -1..1 (and not too small for the formula to be exact) comes out as it
// went in, so the fold can be skipped.
inline bool foldLeavesUnchanged (float v, float k) noexcept
{
    const float magnitude = std::abs (v);
    return k == 0.0f && magnitude >= foldIdentityFloor && magnitude <= 1.0f;
}
} // namespace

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

float shapeOscillator (const Bank& bank, const float* group, double phase, double frequency, double rate,
                       bool fastPath, MipCache* cache) noexcept
{
    const float scan = group[0];
    const float bend = group[1];
    const float asymmetry = group[2];
    const float sync = group[3];
    const float fold = group[4];
    const float distortion = group[5];

    double p = wrapPhase (phase);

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

    float level;
    if (cache != nullptr && cache->frequency == frequency && cache->sync == sync)
    {
        level = cache->level;
    }
    else
    {
        level = mipLevelFor (frequency, sync, rate);
        if (cache != nullptr)
            *cache = { frequency, sync, level };
    }

    // The fold's identity case inline, so that an unfolded oscillator costs no call.
    const float v = readWavetable (bank, p, scan, level, fastPath);
    return foldLeavesUnchanged (v, fold) ? v : wavefold (v, fold);
}

} // namespace vorn
