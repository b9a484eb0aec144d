#pragma once

// The tests' own spectrum: an in-place radix-2 FFT in plain double precision, independent of the
// engine and of JUCE, shared by the sound tests and the JACK test's recorder.

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

namespace testfft
{
/** In-place radix-2 FFT (size a power of two). */
inline void fft (std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const auto w = std::polar (1.0, -2.0 * 3.141592653589793238462643383279502884 / (double) len);
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> wk (1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k)
            {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
}
} // namespace testfft
