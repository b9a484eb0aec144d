#pragma once

#include <JuceHeader.h>

#include <chrono>
#include <functional>
#include <thread>

namespace juce
{
// JUCE's own message loop step; runDispatchLoopUntil is compiled out of plug-in shared code, so the
// tests pump posted messages the way JUCE's plug-in client does.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace testpump
{

/** Runs posted messages until `done` holds or `milliseconds` pass; false when time ran out. For work
    that finishes on another thread and reports back through the message queue. */
inline bool pumpUntil (const std::function<bool()>& done, int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    return true;
}

} // namespace testpump
