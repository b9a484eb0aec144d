/*
 * Writes a user preset's identity into a state tree, either a detached one or the processor's live
 * one under its lock.
 */
#include "library/PresetIdentity.h"

#include "engine/VornProcessor.h"

void setPresetIdentity (juce::ValueTree state, const UserPresetInfo& identity)
{
    state.setProperty ("factoryIndex", -1, nullptr);
    state.setProperty ("userPresetId", identity.id, nullptr);
    state.setProperty ("userPresetName", identity.name, nullptr);
    state.setProperty ("userPresetCategory", identity.category, nullptr);
    state.setProperty ("userPresetNotes", identity.notes, nullptr);
}

void setLivePresetIdentity (VornProcessor& processor, const UserPresetInfo& identity)
{
    // setPresetIdentity takes no lock itself, so all five writes must stay within this guard.
    const std::lock_guard<std::mutex> guard (processor.identityLock);
    setPresetIdentity (processor.parameters.state, identity);
}
