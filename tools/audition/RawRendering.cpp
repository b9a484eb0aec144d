/*
 * Stores renderings as headerless interleaved floats and reads them back, so two builds can be
 * compared sample by sample. Byte order is fixed on both paths, and rawRenderingFile gives writer
 * and reader the same name for an entry.
 */
#include "RawRendering.h"

#include "engine/state/RegularFileReader.h"

#include <cstring>

namespace vorn::audition
{

namespace
{
constexpr size_t maxRawBytes = 256u << 20;
constexpr size_t frameBytes = 2 * sizeof (float);

// Copies the bit pattern instead of converting the value, so the float survives unchanged; bytes
// are swapped only on a big-endian machine.
juce::uint32 littleEndianBits (float value)
{
    juce::uint32 bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    return juce::ByteOrder::swapIfBigEndian (bits);
}

float fromLittleEndianBits (const char* bytes)
{
    juce::uint32 bits = 0;
    std::memcpy (&bits, bytes, sizeof (bits));
    bits = juce::ByteOrder::swapIfBigEndian (bits);
    float value = 0.0f;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}
} // namespace

juce::File rawRenderingFile (const juce::File& folder, int entry)
{
    // Entry 7 becomes "007.f32".
    return folder.getChildFile (juce::String (entry).paddedLeft ('0', 3) + ".f32");
}

bool writeRawRendering (const Rendering& r, const juce::File& file)
{
    // Stops at the shorter channel, so neither is read past its end.
    const size_t frames = std::min (r.left.size(), r.right.size());
    juce::MemoryBlock data (frames * frameBytes);
    auto* out = static_cast<char*> (data.getData());
    for (size_t i = 0; i < frames; ++i)
    {
        const juce::uint32 pair[2] { littleEndianBits (r.left[i]), littleEndianBits (r.right[i]) };
        std::memcpy (out + i * frameBytes, pair, frameBytes);
    }
    return file.replaceWithData (data.getData(), data.getSize());
}

std::optional<std::vector<float>> readRawRendering (const juce::File& file)
{
    juce::MemoryBlock data;
    // Eight bytes make a frame, so a file of 12 bytes, one and a half frames, is refused.
    if (readRegularFile (file, maxRawBytes, data) != FileReadResult::read || data.getSize() % frameBytes != 0)
        return std::nullopt;
    std::vector<float> samples (data.getSize() / sizeof (float));
    const auto* in = static_cast<const char*> (data.getData());
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = fromLittleEndianBits (in + i * sizeof (float));
    return samples;
}

} // namespace vorn::audition
