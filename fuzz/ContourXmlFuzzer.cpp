// libFuzzer target over the contour reader as the state and the modulation preset files use it:
// untrusted XML text through the guarded parser, into a value tree, into readBreakpointsXml.
//
// Properties checked beyond "no crash, no sanitizer report":
// - a refused element leaves the output contour untouched;
// - an accepted contour is valid, and writing it and reading it back gives the same contour.
//
// With TINDREL_FUZZ_WRITE_SEEDS=folder the target writes contour elements as the program writes
// them into that folder and exits.

#include "engine/sounddata/Breakpoints.h"
#include "engine/state/BreakpointsXml.h"
#include "engine/state/SafeXml.h"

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

// A contour that no input can produce by accident, to see whether a refusal touched the output.
vorn::Breakpoints sentinel()
{
    vorn::Breakpoints c;
    c.enabled = true;
    c.count = 3;
    c.points[1] = { 0.25f, 0.75f, 2.0f };
    c.points[2] = { 1.0f, -0.5f, 0.0f };
    return c;
}

void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();
    int number = 0;
    auto write = [&] (juce::ValueTree element) {
        const auto text = element.toXmlString();
        folder.getChildFile ("contour" + juce::String (number++) + ".xml").replaceWithText (text);
    };

    write (vorn::writeBreakpointsXml (vorn::Breakpoints {}));
    write (vorn::writeBreakpointsXml (sentinel()));

    vorn::Breakpoints full;
    full.enabled = true;
    full.count = vorn::Breakpoints::maxPoints;
    for (int i = 0; i < full.count; ++i)
        full.points[(size_t) i] = { (float) i / (float) (full.count - 1), (float) ((i % 7) - 3) / 3.0f,
                                    i % 5 == 0 ? 2.0f : (float) ((i % 9) - 4) / 4.0f };
    write (vorn::writeBreakpointsXml (full));

    // As the state writes it, with its slot index.
    write (vorn::writeBreakpointsXml (sentinel()).setProperty ("index", 2, nullptr));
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
    const auto xml = vorn::parseUntrustedXml (data, size);
    if (xml == nullptr)
        return 0;

    const auto tree = juce::ValueTree::fromXml (*xml);
    auto out = sentinel();
    if (! vorn::readBreakpointsXml (tree, out))
    {
        check (out == sentinel());
        return 0;
    }

    check (out.isValid());
    vorn::Breakpoints again;
    check (vorn::readBreakpointsXml (vorn::writeBreakpointsXml (out), again));
    check (again == out);
    return 0;
}
