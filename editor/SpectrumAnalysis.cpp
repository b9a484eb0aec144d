/*
 * Turns queued stereo samples into one falling dB level per frequency bin. Samples pass through
 * readSamples into two circular histories, and update windows and transforms those once 4096
 * samples have arrived. takeSilence is the cheap path for an analysis at rest: it consumes silence
 * through the same readSamples, so the rings end up as update would leave them. A new sample rate
 * restarts the history, because bins measured at different rates stand for different frequencies.
 */
#include "editor/SpectrumAnalysis.h"

#include <algorithm>
#include <cmath>

namespace vorn
{

SpectrumAnalysis::SpectrumAnalysis()
{
    for (int j = 0; j < fftSize; ++j)
    {
        // The window is 0 at both ends and close to 1 in the middle; its sum, about 2047.5, later
        // scales the levels.
        window[(size_t) j] = (float) (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * j / (fftSize - 1)));
        windowSum += window[(size_t) j];
    }
    levels.fill (floorDb);
}

void SpectrumAnalysis::decay() noexcept
{
    for (auto& level : levels)
        level = std::max (level - 2.0f, floorDb);
}

void SpectrumAnalysis::discardFifo (juce::AbstractFifo& fifo) noexcept
{
    fifo.finishedRead (fifo.getNumReady());
}

void SpectrumAnalysis::storeSamples (const float* left, const float* right, int start, int count) noexcept
{
    for (int i = start; i < start + count; ++i)
    {
        // One NaN or infinity in the history would spoil every bin of each transform until it left
        // the ring.
        const float l = std::isfinite (left[i]) ? left[i] : 0.0f;
        const float r = std::isfinite (right[i]) ? right[i] : 0.0f;
        historyLeft[(size_t) writePosition] = l;
        historyRight[(size_t) writePosition] = r;
        writePosition = (writePosition + 1) % fftSize;
        // Both channels must be 0 for the run to grow; sound in either one starts the count again.
        silentRun = l == 0.0f && r == 0.0f ? std::min (silentRun + 1, fftSize) : 0;
    }
    filledCount = std::min (filledCount + count, fftSize);
}

int SpectrumAnalysis::readFifo (AnalyzerQueue queue) noexcept
{
    return readSamples (queue, queue.fifo.getNumReady());
}

int SpectrumAnalysis::readSamples (AnalyzerQueue queue, int count) noexcept
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    queue.fifo.prepareToRead (count, start1, size1, start2, size2);
    const int total = size1 + size2;

    // Only the latest fftSize samples can stay in the rings; the older ones only move the position.
    const int skip = std::max (0, total - fftSize);
    // With 5000 samples waiting, 904 are skipped and the remaining 4096 fill the ring exactly.
    writePosition = (writePosition + skip) % fftSize;
    const int skip1 = std::min (skip, size1);
    storeSamples (queue.left, queue.right, start1 + skip1, size1 - skip1);
    // A skip longer than the first block goes on into the second: for blocks of 500 and 4500 and a
    // skip of 904, the first stores nothing and the second starts 404 samples in.
    storeSamples (queue.left, queue.right, start2 + (skip - skip1), size2 - (skip - skip1));
    filledCount = std::min (filledCount + skip, fftSize);

    queue.fifo.finishedRead (total);
    return total;
}

bool SpectrumAnalysis::isAtRest() const noexcept
{
    // A new analysis is at rest as well, since both counts are 0 and the levels start on the
    // floor.
    return silentRun >= filledCount
        && std::all_of (levels.begin(), levels.end(), [] (float level) { return level <= floorDb; });
}

bool SpectrumAnalysis::takeSilence (AnalyzerQueue queue, double sampleRate) noexcept
{
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
    {
        update (queue, sampleRate); // discards the queue; levels on the floor stay there
        return true;
    }
    // A new rate is left to update, which has to clear the history first.
    if (sampleRate != lastSampleRate)
        return false;

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    queue.fifo.prepareToRead (queue.fifo.getNumReady(), start1, size1, start2, size2);
    auto silent = [] (const float* samples, int start, int count)
    {
        // What the rings store as silence: zeros, and values that are not finite.
        return std::none_of (samples + start, samples + start + count,
                             [] (float s) { return std::isfinite (s) && s != 0.0f; });
    };
    if (! (silent (queue.left, start1, size1) && silent (queue.right, start1, size1)
           && silent (queue.left, start2, size2) && silent (queue.right, start2, size2)))
        return false;

    // Only what was looked at: the audio thread may have written more since.
    readSamples (queue, size1 + size2);
    return true;
}

void SpectrumAnalysis::update (AnalyzerQueue queue, double sampleRate) noexcept
{
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
    {
        discardFifo (queue.fifo);
        decay();
        return;
    }

    if (sampleRate != lastSampleRate) // also true when either is NaN
    {
        const double previous = lastSampleRate;
        writePosition = filledCount = silentRun = 0;
        lastSampleRate = sampleRate;
        levels.fill (floorDb);
        // At the first known rate the queue is kept and analysed. At a later change it may still
        // hold samples of the old rate, so it is dropped.
        if (previous > 0.0)
        {
            discardFifo (queue.fifo);
            return;
        }
    }

    // Without new samples or a full history there is no transform, and the levels only fall.
    if (readFifo (queue) == 0 || filledCount < fftSize)
    {
        decay();
        return;
    }

    // The transform works in place over twice fftSize, so the previous step's results must be
    // cleared.
    std::fill (fftLeft.begin(), fftLeft.end(), 0.0f);
    std::fill (fftRight.begin(), fftRight.end(), 0.0f);
    for (int i = 0; i < fftSize; ++i)
    {
        const auto k = (size_t) ((writePosition + i) % fftSize); // oldest sample first
        fftLeft[(size_t) i] = window[(size_t) i] * historyLeft[k];
        fftRight[(size_t) i] = window[(size_t) i] * historyRight[k];
    }
    fft.performFrequencyOnlyForwardTransform (fftLeft.data());
    fft.performFrequencyOnlyForwardTransform (fftRight.data());

    // A full-scale sine centred on a bin has a magnitude of half the window's sum, so this factor
    // brings it to 1.0, or 0 dB.
    const float s = 2.0f / windowSum;
    for (int k = 0; k < binCount; ++k)
    {
        const float l = s * fftLeft[(size_t) k];
        const float r = s * fftRight[(size_t) k];
        // The channels are averaged by power: a tone at 1.0 in both gives 0 dB, in only one about
        // -3 dB.
        const float m = std::sqrt ((l * l + r * r) * 0.5f);
        const float d = m > 0.0f ? std::clamp (20.0f * std::log10 (m), floorDb, 0.0f) : floorDb;
        // From -20 dB, a new reading of -60 shows -22, while a reading of -10 shows at once.
        levels[(size_t) k] = std::max (levels[(size_t) k] - 2.0f, d);
    }
}

} // namespace vorn
