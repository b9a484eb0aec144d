/*
 * Classifies parameters purely by index, relying on the order of the param constants. Repeating
 * blocks are recognised by a range check and a remainder, the rest by contiguous ranges and listed
 * cases, so moving or inserting a parameter can change the answers. isSteppedParameter builds on
 * the route and oscillator predicates.
 */
#include "engine/parameters/ParameterPredicates.h"

#include "engine/parameters/ParameterTable.h"

namespace vorn
{

namespace
{
    constexpr int oscillatorsCStart = param::cScan;
    constexpr int fieldsPerExtraOscillator = 9;
    constexpr int fieldsPerMainOscillator = 8;

    // The remainders below hold only while these strides match the table: cEnabled must sit 8
    // after cScan, and fEnabled 35 after it.
    static_assert (param::cEnabled - oscillatorsCStart == fieldsPerExtraOscillator - 1);
    static_assert (param::fEnabled == oscillatorsCStart + 4 * fieldsPerExtraOscillator - 1);
    static_assert (param::bLevel == 2 * fieldsPerMainOscillator - 1);

    bool isRouteSourceInBlock (int i, int firstSource, int lastSource) noexcept
    {
        // Offsets 0, 3, 6 and so on are sources; offset 4 leaves remainder 1, a destination.
        return i >= firstSource && i <= lastSource && (i - firstSource) % 3 == 0;
    }
}

bool isRouteSourceParameter (int i) noexcept
{
    // Routes 1-4 and 5-12 are two blocks of (source, destination, depth) triples.
    return isRouteSourceInBlock (i, param::src1, param::src4)
        || isRouteSourceInBlock (i, param::src5, param::src12);
}

bool isExtraOscEnabledParameter (int i) noexcept
{
    return i >= oscillatorsCStart && i <= param::fEnabled
        && (i - oscillatorsCStart) % fieldsPerExtraOscillator == fieldsPerExtraOscillator - 1;
}

int oscillatorFieldIndex (int i) noexcept
{
    // No start is subtracted, so this works only while A's block begins at a multiple of eight:
    // bLevel is 15 and gives 7.
    if (i >= param::aScan && i <= param::bLevel)
        return i % fieldsPerMainOscillator;

    if (i >= oscillatorsCStart && i <= param::fEnabled)
        return (i - oscillatorsCStart) % fieldsPerExtraOscillator;

    return -1;
}

bool isSteppedParameter (int i) noexcept
{
    using namespace param;

    // Indices from filter1On up are settled entirely here; one past the table matches nothing and
    // gives false.
    if (i >= filter1On)
    {
        switch (i)
        {
            case filter1On: case filter1Type: case filter2On: case filter2Type: case filterRouting:
            case distOn: case distMode: case modFxOn: case modFxMode: case modFxClock:
            case delayOn: case delayClock: case delayPing: case verbOn:
                return true;
            default:
                return i >= fxDst1 && i <= fxDst12;
        }
    }

    if ((i >= seqTie1 && i <= seqTie32) || i == env1Loop || i == env2Loop)
        return true;

    // Both ranges count as stepped throughout, so a continuous parameter placed inside either
    // would snap to whole numbers.
    if ((i >= extDst1 && i <= bModSource) || (i >= depthDst1 && i <= seqDirection))
        return true;

    if (isExtraOscEnabledParameter (i))
        return true;

    if (i == unisonVoices || i == route)
        return true;

    // A route source and the destination right after it.
    if (isRouteSourceParameter (i) || (i > 0 && isRouteSourceParameter (i - 1)))
        return true;

    if (i >= lfo1Clock && i <= lfo3Clock)
        return true;

    switch (i)
    {
        case voiceMode: case envRetrigger: case lfoRetrigger: case lfo1Mode: case lfo2Mode: case lfo3Mode:
        case seqSteps: case seqClock: case seqQuant: case seqMode:
            return true;
        default:
            return false;
    }
}

} // namespace vorn
