#pragma once

namespace vorn::page
{

/** Picks, among the display's refresh frames, those on which the editor ticks: about `ticksPerSecond`
    a second whatever the display's rate (a frame may come half a frame early for its tick), never two
    on one frame, and after a long pause (a stalled message loop) it starts afresh instead of catching
    up with a burst. */
class TickPacing
{
public:
    explicit TickPacing (double ticksPerSecond) noexcept : period (1000.0 / ticksPerSecond) {}

    /** Whether the frame shown at `nowMs` (a steady clock in milliseconds) ticks. */
    bool frame (double nowMs) noexcept;

    /** The ticks' spacing in milliseconds. */
    double periodMs() const noexcept { return period; }

private:
    double period;
    double due = 0.0;
    double lastFrame = 0.0;
    bool started = false;
};

} // namespace vorn::page
