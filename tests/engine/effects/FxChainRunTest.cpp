// The chain over stretches of samples against the same chain sample by sample: every output sample
// must carry the same bits, through glides, mode and tempo changes, switch-offs whose tails end,
// inputs that are not finite and stretches of every length.
#include "tests/engine/effects/FxChainTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace fxRun
{
using namespace fxtest;

// Fed both as an audio sample and as a parameter value, since the chain has to survive either.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr int noChange = -1;

// A parameter set here keeps its value in later segments, while the tempo holds for its own
// segment only: after 97.5 and 140 the first scenario drops back to 120.
struct Segment
{
    double seconds;
    int index; // a parameter set to value at the segment's start, or noChange
    float value;
    bool silent = false;
    double tempo = 120.0;
    // The delay stops only after 8.1 s without sound in its lines and the reverb after half a
    // second, so such a segment must be silent and long; 16 s leaves room for the echoes to fade
    // first.
    bool tailsEnd = false; // the delay and reverb tails have ended by the segment's end
};

struct Scenario
{
    const char* name;
    double rate;
    std::vector<Segment> segments;
};

// Stricter than ==, which takes 0.0 and -0.0 as equal, and unlike == it accepts two NaNs with the
// same bits.
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

TEST (FxChainRunTest, StretchesGiveWhatSampleBySampleGives)
{
    const Scenario scenarios[] {
        { "defaults, then modes, sync and tempo", 48000.0,
          { { 0.3, noChange, 0.0f },
            { 0.2, param::distMode, 2.0f },
            { 0.2, param::modFxMode, 2.0f },
            { 0.2, param::delayClock, 5.0f, false, 97.5 },
            { 0.2, param::modFxClock, 3.0f, false, 140.0 },
            { 0.1, param::distMode, 1.0f },
            { 0.1, param::modFxMode, 1.0f },
            { 0.2, param::distDrive, nan },
            { 0.2, param::verbPre, 13.3f },
            { 0.2, param::modFxFeedback, -0.85f } } },
        { "switched off over silence until the tails end, then on again", 8000.0,
          { { 0.3, noChange, 0.0f },
            { 0.2, param::distOn, 0.0f },
            { 0.2, param::modFxOn, 0.0f },
            { 0.1, param::verbOn, 0.0f, true },
            { 16.0, param::delayOn, 0.0f, true, 120.0, true },
            { 0.2, param::verbOn, 1.0f },
            { 7.0, param::verbOn, 0.0f, true, 120.0, true } } },
        { "short lines at a high rate, a long delay", 192000.0,
          { { 0.1, param::delayTime, 4.0f },
            { 0.1, param::verbSize, 0.0f },
            { 0.1, param::verbDecay, 0.2f },
            { 0.1, param::modFxMode, 2.0f } } },
    };

    for (const auto& scenario : scenarios)
    {
        SCOPED_TRACE (scenario.name);
        FxHarness bySample (scenario.rate), byStretch (scenario.rate);
        for (auto* f : { &bySample, &byStretch })
        {
            for (int k : { param::distOn, param::modFxOn, param::delayOn, param::verbOn })
                f->in[(size_t) k] = 1.0f;
            f->prepare();
        }

        // Stretch lengths come from their own generator, so drawing them does not shift the input
        // signal.
        Noise noise, lengths;
        int sample = 0;
        for (const auto& segment : scenario.segments)
        {
            if (segment.index != noChange)
                bySample.in[(size_t) segment.index] = byStretch.in[(size_t) segment.index] = segment.value;
            const int n = bySample.samples (segment.seconds);
            std::vector<float> left ((size_t) n), right ((size_t) n);
            for (int i = 0; i < n; ++i)
            {
                left[(size_t) i] = segment.silent ? 0.0f : noise.next();
                right[(size_t) i] = segment.silent ? 0.0f : noise.next();
            }
            // Silent segments stay free of these so their tails can end; the length check keeps
            // both indices in range.
            if (! segment.silent && n > 300)
            {
                left[100] = nan;
                right[200] = -inf;
            }

            // The stretch call overwrites its buffers with the output, and the untouched input is
            // still needed for the sample-by-sample chain.
            std::vector<float> stretchLeft = left, stretchRight = right;
            for (int i = 0; i < n;)
            {
                // At least 1, so the loop always advances, and cut at the segment's end, so no
                // stretch spans a parameter or tempo change. A draw of 0.5 gives 81 samples, or 30
                // if only 30 remain.
                const int length = std::min (n - i, 1 + (int) (std::abs (lengths.next()) * 160.0f));
                byStretch.chain.process (stretchLeft.data() + i, stretchRight.data() + i, length, byStretch.in.data(), segment.tempo);
                i += length;
            }
            for (int i = 0; i < n; ++i, ++sample)
            {
                const auto y = bySample.chain.process (left[(size_t) i], right[(size_t) i], bySample.in.data(), segment.tempo);
                // Stops at the first mismatch, because the chains' states may differ from there
                // on.
                ASSERT_TRUE (sameBits (y.left, stretchLeft[(size_t) i]) && sameBits (y.right, stretchRight[(size_t) i]))
                    << "sample " << sample << ": " << y.left << ", " << y.right << " against " << stretchLeft[(size_t) i]
                    << ", " << stretchRight[(size_t) i];
            }
            // Internal state can be compared only here, where both chains have consumed the same
            // number of samples.
            EXPECT_EQ (bySample.chain.delayActive, byStretch.chain.delayActive) << "at sample " << sample;
            EXPECT_EQ (bySample.chain.reverbActive, byStretch.chain.reverbActive) << "at sample " << sample;
            EXPECT_EQ (bySample.chain.samplesSinceFlush, byStretch.chain.samplesSinceFlush) << "at sample " << sample;
            // Makes sure the scenario really reached the switch to inactive; otherwise matching
            // outputs would say nothing about it.
            if (segment.tailsEnd)
                EXPECT_FALSE (bySample.chain.delayActive || bySample.chain.reverbActive) << "at sample " << sample;
        }
    }
}

} // namespace fxRun
