#pragma once

// A shaping setting as the oscillator holds it, and the settled run shape the scalar code makes of it:
// shared by the tests that hold the vector shaping lanes to the scalar shaping.
#include "engine/voice/BendExponentCache.h"
#include "engine/voice/SettledRunShaping.h"
#include "engine/voice/OscillatorShaping.h"

namespace shapingtest
{
// Bend, asymmetry, sync, distortion.
struct Setting
{
    float bend, asymmetry, sync, distortion;
};

inline vorn::RunPhaseShape settledShape (const Setting& s)
{
    vorn::BendExponentCache cache;
    vorn::shapePhase (0.5, s.bend, s.asymmetry, s.sync, s.distortion, cache); // settles the slopes in the cache
    vorn::RunPhaseShape shape;
    shape.bend = s.bend != 0.0f;
    shape.asymmetry = s.asymmetry != 0.0f;
    shape.sync = s.sync != 1.0f;
    shape.distortion = s.distortion != 0.0f;
    shape.exponent = shape.bend ? (double) vorn::bendExponentOf (s.bend) : 1.0;
    shape.knee = cache.knee;
    shape.rise = cache.rise;
    shape.fall = cache.fall;
    shape.syncMultiple = (double) s.sync;
    shape.distortionAmount = (double) s.distortion;
    return shape;
}
} // namespace shapingtest
