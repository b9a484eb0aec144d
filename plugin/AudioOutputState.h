#pragma once

#include <cstdint>

/** Whether the standalone program's audio output delivers sound, judged from periodic checks: a
    device is open and started and the processor's block counter moves. The output counts as lost
    when no device runs, or when the counter stood still for silentLimitMs; it is back when a
    device runs and the counter moves again. While it is lost, a reopen is due every reopenEveryMs
    (the first one reopenEveryMs after the loss). Window-free; message thread only. */
class AudioOutputState
{
public:
    enum class Change
    {
        none,
        lost,
        back
    };

    static constexpr std::uint32_t silentLimitMs = 1500;
    static constexpr std::uint32_t reopenEveryMs = 2000;

    /** One check at nowMs (a millisecond counter): whether a device is open and started, and the
        processor's block counter. Returns the change since the last check. */
    Change check (std::uint32_t nowMs, bool deviceRunning, std::uint64_t blockCount);

    bool isLost() const noexcept { return lost; }

    /** True (once per period) when a reopen is due at nowMs. */
    bool reopenDue (std::uint32_t nowMs);

    /** Forgets the history: the next check starts afresh (after the user chose a device). */
    void restart() noexcept { started = false; }

private:
    bool started = false;
    bool lost = false;
    std::uint64_t lastCount = 0;
    std::uint32_t lastMoveMs = 0;
    std::uint32_t lastReopenMs = 0;
};
