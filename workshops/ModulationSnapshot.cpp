/*
 * Compares snapshots by value and encodes one as a preset tree. The order in which toXml appends
 * settings, drawing and contour is part of the format, because parseModulationPreset finds each
 * part by its child position.
 */
#include "workshops/ModulationSnapshot.h"

#include "engine/state/BreakpointsXml.h"
#include "workshops/ModulationSources.h"

bool ModulationSnapshot::operator== (const ModulationSnapshot& other) const noexcept
{
    // The lengths must match before the loop below may index both lists with one counter.
    if (settings.size() != other.settings.size())
        return false;

    for (size_t i = 0; i < settings.size(); ++i)
        if (! (settings[i] == other.settings[i]))
            return false;

    for (size_t i = 0; i < drawing.size(); ++i)
        if (! (drawing[i] == other.drawing[i]))
            return false;

    return contour == other.contour;
}

juce::ValueTree ModulationSnapshot::toXml (int source) const
{
    juce::ValueTree root ("VornModulation");
    root.setProperty ("version", 1, nullptr);
    root.setProperty ("type", getModulationKindName (source), nullptr);

    // A "Setting" carries no parameter name, so settings must follow getModulationParameters.
    // Values taken from an LFO's page list would add a fifth setting and the parser would refuse
    // the tree.
    for (const auto value : settings)
    {
        juce::ValueTree setting ("Setting");
        setting.setProperty ("value", (double) value, nullptr);
        root.appendChild (setting, nullptr);
    }

    if (hasModulationTable (source))
    {
        juce::ValueTree table ("Drawing");
        for (const auto value : drawing)
        {
            juce::ValueTree sample ("Sample");
            sample.setProperty ("value", (double) value, nullptr);
            table.appendChild (sample, nullptr);
        }
        root.appendChild (table, nullptr);
    }

    if (isLfoSource (source))
        root.appendChild (vorn::writeBreakpointsXml (contour), nullptr);

    return root;
}
