// libFuzzer target over the saved-state reader: every input is handed to setStateInformation, as a
// host, a patch file or a preset would hand it over.
//
// Properties checked beyond "no crash, no sanitizer report":
// - a refused blob moves neither counter;
// - a taken blob raises stateRevision by exactly 13 and loadRevision by exactly 1;
// - whatever was taken is written back as a blob that is taken again.
//
// With TINDREL_FUZZ_WRITE_SEEDS=folder the target writes real blobs of the instrument (the current
// version with and without instance settings, and older versions) into that folder and exits.

#include "engine/state/BreakpointsXml.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/VornProcessor.h"

#include <JuceHeader.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace
{
VornProcessor* processor = nullptr;

void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}

juce::MemoryBlock toBlob (const juce::XmlElement& xml)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (xml, blob);
    return blob;
}

// The blob as an older version wrote it: its parameters only, banks 0-1 only before version 5,
// fewer tables before version 3, no contours before version 10.
juce::MemoryBlock asVersion (const juce::XmlElement& current, int version)
{
    juce::XmlElement xml (current);
    xml.setAttribute ("version", version);
    for (int i = vorn::versionParameterCount (version); i < vorn::parameterCount; ++i)
        for (auto* child : xml.getChildWithTagNameIterator ("PARAM"))
            if (child->getStringAttribute ("id") == vorn::parameterTable[(size_t) i].id)
            {
                xml.removeChildElement (child, true);
                break;
            }
    if (version < 5)
        for (int index = 2; index < 6; ++index)
            for (auto* bank : xml.getChildWithTagNameIterator ("Bank"))
                if (bank->getIntAttribute ("index") == index)
                {
                    xml.removeChildElement (bank, true);
                    break;
                }
    if (version < 2)
        xml.removeAttribute ("lfo2"), xml.removeAttribute ("lfo3");
    if (version < 3)
        xml.removeAttribute ("lfo4");
    if (version < 10)
        xml.deleteAllChildElementsWithTagName ("Breakpoints");
    return toBlob (xml);
}

void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();
    auto write = [&folder] (const char* name, const juce::MemoryBlock& blob) {
        folder.getChildFile (name).replaceWithData (blob.getData(), blob.getSize());
    };

    VornProcessor p;
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    write ("fresh.state", blob);

    // Everything set: instance settings, mappings, an enabled contour, identity and foreign content.
    p.uiScale.store (85);
    p.maxPolyphony.store (4);
    p.pitchBendRange.store (12);
    p.midiCcMap[290].store (3 * 128 + 74);
    p.midiCcMap[0].store (16 * 128 + 119);
    vorn::Breakpoints contour;
    contour.enabled = true;
    contour.count = 3;
    contour.points[1] = { 0.5f, 1.0f, 2.0f };
    contour.points[2] = { 1.0f, -1.0f, -0.5f };
    p.setContour (2, contour);
    p.parameters.state.setProperty ("userPresetName", "Seed & <sound>", nullptr);
    p.parameters.state.appendChild (juce::ValueTree ("Foreign").setProperty ("base64:data", juce::var (juce::MemoryBlock ("xyz", 3)), nullptr), nullptr);
    p.getStateInformation (blob);
    write ("settings.state", blob);
    p.getPresetState (blob);
    write ("preset.state", blob);

    const auto current = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    for (int version : { 1, 2, 4, 5, 9, 10 })
        write (("version" + juce::String (version) + ".state").toRawUTF8(), asVersion (*current, version));
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    if (const char* seeds = std::getenv ("TINDREL_FUZZ_WRITE_SEEDS"))
    {
        {
            juce::ScopedJuceInitialiser_GUI juceInitialiser;
            writeSeeds (juce::File (seeds));
        }
        std::exit (0);
    }

    // One processor for the whole run, as a host keeps one. JUCE's own statics exist once the
    // processor does, so this exit handler runs before their destructors.
    juce::initialiseJuce_GUI();
    processor = new VornProcessor();
    std::atexit ([] {
        delete processor;
        processor = nullptr;
        juce::shutdownJuce_GUI();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    auto& p = *processor;
    const int state = p.stateRevision.load(), load = p.loadRevision.load();
    p.setStateInformation (data, (int) size);

    if (p.loadRevision.load() == load)
    {
        check (p.stateRevision.load() == state);
        return 0;
    }
    check (p.loadRevision.load() == load + 1 && p.stateRevision.load() == state + 13);

    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    check (saved.getSize() <= 2097152);
    const int again = p.loadRevision.load();
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    check (p.loadRevision.load() == again + 1);
    return 0;
}
