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
constexpr float minimumRate = 0.05f;
constexpr float maximumRate = 20.0f;

} // namespace

LfoSettings makeLfoSettings (int lfo, const float* smoothedValues, const float* table, const Breakpoints& contour,
                             double hostTempo) noexcept
{
    LfoSettings s;
    s.playback = parameterCode (smoothedValues[playbackParameters[lfo]], 0, 3);
    s.clock = parameterCode (smoothedValues[lfoClockParameters[(size_t) lfo]], 0, 9);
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
    const int h = 1 + (int) (std::upper_bound (first, last, p, [] (float value, const BreakpointPoint& point) {
                                 return value < point.x;
                             }) - first);

    if (h == count)
        return points[(size_t) (count - 1)].y;

    const auto& a = points[(size_t) (h - 1)];
    const auto& b = points[(size_t) h];
    if (a.curve == Breakpoints::holdCurve)
        return a.y;

    float t = std::clamp ((p - a.x) / std::max (b.x - a.x, 1.0e-9f), 0.0f, 1.0f);
    if (a.curve != 0.0f)
        t = std::pow (t, std::exp2 (2.0f * a.curve));
    return a.y + (b.y - a.y) * t;
}

LfoOutput renderVoiceLfo (const LfoSettings& lfo, double sharedPhase, double subSampleRate, double& voicePhase,
                          float rateOffset, bool readValue) noexcept
{
    const bool oneShot = lfo.playback == (int) LfoPlayback::oneShot;
    const bool onSharedClock = lfo.playback == (int) LfoPlayback::freeRunning
                            || lfo.playback == (int) LfoPlayback::transport;

    double phase = onSharedClock ? sharedPhase : voicePhase;
    if (lfo.startPhase != 0.0f)
    {
        phase += (double) lfo.startPhase;
        phase = oneShot ? std::min (phase, 1.0) : wrapPhase (phase);
    }

    LfoOutput out;
    if (! readValue)
        out.value = 0.0f;
    else if (lfo.contour != nullptr)
        out.value = readContour (*lfo.contour, phase);
    else if (oneShot && phase >= 1.0)
        out.value = lfo.table[31];
    else
        out.value = readStepTable (lfo.table, phase);
    out.displayPosition = (float) phase;

    // The voice's own position runs in every playback mode; a synced LFO ignores rate modulation.
    // An offset of +-0 leaves the smoothed rate as it is (up to the sign of a zero rate, which the
    // clamp removes), so every unmodulated voice takes the same step, computed once.
    double step;
    if (lfo.clock != 0 || rateOffset == 0.0f)
    {
        if (! (lfo.stepRate == subSampleRate))
        {
            const double rate = lfo.clock != 0 ? lfo.syncedRate
                                               : (double) std::clamp (lfo.smoothedRate + 0.0f, minimumRate, maximumRate);
            lfo.step = rate / subSampleRate;
            lfo.stepRate = subSampleRate;
        }
        step = lfo.step;
    }
    else
    {
        step = (double) std::clamp (lfo.smoothedRate + rateOffset, minimumRate, maximumRate) / subSampleRate;
    }

    const double old = voicePhase;
    const double next = old + step;
    out.cycleCompleted = next >= 1.0 && ! (oneShot && old >= 1.0);
    voicePhase = oneShot ? std::min (next, 1.0) : wrapPhase (next);
    return out;
}

} // namespace vorn
