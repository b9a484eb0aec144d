#pragma once

#include "engine/banks/Bank.h"

#include <memory>

namespace vorn
{

/** The built-in bank that a bank id names: 0 the default bank, 1-17 the additive recipes, 100-195
    the procedural families, 200-203 the spectral recipes. Never fails: any other id gives a bank of
    8 silent frames. */
std::shared_ptr<Bank> makeBankById (int id);

/** Additive recipes 1-17: 8 frames, each a sum of harmonics 1-48 normalised to a peak of 1.
    Any other id gives 8 silent frames. */
std::shared_ptr<Bank> makeAdditiveBank (int id);

/** Spectral recipes 200-203: 8 frames, each a sum of harmonics 1-96 normalised to a peak of 1. */
std::shared_ptr<Bank> makeSpectralBank (int id);

/** Procedural banks, variant 0-95 (bank id - 100): 7 frames, the family's four wave shapes with
    contour-shaped in-between frames. */
std::shared_ptr<Bank> makeProceduralBank (int variant);

} // namespace vorn
