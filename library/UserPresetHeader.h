#pragma once

#include <JuceHeader.h>

#include "engine/state/RegularFileReader.h"
#include "library/UserPresetInfo.h"

// What the user preset list shows of a preset file, read without reading the file whole: a sound
// carries six banks (half a mebibyte or more), the list needs four attributes of the root element.

namespace vorn::userpresets
{

/** How many bytes of a preset file's start are read for its root element's attributes (name, category
    and notes of the longest allowed lengths fit many times over). */
inline constexpr size_t headerBytes = 65536;

enum class HeaderRead
{
    listed,   // info holds the preset's four texts
    refused,  // not a user preset the list shows
    changed   // the file changed while it was read: try again at the next scan
};

/** The list's tests of a preset file's root element, in order: tag "Tindrel", "userPresetId" of 32
    lower-case hexadecimal digits equal to the file's name without extension, a name of 1-80
    characters that is not blank, a category of 1-40 that is not blank, notes of at most 4096. On
    success the four texts go into info as stored. */
bool takeUserPresetIdentity (const juce::XmlElement& root, const juce::File& file, UserPresetInfo& info);

/** The root element of JUCE's binary XML container (magic 0x21324356, 32-bit little-endian text
    length, UTF-8 text, a zero byte) from the container's first bytes and its last bytes, with no
    children: the start tag must lie within head, the text must end with the root's end tag in tail
    (or the root close itself), and the container's length must fit the file's size. The tag passes
    the same guarded parser as whole documents (no DOCTYPE or entities). Null when refused. */
std::unique_ptr<juce::XmlElement> parseBinaryXmlRootElement (const juce::MemoryBlock& head, const juce::MemoryBlock& tail,
                                                             juce::int64 fileSize);

/** Reads a preset file's root element through the regular-file reader (its first headerBytes and last
    few bytes, never more) and applies takeUserPresetIdentity. `listed` only when the file's stamp
    still equals `listedStamp`, the stamp its folder listing saw. */
HeaderRead readUserPresetHeader (const juce::File& file, const FileStamp& listedStamp, UserPresetInfo& info);

} // namespace vorn::userpresets
