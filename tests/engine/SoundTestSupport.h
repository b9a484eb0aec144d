#pragma once

// Helpers shared by the voice sound tests: banks built from formulas, and measurements of rendered
// signals computed independently of the engine (plain double-precision maths).

#include "engine/banks/Bank.h"
#include "engine/dsp/MathConstants.h"
#include "tests/RadixTwoFft.h"

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <vector>

namespace soundtest
{

using vorn::pi;
using vorn::twoPi;

// The rate a layer prepared for 48 kHz runs its voices at (four sub-samples per sample).
constexpr double subSampleRate = 192000.0;

/** A bank whose frame f holds formula (f, x) at x = j / 1024, with its mip levels rebuilt (not
    cleaned, so the formula's amplitudes stay as they are). */
inline std::shared_ptr<vorn::Bank> makeBank (int frameCount, const std::function<double (int, double)>& formula)
{
    auto bank = std::make_shared<vorn::Bank>();
    bank->frameCount = frameCount;
    for (int f = 0; f < frameCount; ++f)
        for (int j = 0; j < vorn::Bank::frameSize; ++j)
            bank->frames[(size_t) f][(size_t) j] = (float) formula (f, (double) j / vorn::Bank::frameSize);
    bank->rebuildMipLevels (false);
    return bank;
}

inline std::shared_ptr<vorn::Bank> makeSineBank()
{
    return makeBank (1, [] (int, double x) { return std::sin (twoPi * x); });
}

/** Amplitude and phase of the component at frequency (Hz) in signal sampled at rate, by projection
    onto a sine and a cosine over the whole signal (use a whole number of periods). */
inline std::complex<double> measureComponent (const std::vector<float>& signal, double frequency, double rate)
{
    std::complex<double> sum {};
    for (size_t n = 0; n < signal.size(); ++n)
        sum += (double) signal[n] * std::polar (1.0, -twoPi * frequency * (double) n / rate);
    return sum * (2.0 / (double) signal.size());
}

inline double decibels (double gain) { return 20.0 * std::log10 (gain); }

using testfft::fft;

/** Power spectrum (bins 0 .. n/2) of signal under a 4-term Blackman-Harris window (sidelobes about
    -92 dB). */
inline std::vector<double> powerSpectrum (const std::vector<float>& signal)
{
    const size_t n = signal.size();
    std::vector<std::complex<double>> a (n);
    for (size_t i = 0; i < n; ++i)
    {
        const double x = twoPi * (double) i / (double) n;
        const double w = 0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2 * x) - 0.01168 * std::cos (3 * x);
        a[i] = (double) signal[i] * w;
    }
    fft (a);
    std::vector<double> power (n / 2 + 1);
    for (size_t k = 0; k <= n / 2; ++k)
        power[k] = std::norm (a[k]);
    return power;
}

/** The strongest spectral line above 20 Hz of the last 2^bits samples of x at sampleRate, refined by a
    parabola through the log power of its bin and the two neighbours. */
inline double fundamentalHz (const std::vector<float>& x, double sampleRate, int bits)
{
    const size_t n = (size_t) 1 << bits;
    const std::vector<float> tail (x.end() - (std::ptrdiff_t) n, x.end());
    const auto power = powerSpectrum (tail);
    const double binHz = sampleRate / (double) n;
    size_t best = (size_t) std::ceil (20.0 / binHz);
    for (size_t k = best; k + 1 < power.size(); ++k)
        if (power[k] > power[best])
            best = k;
    const double a = std::log (power[best - 1]), b = std::log (power[best]), c = std::log (power[best + 1]);
    return ((double) best + 0.5 * (a - c) / (a - 2.0 * b + c)) * binHz;
}

/** The interval from reference to f in cents. */
inline double cents (double f, double reference) { return 1200.0 * std::log2 (f / reference); }

/** The xorshift32 sequence written out independently of the engine. */
inline std::uint32_t referenceXorshift (std::uint32_t x)
{
    x = x ^ (std::uint32_t) (x << 13u);
    x = x ^ (x >> 17u);
    x = x ^ (std::uint32_t) (x << 5u);
    return x;
}

} // namespace soundtest
