#include "engine/VornProcessor.h"
#include "engine/banks/AudioContainerCheck.h"
#include "engine/banks/WavetableImport.h"
#include "tests/engine/banks/CraftedAudioFiles.h"
#include "engine/dsp/MathConstants.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using vorn::Bank;

using vorn::twoPi;

enum class FileKind { wav32Float, wav16, aiff24, flac16 };

const char* extensionOf (FileKind kind)
{
    switch (kind)
    {
        case FileKind::wav32Float:
        case FileKind::wav16:  return ".wav";
        case FileKind::aiff24: return ".aiff";
        case FileKind::flac16: return ".flac";
    }
    return "";
}

class WavetableImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("tindrel-import-test-" + juce::Uuid().toString());
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Writes channels with one of JUCE's writers; false when the format is not available.
    bool writeAudio (const juce::File& file, FileKind kind, const std::vector<std::vector<float>>& channels)
    {
        std::unique_ptr<juce::AudioFormat> format;
        int bits = 16;
        switch (kind)
        {
            case FileKind::wav32Float: format = std::make_unique<juce::WavAudioFormat>(); bits = 32; break;
            case FileKind::wav16:      format = std::make_unique<juce::WavAudioFormat>(); bits = 16; break;
            case FileKind::aiff24:     format = std::make_unique<juce::AiffAudioFormat>(); bits = 24; break;
            case FileKind::flac16:
               #if JUCE_USE_FLAC
                format = std::make_unique<juce::FlacAudioFormat>(); bits = 16; break;
               #else
                return false;
               #endif
        }

        file.deleteFile();
        std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());
        if (stream == nullptr)
            return false;

        std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream.get(), 48000.0,
                                                         (unsigned int) channels.size(), bits, {}, 0));
        if (writer == nullptr)
            return false;
        stream.release(); // the writer owns it now

        const int numSamples = channels.empty() ? 0 : (int) channels[0].size();
        juce::AudioBuffer<float> buffer ((int) channels.size(), std::max (1, numSamples));
        for (int c = 0; c < (int) channels.size(); ++c)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (c, i, channels[(size_t) c][(size_t) i]);
        return writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
    }

    // A 32-bit float mono WAV written byte by byte, so that any float value (NaN too) reaches the file.
    juce::File writeRawFloatWav (const char* name, const std::vector<float>& samples)
    {
        juce::MemoryOutputStream out;
        const auto dataBytes = (juce::uint32) (samples.size() * 4);
        out.write ("RIFF", 4);
        out.writeInt ((int) (36 + dataBytes));
        out.write ("WAVEfmt ", 8);
        out.writeInt (16);
        out.writeShort (3); // IEEE float
        out.writeShort (1);
        out.writeInt (48000);
        out.writeInt (48000 * 4);
        out.writeShort (4);
        out.writeShort (32);
        out.write ("data", 4);
        out.writeInt ((int) dataBytes);
        for (float s : samples)
            out.writeFloat (s);

        auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (out.getData(), out.getDataSize()));
        return file;
    }

    static std::vector<float> frames (int frameSize, int frameCount)
    {
        // Frame f is a sine of amplitude 0.3 + 0.04 f, one cycle per frame.
        std::vector<float> samples;
        for (int f = 0; f < frameCount; ++f)
            for (int i = 0; i < frameSize; ++i)
                samples.push_back ((float) ((0.3 + 0.04 * f) * std::sin (twoPi * i / frameSize)));
        return samples;
    }

    juce::File folder;
};

TEST_F (WavetableImportTest, AcceptsEachFrameSizeWithOneFourAndSixteenFrames)
{
    for (int frameSize : { 256, 512, 1024, 2048 })
    {
        for (int frameCount : { 1, 4, 16 })
        {
            const auto kind = frameCount == 4 ? FileKind::aiff24 : FileKind::wav32Float;
            const auto file = folder.getChildFile ("table" + juce::String (frameSize) + "x" + juce::String (frameCount) + extensionOf (kind));
            ASSERT_TRUE (writeAudio (file, kind, { frames (frameSize, frameCount) }));

            std::shared_ptr<Bank> bank;
            ASSERT_EQ (vorn::readWavetableFile (file, frameSize, bank), juce::String()) << frameSize << " x " << frameCount;
            ASSERT_NE (bank, nullptr);
            EXPECT_EQ (bank->frameCount, frameCount);

            // Each frame is resampled to 1024 samples (linear interpolation within the frame).
            const double tolerance = frameSize == 256 ? 2e-4 : 5e-5;
            for (int f = 0; f < frameCount; ++f)
                for (int j : { 0, 100, 256, 333, 512, 1000, 1023 })
                    ASSERT_NEAR (bank->frames[(size_t) f][(size_t) j], (0.3 + 0.04 * f) * std::sin (twoPi * j / 1024), tolerance)
                        << "frame size " << frameSize << " frame " << f << " sample " << j;

            for (int f = frameCount; f < Bank::maxFrames; ++f)
                ASSERT_EQ (bank->frames[(size_t) f][100], 0.0f);
        }
    }
}

TEST_F (WavetableImportTest, ResamplingWrapsInsideTheFrame)
{
    // A 256-sample ramp: the last output samples interpolate between the last and the first sample.
    std::vector<float> ramp;
    for (int i = 0; i < 256; ++i)
        ramp.push_back ((float) i / 256.0f - 0.5f);
    const auto file = folder.getChildFile ("ramp.wav");
    ASSERT_TRUE (writeAudio (file, FileKind::wav32Float, { ramp }));

    std::shared_ptr<Bank> bank;
    ASSERT_EQ (vorn::readWavetableFile (file, 256, bank), juce::String());

    // j = 1022: pos = 255.5, halfway between s[255] and s[0]; the clean removes the mean first.
    double mean = 0.0;
    for (int j = 0; j < 1024; ++j)
    {
        const double pos = j / 4.0;
        const int i = (int) pos;
        const double frac = pos - i;
        mean += ((1 - frac) * ramp[(size_t) i] + frac * ramp[(size_t) ((i + 1) % 256)]) / 1024.0;
    }
    EXPECT_NEAR (bank->frames[0][1022], 0.5 * (ramp[255] + ramp[0]) - mean, 1e-6);
    EXPECT_NEAR (bank->frames[0][1023], 0.25 * ramp[255] + 0.75 * ramp[0] - mean, 1e-6);
    EXPECT_NEAR (bank->frames[0][4], ramp[1] - mean, 1e-6);
}

TEST_F (WavetableImportTest, StereoFileUsesTheLeftChannel)
{
    const auto left = frames (1024, 2);
    std::vector<float> right (left.size(), 0.9f);
    const auto file = folder.getChildFile ("stereo.wav");
    ASSERT_TRUE (writeAudio (file, FileKind::wav16, { left, right }));

    std::shared_ptr<Bank> bank;
    ASSERT_EQ (vorn::readWavetableFile (file, 1024, bank), juce::String());
    EXPECT_EQ (bank->frameCount, 2);
    EXPECT_NEAR (bank->frames[1][256], 0.34, 1e-3);
    EXPECT_NEAR (bank->frames[0][768], -0.3, 1e-3);
}

// Every refusal leaves the oscillator's bank, the published pointer and the revision as they were.
TEST_F (WavetableImportTest, RefusalsKeepTheSlotAndReportTheirText)
{
    const auto processorOwner = std::make_unique<VornProcessor>(); // large: keep it off the stack
    auto& processor = *processorOwner;

    const auto wav = [&] (const char* name, const std::vector<float>& samples)
    {
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (writeAudio (file, FileKind::wav32Float, { samples }));
        return file;
    };

    const auto textFile = folder.getChildFile ("notes.wav");
    ASSERT_TRUE (textFile.replaceWithText ("this is not audio at all, whatever the name says"));
    const auto emptyFile = folder.getChildFile ("empty.wav");
    ASSERT_TRUE (emptyFile.create().wasOk());

    struct Case { const char* name; juce::File file; int frameSize; const char* expected; };
    std::vector<Case> cases = {
        { "missing file", folder.getChildFile ("missing.wav"), 1024, vorn::importCannotReadText },
        { "text file", textFile, 1024, vorn::importCannotReadText },
        { "empty file", emptyFile, 1024, vorn::importCannotReadText },
        { "no samples", wav ("silent.wav", {}), 1024, vorn::importFrameLayoutText },
        { "incomplete frame", wav ("4097.wav", std::vector<float> (4097, 0.1f)), 1024, vorn::importFrameLayoutText },
        { "shorter than one frame", wav ("1000.wav", std::vector<float> (1000, 0.1f)), 1024, vorn::importFrameLayoutText },
        { "17 frames", wav ("17.wav", std::vector<float> (17 * 1024, 0.1f)), 1024, vorn::importFrameLayoutText },
        { "16 + 1 frames of 2048", wav ("17x2048.wav", std::vector<float> (17 * 2048, 0.1f)), 2048, vorn::importFrameLayoutText },
        { "frame size 16", wav ("4096a.wav", std::vector<float> (4096, 0.1f)), 16, vorn::importFrameLayoutText },
        { "frame size 128", wav ("4096b.wav", std::vector<float> (4096, 0.1f)), 128, vorn::importFrameLayoutText },
        { "frame size 4096", wav ("4096c.wav", std::vector<float> (4096, 0.1f)), 4096, vorn::importFrameLayoutText },
        { "frame size 1000", wav ("3000.wav", std::vector<float> (3000, 0.1f)), 1000, vorn::importFrameLayoutText },
        { "frame size 0", wav ("4096d.wav", std::vector<float> (4096, 0.1f)), 0, vorn::importFrameLayoutText },
        { "frame size -1024", wav ("4096e.wav", std::vector<float> (4096, 0.1f)), -1024, vorn::importFrameLayoutText },
    };

    auto withNan = frames (1024, 2);
    withNan[1500] = std::numeric_limits<float>::quiet_NaN();
    cases.push_back ({ "NaN sample", writeRawFloatWav ("nan.wav", withNan), 1024, vorn::importReadFailedText });

    auto withInf = frames (512, 2);
    withInf[3] = std::numeric_limits<float>::infinity();
    cases.push_back ({ "infinite sample", writeRawFloatWav ("inf.wav", withInf), 512, vorn::importReadFailedText });

    const auto flacFile = folder.getChildFile ("table.flac");
    if (writeAudio (flacFile, FileKind::flac16, { frames (1024, 4) }))
        cases.push_back ({ "FLAC is not offered", flacFile, 1024, vorn::importCannotReadText });

    for (const auto& c : cases)
    {
        const auto* bankBefore = processor.bankPointers[2].load();
        const int revisionBefore = processor.stateRevision.load();

        EXPECT_EQ (processor.importWavetableFile (2, c.file, c.frameSize), juce::String (c.expected)) << c.name;
        EXPECT_EQ (processor.bankPointers[2].load(), bankBefore) << c.name;
        EXPECT_EQ (std::atomic_load (&processor.banks[2]).get(), bankBefore) << c.name;
        EXPECT_EQ (processor.stateRevision.load(), revisionBefore) << c.name;

        std::shared_ptr<Bank> untouched;
        vorn::readWavetableFile (c.file, c.frameSize, untouched);
        EXPECT_EQ (untouched, nullptr) << c.name;
    }
}

TEST_F (WavetableImportTest, SuccessfulImportInstallsTheBankInItsSlot)
{
    const auto processorOwner = std::make_unique<VornProcessor>(); // large: keep it off the stack
    auto& processor = *processorOwner;
    const auto file = folder.getChildFile ("good.aiff");
    ASSERT_TRUE (writeAudio (file, FileKind::aiff24, { frames (512, 3) }));

    const auto* before = processor.bankPointers[4].load();
    const int revisionBefore = processor.stateRevision.load();

    EXPECT_EQ (processor.importWavetableFile (4, file, 512), juce::String());

    const auto* installed = processor.bankPointers[4].load();
    ASSERT_NE (installed, before);
    EXPECT_EQ (installed, std::atomic_load (&processor.banks[4]).get());
    EXPECT_EQ (installed->frameCount, 3);
    EXPECT_NEAR (installed->frames[2][256], 0.38, 1e-4);
    EXPECT_EQ (processor.stateRevision.load(), revisionBefore + 1);
    EXPECT_EQ (processor.bankPointers[3].load(), std::atomic_load (&processor.banks[3]).get()) << "other slots untouched";
}

// Files whose headers would make JUCE's readers allocate gigabytes, loop for ever or divide by zero
// are refused before any reader sees them, with the slot, its published bank and the revision as
// they were.
TEST_F (WavetableImportTest, HeaderFaultsAreRefusedBeforeAnyReader)
{
    using namespace tindrel::test;
    const auto processorOwner = std::make_unique<VornProcessor>();
    auto& processor = *processorOwner;

    const auto write = [&] (const std::string& name, const Bytes& bytes)
    {
        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
        return file;
    };

    std::vector<float> samples (4096);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * (float) std::sin (twoPi * (double) i / 1024.0);
    const auto pcm16 = wavSamples (samples, 16, false);
    const auto honestWav = [&] (std::vector<Bytes> extra)
    {
        std::vector<Bytes> chunks = extra;
        chunks.push_back (wavFormatChunk ({}));
        chunks.push_back (chunk ("data", pcm16));
        return riff (chunks);
    };

    // The honest file is accepted, so each refusal below is the header's doing.
    ASSERT_EQ (processor.importWavetableFile (1, write ("honest.wav", honestWav ({})), 1024), juce::String());
    ASSERT_EQ (processor.importWavetableFile (1, write ("honest.aiff", form ({ aiffCommon (1, 4096, 16), aiffSound (aiffSamples16 (samples)) })), 1024),
               juce::String());

    struct Case { std::string name; juce::File file; };
    std::vector<Case> cases;
    for (const char* id : { "bext", "smpl", "inst", "cue " })
        cases.push_back ({ std::string ("\"") + id + "\" of about 4 GiB",
                           write (std::string ("big-") + id[0] + ".wav", honestWav ({ chunk (id, Bytes (700, 0), false, 0xfffffff0u) })) });

    std::vector<float> wide (2000 * 4096, 0.1f);
    cases.push_back ({ "2000 channels of 32-bit float",
                       write ("wide.wav", riff ({ wavFormatChunk ({ 3, 2000, 48000, 32 }), chunk ("data", wavSamples (std::vector<float> (2000 * 8, 0.1f), 32, true), false, 2000u * 4u * 4096u) })) });
    cases.push_back ({ "2000 channels, honest length",
                       write ("wide2.wav", riff ({ wavFormatChunk ({ 3, 2000, 48000, 32 }), chunk ("data", wavSamples (wide, 32, true)) })) });
    cases.push_back ({ "AIFF of 0-bit samples",
                       write ("zero.aiff", form ({ aiffCommon (1, 4096, 0), aiffSound (aiffSamples16 (samples)) })) });
    cases.push_back ({ "AIFF of 0-bit samples, sound first",
                       write ("zero2.aiff", form ({ aiffSound (aiffSamples16 (samples)), aiffCommon (1, 4096, 0) })) });
    cases.push_back ({ "AIFF of 2000 channels",
                       write ("wide.aiff", form ({ aiffCommon (2000, 4096, 24), aiffSound (Bytes (2000 * 3 * 4, 0)) })) });
    cases.push_back ({ "data chunk longer than the file",
                       write ("short.wav", riff ({ wavFormatChunk ({}), chunk ("data", pcm16, false, 1u << 30) })) });

    // More than the size cap (sparse: nothing is written to disk).
    const auto huge = write ("huge.wav", honestWav ({}));
    std::filesystem::resize_file (huge.getFullPathName().toStdString(), vorn::maxImportFileBytes + 1);
    cases.push_back ({ "larger than the cap", huge });

    const auto folderFile = folder.getChildFile ("folder.wav");
    ASSERT_TRUE (folderFile.createDirectory().wasOk());
    cases.push_back ({ "a folder", folderFile });
    cases.push_back ({ "a device", juce::File ("/dev/zero") });
    cases.push_back ({ "empty path", juce::File() });

    for (const auto& c : cases)
    {
        const auto* bankBefore = processor.bankPointers[1].load();
        const int revisionBefore = processor.stateRevision.load();

        EXPECT_EQ (processor.importWavetableFile (1, c.file, 1024), juce::String (vorn::importCannotReadText)) << c.name;
        EXPECT_EQ (processor.bankPointers[1].load(), bankBefore) << c.name;
        EXPECT_EQ (std::atomic_load (&processor.banks[1]).get(), bankBefore) << c.name;
        EXPECT_EQ (processor.stateRevision.load(), revisionBefore) << c.name;
    }
}

TEST_F (WavetableImportTest, AFifoIsRefusedWithoutBlocking)
{
    const auto processorOwner = std::make_unique<VornProcessor>();
    auto& processor = *processorOwner;
    const auto fifo = folder.getChildFile ("pipe.wav");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    const auto* bankBefore = processor.bankPointers[3].load();
    const int revisionBefore = processor.stateRevision.load();

    auto result = std::async (std::launch::async, [&] { return processor.importWavetableFile (3, fifo, 1024); });
    if (result.wait_for (std::chrono::seconds (10)) != std::future_status::ready)
    {
        ADD_FAILURE() << "the import blocked on a FIFO";
        // Release the blocked open so that the test can end.
        const int writer = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close (writer);
    }
    EXPECT_EQ (result.get(), juce::String (vorn::importCannotReadText));
    EXPECT_EQ (processor.bankPointers[3].load(), bankBefore);
    EXPECT_EQ (processor.stateRevision.load(), revisionBefore);
}

TEST_F (WavetableImportTest, ASlotOutsideTheOscillatorsIsNotReportedAsImported)
{
    const auto processorOwner = std::make_unique<VornProcessor>();
    auto& processor = *processorOwner;
    const auto file = folder.getChildFile ("good.wav");
    ASSERT_TRUE (writeAudio (file, FileKind::wav32Float, { frames (1024, 2) }));
    const int revisionBefore = processor.stateRevision.load();

    for (int slot : { -1, 6, 100 })
        EXPECT_EQ (processor.importWavetableFile (slot, file, 1024), juce::String (vorn::importCannotReadText)) << slot;
    EXPECT_EQ (processor.stateRevision.load(), revisionBefore);
}

} // namespace
