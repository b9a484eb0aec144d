#include "editor/TickPacing.h"

#include <algorithm>

namespace vorn::page
{

bool TickPacing::frame (double nowMs) noexcept
{
    // Half of the last frame's spacing is the slack: the frame nearest the due time ticks.
    const double slack = started ? std::clamp ((nowMs - lastFrame) * 0.5, 0.0, period * 0.5) : 0.0;
    lastFrame = nowMs;
    if (started && nowMs + slack < due)
        return false;
    due = started && nowMs - due < period ? due + period : nowMs + period;
    started = true;
    return true;
}

} // namespace vorn::page
