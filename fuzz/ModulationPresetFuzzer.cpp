// libFuzzer target over modulation preset files as the workshop loads them: untrusted XML text (at
// most 65,536 bytes) through the guarded parser, into a value tree, into parseModulationPreset for
// each of the seven sources.
//
// Properties checked beyond "no crash, no sanitizer report":
// - a refused preset leaves the output snapshot untouched;
// - an accepted snapshot, encoded again, written as text and read back, gives an equal snapshot.
//
// With TINDREL_FUZZ_WRITE_SEEDS=folder the target writes each source's preset and the nine starters
// as the program writes them into that folder and exits.

#include "engine/parameters/ParameterTable.h"
#include "engine/state/SafeXml.h"
#include "workshops/ModulationPresetFiles.h"
#include "workshops/ModulationPresetFormat.h"
#include "workshops/ModulationSources.h"
#include "workshops/StarterLibrary.h"

#include <JuceHeader.h>

#include <cstdint>
#include <cstdlib>

namespace
{
void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}

// A snapshot that no preset can produce (an out-of-range setting), to see whether a refusal touched it.
ModulationSnapshot sentinel()
{
    ModulationSnapshot s;
    s.settings = { -12345.0f, 0.5f };
    s.drawing.fill (0.25f);
    s.contour.enabled = true;
    s.contour.points[1] = { 1.0f, 0.75f, 2.0f };
    return s;
}

void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();
    int number = 0;
    auto write = [&] (const ModulationSnapshot& snapshot, int source) {
        folder.getChildFile ("preset" + juce::String (number++) + ".xml")
            .replaceWithText (snapshot.toXml (source).createXml()->toString());
    };

    for (int source = 0; source < modulationSourceCount; ++source)
    {
        // The source's preset at the parameter defaults, then the kind's three starters for it.
        ModulationSnapshot defaults;
        for (const auto index : getModulationParameters (source))
            defaults.settings.push_back (vorn::parameterTable[(size_t) index].defaultValue);
        write (defaults, source);

        for (int type = 1; type <= 3; ++type)
            write (makeStarterSnapshot (source, type), source);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    if (const char* seeds = std::getenv ("TINDREL_FUZZ_WRITE_SEEDS"))
    {
        writeSeeds (juce::File (seeds));
        std::exit (0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size > maxModulationPresetBytes)
        return 0;

    const auto xml = vorn::parseUntrustedXml (data, size);
    if (xml == nullptr)
        return 0;

    const auto tree = juce::ValueTree::fromXml (*xml);

    for (int source = 0; source < modulationSourceCount; ++source)
    {
        auto out = sentinel();
        if (! parseModulationPreset (tree, source, out))
        {
            check (out == sentinel());
            continue;
        }

        const auto text = out.toXml (source).createXml()->toString();
        const auto again = vorn::parseUntrustedXml (text);
        check (again != nullptr);
        ModulationSnapshot reread;
        check (parseModulationPreset (juce::ValueTree::fromXml (*again), source, reread));
        check (reread == out);
    }
    return 0;
}
