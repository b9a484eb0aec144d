#pragma once

namespace vorn
{

/** `PitchQuantize` codes: how a sequencer route to a semitone parameter is rounded. */
enum class PitchQuantize : int
{
    off = 0,
    semitone = 1,
    minor = 2,
};

/** The nearest whole semitone; halves round away from zero. */
float quantizeToSemitone (float semitones) noexcept;

/** The nearest note of the minor scale (0, 2, 3, 5, 7, 8, 10 in each octave, octaves -5..5); a tie goes to
    the lower note, a value that is not a number gives 0. */
float quantizeToMinorScale (float semitones) noexcept;

} // namespace vorn
