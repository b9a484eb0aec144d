#pragma once

#include "engine/CompareStore.h"

#include <utility>

namespace vorn
{
/** Puts a state into a slot of the A/B store, as no product path can: a damaged one, for the
    refused restore. */
struct CompareStoreTestAccess
{
    static void putState (CompareStore& store, int slot, juce::MemoryBlock state)
    {
        store.states[(size_t) slot] = std::move (state);
    }
};
} // namespace vorn
