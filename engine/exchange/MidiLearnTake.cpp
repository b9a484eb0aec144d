/*
 * Assigns a controller key to the armed parameter in two steps, writing the entry first and
 * claiming the learn second. The take returned by the first step must go to the second, which uses
 * it to confirm or undo the write.
 */
#include "engine/exchange/MidiLearnTake.h"

namespace vorn
{
namespace
{
bool isParameterIndex (int index) noexcept
{
    return index >= 0 && index < parameterCount;
}
} // namespace

MidiLearnTake beginMidiLearnTake (std::atomic<int>& armed, MidiControllerMap& map, int key) noexcept
{
    MidiLearnTake take;
    take.armed = armed.load();
    take.key = key;
    // One exchange writes the key and fetches the old one, so no write by another thread can slip
    // between.
    if (isParameterIndex (take.armed))
        take.previousKey = map[(size_t) take.armed].exchange (key);
    return take;
}

int finishMidiLearnTake (std::atomic<int>& armed, MidiControllerMap& map, const MidiLearnTake& take) noexcept
{
    if (take.armed < 0)
        return -1;

    // The learn is taken only while the value seen in the first step is still armed.
    int expected = take.armed;
    const bool taken = armed.compare_exchange_strong (expected, -1);
    if (! isParameterIndex (take.armed))
        return -1;
    if (taken)
        return take.armed;

    int written = take.key;
    // Restores only if the entry still holds this take's key; a newer assignment stays.
    map[(size_t) take.armed].compare_exchange_strong (written, take.previousKey);
    return -1;
}

} // namespace vorn
