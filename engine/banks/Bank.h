#pragma once

#include <array>
#include <cstdint>

namespace vorn
{

/** A wavetable bank: up to 16 single-cycle frames of 1024 samples, each with ten band-limited copies.

    A plain record of fixed arrays (about 700 KB), so always create it on the heap with
    std::make_shared<vorn::Bank>(). Once shared as std::shared_ptr<const Bank> it is never changed
    again: an edit copies the bank, changes the copy, rebuilds its levels and installs the copy. */
struct Bank
{
    static constexpr int maxFrames = 16;
    static constexpr int frameSize = 1024;
    static constexpr int numMipLevels = 10;

    using Frame = std::array<float, frameSize>;

    /** Highest harmonic that mip level m keeps: 511, 255, ..., 3, 1, 1. */
    static constexpr int harmonicLimit (int level) noexcept
    {
        const int k = 511 >> level;
        return k < 1 ? 1 : k;
    }

    /** Frames in use, 1-16; frames at and above it keep their samples but are not played. */
    std::int32_t frameCount = 4;
    std::array<Frame, maxFrames> frames {};
    std::array<std::array<Frame, numMipLevels>, maxFrames> mipLevels {};

    /** Recomputes the levels of frames 0 .. frameCount - 1, first cleaning each frame when clean is
        true (non-finite samples become 0, the mean is removed, a peak above 1 is normalised to 1).
        Frames at and above frameCount and their levels are left untouched. */
    void rebuildMipLevels (bool clean);

    /** The number of frames that the rebuild and the readers may touch: frameCount kept within 0-16. */
    int framesInUse() const noexcept
    {
        return frameCount < 0 ? 0 : (frameCount > maxFrames ? maxFrames : (int) frameCount);
    }
};

} // namespace vorn
