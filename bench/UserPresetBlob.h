#pragma once

#include "library/PresetIdentity.h"
#include "library/UserPresetInfo.h"

#include <JuceHeader.h>

/** A sound's state blob stamped with a user preset's identity (category "Bench"), as a saved user
    preset file holds it. */
inline juce::MemoryBlock stampAsUserPreset (const juce::MemoryBlock& sound, const juce::String& id,
                                            const juce::String& name)
{
    auto tree = juce::ValueTree::fromXml (*juce::AudioProcessor::getXmlFromBinary (sound.getData(), (int) sound.getSize()));
    UserPresetInfo identity;
    identity.id = id;
    identity.name = name;
    identity.category = "Bench";
    setPresetIdentity (tree, identity);
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), blob);
    return blob;
}
