/*
 * Turns a rendering into two files for inspection: a WAV to hear and a spectrogram image to see.
 * Both writers trim to the shorter channel, delete the target before opening it and report failure
 * through their result. The spectrogram works column by column: window one frame, transform it,
 * then colour each pixel from the bin its row falls on.
 */
#include "RenderingFiles.h"

#include <cmath>
#include <memory>

namespace vorn::audition
{

bool writeWav (const Rendering& r, const juce::File& file)
{
    // JUCE opens an existing file for appending, so without the delete the new audio would land
    // behind the old content.
    file.deleteFile();
    auto stream = std::unique_ptr<juce::OutputStream> (file.createOutputStream());
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), r.sampleRate, 2, 24, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    const float* channels[2] { r.left.data(), r.right.data() };
    return writer->writeFromFloatArrays (channels, 2, (int) std::min (r.left.size(), r.right.size()));
}

bool writeSpectrogramPng (const Rendering& r, const juce::File& file)
{
    constexpr int order = 11;
    constexpr int size = 1 << order;
    constexpr int hop = 512;
    constexpr int height = 400;
    const int n = (int) std::min (r.left.size(), r.right.size());
    // At 48000 samples this gives (48000 - 2048) / 512 = 89 columns; a sound shorter than one
    // frame still gets one, padded with zeros.
    const int columns = std::max (1, (n - size) / hop);

    juce::Image image (juce::Image::RGB, columns, height, true);
    juce::dsp::FFT fft (order);
    std::vector<float> frame (2 * size);
    const double topBin = 16000.0 / r.sampleRate * size;

    for (int c = 0; c < columns; ++c)
    {
        std::fill (frame.begin(), frame.end(), 0.0f);
        for (int i = 0; i < size && c * hop + i < n; ++i)
        {
            const double window = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / size);
            const size_t s = (size_t) (c * hop + i);
            frame[(size_t) i] = (float) (0.5 * ((double) r.left[s] + r.right[s]) * window);
        }
        fft.performFrequencyOnlyForwardTransform (frame.data(), true);
        for (int y = 0; y < height; ++y)
        {
            // At 48 kHz topBin is 682.67, so the top row reads bin 680. The bottom row would read
            // bin 0, the constant offset, and is lifted to 1.
            const int bin = juce::jlimit (1, size / 2 - 1, (int) ((double) (height - 1 - y) / height * topBin));
            // A full-scale sine centred on a bin peaks at size / 4 = 512 after the Hann window, so
            // it reads 0 dB.
            const double db = 20.0 * std::log10 (std::max (1.0e-9, (double) frame[(size_t) bin] / (size / 4)));
            const float level = (float) juce::jlimit (0.0, 1.0, (db + 90.0) / 90.0);
            image.setPixelAt (c, y, juce::Colour::fromHSV (0.7f - 0.7f * level, 0.8f, level, 1.0f));
        }
    }

    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

} // namespace vorn::audition
