#pragma once

namespace vorn
{

/** The last base, A and B frequencies of one voice and the exact inputs they came from, so that
    voiceFrequencies recomputes an exponential only when pitch + bend or a semitone value changes
    (every voice, every sub-sample). 1e9 marks an input that was never computed. */
struct PitchCache
{
    double pitchWithBend = 1.0e9;
    double semitonesA = 1.0e9;
    double semitonesB = 1.0e9;
    double baseFrequency = 0.0;
    double frequencyA = 0.0;
    double frequencyB = 0.0;

    // A's or B's frequency kept with the semitone value it came from: the cache's one place for them.
    void keepA (float semitones, double frequency) noexcept
    {
        semitonesA = (double) semitones;
        frequencyA = frequency;
    }
    void keepB (float semitones, double frequency) noexcept
    {
        semitonesB = (double) semitones;
        frequencyB = frequency;
    }
};

} // namespace vorn
