/*
 * Keeps two sound states on the processor and swaps between them through getPresetState and
 * loadPresetState. resetStore has to come first, since the other calls rely on the states, slot
 * and loadRevision it records. A switch saves the active slot before loading the other, and only a
 * changed loadRevision counts as success.
 */
#include "library/CompareStore.h"

#include "engine/VornProcessor.h"

#include <JuceHeader.h>

namespace vorn::compare
{

void resetStore (VornProcessor& processor)
{
    processor.getPresetState (processor.compareStates[0]);
    processor.compareStates[1] = processor.compareStates[0];
    processor.compareEdited = { false, false };
    processor.compareSlot = 1;
    processor.compareLoadRevision = processor.loadRevision.load();
}

void storeActiveSlot (VornProcessor& processor, bool presetEdited)
{
    juce::MemoryBlock state;
    processor.getPresetState (state);
    const auto slot = (size_t) juce::jlimit (0, 1, processor.compareSlot);
    // Compares with the slot's old bytes, so it must precede the move below. An unedited,
    // identical state clears the flag.
    processor.compareEdited[slot] = presetEdited || state != processor.compareStates[slot];
    processor.compareStates[slot] = std::move (state);
}

SwitchResult switchToSlot (VornProcessor& processor, int slot, bool presetEdited)
{
    if (slot == processor.compareSlot)
        return SwitchResult::alreadyActive;

    storeActiveSlot (processor, presetEdited);

    const int before = processor.loadRevision.load();
    const auto& target = processor.compareStates[(size_t) juce::jlimit (0, 1, slot)];
    processor.loadPresetState (target.getData(), (int) target.getSize());

    if (processor.loadRevision.load() == before)
        return SwitchResult::refused;

    processor.compareSlot = slot;
    processor.compareLoadRevision = processor.loadRevision.load();
    return SwitchResult::switched;
}

bool isStale (const VornProcessor& processor)
{
    return processor.loadRevision.load() != processor.compareLoadRevision;
}

} // namespace vorn::compare
