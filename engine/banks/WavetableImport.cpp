#include "engine/banks/WavetableImport.h"

#include "engine/banks/AudioContainerCheck.h"
#include "engine/state/RegularFileReader.h"

#include <cmath>
#include <vector>

namespace vorn
{

bool isAllowedImportFrameSize (int frameSize) noexcept
{
    return frameSize == 256 || frameSize == 512 || frameSize == 1024 || frameSize == 2048;
}

namespace
{
juce::String readWavetable (const juce::File& file, int frameSize, std::shared_ptr<Bank>& result, juce::int64* samplesInFile)
{
    // The file is read once, as a regular file of bounded size, and its chunk headers are checked
    // before JUCE's WAV or AIFF reader parses the same bytes: those readers trust their headers.
    // Only WAV and AIFF: the import offers nothing else, and other decoders need not see hostile files.
    juce::MemoryBlock bytes;
    if (readRegularFile (file, maxImportFileBytes, bytes) != FileReadResult::read)
        return importCannotReadText;

    const auto container = checkAudioContainer (bytes.getData(), bytes.getSize());
    if (container == AudioContainer::refused)
        return importCannotReadText;

    std::unique_ptr<juce::AudioFormat> format;
    if (container == AudioContainer::wav)
        format = std::make_unique<juce::WavAudioFormat>();
    else
        format = std::make_unique<juce::AiffAudioFormat>();

    // The reader owns the stream; the stream reads bytes, which outlives the reader.
    std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (new juce::MemoryInputStream (bytes, false), true));
    if (reader == nullptr || reader->numChannels < 1 || (int) reader->numChannels > maxImportChannels)
        return importCannotReadText;

    const juce::int64 length = reader->lengthInSamples;
    if (samplesInFile != nullptr)
        *samplesInFile = length;
    if (! isAllowedImportFrameSize (frameSize) || length < frameSize || length % frameSize != 0
        || length / frameSize > Bank::maxFrames)
        return importFrameLayoutText;

    const int numSamples = (int) length;
    std::vector<float> samples ((size_t) numSamples, 0.0f);
    float* const channels[] = { samples.data() };
    if (! reader->read (channels, 1, 0, numSamples))
        return importReadFailedText;

    for (float s : samples)
        if (! std::isfinite (s))
            return importReadFailedText;

    auto bank = std::make_shared<Bank>();
    bank->frameCount = (std::int32_t) (length / frameSize);

    for (int f = 0; f < bank->frameCount; ++f)
    {
        const float* source = samples.data() + (size_t) f * (size_t) frameSize;
        auto& frame = bank->frames[(size_t) f];
        for (int j = 0; j < Bank::frameSize; ++j)
        {
            const double pos = (double) j * frameSize / Bank::frameSize;
            const int i = (int) std::floor (pos);
            const double frac = pos - i;
            frame[(size_t) j] = (float) ((1.0 - frac) * source[i] + frac * source[(i + 1) % frameSize]);
        }
    }

    bank->rebuildMipLevels (true);
    result = std::move (bank);
    return {};
}
} // namespace

juce::String readWavetableFile (const juce::File& file, int frameSize, std::shared_ptr<Bank>& bank,
                                juce::int64* samplesInFile)
{
    try
    {
        return readWavetable (file, frameSize, bank, samplesInFile);
    }
    catch (...)
    {
        return importReadFailedText;
    }
}

} // namespace vorn
