/*
 * Builds the parameter set that JUCE shows to the host by walking the parameter table once. Each
 * row's range gets its step from isSteppedParameter and its curve from skewCentre, and both go by
 * the same index as the row, so table order ties the three together.
 */
#include "engine/parameters/ParameterLayout.h"

#include "engine/parameters/ParameterPredicates.h"
#include "engine/parameters/ParameterTable.h"

#include <memory>
#include <vector>

namespace vorn
{

namespace
{
    /** The value that sits at the middle of the normalised range, or 0 for a linear range. */
    float skewCentre (int i) noexcept
    {
        using namespace param;

        switch (i)
        {
            case attack: case decay: case release: case modAttack: case modDecay: case modRelease:
                return 0.2f;
            case lfoRate: case lfo2Rate: case lfo3Rate:
                return 2.0f;
            case filter1Cutoff: case filter2Cutoff: case distTone: case delayHigh:
                return 2000.0f;
            case delayLow:
                return 200.0f;
            case modFxRate:
                return 1.0f;
            default:
                return 0.0f;
        }
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
    parameters.reserve (parameterTable.size());

    for (int i = 0; i < parameterCount; ++i)
    {
        const auto& row = parameterTable[static_cast<size_t> (i)];

        // An interval of 1 makes JUCE snap values to whole steps counted from row.min; 0 leaves
        // the range continuous.
        juce::NormalisableRange<float> range (row.min, row.max, isSteppedParameter (i) ? 1.0f : 0.0f);

        // The skew must be set before the range is copied into the parameter. A centre of 2000
        // puts 2000 at normalised 0.5, and must lie strictly between row.min and row.max.
        if (const float centre = skewCentre (i); centre > 0.0f)
            range.setSkewForCentre (centre);

        parameters.push_back (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { row.id, 1 },
                                                                           row.name,
                                                                           range,
                                                                           row.defaultValue));
    }

    return { parameters.begin(), parameters.end() };
}

} // namespace vorn
