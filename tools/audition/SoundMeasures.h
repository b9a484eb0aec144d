#pragma once

#include <vector>

namespace vorn::audition
{

/** A rendered stereo sound: the two channels at the sample rate, and when its notes were released. */
struct Rendering
{
    double sampleRate = 48000.0;
    std::vector<float> left, right;
    int releaseSample = 0;
    double processSeconds = 0.0; // the thread's processor time in the audio callback alone
};

/** What the audition measures of one rendering. Levels in dB, times in seconds, frequencies in Hz. */
struct SoundMeasures
{
    double loudness = -200.0;      // integrated loudness, K-weighted and gated (LUFS)
    double peak = -200.0;          // sample peak (dBFS)
    double centroid = 0.0;         // spectral centroid of the whole rendering, energy-weighted
    double attack = 0.0;           // from the note-on until the level first comes within 3 dB of its peak
    double width = 0.0;            // side energy over mid energy (0 for mono, 1 for fully uncorrelated)
    double levelDropFirstSecond = 0.0;    // dB the level falls from its first peak to 0.9-1.1 s
    double centroidDropFirstSecond = 0.0; // dB the centroid falls from the first 100 ms to 0.9-1.1 s
    bool finite = true;
};

/** Integrated loudness after ITU-R BS.1770: K-weighting (the 48 kHz coefficients of the
    recommendation, re-derived for other rates), 400 ms blocks stepped by 100 ms, an absolute gate at
    -70 LUFS and a relative gate 10 LU below the mean of the blocks that pass it. -200 when nothing
    passes. */
double integratedLoudness (const std::vector<float>& left, const std::vector<float>& right, double sampleRate);

/** Every measure of a rendering. */
SoundMeasures measure (const Rendering& rendering);

/** Energy-weighted spectral centroid of the mid signal between two samples (2048-point frames). */
double spectralCentroid (const std::vector<float>& left, const std::vector<float>& right, double sampleRate,
                         int firstSample, int endSample);

} // namespace vorn::audition
