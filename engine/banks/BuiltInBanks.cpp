/*
 * Routes a bank id to its generator; procedural ids are rebased to start at 0, and unmatched ids
 * reach the additive one.
 */
#include "engine/banks/BuiltInBanks.h"

#include "engine/banks/DefaultBank.h"

namespace vorn
{

std::shared_ptr<Bank> makeBankById (int id)
{
    if (id >= 200 && id <= 203)
        return makeSpectralBank (id);
    if (id >= 100 && id <= 195)
        return makeProceduralBank (id - 100);
    if (id == 0)
        return makeDefaultBank();
    return makeAdditiveBank (id);
}

} // namespace vorn
