/*
 * Reduces a stereo rendering to a few numbers: loudness, peak, brightness, width, attack and the
 * change over the first second. The measure function checks the samples first, then passes the
 * channels to the loudness and centroid functions and reads the time-based values from a list of
 * 10 ms levels. Loudness goes through two filters, overlapping blocks and two gates; the centroid
 * is averaged over half-overlapping FFT frames. Powers stay linear until the end, because means of
 * decibel values would give different results. Levels that cannot be computed come out as -200.
 */
#include "SoundMeasures.h"

#include <JuceHeader.h>

#include <algorithm>
#include <cmath>

namespace vorn::audition
{

namespace
{
// One biquad, direct form I in double precision.
struct Biquad
{
    double b0, b1, b2, a1, a2;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    double process (double x) noexcept
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older sample must be moved on before the newer one overwrites it; swapping the order
        // would lose the two-sample delay.
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        return y;
    }
};

// The two K-weighting stages: a high shelf of about +4 dB above 1.5 kHz and the RLB high-pass. The
// analogue prototypes below give the recommendation's 48 kHz coefficients exactly enough.
Biquad shelfStage (double rate)
{
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan (juce::MathConstants<double>::pi * f0 / rate);
    const double vh = std::pow (10.0, gainDb / 20.0);
    const double vb = std::pow (vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    // Each coefficient is divided by a0, since process() assumes a leading denominator of 1. The
    // gain is 1 at 0 Hz and vh, about 1.585 or +4 dB, at half the sample rate.
    return { (vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
}

Biquad highPassStage (double rate)
{
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan (juce::MathConstants<double>::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    // The numerator sums to zero, which removes a constant offset. It is not divided by a0, so the
    // gain near half the sample rate is a0, about 1.005 at 48 kHz.
    return { 1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
}

std::vector<double> kWeightedSquares (const std::vector<float>& x, double rate)
{
    // The filters are created per call and start from silence, so one channel's history cannot
    // leak into the other.
    auto shelf = shelfStage (rate);
    auto highPass = highPassStage (rate);
    std::vector<double> out (x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const double y = highPass.process (shelf.process ((double) x[i]));
        out[i] = y * y;
    }
    return out;
}

// Takes a power, not an amplitude: 0.5 gives -3.01. Zero has no logarithm and maps to the -200
// floor.
double toDb (double power) { return power > 0.0 ? 10.0 * std::log10 (power) : -200.0; }

// Mean square of both channels in windows of the given length, one per hop.
std::vector<double> shortLevels (const Rendering& r, int window, int hop)
{
    std::vector<double> levels;
    const int n = (int) r.left.size();
    // An incomplete window at the end is dropped: 1000 samples with a window and hop of 480 give
    // two levels.
    for (int start = 0; start + window <= n; start += hop)
    {
        double sum = 0.0;
        for (int i = start; i < start + window; ++i)
            sum += (double) r.left[(size_t) i] * r.left[(size_t) i] + (double) r.right[(size_t) i] * r.right[(size_t) i];
        levels.push_back (sum / (2.0 * window));
    }
    return levels;
}
} // namespace

double integratedLoudness (const std::vector<float>& left, const std::vector<float>& right, double sampleRate)
{
    const auto l = kWeightedSquares (left, sampleRate);
    const auto r = kWeightedSquares (right, sampleRate);
    // At 48 kHz a block is 19200 samples and a step 4800, so one second yields 7 blocks. A sound
    // under 400 ms yields none and ends at -200.
    const int block = (int) std::lround (0.4 * sampleRate);
    const int step = (int) std::lround (0.1 * sampleRate);
    const int n = (int) std::min (l.size(), r.size());

    // Running sums keep the 400 ms blocks cheap.
    std::vector<double> prefix ((size_t) n + 1, 0.0);
    // The entry at i + 1 includes sample i, so the difference of two entries is the energy from
    // start up to, but not including, start + block. Both channels count with weight 1.
    for (int i = 0; i < n; ++i)
        prefix[(size_t) i + 1] = prefix[(size_t) i] + l[(size_t) i] + r[(size_t) i];

    std::vector<double> blocks;
    for (int start = 0; start + block <= n; start += step)
        blocks.push_back ((prefix[(size_t) (start + block)] - prefix[(size_t) start]) / block);

    // A block power of 0.1 gives -10.691; a silent block gives -200.691 and fails the absolute
    // gate.
    auto loudnessOf = [] (double z) { return -0.691 + toDb (z); };
    double sum = 0.0;
    int count = 0;
    for (const double z : blocks)
        if (loudnessOf (z) > -70.0)
        {
            sum += z;
            ++count;
        }
    if (count == 0)
        return -200.0;

    // The mean is taken over powers and then converted. If the blocks that passed average -20,
    // those at -30 or below are left out of the second mean.
    const double relativeGate = loudnessOf (sum / count) - 10.0;
    double gatedSum = 0.0;
    int gatedCount = 0;
    for (const double z : blocks)
        if (loudnessOf (z) > -70.0 && loudnessOf (z) > relativeGate)
        {
            gatedSum += z;
            ++gatedCount;
        }
    return gatedCount > 0 ? loudnessOf (gatedSum / gatedCount) : -200.0;
}

// Sums power times frequency over the frames and divides by the summed power, so loud frames weigh
// more than quiet ones. A range shorter than one 2048-sample frame, or a silent one, gives 0.
double spectralCentroid (const std::vector<float>& left, const std::vector<float>& right, double sampleRate,
                         int firstSample, int endSample)
{
    constexpr int order = 11;
    constexpr int size = 1 << order;
    juce::dsp::FFT fft (order);
    // The transform works in place and needs twice the FFT size, which is also why the whole
    // buffer is cleared for each frame.
    std::vector<float> frame (2 * size);
    double weighted = 0.0, total = 0.0;
    endSample = std::min (endSample, (int) std::min (left.size(), right.size()));

    for (int start = std::max (0, firstSample); start + size <= endSample; start += size / 2)
    {
        std::fill (frame.begin(), frame.end(), 0.0f);
        for (int i = 0; i < size; ++i)
        {
            const double window = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / size);
            frame[(size_t) i] = (float) (0.5 * ((double) left[(size_t) (start + i)] + right[(size_t) (start + i)]) * window);
        }
        fft.performFrequencyOnlyForwardTransform (frame.data(), true);
        // Bin 0 is skipped so that a constant offset does not pull the centroid down. Bin k stands
        // for k * sampleRate / size, or 23.44 Hz per bin at 48 kHz.
        for (int k = 1; k < size / 2; ++k)
        {
            const double power = (double) frame[(size_t) k] * frame[(size_t) k];
            weighted += power * k * sampleRate / size;
            total += power;
        }
    }
    return total > 0.0 ? weighted / total : 0.0;
}

SoundMeasures measure (const Rendering& r)
{
    SoundMeasures m;
    const int n = (int) std::min (r.left.size(), r.right.size());

    double peak = 0.0, mid = 0.0, side = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double a = r.left[(size_t) i], b = r.right[(size_t) i];
        // One NaN or infinity would spoil the sums below, so measuring stops here and the other
        // fields keep their defaults.
        if (! std::isfinite (a) || ! std::isfinite (b))
        {
            m.finite = false;
            return m;
        }
        peak = std::max ({ peak, std::abs (a), std::abs (b) });
        // The factor 0.25 is the square of the half in (a + b) / 2. Equal channels give a width of
        // 0; sound in one channel alone gives 1.
        mid += 0.25 * (a + b) * (a + b);
        side += 0.25 * (a - b) * (a - b);
    }
    m.peak = peak > 0.0 ? 20.0 * std::log10 (peak) : -200.0;
    m.width = mid > 0.0 ? side / mid : 0.0;
    m.loudness = integratedLoudness (r.left, r.right, r.sampleRate);
    // A releaseSample of 0 means no release is known, and the centroid then covers the entire
    // rendering.
    m.centroid = spectralCentroid (r.left, r.right, r.sampleRate, 0, r.releaseSample > 0 ? r.releaseSample : n);

    // Level in 10 ms windows: the attack is the first window within 3 dB of the held part's peak.
    const int window = (int) (0.01 * r.sampleRate);
    const auto levels = shortLevels (r, window, window);
    const int heldWindows = std::max (1, std::min ((int) levels.size(), (r.releaseSample > 0 ? r.releaseSample : n) / window));
    const double heldPeak = *std::max_element (levels.begin(), levels.begin() + heldWindows);
    for (int w = 0; w < heldWindows; ++w)
        if (toDb (levels[(size_t) w]) >= toDb (heldPeak) - 3.0)
        {
            // The time is the end of the window, so the smallest attack is 0.01 s and the
            // resolution is 10 ms.
            m.attack = (w + 1) * 0.01;
            break;
        }

    // The first second: level from the loudest 10 ms of the first 300 ms to the mean of 0.9-1.1 s;
    // centroid of the first 100 ms against 0.9-1.1 s.
    const int earlyWindows = std::min (heldWindows, 30);
    const double earlyPeak = *std::max_element (levels.begin(), levels.begin() + std::max (1, earlyWindows));
    double late = 0.0;
    int lateCount = 0;
    // Windows 90 to 109 of 10 ms span 0.9-1.1 s. A rendering that ends before 0.9 s has none of
    // them, and the drop stays 0.
    for (int w = 90; w < 110 && w < (int) levels.size(); ++w)
    {
        late += levels[(size_t) w];
        ++lateCount;
    }
    if (lateCount > 0)
        m.levelDropFirstSecond = toDb (earlyPeak) - toDb (late / lateCount);
    const int rate = (int) r.sampleRate;
    // The extra 2048 samples let a frame start anywhere in the first 100 ms. At 48 kHz the range
    // ends at 6848 and holds five frames, starting at 0 to 4096.
    const double earlyCentroid = spectralCentroid (r.left, r.right, r.sampleRate, 0, rate / 10 + 2048);
    const double lateCentroid = spectralCentroid (r.left, r.right, r.sampleRate, (int) (0.9 * rate), (int) (1.1 * rate) + 2048);
    if (earlyCentroid > 0.0 && lateCentroid > 0.0)
        m.centroidDropFirstSecond = 20.0 * std::log10 (earlyCentroid / lateCentroid);
    return m;
}

} // namespace vorn::audition
