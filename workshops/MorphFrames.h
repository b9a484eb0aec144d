#pragma once

#include "engine/banks/Bank.h"

#include <memory>

namespace vorn
{

/** The ways a morph moves from frame A to frame B (the style boxes show style + 1). */
enum MorphStyle
{
    morphLinearBlend = 0,    // "Linear blend": the samples are cross-faded
    morphSpectralBlend = 1,  // "Spectral blend": each harmonic's magnitude and phase move together
    morphHarmonicSweep = 2,  // "Harmonic sweep": as spectral blend, the spectrum stretched up to 4x mid-way
    morphSpectralSwitch = 3  // "Spectral switch": each harmonic switches from A to B in turn, low first
};

inline constexpr int numMorphStyles = 4;
inline constexpr int maxMorphIntermediateFrames = 14;

/** The frame at fraction t (0 = A, 1 = B) of a morph from a to b (1024 samples each) in the given
    style. t <= 0 returns a and t >= 1 returns b unchanged. Styles 1-3 work on the 1024-point
    spectrum (harmonics 1-511) and always give a frame without DC and with a peak of at most 1; a
    linear blend is the plain cross-fade unless matchRms is set. With matchRms the result is scaled
    towards the loudness on the straight line between the RMS of a and of b, by at most 8 times and
    never beyond a peak of 1. A style outside 0-3 is taken as a spectral blend. No side effects;
    message thread (not for the audio thread: it computes three FFTs). */
Bank::Frame generateMorphFrame (const float* a, const float* b, float t, int style, bool matchRms);

/** The bank of a morph built over frames first..last of current: current's frames before first, then
    startWave, count generated frames (fractions j / (count + 1)), endWave, then current's frames after
    last. The new bank's mip levels are not built yet (the commit rebuilds them, without cleaning).

    nullptr (refused) when first < 0, last < first, last >= current's frame count, count is outside
    1-14, style is outside 0-3, the new frame count would exceed 16, or a wave holds a sample that is
    not finite or lies outside -1.01 to 1.01. */
std::shared_ptr<Bank> buildMorphBank (const Bank& current, int first, int last, const float* startWave,
                                      const float* endWave, int count, int style, bool matchRms);

} // namespace vorn
