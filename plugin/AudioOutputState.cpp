/*
 * Judges the output by how long the block counter has stood still, and paces reopening from the
 * moment of loss.
 */
#include "plugin/AudioOutputState.h"

AudioOutputState::Change AudioOutputState::check (std::uint32_t nowMs, bool deviceRunning, std::uint64_t blockCount)
{
    bool moved = false;
    // The first check only sets the baseline, so it cannot report a return.
    if (! started)
    {
        started = true;
        lastCount = blockCount;
        lastMoveMs = nowMs;
    }
    else if (blockCount != lastCount)
    {
        lastCount = blockCount;
        lastMoveMs = nowMs;
        moved = true;
    }

    // Unsigned subtraction survives the counter's wrap: from 4294967000 to 204 is 500 ms.
    const bool silent = ! deviceRunning || (std::uint32_t) (nowMs - lastMoveMs) >= silentLimitMs;

    if (! lost && silent)
    {
        lost = true;
        lastReopenMs = nowMs;
        return Change::lost;
    }
    if (lost && moved && deviceRunning)
    {
        lost = false;
        return Change::back;
    }
    return Change::none;
}

bool AudioOutputState::reopenDue (std::uint32_t nowMs)
{
    if (! lost || (std::uint32_t) (nowMs - lastReopenMs) < reopenEveryMs)
        return false;
    lastReopenMs = nowMs;
    return true;
}
