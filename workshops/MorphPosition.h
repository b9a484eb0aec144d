#pragma once

namespace vorn
{

/** The morph builder's position slider: 0-100 % between frame `first` and frame `last` of a bank of
    frameCount frames, mapped onto the oscillator's scan value (0-1, frame k at k / (frameCount - 1)). */

/** The scan value that a position sets (the percent is not limited). */
float morphPositionToScan (int first, int last, int frameCount, double percent) noexcept;

/** The position that a scan value shows, kept within 0-100; 0 for a range of one frame. */
double scanToMorphPosition (int first, int last, int frameCount, float scan) noexcept;

} // namespace vorn
