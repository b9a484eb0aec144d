#pragma once

#include <JuceHeader.h>

#include "library/UserPresetInfo.h"

class VornProcessor;

/** Marks a sound state as a user sound: "factoryIndex" -1 (an integer), then "userPresetId",
    "userPresetName", "userPresetCategory" and "userPresetNotes" from identity, without an undo manager,
    on the tree the handle refers to. Nothing else is touched. */
void setPresetIdentity (juce::ValueTree state, const UserPresetInfo& identity);

/** setPresetIdentity on the processor's live parameter tree, under VornProcessor::identityLock so
    that a host saving the state on its own thread never copies a half-stamped identity. */
void setLivePresetIdentity (VornProcessor& processor, const UserPresetInfo& identity);
