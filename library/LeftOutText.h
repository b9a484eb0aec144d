#pragma once

#include "engine/state/StateBlobWriter.h"

#include <JuceHeader.h>

/** A save's status text followed by what the saved sound state had to leave out to stay within
    2 MiB (nothing added when nothing was left out). withOwnIdentity: the save stamps a name,
    category and notes of its own (a user preset, an export from the save panel), so a left-out
    identity of the sound is no loss and goes unmentioned. */
juce::String statusWithLeftOut (const juce::String& status, vorn::StateContent content, bool withOwnIdentity);
