/*
 * Drives one effect chain sample by sample for the tests and measures what comes out. Runs and
 * silences all end in one chain call per sample, which is handed the current parameter values and
 * tempo, so a test may change either between runs without preparing again. Chain state carries
 * over from run to run.
 */
#pragma once

#include "engine/effects/FxChain.h"
#include "engine/parameters/ParameterTable.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace fxtest
{

namespace param = vorn::param;

inline std::array<float, vorn::parameterCount> defaultValues()
{
    std::array<float, vorn::parameterCount> v {};
    for (int i = 0; i < vorn::parameterCount; ++i)
        v[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
    return v;
}

struct StereoBuffer
{
    std::vector<float> left, right;
};

/** One chain with its incoming parameter values and tempo, run sample by sample. */
struct FxHarness
{
    explicit FxHarness (double rateToUse = 48000.0) : rate (rateToUse) {}

    // Not called by the constructor, so a test can set values first or run the chain unprepared.
    void prepare() { chain.prepare (rate, in.data()); }

    vorn::FxChain::Output step (float left, float right) { return chain.process (left, right, in.data(), tempo); }

    /** n samples of input (i) -> {left, right}. */
    template <typename Input>
    StereoBuffer run (int n, Input input)
    {
        StereoBuffer out;
        out.left.reserve ((size_t) n);
        out.right.reserve ((size_t) n);
        for (int i = 0; i < n; ++i)
        {
            const std::pair<float, float> x = input (i);
            const auto y = step (x.first, x.second);
            out.left.push_back (y.left);
            out.right.push_back (y.right);
        }
        return out;
    }

    StereoBuffer silence (int n)
    {
        return run (n, [] (int) { return std::pair<float, float> { 0.0f, 0.0f }; });
    }

    // Rounds to the nearest sample: 0.01 s at 48000 Hz gives 480.
    int samples (double seconds) const { return (int) std::lround (seconds * rate); }

    double rate;
    double tempo = 120.0;
    std::array<float, vorn::parameterCount> in = defaultValues();
    vorn::FxChain chain;
};

/** Deterministic white noise in -amplitude..amplitude. */
struct Noise
{
    // Must not be zero, or the shifts and xors would yield zero for ever.
    std::uint32_t state = 0x12345678u;
    float amplitude = 0.5f;

    float next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits fit a float exactly; the quotient runs from 0 to just below 2, the
        // result from -amplitude to just below +amplitude.
        return amplitude * ((float) (state >> 8) / 8388608.0f - 1.0f);
    }
};

/** Magnitude of the DFT of x[start .. start + n) at frequency hz. */
inline double toneMagnitude (const std::vector<float>& x, size_t start, size_t n, double hz, double rate)
{
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        const double w = 2.0 * 3.14159265358979323846 * hz * (double) i / rate;
        re += x[start + i] * std::cos (w);
        im -= x[start + i] * std::sin (w);
    }
    // Scaled so that a sine of amplitude 0.5 over whole cycles reads 0.5; n must not be 0.
    return std::sqrt (re * re + im * im) * 2.0 / (double) n;
}

// Sum of squares over the window, cut short where x ends.
inline double energy (const std::vector<float>& x, size_t start, size_t n)
{
    double e = 0.0;
    for (size_t i = start; i < start + n && i < x.size(); ++i)
        e += (double) x[i] * x[i];
    return e;
}

// Takes an amplitude ratio: 10 gives 20 dB.
inline double decibels (double ratio) { return 20.0 * std::log10 (ratio); }

} // namespace fxtest
