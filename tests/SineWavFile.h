#pragma once

// Writes a mono 16-bit 48 kHz WAV file holding a sine, for the tests that import wavetables.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tindrel::test
{
/** numSamples of amplitude x sin(2 pi i / period) into file; returns file. */
inline juce::File writeSineWav (const juce::File& file, int numSamples, float amplitude, double period)
{
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 1, 16, {}, 0));
    EXPECT_NE (writer, nullptr);
    if (writer == nullptr)
        return file;
    stream.release(); // the writer owns it now
    juce::AudioBuffer<float> buffer (1, numSamples);
    for (int i = 0; i < numSamples; ++i)
        buffer.setSample (0, i, amplitude * (float) std::sin (6.283185307179586 * i / period));
    EXPECT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, numSamples));
    return file;
}
} // namespace tindrel::test
