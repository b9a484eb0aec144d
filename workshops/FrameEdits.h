#pragma once

#include "engine/banks/Bank.h"

#include <memory>

namespace vorn
{

/** Edits of a wavetable bank that the wave views commit. Each returns a new bank (heap, never the
    input) or nullptr when the edit is refused; the input is never changed. Unless a line says
    otherwise the new bank's mip levels are left for the commit to rebuild. */

/** A full copy of captured (frame count, frames and mip levels) in which frame `frame` is replaced
    by `drawn` cleaned (non-finite samples 0, mean removed, peak above 1 scaled to 1) together with
    its freshly built mip levels; every other frame and its levels stay bit-identical. nullptr when
    frame lies outside the bank's frames. This is the commit of a drawn stroke. */
std::shared_ptr<Bank> withCleanedFrame (const Bank& captured, int frame, const float* drawn);

/** A frame inserted after `selected`: a copy of it (duplicate) or one sine period; later frames move
    up by one. nullptr when the bank already has 16 frames or selected is not one of its frames. */
std::shared_ptr<Bank> withFrameInserted (const Bank& current, int selected, bool duplicate);

/** Frame `selected` removed; later frames move down by one and the freed last slot is zeroed.
    nullptr when the bank has fewer than 2 frames or selected is not one of its frames. */
std::shared_ptr<Bank> withFrameDeleted (const Bank& current, int selected);

/** `count` generated frames (fractions i / (count + 1)) inserted between `selected` and the next
    frame, which keep their samples. nullptr when the style is not 0-3, count < 1, the bank would
    exceed 16 frames, or selected is not a frame with a next one. */
std::shared_ptr<Bank> withMorphFramesInserted (const Bank& current, int selected, int count, int style,
                                               bool matchRms);

} // namespace vorn
