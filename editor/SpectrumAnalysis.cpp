#include "editor/SpectrumAnalysis.h"

#include <algorithm>
#include <cmath>

namespace vorn
{

SpectrumAnalysis::SpectrumAnalysis()
{
    for (int j = 0; j < fftSize; ++j)
    {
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
        historyLeft[(size_t) writePosition] = std::isfinite (left[i]) ? left[i] : 0.0f;
        historyRight[(size_t) writePosition] = std::isfinite (right[i]) ? right[i] : 0.0f;
        writePosition = (writePosition + 1) % fftSize;
    }
    filledCount = std::min (filledCount + count, fftSize);
}

int SpectrumAnalysis::readFifo (AnalyzerQueue queue) noexcept
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    queue.fifo.prepareToRead (queue.fifo.getNumReady(), start1, size1, start2, size2);
    const int total = size1 + size2;

    // Only the latest fftSize samples can stay in the rings; the older ones only move the position.
    const int skip = std::max (0, total - fftSize);
    writePosition = (writePosition + skip) % fftSize;
    const int skip1 = std::min (skip, size1);
    storeSamples (queue.left, queue.right, start1 + skip1, size1 - skip1);
    storeSamples (queue.left, queue.right, start2 + (skip - skip1), size2 - (skip - skip1));
    filledCount = std::min (filledCount + skip, fftSize);

    queue.fifo.finishedRead (total);
    return total;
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
        writePosition = filledCount = 0;
        lastSampleRate = sampleRate;
        levels.fill (floorDb);
        if (previous > 0.0)
        {
            discardFifo (queue.fifo);
            return;
        }
    }

    if (readFifo (queue) == 0 || filledCount < fftSize)
    {
        decay();
        return;
    }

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

    const float s = 2.0f / windowSum;
    for (int k = 0; k < binCount; ++k)
    {
        const float l = s * fftLeft[(size_t) k];
        const float r = s * fftRight[(size_t) k];
        const float m = std::sqrt ((l * l + r * r) * 0.5f);
        const float d = m > 0.0f ? std::clamp (20.0f * std::log10 (m), floorDb, 0.0f) : floorDb;
        levels[(size_t) k] = std::max (levels[(size_t) k] - 2.0f, d);
    }
}

} // namespace vorn
