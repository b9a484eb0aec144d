/*
 * Defines which parameters a modulation source's preset holds, and its type text and file
 * extension. Parameters are looked up by text id, and the resulting list order is shared by
 * reading, writing and applying presets. Changing that order would assign the values in existing
 * preset files to other parameters.
 */
#include "workshops/ModulationSources.h"

#include "engine/parameters/ParameterTable.h"

#include <initializer_list>

namespace
{
std::vector<int> parameterIndicesOf (std::initializer_list<const char*> ids)
{
    std::vector<int> indices;
    for (const auto* id : ids)
    {
        const auto index = vorn::findParameterIndex (id);
        // Debug builds stop here on an id the table does not know. An entry is pushed for each id,
        // so list positions match the order of the ids.
        jassert (index >= 0);
        indices.push_back (index);
    }
    return indices;
}

void appendStepParameters (std::vector<int>& indices, const char* prefix)
{
    for (int step = 1; step <= 32; ++step)
    {
        // Step ids count from 1: the prefix "seqGate" gives "seqGate1" up to "seqGate32".
        const auto index = vorn::findParameterIndex ((juce::String (prefix) + juce::String (step)).toStdString());
        jassert (index >= 0);
        indices.push_back (index);
    }
}
} // namespace

std::vector<int> getModulationParameters (int source)
{
    switch (source)
    {
        case 0: return parameterIndicesOf ({ "lfoRate", "lfo1Clock", "lfo1Mode", "lfo1Phase" });
        case 1: return parameterIndicesOf ({ "lfo2Rate", "lfo2Clock", "lfo2Mode", "lfo2Phase" });
        case 2: return parameterIndicesOf ({ "lfo3Rate", "lfo3Clock", "lfo3Mode", "lfo3Phase" });
        case 3:
        {
            // The seven general settings take positions 0-6, followed by gates at 7-38, chances at
            // 39-70 and ties at 71-102, which makes 7 + 3 * 32 = 103 entries.
            auto indices = parameterIndicesOf ({ "seqSteps", "seqClock", "seqSmooth", "seqQuant", "seqMode", "seqDirection", "seqSwing" });
            appendStepParameters (indices, "seqGate");
            appendStepParameters (indices, "seqChance");
            appendStepParameters (indices, "seqTie");
            return indices;
        }
        // Other code depends on these positions: parseModulationPreset compares loop start at 8
        // with loop end at 9, and getPageParameters inserts its switch at 7. The second mod
        // envelope must keep the same layout.
        case 4:
            return parameterIndicesOf ({ "modAttack", "modDecay", "modSustain", "modRelease", "env1AttackCurve", "env1DecayCurve",
                                "env1ReleaseCurve", "env1Loop", "env1LoopStart", "env1LoopEnd" });
        case 5:
            return parameterIndicesOf ({ "mod2Attack", "mod2Decay", "mod2Sustain", "mod2Release", "env2AttackCurve", "env2DecayCurve",
                                "env2ReleaseCurve", "env2Loop", "env2LoopStart", "env2LoopEnd" });
        case 6:
            return parameterIndicesOf ({ "attack", "decay", "sustain", "release", "ampAttackCurve", "ampDecayCurve", "ampReleaseCurve" });
        default:
            return {};
    }
}

juce::String getModulationKindName (int source)
{
    if (isLfoSource (source))
        return "LFO";
    if (source == sequencerSource)
        return "Sequence";
    if (isModEnvelopeSource (source))
        return "Envelope";
    if (source == ampEnvelopeSource)
        return "Amplitude";
    return {};
}

// Used to name files when saving. Loading goes by the "type" property inside the file, so a
// renamed preset is still recognised.
juce::String getModulationPresetExtension (int source)
{
    if (isLfoSource (source))
        return ".vornlfo";
    if (source == sequencerSource)
        return ".vornseq";
    if (isModEnvelopeSource (source))
        return ".vornenv";
    if (source == ampEnvelopeSource)
        return ".vornamp";
    return {};
}
