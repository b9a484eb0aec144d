/*
 * Keeps two preset states and swaps the playing sound between them. A switch stores the active
 * slot, then loads the other one through the processor. The processor's loadRevision serves twice:
 * its change proves that a load succeeded, and the remembered number lets isStale notice loads
 * made elsewhere.
 */
#include "engine/CompareStore.h"

#include "engine/VornProcessor.h"

namespace vorn
{

void CompareStore::reset()
{
    processor.getPresetState (states[0]);
    states[1] = states[0];
    edited = { false, false };
    slot = 1;
    loadRevision = processor.loadRevision.load();
}

void CompareStore::storeActiveSlot (bool presetEdited)
{
    juce::MemoryBlock state;
    processor.getPresetState (state);
    const auto active = (size_t) juce::jlimit (0, 1, slot);
    // The comparison needs the slot's old content, so it must precede the move below.
    edited[active] = presetEdited || state != states[active];
    states[active] = std::move (state);
}

CompareStore::SwitchResult CompareStore::switchToSlot (int target, bool presetEdited)
{
    if (target == slot)
        return SwitchResult::alreadyActive;

    storeActiveSlot (presetEdited);

    const int before = processor.loadRevision.load();
    const auto& state = states[(size_t) juce::jlimit (0, 1, target)];
    processor.loadPresetState (state.getData(), (int) state.getSize());

    if (processor.loadRevision.load() == before)
        return SwitchResult::refused;

    slot = target;
    loadRevision = processor.loadRevision.load();
    return SwitchResult::switched;
}

bool CompareStore::isStale() const
{
    return processor.loadRevision.load() != loadRevision;
}

void CompareStore::copyAToB()
{
    states[1] = states[0];
    edited[1] = edited[0];
}

} // namespace vorn
