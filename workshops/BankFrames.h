#pragma once

#include "engine/banks/Bank.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vorn
{

/** The samples of a wavetable bank without its mip levels, which can be rebuilt from them: the frame
    count and frames 0 .. n - 1, where n covers the frames in use and every later frame that is not
    silent (a bank keeps the samples of its unused frames, and a saved state holds them). A bank of
    four frames takes 16 KiB this way instead of the bank's 704 KiB. */
struct BankFrames
{
    std::int32_t frameCount = 0;
    std::vector<Bank::Frame> frames;
};

/** The frames of a bank as described above. */
BankFrames framesOfBank (const Bank& bank);

/** A new bank holding these frames (the frames after them silent), its mip levels rebuilt without
    cleaning: the same samples and levels as the bank the frames were taken from. */
std::shared_ptr<Bank> bankFromFrames (const BankFrames& frames);

} // namespace vorn
