/*
 * Samples four basic waveforms over one cycle into a new bank, then cleans them and builds their
 * levels.
 */
#include "engine/banks/DefaultBank.h"

#include "engine/dsp/MathConstants.h"

#include <cmath>

namespace vorn
{

std::shared_ptr<Bank> makeDefaultBank()
{
    auto bank = std::make_shared<Bank>();
    bank->frameCount = 4;

    for (int j = 0; j < Bank::frameSize; ++j)
    {
        // Phase from 0 to just below 1; sample 512 is 0.5, giving triangle 1, saw 0 and square -1.
        const double a = (double) j / Bank::frameSize;
        bank->frames[0][(size_t) j] = (float) std::sin (twoPi * a);
        bank->frames[1][(size_t) j] = (float) (1.0 - 4.0 * std::abs (a - 0.5));
        bank->frames[2][(size_t) j] = (float) (2.0 * a - 1.0);
        bank->frames[3][(size_t) j] = a < 0.5 ? 1.0f : -1.0f;
    }

    bank->rebuildMipLevels (true);
    return bank;
}

} // namespace vorn
