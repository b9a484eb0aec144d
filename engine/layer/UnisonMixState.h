#pragma once

namespace vorn
{

/** The processor's record of the stereo mix of the engine layers: how many layers play (1, 2 or 7),
    the smoothed stereo spread, the last mixed sample and the 3 ms fade that hides a change of the
    layer count or a panic. */
struct UnisonMixState
{
    int layerCount = 1;
    int fadeRemaining = 0;      // output samples left of the fade
    int fadeLength = 1;         // length of the fade in output samples
    float spreadCoefficient = 0.004f;
    float smoothedSpread = 0.0f;
    float lastLeft = 0.0f;
    float lastRight = 0.0f;
    float fadeFromLeft = 0.0f;
    float fadeFromRight = 0.0f;

    /** Starts the fade from the last mixed sample. */
    void startFade() noexcept
    {
        fadeRemaining = fadeLength;
        fadeFromLeft = lastLeft;
        fadeFromRight = lastRight;
    }
};

} // namespace vorn
