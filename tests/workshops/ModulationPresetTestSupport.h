#pragma once

// Helpers shared by the modulation preset tests: a valid preset of each source with values away from
// the defaults, the decode path of a preset file, and a snapshot that no preset can produce.

#include "engine/state/SafeXml.h"
#include "workshops/ModulationPresetFormat.h"
#include "workshops/ModulationSources.h"
#include "workshops/StarterLibrary.h"

#include <JuceHeader.h>

#include <string>

namespace modpresettest
{

/** A valid preset of source with non-default settings, drawing and contour. */
inline ModulationSnapshot makeValidSnapshot (int source)
{
    auto s = makeStarterSnapshot (source, 3);
    if (isLfoSource (source))
    {
        s.settings = { 3.25f, 0.0f, 2.0f, 0.375f }; // rate, clock, playback, start phase
        s.drawing[5] = -0.125f;
    }
    else if (source == 3)
    {
        s.settings[6] = 0.5f; // swing
        s.settings[7 + 64 + 3] = 1.0f; // tie of step 4
    }
    else
    {
        s.settings[4] = -0.5f; // attack curve
    }
    return s;
}

/** The preset text as the save writes it. */
inline std::string presetText (const juce::ValueTree& tree)
{
    return tree.createXml()->toString().toStdString();
}

/** A file's way into a snapshot: guarded parser, value tree, preset rules. */
inline bool decodePreset (const std::string& text, int source, ModulationSnapshot& out)
{
    const auto xml = vorn::parseUntrustedXml (text.data(), text.size());
    return xml != nullptr && parseModulationPreset (juce::ValueTree::fromXml (*xml), source, out);
}

/** A snapshot that no preset can produce (an out-of-range setting). */
inline ModulationSnapshot makeSentinel()
{
    ModulationSnapshot s;
    s.settings = { -777.0f };
    s.drawing.fill (0.5f);
    s.contour.enabled = true;
    return s;
}

} // namespace modpresettest
