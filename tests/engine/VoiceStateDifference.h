#pragma once

// How far two voices' states lie apart where a run works its held phases out directly and sums its
// cycle means in lanes: the oscillators' phases, running sums and means, the filter stages they feed
// and the last output may differ at the rounding level; everything else must agree bit for bit.

#include "engine/voice/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vorn::testing
{
struct VoiceStateDifference
{
    double phases = 0.0; // the largest phase difference, in cycles, either way round
    double values = 0.0; // the largest difference of a mean, filter state or the last output (relative
                         // where above 1 in magnitude) or of a running sum per sample summed
};

/** The differences between a and b's oscillator and filter states; both infinite where any other
    part of the state differs. */
inline VoiceStateDifference voiceStateDifference (const Voice& a, const Voice& b)
{
    Voice c = b;
    VoiceStateDifference r;
    const auto relative = [&] (auto x, auto& y, double scale = 1.0)
    {
        const double d = std::abs ((double) x - (double) y) / std::max ({ scale, std::abs ((double) x), std::abs ((double) y) });
        r.values = std::max (r.values, std::isnan (d) && ! (std::isnan ((double) x) && std::isnan ((double) y)) ? 1.0 : d);
        y = x;
    };
    const auto cyclic = [&] (double x, double& y)
    {
        const double d = std::abs (x - y);
        r.phases = std::max (r.phases, std::min (d, std::abs (1.0 - d)));
        y = x;
    };
    for (size_t k = 0; k < 4; ++k)
    {
        cyclic (a.extraPhases[k], c.extraPhases[k]);
        relative (a.extraSums[k], c.extraSums[k], std::max (1.0, (double) a.extraCounts[k]));
        relative (a.extraMeans[k], c.extraMeans[k]);
    }
    cyclic (a.phaseA, c.phaseA);
    cyclic (a.phaseB, c.phaseB);
    cyclic (a.subPhase, c.subPhase);
    relative (a.modulatorSum, c.modulatorSum, std::max (1.0, (double) a.modulatorCount));
    relative (a.modulatorMean, c.modulatorMean);
    relative (a.lastOutput, c.lastOutput);
    for (auto filter : { &Voice::filter1, &Voice::filter2Serial, &Voice::filter2Parallel })
        for (size_t s = 0; s < 3; ++s)
        {
            relative ((a.*filter).stages[s].s1, (c.*filter).stages[s].s1);
            relative ((a.*filter).stages[s].s2, (c.*filter).stages[s].s2);
        }
    if (std::memcmp (&a, &c, sizeof (Voice)) != 0)
        r.phases = r.values = std::numeric_limits<double>::infinity();
    return r;
}
} // namespace vorn::testing
