/*
 * Builds edited copies of a bank for strokes, inserted or deleted frames and morphs. Each function
 * checks its arguments first, then copies the bank and changes only the copy.
 */
#include "workshops/FrameEdits.h"

#include "workshops/MorphFrames.h"

#include <algorithm>
#include <cmath>

namespace vorn
{

std::shared_ptr<Bank> withCleanedFrame (const Bank& captured, int frame, const float* drawn)
{
    if (frame < 0 || frame >= captured.framesInUse() || drawn == nullptr)
        return nullptr;

    auto copy = std::make_shared<Bank> (captured);
    // The stroke is cleaned in a bank of its own, because the rebuild works on a whole bank and
    // would otherwise process the other frames too.
    auto scratch = std::make_shared<Bank>();
    scratch->frameCount = 1;
    std::copy (drawn, drawn + Bank::frameSize, scratch->frames[0].begin());
    scratch->rebuildMipLevels (true);

    copy->frames[(size_t) frame] = scratch->frames[0];
    copy->mipLevels[(size_t) frame] = scratch->mipLevels[0];
    return copy;
}

std::shared_ptr<Bank> withFrameInserted (const Bank& current, int selected, bool duplicate)
{
    const int n = current.framesInUse();
    if (n >= Bank::maxFrames || selected < 0 || selected >= n)
        return nullptr;

    auto copy = std::make_shared<Bank> (current);
    const int t = selected + 1;
    // Runs from the top down so that no frame is overwritten before it has moved: with n = 4 and
    // selected = 1, 3 goes to 4, then 2 to 3, which frees slot 2.
    for (int f = n - 1; f >= t; --f)
        copy->frames[(size_t) (f + 1)] = copy->frames[(size_t) f];

    if (duplicate)
        copy->frames[(size_t) t] = copy->frames[(size_t) selected];
    else
        for (int i = 0; i < Bank::frameSize; ++i)
            copy->frames[(size_t) t][(size_t) i] = (float) std::sin (6.283185307179586 * i / Bank::frameSize);

    copy->frameCount = n + 1;
    return copy;
}

std::shared_ptr<Bank> withFrameDeleted (const Bank& current, int selected)
{
    const int n = current.framesInUse();
    if (n < 2 || selected < 0 || selected >= n)
        return nullptr;

    auto copy = std::make_shared<Bank> (current);
    for (int f = selected + 1; f < n; ++f)
        copy->frames[(size_t) (f - 1)] = copy->frames[(size_t) f];
    // The last slot still holds old samples, and a bank keeps those of its unused frames, so it is
    // cleared.
    copy->frames[(size_t) (n - 1)].fill (0.0f);
    copy->frameCount = n - 1;
    return copy;
}

std::shared_ptr<Bank> withMorphFramesInserted (const Bank& current, int selected, int count, int style,
                                               bool matchRms)
{
    const int n = current.framesInUse();
    if (style < 0 || style >= numMorphStyles || count < 1 || n + count > Bank::maxFrames || selected < 0
        || selected >= n - 1)
        return nullptr;

    auto copy = std::make_shared<Bank> (current);
    const auto a = current.frames[(size_t) selected];
    const auto b = current.frames[(size_t) (selected + 1)];
    // Opens a gap of count slots, again from the top down.
    for (int f = n - 1; f >= selected + 1; --f)
        copy->frames[(size_t) (f + count)] = copy->frames[(size_t) f];
    // The fractions leave out 0 and 1, which are the endpoints: a count of 3 gives 0.25, 0.5 and
    // 0.75.
    for (int i = 1; i <= count; ++i)
        copy->frames[(size_t) (selected + i)] =
            generateMorphFrame (a.data(), b.data(), (float) i / (float) (count + 1), style, matchRms);
    copy->frameCount = n + count;
    return copy;
}

} // namespace vorn
