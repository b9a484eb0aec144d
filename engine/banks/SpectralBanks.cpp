/*
 * Builds a bank by additive synthesis: each frame sums 96 harmonics whose amplitudes and phases
 * depend on the recipe id and the frame's morph position, then is scaled to its peak. The mip
 * levels are rebuilt once the frames are filled.
 */
#include "engine/banks/BuiltInBanks.h"

#include "engine/banks/BankRecipeMath.h"

#include <algorithm>
#include <cmath>

namespace vorn
{

namespace
{
constexpr int spectralFrames = 8;
constexpr int spectralHarmonics = 96;

using recipe::when;
using recipe::square;

// Amplitude of harmonic k at morph position c (0-1) of spectral recipe id.
double amplitude (int id, int k, double c) noexcept
{
    const double kd = k;
    switch (id)
    {
        case 200:
        {
            const double b = k == 1 ? 1.1 : std::exp (-kd / (24.0 * c + 10.0)) / std::pow (kd, 0.75);
            // Cuts a notch of up to 85 percent, its centre moving from harmonic 5 at c = 0 to 13
            // at c = 1.
            return b * (1.0 - 0.85 * std::exp (-square ((kd - (8.0 * c + 5.0)) / 1.4)));
        }
        case 201:
            // The first two peaks climb (3 to 10, 12 to 23) while the third falls from 28 to 18.
            return 0.85 * std::exp (-square ((kd - (7.0 * c + 3.0)) / 1.25)) + 0.55 * when (k == 1)
                 + 0.5 * std::exp (-square ((kd - (11.0 * c + 12.0)) / 2.1))
                 + 0.18 * std::exp (-square ((kd - (28.0 - 10.0 * c)) / 3.0));
        case 202:
            // The sine makes some amplitudes negative, which inverts those harmonics.
            return k == 1 ? 0.8 : std::sin (pi * kd * (0.26 * c + 0.13)) * std::exp (-kd / 30.0) / std::sqrt (kd);
        case 203:
            return 0.65 * std::exp (-square ((kd - (3.0 * c + 6.0)) / 1.1)) + 0.6 * when (k == 1) + 0.25 * when (k == 2)
                 + 0.45 * std::exp (-square ((kd - (17.0 - 7.0 * c)) / 1.3))
                 + 0.2 * std::exp (-square (0.5 * (kd - (12.0 * c + 31.0))));
        default:
            return 0.0;
    }
}

double phase (int id, int k, double c) noexcept
{
    // At c = 1, harmonic 7 gets 3 * 0.18 = 0.54.
    if (id == 202)
        return (double) (k % 4) * 0.18 * c;
    if (id == 203)
        return (double) (k % 3) * 0.3 * c;
    return 0.0;
}
} // namespace

std::shared_ptr<Bank> makeSpectralBank (int id)
{
    auto bank = std::make_shared<Bank>();
    bank->frameCount = spectralFrames;

    for (int i = 0; i < spectralFrames; ++i)
    {
        // The divisor is spectralFrames - 1, so the last frame lands exactly on c = 1; change both
        // together.
        const double c = (double) i / 7.0;
        const auto values = recipe::sumHarmonics (spectralHarmonics,
                                                  [id, c] (int k) { return amplitude (id, k, c); },
                                                  [id, c] (int k) { return phase (id, k, c); });
        // The floor avoids 0 / 0 for an unknown id, whose amplitudes are all zero.
        const double divisor = std::max (1e-9, recipe::peakOf (values));

        auto& frame = bank->frames[(size_t) i];
        for (int j = 0; j < Bank::frameSize; ++j)
            frame[(size_t) j] = (float) (values[(size_t) j] / divisor);
    }

    bank->rebuildMipLevels (true);
    return bank;
}

} // namespace vorn
