/*
 * Feeds the spectrum analysis known samples and checks the levels that come back. A test pushes
 * generated samples into a fifo with two buffers, calls update once per simulated tick, then looks
 * at the levels, the filled count and what is left in the fifo. The analysis keeps its sample
 * history, levels and last rate between ticks, so the order of pushes and updates within a test
 * matters.
 */
#include "editor/SpectrumAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{

using vorn::SpectrumAnalysis;

/** A stand-in for the processor's analyzer queue: a fifo with its two sample buffers. */
struct Queue
{
    // An AbstractFifo keeps one slot free to tell full from empty, so a capacity of 16384 holds at
    // most 16383 samples.
    explicit Queue (int capacity) : fifo (capacity), left ((size_t) capacity), right ((size_t) capacity) {}

    template <typename Generator>
    void push (int count, Generator&& sampleAt)
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo.prepareToWrite (count, start1, size1, start2, size2);
        ASSERT_EQ (size1 + size2, count);
        for (int i = 0; i < size1; ++i)
            left[(size_t) (start1 + i)] = right[(size_t) (start1 + i)] = sampleAt (written + i);
        for (int i = 0; i < size2; ++i)
            left[(size_t) (start2 + i)] = right[(size_t) (start2 + i)] = sampleAt (written + size1 + i);
        fifo.finishedWrite (count);
        // Carries the generator's index from one push to the next, so a sine pushed as 4095
        // samples and then 1 has no break in phase. Tests set it by hand to restart or shift the
        // signal.
        written += count;
    }

    vorn::AnalyzerQueue view() { return { fifo, left.data(), right.data() }; }

    juce::AbstractFifo fifo;
    std::vector<float> left, right;
    int written = 0;
};

constexpr double rate = 48000.0;
constexpr int sineBin = 100;

// Exactly sineBin cycles fit in fftSize samples, so the end of a block joins its start without a
// jump and the energy centres on one bin.
float binCentredSine (int n)
{
    return (float) std::sin (2.0 * juce::MathConstants<double>::pi * sineBin * n / SpectrumAnalysis::fftSize);
}

int peakBin (const SpectrumAnalysis& analysis)
{
    const auto& levels = analysis.getLevels();
    // The search skips bin 0, the DC bin, but the distance counts from begin, so the result is the
    // true bin index. Among equal levels the first wins.
    return (int) (std::max_element (levels.begin() + 1, levels.end()) - levels.begin());
}

bool allAtFloor (const SpectrumAnalysis& analysis)
{
    const auto& levels = analysis.getLevels();
    return std::all_of (levels.begin(), levels.end(), [] (float v) { return v == SpectrumAnalysis::floorDb; });
}

TEST (SpectrumAnalysis, WindowSumIsTheHannSum)
{
    SpectrumAnalysis analysis;
    // For 4096 points the symmetric Hann window, zero at both ends, sums to (4096 - 1) / 2 =
    // 2047.5; the periodic form would give 2048.
    EXPECT_NEAR (analysis.getWindowSum(), 2047.5f, 0.01f);
}

TEST (SpectrumAnalysis, HoldsFloorUntilFullThenBinCentredSinePeaksNearZeroDbAndFalls)
{
    Queue queue (16384);
    SpectrumAnalysis analysis;

    queue.push (4095, binCentredSine);
    analysis.update (queue.view(), rate);
    EXPECT_EQ (analysis.getFilledCount(), 4095);
    EXPECT_TRUE (allAtFloor (analysis));

    queue.push (1, binCentredSine);
    analysis.update (queue.view(), rate);
    EXPECT_EQ (peakBin (analysis), sineBin);
    const float peak = analysis.getLevels()[(size_t) sineBin];
    EXPECT_NEAR (peak, 0.0f, 0.05f);
    EXPECT_LT (analysis.getLevels()[(size_t) sineBin + 5], -30.0f);

    // No new samples: every level falls 2 dB a tick.
    analysis.update (queue.view(), rate);
    EXPECT_FLOAT_EQ (analysis.getLevels()[(size_t) sineBin], peak - 2.0f);
    analysis.update (queue.view(), rate);
    EXPECT_FLOAT_EQ (analysis.getLevels()[(size_t) sineBin], peak - 4.0f);
}

TEST (SpectrumAnalysis, ReadsBothRegionsOfAWrappedQueue)
{
    Queue straight (16384);
    SpectrumAnalysis reference;
    straight.push (4096, binCentredSine);
    reference.update (straight.view(), rate);

    Queue queue (5000);
    SpectrumAnalysis analysis;
    analysis.update (queue.view(), rate);
    // These samples are discarded unanalysed; they only move the fifo's position to 3000, so that
    // the next push has to wrap.
    queue.push (3000, [] (int) { return 0.5f; });
    SpectrumAnalysis::discardFifo (queue.fifo);
    EXPECT_EQ (queue.fifo.getNumReady(), 0);

    queue.written = 0;
    queue.push (4096, binCentredSine); // 2000 at the end of the buffer, 2096 at its start
    analysis.update (queue.view(), rate);
    EXPECT_EQ (queue.fifo.getNumReady(), 0);
    EXPECT_EQ (analysis.getFilledCount(), 4096);
    EXPECT_EQ (peakBin (analysis), sineBin);
    EXPECT_EQ (analysis.getLevels(), reference.getLevels());

    queue.push (1500, binCentredSine); // wraps again
    EXPECT_EQ (analysis.readFifo (queue.view()), 1500);
    EXPECT_EQ (queue.fifo.getNumReady(), 0);
}

TEST (SpectrumAnalysis, AFullQueueAnalysesItsLatestSamples)
{
    // 16383 waiting samples (wrapped in the fifo) give the same levels as their last 4096 alone.
    auto sample = [] (int n) { return 0.5f * (float) std::sin (0.0123 * n * n * 1.0e-3) + 0.25f * binCentredSine (n); };
    Queue full (16384);
    SpectrumAnalysis analysis;
    analysis.update (full.view(), rate);
    full.push (5000, sample);
    SpectrumAnalysis::discardFifo (full.fifo);
    full.written = 0;
    // Starting at position 5000, 11384 samples go to the end of the buffer and 4999 to its start.
    // The swept part of the signal changes with n, so analysing an older block would give other
    // levels.
    full.push (16383, sample);
    analysis.update (full.view(), rate);
    EXPECT_EQ (full.fifo.getNumReady(), 0);

    Queue last (16384);
    SpectrumAnalysis reference;
    // The generator then yields n = 12287 to 16382, the same samples that end the full queue.
    last.written = 16383 - 4096;
    last.push (4096, sample);
    reference.update (last.view(), rate);
    EXPECT_EQ (analysis.getLevels(), reference.getLevels());
    EXPECT_EQ (peakBin (analysis), sineBin);
}

TEST (SpectrumAnalysis, NonFiniteSamplesCountAsSilence)
{
    Queue queue (16384);
    SpectrumAnalysis analysis;
    queue.push (4096, [] (int n) {
        switch (n % 4)
        {
            case 0: return std::numeric_limits<float>::quiet_NaN();
            case 1: return std::numeric_limits<float>::infinity();
            case 2: return -std::numeric_limits<float>::infinity();
            default: return 0.0f;
        }
    });
    analysis.update (queue.view(), rate);
    EXPECT_TRUE (allAtFloor (analysis));

    // One bad sample inside a sine leaves every level a number in range.
    queue.written = 0;
    // Left in place, one infinity would spread through the transform to every bin. With the index
    // back at 0, n == 2000 falls inside this push.
    queue.push (4096, [] (int n) { return n == 2000 ? std::numeric_limits<float>::infinity() : binCentredSine (n); });
    analysis.update (queue.view(), rate);
    // The range check also catches NaN, for which both comparisons are false.
    for (float v : analysis.getLevels())
        ASSERT_TRUE (v >= -96.0f && v <= 0.0f) << v;
    EXPECT_EQ (peakBin (analysis), sineBin);
}

TEST (SpectrumAnalysis, RateChangeResetsAndDropsThatTick)
{
    Queue queue (16384);
    SpectrumAnalysis analysis;
    queue.push (4096, binCentredSine);
    analysis.update (queue.view(), rate);
    ASSERT_GT (analysis.getLevels()[(size_t) sineBin], -1.0f);

    queue.push (4096, binCentredSine);
    // A changed but usable rate empties the history and puts the levels on the floor, so that no
    // block mixes samples of two rates.
    analysis.update (queue.view(), 44100.0);
    EXPECT_TRUE (allAtFloor (analysis));
    EXPECT_EQ (analysis.getFilledCount(), 0);
    EXPECT_EQ (analysis.getLastSampleRate(), 44100.0);
    EXPECT_EQ (queue.fifo.getNumReady(), 0); // the old rate's samples are dropped

    queue.push (4096, binCentredSine);
    analysis.update (queue.view(), 44100.0);
    EXPECT_EQ (peakBin (analysis), sineBin);
}

TEST (SpectrumAnalysis, UnusableRateDiscardsTheQueueAndDecays)
{
    const double rates[] = { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity() };
    for (double bad : rates)
    {
        Queue queue (16384);
        SpectrumAnalysis analysis;
        queue.push (4096, binCentredSine);
        analysis.update (queue.view(), rate);
        const float before = analysis.getLevels()[(size_t) sineBin];

        queue.push (1000, binCentredSine);
        analysis.update (queue.view(), bad);
        EXPECT_EQ (queue.fifo.getNumReady(), 0) << bad;
        // An unusable rate acts like a tick without samples: the usual 2 dB fall, no reset, and
        // the last usable rate is kept.
        EXPECT_FLOAT_EQ (analysis.getLevels()[(size_t) sineBin], before - 2.0f) << bad;
        EXPECT_EQ (analysis.getLastSampleRate(), rate) << bad;
    }
}

TEST (SpectrumAnalysis, AtRestTakesSilenceAndLeavesSoundForTheUpdate)
{
    struct Row { const char* name; float sample; double rateNow; bool taken; };
    // Two rows are left for update: a sample far below the -96 dB floor, because it is still not
    // zero, and a new rate, because the reset is update's work. Without a usable rate even 0.5 is
    // taken.
    const Row rows[] = {
        { "zeros", 0.0f, rate, true },
        { "negative zeros", -0.0f, rate, true },
        { "not finite (stored as silence)", std::numeric_limits<float>::quiet_NaN(), rate, true },
        { "no usable rate", 0.5f, 0.0, true },
        { "a quiet sample", 1.0e-7f, rate, false },
        { "a new rate", 0.0f, 44100.0, false },
    };
    for (const auto& row : rows)
    {
        Queue queue (16384);
        SpectrumAnalysis analysis;
        queue.push (5000, [] (int) { return 0.0f; });
        analysis.update (queue.view(), rate);
        ASSERT_TRUE (analysis.isAtRest()) << row.name;

        // This push covers n = 5000 to 6599, so the row's sample lies well inside it, where a look
        // at the ends alone would miss it.
        queue.push (1600, [&row] (int n) { return n == 6000 ? row.sample : 0.0f; });
        EXPECT_EQ (analysis.takeSilence (queue.view(), row.rateNow), row.taken) << row.name;
        EXPECT_EQ (queue.fifo.getNumReady(), row.taken ? 0 : 1600) << row.name;
        EXPECT_TRUE (allAtFloor (analysis)) << row.name;
    }
}

TEST (SpectrumAnalysis, RestsOnlyWhenTheRingsHoldSilenceAndTheLevelsLieOnTheFloor)
{
    Queue queue (16384);
    SpectrumAnalysis analysis;
    EXPECT_TRUE (analysis.isAtRest()) << "nothing analysed yet";

    queue.push (4096, binCentredSine);
    analysis.update (queue.view(), rate);
    EXPECT_FALSE (analysis.isAtRest());

    // Silence pushes the sine out of the rings; the levels then fall 2 dB a step to the floor.
    int steps = 0;
    // At 1600 zeros a step the sine needs three steps to leave the 4096-sample history, and
    // falling from 0 to -96 dB takes 48 ticks. The limit of 200 only stops an endless loop.
    while (! analysis.isAtRest() && steps < 200)
    {
        queue.push (1600, [] (int) { return 0.0f; });
        analysis.update (queue.view(), rate);
        ++steps;
    }
    EXPECT_TRUE (allAtFloor (analysis));
    EXPECT_GT (steps, 3);

    // A lone sample in the rings keeps it awake although the levels may not show it.
    queue.push (1, [] (int) { return 1.0e-9f; });
    analysis.update (queue.view(), rate);
    // 1e-9 is about -180 dB, far under the floor, so rest has to depend on the stored samples as
    // well as on the levels.
    EXPECT_FALSE (analysis.isAtRest());
}

} // namespace
