/*
 * Serialises a state tree to a blob within a size limit, and sample banks and step tables to
 * base64 text. The text functions clamp each float and write its bytes into a block of fixed size
 * before encoding it. The blob function tries the whole tree first, then a copy stripped in two
 * steps, and stops at the first result that fits. Stripping touches only the copy, so the caller's
 * tree stays as it was.
 */
#include "engine/state/StateBlobWriter.h"

#include "engine/state/StateFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorn
{

namespace
{
namespace sf = stateFormat;

// The finite test has to come first, because std::clamp lets NaN through. With a limit of 1.01,
// 1.5 becomes 1.01, while infinity becomes 0 and not the limit.
float storableValue (float value, float maxMagnitude) noexcept
{
    return std::isfinite (value) ? std::clamp (value, -maxMagnitude, maxMagnitude) : 0.0f;
}

// Shifting the bit pattern puts the lowest byte first whatever the host's byte order: 1.0f,
// 0x3f800000, is stored as 00 00 80 3f.
void putFloat (char* dest, float value) noexcept
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    dest[0] = (char) (bits & 0xffu);
    dest[1] = (char) ((bits >> 8) & 0xffu);
    dest[2] = (char) ((bits >> 16) & 0xffu);
    dest[3] = (char) ((bits >> 24) & 0xffu);
}

bool isKnownRootProperty (const juce::Identifier& name)
{
    if (name == sf::version || name == sf::uiScale || name == sf::maxPolyphony || name == sf::pitchBendRange)
        return true;
    for (const auto& table : sf::tableProperties)
        if (name == table)
            return true;
    // Identity counts as known, so removeForeignContent keeps it and only removeIdentity drops it.
    for (const auto& identity : sf::identityProperties)
        if (name == identity)
            return true;
    return false;
}

bool isKnownChild (const juce::ValueTree& child)
{
    return child.hasType (sf::paramType) || child.hasType (sf::midiMappingType) || child.hasType (sf::breakpointsType)
        || child.hasType (sf::bankType);
}

// Root properties and children that the format does not know, and attributes of "PARAM" children
// other than "id" and "value".
void removeForeignContent (juce::ValueTree& state)
{
    // Runs backwards because a removal moves the later properties down by one index.
    for (int i = state.getNumProperties(); --i >= 0;)
    {
        const auto name = state.getPropertyName (i);
        if (! isKnownRootProperty (name))
            state.removeProperty (name, nullptr);
    }

    for (int i = state.getNumChildren(); --i >= 0;)
    {
        auto child = state.getChild (i);
        if (! isKnownChild (child))
        {
            state.removeChild (i, nullptr);
            continue;
        }
        if (child.hasType (sf::paramType))
            for (int k = child.getNumProperties(); --k >= 0;)
                if (const auto name = child.getPropertyName (k); name != sf::id && name != sf::value)
                    child.removeProperty (name, nullptr);
    }
}

void removeIdentity (juce::ValueTree& state)
{
    for (const auto& identity : sf::identityProperties)
        state.removeProperty (identity, nullptr);
}

bool writeBlob (const juce::ValueTree& state, juce::MemoryBlock& dest)
{
    // Cleared first so that a tree that yields no XML leaves dest empty and not with earlier
    // bytes.
    dest.reset();
    if (const auto xml = state.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, dest);
    return dest.getSize() <= (size_t) sf::maxBlobBytes;
}
} // namespace

juce::String bankSamplesText (const Bank& bank)
{
    // The loop fills the block exactly, so bankSampleBytes must match the shape of frames: 16 x
    // 1024 x 4 = 65536 bytes.
    juce::MemoryBlock block (sf::bankSampleBytes);
    auto* bytes = static_cast<char*> (block.getData());
    for (const auto& frame : bank.frames)
        for (float s : frame)
        {
            putFloat (bytes, storableValue (s, sf::maxBankSampleMagnitude));
            bytes += sizeof (float);
        }
    return block.toBase64Encoding();
}

juce::String stepTableText (const StepTable& table)
{
    juce::MemoryBlock block (sf::tableBytes);
    auto* bytes = static_cast<char*> (block.getData());
    for (float v : table)
    {
        putFloat (bytes, storableValue (v, sf::maxTableValueMagnitude));
        bytes += sizeof (float);
    }
    return block.toBase64Encoding();
}

StateContent writeBoundedStateBlob (const juce::ValueTree& state, juce::MemoryBlock& dest)
{
    if (writeBlob (state, dest))
        return StateContent::whole;

    auto trimmed = state.createCopy();
    removeForeignContent (trimmed);
    if (writeBlob (trimmed, dest))
        return StateContent::withoutForeignData;

    // What remains without the identity is a few hundred kilobytes.
    removeIdentity (trimmed);
    writeBlob (trimmed, dest);
    return StateContent::withoutIdentity;
}

} // namespace vorn
