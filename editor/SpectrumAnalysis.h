#pragma once

#include <JuceHeader.h>

#include <array>

namespace vorn
{

/** The processor's analyzer queue as the spectrum reads it: the fifo and its two sample buffers. */
struct AnalyzerQueue
{
    juce::AbstractFifo& fifo;
    const float* left;
    const float* right;
};

/** Live stereo spectrum of the output: a 4096-point Hann-windowed analysis of the latest samples,
    levels per bin in dB (-96..0) that rise at once and fall 2 dB per step. Every buffer is fixed;
    nothing allocates after construction. Message thread only. */
class SpectrumAnalysis
{
public:
    static constexpr int fftOrder = 12;
    static constexpr int fftSize = 1 << fftOrder;   // 4096
    static constexpr int binCount = fftSize / 2 + 1; // 2049
    static constexpr float floorDb = -96.0f;

    SpectrumAnalysis();

    /** One analysis step with the current sample rate. */
    void update (AnalyzerQueue queue, double sampleRate) noexcept;
    /** Every level falls 2 dB, not below the floor. */
    void decay() noexcept;
    /** Stores every waiting sample in the rings (non-finite values as 0); returns the count read. */
    int readFifo (AnalyzerQueue queue) noexcept;

    /** True when every level is on the floor and the rings hold only silence since the last rate
        change: an update that brings only silence at the same rate changes nothing. */
    bool isAtRest() const noexcept;

    /** For an analysis at rest: takes what waits in the queue as `update` would and answers true when
        that is silence at an unchanged rate (nothing shown changes); otherwise leaves the queue as it
        is and answers false. */
    bool takeSilence (AnalyzerQueue queue, double sampleRate) noexcept;
    /** Marks everything waiting in the queue as read. */
    static void discardFifo (juce::AbstractFifo& fifo) noexcept;

    const std::array<float, binCount>& getLevels() const noexcept { return levels; }
    double getLastSampleRate() const noexcept { return lastSampleRate; }
    int getFilledCount() const noexcept { return filledCount; }
    float getWindowSum() const noexcept { return windowSum; }

private:
    juce::dsp::FFT fft { fftOrder };
    std::array<float, fftSize> historyLeft {}, historyRight {};
    std::array<float, fftSize> window {};
    std::array<float, 2 * fftSize> fftLeft {}, fftRight {};
    std::array<float, binCount> levels {};
    int writePosition = 0;
    int filledCount = 0;
    int silentRun = 0; // samples stored since the last one that was not silence, at most fftSize
    double lastSampleRate = 0.0;
    float windowSum = 0.0f;

    void storeSamples (const float* left, const float* right, int start, int count) noexcept;
    int readSamples (AnalyzerQueue queue, int count) noexcept;
};

} // namespace vorn
