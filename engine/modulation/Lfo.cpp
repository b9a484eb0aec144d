/*
 * Turns smoothed parameter values into the settings one LFO runs on, and evaluates the two shapes
 * it can read: a drawn 32-step table or a breakpoint contour. The settings point at the table and
 * contour instead of copying them, and a null contour is what sends readVoiceLfoValue to the
 * table. Both readers depend only on their arguments; the header's inline functions move the
 * phase.
 */
#include "engine/modulation/Lfo.h"

#include "engine/dsp/PhaseWrap.h"
#include "engine/modulation/ClockDivisions.h"
#include "engine/parameters/ParameterCode.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/RoutingTable.h"

#include <algorithm>
#include <cmath>

namespace vorn
{

namespace
{
constexpr int playbackParameters[3] { param::lfo1Mode, param::lfo2Mode, param::lfo3Mode };
constexpr int phaseParameters[3] { param::lfo1Phase, param::lfo2Phase, param::lfo3Phase };

} // namespace

LfoSettings makeLfoSettings (int lfo, const float* smoothedValues, const float* table, const Breakpoints& contour,
                             double hostTempo) noexcept
{
    LfoSettings s;
    s.playback = parameterCode (smoothedValues[playbackParameters[lfo]], 0, 3);
    s.clock = parameterCode (smoothedValues[lfoClockParameters[(size_t) lfo]], 0, 9);
    // Clock 0 leaves clockBeats at 0, so code that divides by it must test clock first.
    if (s.clock != 0)
    {
        s.clockBeats = clockDivisionBeats (s.clock);
        s.syncedRate = cyclesPerSecond (hostTempo, s.clockBeats);
    }
    s.smoothedRate = smoothedValues[lfoRateParameters[(size_t) lfo]];
    s.startPhase = smoothedValues[phaseParameters[lfo]];
    s.table = table;
    // A point count outside 2-65 cannot come from a validated contour; such a copy is not read.
    const bool usable = contour.count >= Breakpoints::minPoints && contour.count <= Breakpoints::maxPoints;
    s.contour = contour.enabled && usable ? &contour : nullptr;
    return s;
}

float readStepTable (const float* table, double phase) noexcept
{
    const float x = (float) (phase * 32.0);
    // At phase 0.99, x is 31.68, so i is 31 and the result lies 0.68 of the way from step 31 to
    // step 0.
    const int i = (((int) x) % 32 + 32) % 32;
    const float t = x - std::floor (x);
    const float a = table[i];
    return a + t * (table[(i + 1) % 32] - a);
}

float readContour (const Breakpoints& contour, double phase) noexcept
{
    const float p = std::clamp ((float) phase, 0.0f, 1.0f);
    const int count = contour.count;
    const auto& points = contour.points;

    // The first point after p (from point 1 on): x never decreases in a valid contour, so a binary
    // search finds the same point as a walk from the start.
    const auto* first = points.data() + 1;
    const auto* last = points.data() + count;
    // A point starts its own segment: with x at 0, 0.5 and 1, p = 0.5 gives h = 2. Among points
    // sharing an x, the last one therefore wins.
    const int h = 1 + (int) (std::upper_bound (first, last, p, [] (float value, const BreakpointPoint& point) {
                                 return value < point.x;
                             }) - first);

    // No point lies after p, so points[h] would be past the contour's end.
    if (h == count)
        return points[(size_t) (count - 1)].y;

    const auto& a = points[(size_t) (h - 1)];
    const auto& b = points[(size_t) h];
    if (a.curve == Breakpoints::holdCurve)
        return a.y;

    float t = std::clamp ((p - a.x) / std::max (b.x - a.x, 1.0e-9f), 0.0f, 1.0f);
    // Curve 1 gives exponent 4, so t = 0.5 becomes 0.0625; curve -1 gives 0.25 and about 0.84. The
    // ends 0 and 1 stay put.
    if (a.curve != 0.0f)
        t = std::pow (t, std::exp2 (2.0f * a.curve));
    return a.y + (b.y - a.y) * t;
}

} // namespace vorn
