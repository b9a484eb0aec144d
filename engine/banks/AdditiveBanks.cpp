/*
 * Computes wavetable frames by additive synthesis from closed formulas. For each frame, the bank
 * builder hands amplitude and phase to the harmonic summer as callbacks, scales the resulting
 * cycle to a peak of 1, and finally derives the band-limited levels. The frame index is the
 * variable that makes the timbre move across a bank.
 */
#include "engine/banks/BuiltInBanks.h"

#include "engine/banks/BankRecipeMath.h"

#include <cmath>

namespace vorn
{

namespace
{
constexpr int additiveFrames = 8;
constexpr int additiveHarmonics = 48;

using recipe::when;
using recipe::square;

// Amplitude of harmonic k in frame i of additive recipe id; 0 for unknown ids.
double amplitude (int id, int k, int i) noexcept
{
    // Here id_ is the frame index as a double, not the recipe id, so the formulas can mix it with
    // fractions without integer division.
    const double kd = k, id_ = i;
    const bool odd = (k % 2) == 1;

    switch (id)
    {
        case 1:  return odd ? std::exp (-kd / (2.0 * id_ + 3.0)) / kd : 0.0;
        // Two bumps climb with the frame: their centres go from harmonics 10 and 3 in frame 0 to
        // 24 and 14.9 in frame 7.
        case 2:  return (0.35 * std::exp (-square ((kd - (2.0 * id_ + 10.0)) / 3.0))
                         + 0.7 * std::exp (-square ((kd - (1.7 * id_ + 3.0)) / 1.8))) / std::sqrt (kd)
                        + 0.4 * when (k == 1);
        // Terms that land on the same harmonic add up: in frame 6 both 2 * i + 7 and i + 13 are
        // 19, giving 0.28 + 0.12 = 0.4.
        case 3:  return when (k == 1) + 0.5 * when (k == i + 3) + 0.28 * when (k == 2 * i + 7) + 0.12 * when (k == i + 13);
        case 4:  return std::exp (-kd / (4.0 * id_ + 4.0)) / std::pow (kd, 0.65);
        case 5:  return std::exp (-kd / (2.0 * id_ + 5.0)) * (odd ? 1.0 : 0.28) / kd;
        case 6:  return std::exp (-square ((kd - (1.4 * id_ + 2.0)) / 0.7)) / std::sqrt (kd) + 0.3 * when (k == 1);
        case 7:  return std::sin (pi * kd * (0.055 * id_ + 0.08)) / kd;
        // The divisor cycles through 2, 3, 4, 5 and repeats from frame 4; frame 1 favours
        // harmonics 1, 4, 7 and so on.
        case 8:  return std::exp (-kd / 15.0) * (k % ((i % 4) + 2) == 1 ? 1.0 : 0.05) / std::sqrt (kd);
        case 9:
            switch (k)
            {
                case 1: return 1.0;
                case 2: return 0.1 * id_ + 0.2;
                case 4: return 0.7;
                case 8: return 0.08 * id_;
                default: return 0.0;
            }
        case 10: return std::exp (-square ((kd - (id_ + 4.0)) / 2.5)) * (odd ? 1.0 : 0.1) + 0.25 * when (k == 1);
        case 11: return when (k == 1) + 0.7 * when (k == i + 5) + 0.4 * when (k == 17 - i) + 0.2 * when (k == i + 23);
        case 12: return std::pow (std::cos (kd * (0.07 * id_ + 0.13)), 4.0) * std::exp (-kd / 20.0) / kd;
        case 13: return std::sin (kd * kd * (0.033 * id_ + 0.12)) * std::exp (-kd / (3.0 * id_ + 5.0)) / std::sqrt (kd);
        case 14:
            if (k == 1)
                return 1.0;
            return k % 3 == 0 ? 0.5 * std::exp (-kd / (3.0 * id_ + 3.0)) : 0.0;
        // Odd harmonics alternate in sign (1, -3, 5, -7) and their roll-off exponent eases from 2
        // in frame 0 to 0.88 in frame 7.
        case 15: return odd ? (((k - 1) / 2) % 2 == 0 ? 1.0 : -1.0) / std::pow (kd, 2.0 - 0.16 * id_) : 0.0;
        case 16: return std::exp (-square ((kd - (3.0 * id_ + 15.0)) / (id_ + 2.0))) / std::sqrt (kd) + 0.07 * when (k == 1);
        case 17: return std::exp (-kd / 12.0) * std::sin ((0.17 * id_ + 0.5) * kd) / kd + 0.5 * when (k == 1);
        default: return 0.0;
    }
}

double phase (int id, int k, int i) noexcept
{
    // Offset in radians, so frame 0 has none; harmonic 5 in frame 3 gets 2 * 0.14 * 3 = 0.84.
    return id >= 11 && id <= 17 ? (double) (k % 3) * 0.14 * (double) i : 0.0;
}
} // namespace

std::shared_ptr<Bank> makeAdditiveBank (int id)
{
    auto bank = std::make_shared<Bank>();
    bank->frameCount = additiveFrames;

    for (int i = 0; i < additiveFrames; ++i)
    {
        const auto values = recipe::sumHarmonics (additiveHarmonics,
                                                  [id, i] (int k) { return amplitude (id, k, i); },
                                                  [id, i] (int k) { return phase (id, k, i); });
        // Stays 0 for an unknown id, whose harmonics are all skipped; the division below is then
        // avoided and the frame remains silent.
        const double peak = recipe::peakOf (values);

        auto& frame = bank->frames[(size_t) i];
        for (int j = 0; j < Bank::frameSize; ++j)
            frame[(size_t) j] = (float) (peak > 0.0 ? values[(size_t) j] / peak : values[(size_t) j]);
    }

    // Must follow both the frame writes and frameCount, because the rebuild reads the frames in
    // use to make their levels.
    bank->rebuildMipLevels (true);
    return bank;
}

} // namespace vorn
