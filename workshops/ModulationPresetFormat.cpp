/*
 * Checks a preset tree against the rules for one source and turns an accepted snapshot into a list
 * of writes. Parsing relies on position: settings come first in the order of
 * getModulationParameters, then the drawing, then the contour, just as ModulationSnapshot::toXml
 * appends them. Each step returns false at the first mismatch. listModulationPresetWrites does not
 * validate again, so it should receive only snapshots that passed the parser.
 */
#include "workshops/ModulationPresetFormat.h"

#include "engine/parameters/ParameterPredicates.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/state/BreakpointsXml.h"
#include "engine/state/StateNumber.h"
#include "workshops/ModulationSources.h"

#include <cmath>

namespace
{
const juce::Identifier presetValueProperty ("value");

bool readPresetSetting (const juce::ValueTree& child, int parameterIndex, float& out)
{
    if (! child.hasType ("Setting"))
        return false;

    double value = 0.0;
    if (! vorn::parseStateNumber (child, presetValueProperty, value))
        return false;

    const auto& info = vorn::parameterTable[(size_t) parameterIndex];
    // Written as a negated "inside" test so that a NaN would fail it as well.
    if (! (value >= (double) info.min && value <= (double) info.max))
        return false;

    // Tested before narrowing to float: 2.0000001 is refused here, although it would round to 2 as
    // a float.
    if (vorn::isSteppedParameter (parameterIndex) && std::floor (value) != value)
        return false;

    out = (float) value;
    return true;
}

bool readPresetDrawing (const juce::ValueTree& drawing, std::array<float, ModulationSnapshot::drawingSize>& out)
{
    if (! drawing.hasType ("Drawing") || drawing.getNumChildren() != ModulationSnapshot::drawingSize)
        return false;

    for (int i = 0; i < ModulationSnapshot::drawingSize; ++i)
    {
        const auto sample = drawing.getChild (i);
        double value = 0.0;
        if (! sample.hasType ("Sample") || ! vorn::parseStateNumber (sample, presetValueProperty, value) || ! (std::abs (value) <= 1.0))
            return false;
        out[(size_t) i] = (float) value;
    }
    return true;
}
} // namespace

bool parseModulationPreset (const juce::ValueTree& tree, int source, ModulationSnapshot& out)
{
    if (! isModulationSource (source) || ! tree.hasType ("VornModulation"))
        return false;

    double version = 0.0;
    if (! vorn::parseStateNumber (tree, "version", version) || version != 1.0)
        return false;

    // The kind is shared within a family, so a preset saved from LFO 1 also loads into LFO 3, but
    // not into an envelope.
    if (tree.getProperty ("type").toString() != getModulationKindName (source))
        return false;

    const auto parameters = getModulationParameters (source);
    const int n = (int) parameters.size();
    // An LFO expects 4 + 1 + 1 = 6 children and the sequencer 103 + 1 = 104. The exact match
    // guarantees that the fixed child positions n and n + 1 used below exist.
    const int expectedChildren = n + (hasModulationTable (source) ? 1 : 0) + (isLfoSource (source) ? 1 : 0);
    if (tree.getNumChildren() != expectedChildren)
        return false;

    // Everything is collected in this local and moved to out only after the last test, so a preset
    // that fails halfway leaves the caller's data as it was.
    ModulationSnapshot snapshot;
    snapshot.settings.resize ((size_t) n);

    for (int i = 0; i < n; ++i)
        if (! readPresetSetting (tree.getChild (i), parameters[(size_t) i], snapshot.settings[(size_t) i]))
            return false;

    if (hasModulationTable (source) && ! readPresetDrawing (tree.getChild (n), snapshot.drawing))
        return false;

    if (isLfoSource (source) && ! vorn::readBreakpointsXml (tree.getChild (n + 1), snapshot.contour))
        return false;

    // Settings 8 and 9 of a mod envelope are its loop start and loop end.
    if (isModEnvelopeSource (source) && ! (snapshot.settings[8] < snapshot.settings[9]))
        return false;

    out = std::move (snapshot);
    return true;
}

ModulationPresetWrites listModulationPresetWrites (const ModulationSnapshot& preset, int source)
{
    ModulationPresetWrites writes;
    const auto parameters = getModulationParameters (source);

    // Pairs values with parameters by position. The double bound stops at the shorter list; for an
    // accepted preset both have the same length.
    for (size_t i = 0; i < parameters.size() && i < preset.settings.size(); ++i)
        writes.parameters.emplace_back (parameters[i], preset.settings[i]);

    if (isLfoSource (source))
    {
        writes.writesContour = true;
        writes.contour = preset.contour;
    }

    if (hasModulationTable (source))
    {
        // Table slots 0-3 carry the same numbers as the sources that own them, so no mapping is
        // needed.
        writes.tableSlot = source;
        writes.table = preset.drawing;
    }

    return writes;
}
