/*
 * Walks the chunks of a WAV or AIFF image in memory and decides whether it may go on to JUCE's
 * readers. The entry point checks the overall size, picks a walker by the first four bytes, and
 * each walker bounds a chunk's header and body before passing them to the format, list or XML
 * checks. Those helpers rely on that order, since the byte readers do no bounds checks of their
 * own. Unrecognised chunks are skipped once their extent is known to fit, and the first broken
 * rule refuses the file.
 */
#include "engine/banks/AudioContainerCheck.h"

#include "engine/state/SafeXml.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace vorn
{

namespace
{
struct Bytes
{
    // Borrowed, not owned: the caller's buffer must outlive this view.
    const unsigned char* data;
    size_t size;

    // Written as a subtraction because offset + length could wrap round. With size 100 and offset
    // 90, length 10 fits and 11 does not.
    bool has (size_t offset, size_t length) const noexcept { return offset <= size && length <= size - offset; }
    // Reads four bytes unchecked, as the number readers below read two or four, so call has() or a
    // length test first.
    bool idAt (size_t offset, const char* id) const noexcept { return std::memcmp (data + offset, id, 4) == 0; }

    std::uint32_t le32 (size_t o) const noexcept
    {
        return (std::uint32_t) data[o] | ((std::uint32_t) data[o + 1] << 8) | ((std::uint32_t) data[o + 2] << 16)
             | ((std::uint32_t) data[o + 3] << 24);
    }
    std::uint16_t le16 (size_t o) const noexcept { return (std::uint16_t) (data[o] | (data[o + 1] << 8)); }
    std::uint32_t be32 (size_t o) const noexcept
    {
        return ((std::uint32_t) data[o] << 24) | ((std::uint32_t) data[o + 1] << 16) | ((std::uint32_t) data[o + 2] << 8)
             | (std::uint32_t) data[o + 3];
    }
    std::uint16_t be16 (size_t o) const noexcept { return (std::uint16_t) ((data[o] << 8) | data[o + 1]); }
};

bool isIntegerSampleWidth (unsigned bits) noexcept
{
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool isChannelCountAllowed (unsigned channels) noexcept
{
    return channels >= 1 && channels <= (unsigned) maxImportChannels;
}

// The format GUID of WAVE_FORMAT_EXTENSIBLE: the format tag followed by a fixed tail.
bool isExtensibleSubFormat (const Bytes& b, size_t o, std::uint32_t tag) noexcept
{
    static const unsigned char tail[12] = { 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
    // Reads 16 bytes from o: four for the tag, twelve for the tail. The caller must have
    // established that they exist.
    return b.le32 (o) == tag && std::memcmp (b.data + o + 4, tail, sizeof (tail)) == 0;
}

bool isWavFormatChunk (const Bytes& b, size_t body, std::uint32_t length) noexcept
{
    // The fields read below end at byte 16, with the bit depth in the last two.
    if (length < 16)
        return false;

    const unsigned format = b.le16 (body);
    const unsigned channels = b.le16 (body + 2);
    const std::uint32_t sampleRate = b.le32 (body + 4);
    const unsigned bits = b.le16 (body + 14);

    // Rates above 0x7fffffff would turn negative in a signed 32-bit integer.
    if (! isChannelCountAllowed (channels) || sampleRate == 0 || sampleRate > 0x7fffffffu)
        return false;

    bool isFloat = format == 3;
    if (format == 0xfffe)
    {
        // The sub-format GUID occupies bytes 24 to 39 of the body, hence the minimum of 40.
        if (length < 40)
            return false;
        // Tag 3 marks float and tag 1 integer PCM, the same numbers as the plain format field
        // uses.
        isFloat = isExtensibleSubFormat (b, body + 24, 3);
        if (! isFloat && ! isExtensibleSubFormat (b, body + 24, 1))
            return false;
    }
    else if (format != 1 && format != 3)
    {
        return false;
    }

    return isFloat ? bits == 32 : isIntegerSampleWidth (bits);
}

// JUCE parses these chunks with its XML parser; the text ends at its first zero byte.
bool isAcceptableXmlChunk (const Bytes& b, size_t body, std::uint32_t length) noexcept
{
    const auto* text = reinterpret_cast<const char*> (b.data + body);
    const auto* end = static_cast<const char*> (std::memchr (text, 0, length));
    // The explicit length matters because the chunk need not contain a zero byte. An empty chunk
    // yields an empty view, which counts as blank.
    const std::string_view view (text, end != nullptr ? (size_t) (end - text) : (size_t) length);
    // Blank text is accepted without consulting the XML check.
    return view.find_first_not_of (" \t\r\n") == std::string_view::npos || isAcceptableUntrustedXml (view);
}

// JUCE walks "adtl" sub-chunks and reads their fields without checking them against the sub-chunk.
bool isAcceptableAdtlList (const Bytes& b, size_t body, std::uint32_t length) noexcept
{
    const size_t end = body + length;
    // Skips the four-byte list type, which the caller has already matched; a list holding nothing
    // else passes.
    size_t pos = body + 4;
    while (pos < end)
    {
        if (! b.has (pos, 8))
            return false;
        const std::uint32_t subLength = b.le32 (pos + 4);
        if (! b.has (pos + 8, subLength))
            return false;
        // These two start with a four-byte field ahead of their text.
        if ((b.idAt (pos, "labl") || b.idAt (pos, "note")) && subLength < 4)
            return false;
        if (b.idAt (pos, "ltxt") && subLength < 20)
            return false;
        // Odd lengths are followed by a pad byte, so length 5 advances by 8 + 5 + 1 = 14. Even an
        // empty sub-chunk advances by 8, so the loop ends.
        pos += 8 + (size_t) subLength + (subLength & 1u);
    }
    return true;
}

AudioContainer checkWav (const Bytes& b) noexcept
{
    // The entry point guarantees 12 bytes, which covers this size field and the form type at
    // offset 8.
    const std::uint32_t riffSize = b.le32 (4);
    if (riffSize < 4 || ! b.has (8, riffSize) || ! b.idAt (8, "WAVE"))
        return AudioContainer::refused;

    // The size field counts from byte 8. Bytes after this end are not walked.
    const size_t end = 8 + (size_t) riffSize;
    bool hasFormat = false, hasData = false;

    // The same walk as JUCE's reader: chunk after chunk while the position is inside the RIFF size.
    for (size_t pos = 12; pos < end;)
    {
        if (! b.has (pos, 8))
            return AudioContainer::refused;
        const std::uint32_t length = b.le32 (pos + 4);
        const size_t body = pos + 8;
        if (! b.has (body, length))
            return AudioContainer::refused;

        if (b.idAt (pos, "fmt "))
        {
            // A second format chunk is refused, so the format that was checked is the only one in
            // the file.
            if (hasFormat || ! isWavFormatChunk (b, body, length))
                return AudioContainer::refused;
            hasFormat = true;
        }
        else if (b.idAt (pos, "data"))
        {
            if (! hasFormat || hasData)
                return AudioContainer::refused;
            hasData = true;
        }
        else if (b.idAt (pos, "LIST"))
        {
            if (length < 4 || (b.idAt (body, "adtl") && ! isAcceptableAdtlList (b, body, length)))
                return AudioContainer::refused;
        }
        else if (b.idAt (pos, "axml") || b.idAt (pos, "iXML"))
        {
            if (! isAcceptableXmlChunk (b, body, length))
                return AudioContainer::refused;
        }

        // The pad byte is not part of the stored length: a body at 20 with length 5 puts the next
        // header at 26.
        pos = body + length + (length & 1u);
    }

    // hasData can only be set after hasFormat, so this one flag proves both were found.
    return hasData ? AudioContainer::wav : AudioContainer::refused;
}

bool isAiffCommonChunk (const Bytes& b, size_t body, std::uint32_t length) noexcept
{
    // The channel count, frame count, bit depth and ten-byte sample rate together take 18 bytes.
    if (length < 18)
        return false;

    const unsigned channels = b.be16 (body);
    const unsigned bits = b.be16 (body + 6);
    if (! isChannelCountAllowed (channels))
        return false;

    // JUCE reads a compression type whenever the chunk is longer than the plain AIFF fields.
    if (length == 18)
        return isIntegerSampleWidth (bits);
    // The compression type fills bytes 18 to 21, so lengths 19 to 21 would cut it short.
    if (length < 22)
        return false;

    const size_t type = body + 18;
    // All three are uncompressed integers; "sowt" only reverses the byte order.
    if (b.idAt (type, "NONE") || b.idAt (type, "twos") || b.idAt (type, "sowt"))
        return isIntegerSampleWidth (bits);
    if (b.idAt (type, "fl32") || b.idAt (type, "FL32"))
        return bits == 32;
    return false;
}

AudioContainer checkAiff (const Bytes& b) noexcept
{
    const std::uint32_t formSize = b.be32 (4);
    // Offsets in this walker are big-endian, but the size rule is the WAV one: it counts from byte
    // 8 and includes the form type.
    if (formSize < 4 || ! b.has (8, formSize) || ! (b.idAt (8, "AIFF") || b.idAt (8, "AIFC")))
        return AudioContainer::refused;

    const size_t end = 8 + (size_t) formSize;
    bool hasCommon = false, hasSound = false;

    for (size_t pos = 12; pos < end;)
    {
        if (! b.has (pos, 8))
            return AudioContainer::refused;
        const std::uint32_t length = b.be32 (pos + 4);
        const size_t body = pos + 8;
        if (! b.has (body, length))
            return AudioContainer::refused;

        if (b.idAt (pos, "COMM"))
        {
            if (hasCommon || ! isAiffCommonChunk (b, body, length))
                return AudioContainer::refused;
            hasCommon = true;
        }
        else if (b.idAt (pos, "SSND"))
        {
            // Before "COMM" JUCE would size the samples with a frame width it has not read yet.
            if (! hasCommon || hasSound || length < 8 || b.be32 (body) > length - 8)
                return AudioContainer::refused;
            // The test above checks length < 8 before subtracting, so length - 8 cannot wrap. A
            // chunk of length 108 allows an offset of up to 100.
            hasSound = true;
        }
        else if (b.idAt (pos, "cate"))
        {
            return AudioContainer::refused;
        }

        // JUCE aligns every chunk to an even position in the file.
        const size_t chunkEnd = body + length;
        // Rounds the position rather than the length: a chunk ending at 31 puts the next one at
        // 32.
        pos = chunkEnd + (chunkEnd & 1u);
    }

    // Sound is accepted only after "COMM", so this flag implies a valid common chunk too.
    return hasSound ? AudioContainer::aiff : AudioContainer::refused;
}
} // namespace

AudioContainer checkAudioContainer (const void* data, size_t size) noexcept
{
    // The 12-byte minimum is what lets both walkers read their container header without further
    // checks.
    if (data == nullptr || size < 12 || size > maxImportFileBytes)
        return AudioContainer::refused;

    const Bytes b { static_cast<const unsigned char*> (data), size };
    if (b.idAt (0, "RIFF"))
        return checkWav (b);
    if (b.idAt (0, "FORM"))
        return checkAiff (b);
    return AudioContainer::refused;
}

} // namespace vorn
