/*
 * Computes the frames between two waves and assembles them into a new bank. A frame is either
 * cross-faded sample by sample or blended in the spectrum, where magnitude and phase of each
 * harmonic are mixed and transformed back; applyGain then removes DC and sets the level.
 * buildMorphBank checks its input before it allocates, leaves the current bank untouched and
 * returns a separate one.
 */
#include "workshops/MorphFrames.h"

#include <JuceHeader.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace vorn
{

namespace
{
constexpr int frameSize = Bank::frameSize;
constexpr int fftOrder = 10;
constexpr int nyquistBin = frameSize / 2;
constexpr float piFloat = 3.14159265358979323846f;
constexpr float twoPiFloat = 6.28318530717958647692f;
// Compared with unscaled transform magnitudes, where a sine of amplitude 1 gives 512, so this is
// an amplitude of about 2e-8.
constexpr float silentMagnitude = 1.0e-5f;
constexpr double maxMatchGain = 8.0;

static_assert ((1 << fftOrder) == frameSize, "the transform covers exactly one frame");

using Spectrum = std::array<juce::dsp::Complex<float>, frameSize>;

const juce::dsp::FFT& frameTransform()
{
    // Built on first use and then shared by the later calls.
    static const juce::dsp::FFT fft (fftOrder);
    return fft;
}

void forward (const float* samples, Spectrum& out)
{
    Spectrum in;
    for (int i = 0; i < frameSize; ++i)
        in[(size_t) i] = { samples[i], 0.0f };
    frameTransform().perform (in.data(), out.data(), false);
}

double rmsOf (const float* samples)
{
    double sum = 0.0;
    for (int i = 0; i < frameSize; ++i)
        sum += (double) samples[i] * (double) samples[i];
    return std::sqrt (sum / frameSize);
}

// Weight of B for harmonic l: t, or for a spectral switch a smoothstep around t = L x 0.76 + 0.12
// (L = ln l / ln 511) over a span of 0.16, so low harmonics switch first.
float harmonicWeight (int style, int l, float t)
{
    if (style != morphSpectralSwitch)
        return t;

    // Needs l >= 1 for the logarithm. Harmonic 1 has position 0 and switches between t = 0.04 and
    // 0.20; harmonic 511 has position 1 and switches between 0.80 and 0.96.
    const auto position = (float) (std::log ((double) l) / std::log (511.0));
    const float g = std::clamp ((t - (position * 0.76f + 0.12f)) / 0.16f + 0.5f, 0.0f, 1.0f);
    return g * g * (3.0f - 2.0f * g);
}

void blendSpectra (const float* a, const float* b, float t, int style, Bank::Frame& w)
{
    Spectrum sa, sb;
    forward (a, sa);
    forward (b, sb);

    // The stretch is 1 at both ends, so the sweep starts and ends on the plain spectra, and
    // reaches 4 at t = 0.5.
    const float stretch = style == morphHarmonicSweep ? std::sin (t * piFloat) * 3.0f + 1.0f : 1.0f;

    // Starts at zero because several stretched harmonics can add into one bin.
    Spectrum s {};
    for (int l = 1; l < nyquistBin; ++l)
    {
        const float e = harmonicWeight (style, l, t);
        const auto& ca = sa[(size_t) l];
        const auto& cb = sb[(size_t) l];
        const float mA = std::hypot (ca.real(), ca.imag());
        const float mB = std::hypot (cb.real(), cb.imag());
        float pA = std::atan2 (ca.imag(), ca.real());
        float pB = std::atan2 (cb.imag(), cb.real());

        // A harmonic missing on one side fades in or out with the other side's phase.
        if (mA < silentMagnitude)
            pA = pB;
        if (mB < silentMagnitude)
            pB = pA;

        // The phase moves along the shorter arc.
        const float d = std::remainder (pB - pA, twoPiFloat);
        // With pA = 3.0 and pB = -3.0, d is about 0.28 instead of -6, so half-way the phase is
        // about 3.14 and does not swing through 0.
        const float m = (1.0f - e) * mA + e * mB;
        const float p = pA + e * d;
        const juce::dsp::Complex<float> v (m * std::cos (p), m * std::sin (p));

        // A stretched harmonic is shared between its two nearest bins; bins from 512 up are dropped.
        const float q = (float) l * stretch;
        // Harmonic 3 at stretch 2.5 lands on 7.5, so bins 7 and 8 get half each. At stretch 1, r
        // is 0 and the harmonic stays in its own bin.
        const int k = (int) q;
        const float r = q - (float) k;
        if (k < nyquistBin)
            s[(size_t) k] += (1.0f - r) * v;
        if (k + 1 < nyquistBin)
            s[(size_t) k + 1] += r * v;
    }

    // The upper half mirrors the lower as conjugates, which makes the inverse transform real: bin
    // 1021 is the conjugate of bin 3.
    for (int l = 1; l < nyquistBin; ++l)
        s[(size_t) (frameSize - l)] = std::conj (s[(size_t) l]);
    s[0] = {};
    s[(size_t) nyquistBin] = {};

    Spectrum out;
    frameTransform().perform (s.data(), out.data(), true); // normalised: forward then inverse is identity
    for (int i = 0; i < frameSize; ++i)
        w[(size_t) i] = out[(size_t) i].real();
}

// Removes DC, optionally matches the RMS to the line between the endpoints' RMS values (at most 8x),
// and never lets the peak exceed 1.
void applyGain (const float* a, const float* b, float t, bool matchRms, Bank::Frame& w)
{
    double mean = 0.0;
    for (float x : w)
        mean += (double) x * (1.0 / frameSize);
    for (float& x : w)
        x = (float) ((double) x - mean);

    const double rms = rmsOf (w.data());
    double gain = 1.0;
    // A nearly silent frame keeps gain 1, as the division would give a huge or undefined value.
    if (matchRms && rms > 1.0e-8)
    {
        const double target = (1.0 - t) * rmsOf (a) + t * rmsOf (b);
        gain = std::min (target / rms, maxMatchGain);
    }

    float peak = 0.0f;
    for (float x : w)
        peak = std::max (peak, std::abs (x));
    // The peak limit wins over the RMS match: a target of 0.45 over an RMS of 0.3 asks for 1.5,
    // but a peak of 0.8 allows 1.25.
    if (peak > 0.0f && 1.0 / peak < gain)
        gain = 1.0 / peak;

    const auto g = (float) gain;
    for (float& x : w)
        x *= g;
}

bool isUsableWave (const float* wave)
{
    for (int i = 0; i < frameSize; ++i)
        if (! std::isfinite (wave[i]) || std::abs (wave[i]) > 1.01f)
            return false;
    return true;
}

void copyFrame (const float* source, Bank::Frame& dest)
{
    std::copy (source, source + frameSize, dest.begin());
}
} // namespace

Bank::Frame generateMorphFrame (const float* a, const float* b, float t, int style, bool matchRms)
{
    Bank::Frame w;
    // Written as a negation so that a NaN fraction also returns the start wave.
    if (! (t > 0.0f))
    {
        copyFrame (a, w);
        return w;
    }
    if (t >= 1.0f)
    {
        copyFrame (b, w);
        return w;
    }

    if (style < 0 || style >= numMorphStyles)
        style = morphSpectralBlend;

    if (style == morphLinearBlend)
    {
        for (int i = 0; i < frameSize; ++i)
            w[(size_t) i] = (1.0f - t) * a[i] + t * b[i];
        if (! matchRms)
            return w;
    }
    else
    {
        blendSpectra (a, b, t, style, w);
    }

    applyGain (a, b, t, matchRms, w);
    return w;
}

std::shared_ptr<Bank> buildMorphBank (const Bank& current, int first, int last, const float* startWave,
                                      const float* endWave, int count, int style, bool matchRms)
{
    const int n = current.framesInUse();
    if (first < 0 || last < first || last >= n || count < 1 || count > maxMorphIntermediateFrames
        || style < 0 || style >= numMorphStyles)
        return nullptr;

    // Frames first..last give way to count + 2 new ones. With 8 frames, range 2-4 and count 3 this
    // is 2 + 1 + 3 + 1 + 3 = 10.
    const int total = first + 1 + count + 1 + (n - 1 - last);
    if (total > Bank::maxFrames)
        return nullptr;

    if (startWave == nullptr || endWave == nullptr || ! isUsableWave (startWave) || ! isUsableWave (endWave))
        return nullptr;

    auto bank = std::make_shared<Bank>();
    bank->frameCount = total;

    int out = 0;
    for (int f = 0; f < first; ++f)
        bank->frames[(size_t) out++] = current.frames[(size_t) f];

    copyFrame (startWave, bank->frames[(size_t) out++]);
    // The fractions leave out 0 and 1, which the endpoint copies cover: count 3 gives 0.25, 0.5
    // and 0.75.
    for (int j = 1; j <= count; ++j)
        bank->frames[(size_t) out++] = generateMorphFrame (startWave, endWave, (float) j / (float) (count + 1), style, matchRms);
    copyFrame (endWave, bank->frames[(size_t) out++]);

    for (int f = last + 1; f < n; ++f)
        bank->frames[(size_t) out++] = current.frames[(size_t) f];

    return bank;
}

} // namespace vorn
