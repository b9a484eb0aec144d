/*
 * Expands sparse override lists into full parameter arrays and builds complete records from them.
 * The list and vector overloads forward to the pointer version, which does the layering.
 * addFactoryPreset uses that result, writes the two macro routes over it and appends the record,
 * so at each stage the later write wins.
 */
#include "library/FactoryLibrary.h"

#include <JuceHeader.h>

#include <algorithm>

namespace vorn
{

// The builders name parameters through the param constants; they are the table's own indices.
static_assert (findParameterIndex ("gain") == param::gain && param::gain == 43);
// addFactoryPreset writes its macro routes through such constants, so a reordered parameter table
// must stop the build instead of sending values to the wrong slots.
static_assert (findParameterIndex ("src11") == param::src11 && findParameterIndex ("depth12") == param::depth12);
static_assert (findParameterIndex ("seqGate1") == param::seqGate1 && findParameterIndex ("fxDst6") == param::fxDst6);

std::array<float, parameterCount> makeParamValues (const ParamOverride* overrides, std::size_t count)
{
    std::array<float, parameterCount> values {};
    for (int i = 0; i < parameterCount; ++i)
        values[(size_t) i] = parameterTable[(size_t) i].defaultValue;

    // Set before the overrides are applied, so that a list can still choose its own gain.
    values[(size_t) param::gain] = -20.0f;

    for (std::size_t k = 0; k < count; ++k)
    {
        const auto& pair = overrides[k];
        jassert (pair.index >= 0 && pair.index < parameterCount);
        if (pair.index >= 0 && pair.index < parameterCount)
            values[(size_t) pair.index] = pair.value;
    }

    return values;
}

std::array<float, parameterCount> makeParamValues (std::initializer_list<ParamOverride> overrides)
{
    return makeParamValues (overrides.begin(), overrides.size());
}

std::array<float, parameterCount> makeParamValues (const std::vector<ParamOverride>& overrides)
{
    return makeParamValues (overrides.data(), overrides.size());
}

void addFactoryPreset (FactoryLibrary& library, const char* category, const char* name, const char* description,
                       int bankA, int bankB, int lfo1Shape, int lfo2Shape, const std::vector<ParamOverride>& overrides,
                       int macro1Target, int macro2Target, std::initializer_list<float> sequenceSteps)
{
    FactoryPreset record;
    record.category = category;
    record.name = name;
    record.description = description;
    record.bankA = bankA;
    record.bankB = bankB;
    record.lfo1Shape = lfo1Shape;
    record.lfo2Shape = lfo2Shape;

    record.params = makeParamValues (overrides);
    // These six writes follow makeParamValues on purpose: an override asking for a depth11 of 0.6
    // still ends at 0.25.
    record.params[(size_t) param::src11] = 11.0f;
    record.params[(size_t) param::dst11] = (float) macro1Target;
    record.params[(size_t) param::depth11] = 0.25f;
    record.params[(size_t) param::src12] = 12.0f;
    record.params[(size_t) param::dst12] = (float) macro2Target;
    record.params[(size_t) param::depth12] = 0.2f;

    record.lfo3Shape = 0;
    record.hasSeqTable = true;
    jassert (sequenceSteps.size() <= record.seq.size());
    // The smaller size bounds the copy. With five steps only seq[0] to seq[4] are written, and the
    // others keep the fresh record's values.
    std::copy_n (sequenceSteps.begin(), std::min (sequenceSteps.size(), record.seq.size()), record.seq.begin());

    library.push_back (record);
}

} // namespace vorn
