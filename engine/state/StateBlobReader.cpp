/*
 * Turns a saved state blob into checked settings, tables, contours, banks, a MIDI mapping and a
 * parameter tree. The bytes go through the guarded XML parser into a juce::ValueTree; its version
 * property then decides which parts must be present and which get defaults. Each reader checks its
 * own part, and the first failure refuses the whole blob. Some results are written to the output
 * along the way, so after a failure it may be partly filled, but its banks and tree are set only
 * once all checks have passed.
 */
#include "engine/state/StateBlobReader.h"

#include "engine/state/BreakpointsXml.h"
#include "engine/banks/DefaultBank.h"
#include "engine/state/MemoryBlockBase64.h"
#include "engine/state/SafeXml.h"
#include "engine/state/StateFormat.h"
#include "engine/state/StateNumber.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorn
{

namespace
{
namespace sf = stateFormat;

// Every number of the state is read from its whole text, so that the value checked is the value
// applied: no trailing text, no hexadecimal form, no locale.
bool readWholeNumber (const juce::ValueTree& element, const juce::Identifier& name, int lowest, int highest, int& out)
{
    // The range is tested on the double, because converting one that does not fit an int is
    // undefined. The comparison with floor refuses 3.5, and also a NaN, which is unequal to
    // everything.
    double value = 0.0;
    if (! parseStateNumber (element, name, value) || value != std::floor (value) || value < (double) lowest
        || value > (double) highest)
        return false;

    out = (int) value;
    return true;
}

bool readOptionalWholeNumber (const juce::ValueTree& element, const juce::Identifier& name, int defaultValue,
                              int lowest, int highest, int& out)
{
    // Only a missing property gets the default. One that is present but malformed or out of range
    // refuses the blob.
    if (! element.hasProperty (name))
    {
        out = defaultValue;
        return true;
    }
    return readWholeNumber (element, name, lowest, highest, out);
}

bool isDigitsOnly (const juce::String& text)
{
    if (text.isEmpty())
        return false;
    for (auto c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The instance settings are checked also when they are not applied, and never stay in the tree.
bool readInstanceSettings (juce::ValueTree& tree, RestoredState& out)
{
    if (! readOptionalWholeNumber (tree, sf::uiScale, sf::defaultUiScale, sf::minUiScale, sf::maxUiScale, out.uiScale))
        return false;

    if (! readOptionalWholeNumber (tree, sf::maxPolyphony, sf::defaultMaxPolyphony, 1, 8, out.maxPolyphony))
        return false;
    // The range test alone would let 3, 5, 6 and 7 through.
    if (out.maxPolyphony != 1 && out.maxPolyphony != 2 && out.maxPolyphony != 4 && out.maxPolyphony != 8)
        return false;

    if (! readOptionalWholeNumber (tree, sf::pitchBendRange, sf::defaultPitchBendRange, sf::minPitchBendRange,
                                   sf::maxPitchBendRange, out.pitchBendRange))
        return false;

    tree.removeProperty (sf::uiScale, nullptr);
    tree.removeProperty (sf::maxPolyphony, nullptr);
    tree.removeProperty (sf::pitchBendRange, nullptr);
    return true;
}

bool readContours (const juce::ValueTree& tree, int version, RestoredState& out)
{
    std::array<bool, 3> seen {};
    out.contours = {};

    for (const auto& child : tree)
    {
        if (! child.hasType (sf::breakpointsType))
            continue;

        int slot = -1;
        // The order matters: readWholeNumber bounds slot to 0 to 2 before it is used as an index,
        // so the initial -1 never reaches an array. A second element for the same slot is refused.
        if (! readWholeNumber (child, sf::index, 0, 2, slot) || seen[(size_t) slot]
            || ! readBreakpointsXml (child, out.contours[(size_t) slot]))
            return false;
        seen[(size_t) slot] = true;
    }

    // Versions before 10 had no contours: whatever they carry was checked and is not used.
    if (version < 10)
    {
        out.contours = {};
        return true;
    }
    // From version 10 on all three contours must be there; a missing one is an error and gets no
    // default.
    return seen[0] && seen[1] && seen[2];
}

// Decodes a base64 property of exactly numFloats little-endian floats, each finite and within
// maxMagnitude; store (i, value) receives them in order.
template <typename Store>
bool decodeFloats (const juce::ValueTree& element, const juce::Identifier& name, size_t numFloats,
                   float maxMagnitude, Store&& store)
{
    const auto* text = element.getPropertyPointer (name);
    if (text == nullptr)
        return false;

    juce::MemoryBlock block;
    // The text must decode to exactly this many bytes, so the loop below stays inside the block: 4
    // floats need 16 bytes, and a text for 15 or 17 is refused.
    if (! decodeMemoryBlockBase64 (text->toString(), numFloats * sizeof (float), block))
        return false;

    const auto* bytes = static_cast<const char*> (block.getData());
    for (size_t i = 0; i < numFloats; ++i)
    {
        // Assembling the bits byte by byte gives the same number on any host byte order, and
        // memcpy turns them into a float without a misaligned or wrongly typed read.
        const std::uint32_t bits = juce::ByteOrder::littleEndianInt (bytes + i * sizeof (float));
        float value = 0.0f;
        std::memcpy (&value, &bits, sizeof (value));
        if (! std::isfinite (value) || std::abs (value) > maxMagnitude)
            return false;
        // Values are handed over as they pass, so a bad one later leaves the earlier ones stored.
        // Callers therefore decode into a local object and publish it only on success.
        store (i, value);
    }
    return true;
}

// The array must arrive with null pointers: a null marks a slot not seen yet, which serves to find
// both duplicates and missing banks.
bool readBanks (const juce::ValueTree& tree, int version, std::array<std::shared_ptr<Bank>, 6>& decoded)
{
    for (const auto& child : tree)
    {
        if (! child.hasType (sf::bankType))
            continue;

        int slot = -1, frames = 0;
        if (! readWholeNumber (child, sf::index, 0, 5, slot) || decoded[(size_t) slot] != nullptr
            || ! readWholeNumber (child, sf::frames, 1, Bank::maxFrames, frames))
            return false;

        auto bank = std::make_shared<Bank>();
        bank->frameCount = frames;
        // All 16 frames are stored and checked, also those beyond the frame count.
        if (! decodeFloats (child, sf::samples, (size_t) (Bank::maxFrames * Bank::frameSize),
                            sf::maxBankSampleMagnitude, [&bank] (size_t i, float v) {
                                // Samples lie frame after frame in the text: index frameSize + 3
                                // lands in frame 1 at position 3.
                                bank->frames[i / Bank::frameSize][i % Bank::frameSize] = v;
                            }))
            return false;

        decoded[(size_t) slot] = std::move (bank);
    }

    // Oscillators A and B are in every version; C-F arrived with version 5.
    for (size_t slot = 0; slot < decoded.size(); ++slot)
        if (decoded[slot] == nullptr && (slot < 2 || version >= 5))
            return false;

    return true;
}

bool readTable (const juce::ValueTree& tree, const juce::Identifier& name, StepTable& out)
{
    // Decoded into a local table first, so out keeps its earlier content when a value is refused.
    StepTable values {};
    if (! decodeFloats (tree, name, values.size(), sf::maxTableValueMagnitude,
                        [&values] (size_t i, float v) { values[i] = v; }))
        return false;
    out = values;
    return true;
}

bool readTables (const juce::ValueTree& tree, int version, RestoredState& out)
{
    // Defaults go in first and are overwritten by what the version carries. Version 1 has only
    // table 0 and keeps the two sines and the zero table; version 2 replaces tables 1 and 2, and
    // version 3 replaces table 3 as well.
    out.tables[1] = out.tables[2] = makeSineStepTable();
    out.tables[3] = StepTable {};

    if (! readTable (tree, sf::tableProperties[0], out.tables[0]))
        return false;
    if (version >= 2
        && (! readTable (tree, sf::tableProperties[1], out.tables[1]) || ! readTable (tree, sf::tableProperties[2], out.tables[2])))
        return false;
    if (version >= 3 && ! readTable (tree, sf::tableProperties[3], out.tables[3]))
        return false;
    return true;
}

// Checks every "PARAM" child and rewrites its value as the number that was checked; then adds the
// parameters that an older version did not have, with their defaults (the parameter tree would
// otherwise keep their current values).
bool readParameters (juce::ValueTree& tree, int version)
{
    std::array<bool, parameterCount> seen {};

    // A copied juce::ValueTree refers to the same underlying node, so setting a property on child
    // changes the tree itself.
    for (auto child : tree)
    {
        if (! child.hasType (sf::paramType))
            continue;

        const auto* id = child.getPropertyPointer (sf::id);
        const int index = id != nullptr ? findParameterIndex (id->toString()) : -1;
        // An unknown identifier is refused just like a repeated one; neither is skipped.
        if (index < 0 || seen[(size_t) index])
            return false;

        const auto* text = child.getPropertyPointer (sf::value);
        double value = 0.0;
        if (text == nullptr || ! parseDecimalNumber (text->toString(), value))
            return false;

        const auto& info = parameterTable[(size_t) index];
        // Leaves room for rounding in the stored text: with a maximum of 1, the value 1.000005
        // passes and 1.0001 does not.
        constexpr double tolerance = 0.00001;
        if (value < (double) info.min - tolerance || value > (double) info.max + tolerance)
            return false;

        child.setProperty (sf::value, value, nullptr);
        seen[(size_t) index] = true;
    }

    // A version's parameters are taken to be the first versionCount entries of the table, so the
    // order of the table matters and new entries belong at its end. With a count of 40, a missing
    // entry 39 refuses the blob, while a missing entry 40 is added with its default.
    const int versionCount = versionParameterCount (version);
    for (int i = 0; i < parameterCount; ++i)
    {
        if (seen[(size_t) i])
            continue;
        if (i < versionCount)
            return false;

        juce::ValueTree parameter (sf::paramType);
        parameter.setProperty (sf::id, juce::String (parameterTable[(size_t) i].id), nullptr);
        parameter.setProperty (sf::value, (double) parameterTable[(size_t) i].defaultValue, nullptr);
        tree.appendChild (parameter, nullptr);
    }
    return true;
}

bool readMidiMapping (const juce::ValueTree& tree, std::array<int, parameterCount>& map)
{
    // -1 means that no controller is assigned. Stored entries are never negative, so the same
    // array also reveals a parameter that is mapped twice.
    map.fill (-1);

    for (const auto& child : tree)
    {
        if (! child.hasType (sf::midiMappingType))
            continue;

        const auto* id = child.getPropertyPointer (sf::parameter);
        const int index = id != nullptr ? findParameterIndex (id->toString()) : -1;
        if (index < 0 || map[(size_t) index] >= 0)
            return false;

        const auto* ccText = child.getPropertyPointer (sf::cc);
        const auto* channelText = child.getPropertyPointer (sf::channel);
        // Both texts must consist of digits alone, so "7.0" or "+7" is refused here whatever the
        // number parser would make of it.
        if (ccText == nullptr || channelText == nullptr || ! isDigitsOnly (ccText->toString())
            || ! isDigitsOnly (channelText->toString()))
            return false;

        int cc = -1, channel = 0;
        if (! readWholeNumber (child, sf::cc, 0, sf::maxLearnableController, cc)
            || ! readWholeNumber (child, sf::channel, 1, 16, channel))
            return false;

        // Channel and controller share one int: channel 2 with controller 7 gives 2 * 128 + 7 =
        // 263. Channels count from 1, so an entry is at least 128.
        map[(size_t) index] = channel * 128 + cc;
    }
    return true;
}

void removeChildrenOfType (juce::ValueTree& tree, const juce::Identifier& type)
{
    // Runs from the last child to the first, because a removal shifts the children behind it and a
    // forward loop would skip one.
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType (type))
            tree.removeChild (i, nullptr);
}

bool readStateBlobUnguarded (const void* data, int sizeInBytes, RestoredState& out)
{
    // The size is limited before anything is parsed, which bounds the work that a blob can cause.
    if (data == nullptr || sizeInBytes < 1 || sizeInBytes > sf::maxBlobBytes)
        return false;

    juce::ValueTree tree;
    {
        // The inner block frees the XML document as soon as the tree is built, so the two do not
        // both stay in memory while the banks are decoded.
        const auto xml = parseUntrustedBinaryXml (data, (size_t) sizeInBytes);
        // Exact: XmlElement::hasTagName ignores case, and a "tindrel" root would rename the tree.
        if (xml == nullptr || xml->getTagName() != sf::rootType.toString())
            return false;
        tree = juce::ValueTree::fromXml (*xml);
    }
    if (! tree.isValid())
        return false;

    if (! readInstanceSettings (tree, out))
        return false;

    int version = 0;
    if (! readWholeNumber (tree, sf::version, 1, sf::currentVersion, version))
        return false;

    std::array<std::shared_ptr<Bank>, 6> decodedBanks;
    // The banks go into a local array, as they are not finished yet, while the contours, tables
    // and mapping are written straight to out. The chain stops at the first reader that fails.
    if (! readContours (tree, version, out) || ! readBanks (tree, version, decodedBanks)
        || ! readTables (tree, version, out) || ! readParameters (tree, version)
        || ! readMidiMapping (tree, out.midiMap))
        return false;

    // Every check passed: only now the expensive part. The stored samples are used as they are.
    for (size_t slot = 0; slot < decodedBanks.size(); ++slot)
    {
        if (decodedBanks[slot] != nullptr)
        {
            decodedBanks[slot]->rebuildMipLevels (false);
            out.banks[slot] = std::move (decodedBanks[slot]);
        }
        else
        {
            // Only slots 2 to 5 of a version below 5 can be empty here, since readBanks refuses
            // any other gap.
            out.banks[slot] = makeDefaultBank();
        }
    }

    // The content of these children now lives in banks, midiMap and contours. The parameter
    // children stay, completed and normalised by readParameters.
    removeChildrenOfType (tree, sf::bankType);
    removeChildrenOfType (tree, sf::midiMappingType);
    removeChildrenOfType (tree, sf::breakpointsType);
    out.tree = tree;
    return true;
}
} // namespace

bool readStateBlob (const void* data, int sizeInBytes, RestoredState& out) noexcept
{
    // Building the tree, the strings and the banks allocates memory and may throw. Because this
    // function is noexcept, an exception that left it would end the program.
    try
    {
        return readStateBlobUnguarded (data, sizeInBytes, out);
    }
    catch (...)
    {
        return false;
    }
}

} // namespace vorn
