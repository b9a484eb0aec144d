/*
 * Converts between a full bank and its bare frames, dropping the mip levels on the way out and
 * rebuilding them on the way back.
 */
#include "workshops/BankFrames.h"

#include <algorithm>

namespace vorn
{

BankFrames framesOfBank (const Bank& bank)
{
    auto isSilent = [] (const Bank::Frame& frame)
    { return std::all_of (frame.begin(), frame.end(), [] (float s) { return s == 0.0f; }); };

    int n = Bank::maxFrames;
    // Stops at the frames in use even if they are silent: with 4 in use and sound left in the
    // seventh, n ends at 7.
    while (n > bank.framesInUse() && isSilent (bank.frames[(size_t) (n - 1)]))
        --n;

    BankFrames result;
    result.frameCount = bank.frameCount;
    result.frames.assign (bank.frames.begin(), bank.frames.begin() + n);
    return result;
}

std::shared_ptr<Bank> bankFromFrames (const BankFrames& frames)
{
    auto bank = std::make_shared<Bank>();
    bank->frameCount = frames.frameCount;
    const size_t n = std::min (frames.frames.size(), (size_t) Bank::maxFrames);
    std::copy (frames.frames.begin(), frames.frames.begin() + (std::ptrdiff_t) n, bank->frames.begin());
    bank->rebuildMipLevels (false);
    return bank;
}

} // namespace vorn
