// The voice filter skips its setting glides once they have come to rest. Checked against a plain
// model that glides every sample: after every sample the smoothed drive, cutoff, resonance, amount
// and type weights must carry the same bits, through settling, target and coefficient changes after
// rest, a type change, switching off until the filter resets and on again, and non-numbers.
#include "engine/dsp/ClampOrLow.h"
#include "engine/voice/VoiceFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace filterGlideRest
{
using vorn::clampOrLow;

constexpr double rate = 192000.0;

// The glides as the filter ran them on every sample before they could be skipped.
struct GlideModel
{
    float drive = 0.0f, cutoff = 1000.0f, resonance = 0.0f, amount = 0.0f;
    std::array<float, 6> weights { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    bool initialized = false;

    void step (float enable, int type, float cutoffIn, float resonanceIn, float driveIn, float mix, float coefficient)
    {
        const float target = clampOrLow (enable * mix, 0.0f, 1.0f);
        if (target < 1.0e-8f && amount < 1.0e-7f)
        {
            initialized = false;
            amount = 0.0f;
            return;
        }
        type = std::clamp (type, 0, 5);
        const float c = clampOrLow (cutoffIn, 20.0f, (float) std::min (rate * 0.1125, 20000.0));
        resonanceIn = clampOrLow (resonanceIn, 0.0f, 1.0f);
        driveIn = clampOrLow (driveIn, 0.0f, 24.0f);
        if (! initialized)
        {
            cutoff = c;
            weights = {};
            weights[(size_t) type] = 1.0f;
            resonance = resonanceIn;
            drive = driveIn;
            initialized = true;
        }
        drive += (driveIn - drive) * coefficient;
        cutoff += (c - cutoff) * coefficient;
        resonance += (resonanceIn - resonance) * coefficient;
        amount += (target - amount) * coefficient;
        for (int i = 0; i < 6; ++i)
            weights[(size_t) i] += ((i == type ? 1.0f : 0.0f) - weights[(size_t) i]) * coefficient;
    }
};

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

TEST (VoiceFilterGlideTest, GlidesAtRestAreSkippedWithoutChangingABit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Segment { int samples; float enable; int type; float cutoff, resonance, drive, mix, coefficient; };
    const Segment segments[] {
        { 30000, 1.0f, 1, 2500.0f, 0.4f, 6.0f, 1.0f, 0.01f },    // settles (weights come to rest near 0 and 1)
        { 20000, 1.0f, 1, 800.0f, 0.4f, 6.0f, 1.0f, 0.01f },     // cutoff moves after rest
        { 20000, 1.0f, 1, 800.0f, 0.9f, 12.0f, 0.5f, 0.01f },    // drive, resonance and amount move
        { 20000, 1.0f, 1, 800.0f, 0.9f, 12.0f, 0.5f, 0.02f },    // only the coefficient changes
        { 20000, 1.0f, 4, 800.0f, 0.9f, 12.0f, 0.5f, 0.02f },    // type change
        { 40000, 0.0f, 4, 800.0f, 0.9f, 12.0f, 0.5f, 0.02f },    // off until the filter resets
        { 20000, 1.0f, 2, 5000.0f, 0.1f, 0.0f, 1.0f, 0.02f },    // on again: fresh start from the targets
        { 5000, 1.0f, 2, nan, nan, nan, 1.0f, 0.02f },           // non-numbers are the lowest setting
        { 5000, 1.0f, 2, -0.0f, -0.0f, -0.0f, 1.0f, 0.02f },
        { 20000, 1.0f, 3, 300.0f, 0.0f, 3.0f, 1.0f, 0.3f },
        // At rest with an amount so small that one sample off resets the filter, then on again with the
        // very targets it rested at: the fresh start must glide again.
        { 20000, 1.0f, 3, 300.0f, 0.0f, 3.0f, 5.0e-8f, 0.3f },
        { 1, 0.0f, 3, 300.0f, 0.0f, 3.0f, 5.0e-8f, 0.3f },
        { 100, 1.0f, 3, 300.0f, 0.0f, 3.0f, 5.0e-8f, 0.3f },
    };

    vorn::VoiceFilter filter;
    GlideModel model;
    int sample = 0;
    float input = 0.0f;
    for (const auto& s : segments)
        for (int n = 0; n < s.samples; ++n, ++sample)
        {
            input = (float) ((sample * 7919) % 2001 - 1000) * 0.001f;
            filter.process (input, s.enable, s.type, s.cutoff, s.resonance, s.drive, s.mix, rate, s.coefficient);
            model.step (s.enable, s.type, s.cutoff, s.resonance, s.drive, s.mix, s.coefficient);
            ASSERT_TRUE (sameBits (filter.amount, model.amount)) << sample;
            if (! model.initialized)
                continue;
            ASSERT_TRUE (sameBits (filter.drive, model.drive)) << sample;
            ASSERT_TRUE (sameBits (filter.cutoff, model.cutoff)) << sample;
            ASSERT_TRUE (sameBits (filter.resonance, model.resonance)) << sample;
            for (size_t i = 0; i < 6; ++i)
                ASSERT_TRUE (sameBits (filter.typeWeights[i], model.weights[i])) << sample << " weight " << i;
        }

    // The glides did come to rest in the long steady segments (else the skip was never tried).
    EXPECT_TRUE (filter.settingsAtRest);
}

} // namespace filterGlideRest
