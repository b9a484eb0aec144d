#pragma once

#include <array>

namespace vorn
{

/** A 32-step table: step i stands for phase i/32 of one cycle. Slots 0-2 of the processor are the
    drawn shapes of LFO 1-3, slot 3 the sequence values. Shared as std::shared_ptr<const StepTable>
    and never changed once shared. */
using StepTable = std::array<float, 32>;

/** The default LFO table: step i = sin(2 pi i / 32). */
StepTable makeSineStepTable() noexcept;

/** One of the generated tables 1-6 (triangle, ramp down, step pattern, pulse, square, decay); every
    other shape number gives the sine table. */
StepTable makeTableShape (int shape) noexcept;

} // namespace vorn
