/*
 * Plans the writes of a tool button without carrying them out: the caller receives parameter
 * writes and, for LFO and sequencer sources, a whole replacement table. Envelope sources return
 * early with curve writes alone. The transforms read the untouched source table and write into a
 * copy, so no step picks up a neighbour that has already changed.
 */
#include "workshops/ModulationTools.h"

#include "engine/parameters/ParameterCode.h"
#include "engine/parameters/ParameterTable.h"
#include "workshops/ModulationPages.h"
#include "workshops/ModulationSources.h"

#include <cmath>

int sequencerStepCount (float seqStepsValue) noexcept
{
    return vorn::parameterCode (seqStepsValue, 1, 32);
}

namespace
{
// Raises the magnitude and puts the sign back, since std::pow of a negative base with a fractional
// exponent is NaN. With exponent 0.75, -0.5 becomes about -0.59.
float signedPower (float v, float exponent)
{
    return (v < 0.0f ? -1.0f : (v > 0.0f ? 1.0f : 0.0f)) * std::pow (std::abs (v), exponent);
}

// The position a step takes its value from after "Reverse", "Shift <" or "Shift >" on n steps.
int sourceStep (int tool, int j, int n)
{
    if (tool == 1)
        return n - 1 - j;
    if (tool == 2)
        return (j + 1) % n;
    // Adding n before the modulo keeps step 0 from going negative: on 4 steps it reads position 3.
    return (j + n - 1) % n;
}
} // namespace

ModulationToolWrites planModulationTool (int source, int tool, const vorn::StepTable& src,
                                         const std::function<float (int)>& valueOf, const std::function<double()>& random)
{
    ModulationToolWrites writes;

    if (isEnvelopeSource (source))
    {
        const auto e = getEnvelopeParameters (source);
        writes.parameters = { { e.attackCurve, 0.0f }, { e.decayCurve, 0.0f }, { e.releaseCurve, 0.0f } };
        return writes;
    }

    const bool sequencer = source == sequencerSource;
    const int n = sequencer ? sequencerStepCount (valueOf (vorn::param::seqSteps)) : 32;
    // Starting from a copy leaves the steps from n upward as they were when the sequence is
    // shorter than 32.
    auto dst = src;

    for (int c = 0; c < n; ++c)
    {
        const auto i = (size_t) c;
        switch (tool)
        {
            case 0: dst[i] = -src[i]; break;
            case 1: dst[i] = sequencer ? src[(size_t) (n - 1 - c)] : src[(size_t) (31 - c)]; break;
            case 2:
                // The smoothing wraps round the cycle: a lone 1.0 becomes 0.5, with 0.25 on each
                // side.
                dst[i] = sequencer ? src[(size_t) ((c + 1) % n)]
                                   : (2.0f * src[i] + src[(size_t) ((c + 31) % 32)] + src[(size_t) ((c + 1) % 32)]) * 0.25f;
                break;
            case 3: dst[i] = sequencer ? src[(size_t) ((c + n - 1) % n)] : signedPower (src[i], 0.75f); break;
            case 4: dst[i] = sequencer ? (float) (2.0 * random() - 1.0) : signedPower (src[i], 1.333333f); break;
            case 5: dst[i] = sequencer ? 0.0f : (float) std::sin (2.0 * juce::MathConstants<double>::pi * c / 32.0); break;
            default: break;
        }
    }

    if (sequencer && tool >= 1 && tool <= 3)
    {
        for (const int first : { vorn::param::seqGate1, vorn::param::seqChance1, vorn::param::seqTie1 })
        {
            // Each lane follows the same mapping as the table, so a step's gate, chance and tie
            // travel with its value.
            float old[32];
            for (int k = 0; k < 32; ++k)
                old[k] = valueOf (first + k);
            for (int j = 0; j < n; ++j)
                writes.parameters.emplace_back (first + j, old[sourceStep (tool, j, n)]);
        }
    }

    writes.writesTable = true;
    writes.table = dst;
    return writes;
}
