/*
 * Converts a processor's saved state between its binary blob and an XML tree, so that a test can
 * edit the tree and pack it again. The lookup functions return pointers into that tree, so edits
 * made through them appear in the next blob, and the tree must outlive the pointers. A snapshot
 * taken before a call and another taken after it are compared field by field, and the groups that
 * differ can be listed by name.
 */
#pragma once

// Helpers shared by the state tests: blobs as XML that a test can change, and a record of what a
// restore may change, to prove that a refused blob changed nothing.

#include "engine/banks/Bank.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/VornProcessor.h"

#include <JuceHeader.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace statetest
{

inline std::unique_ptr<juce::XmlElement> parseBlob (const juce::MemoryBlock& blob)
{
    // Gives null when JUCE does not recognise the blob's header or cannot parse its text.
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
}

inline juce::MemoryBlock toBlob (const juce::XmlElement& xml)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (xml, blob);
    return blob;
}

/** A blob from the XML text itself (for documents that XmlElement cannot hold, such as a DOCTYPE). */
inline juce::MemoryBlock textToBlob (const std::string& text)
{
    juce::MemoryOutputStream out;
    // Same layout as copyXmlToBinary: a marker, the text's length in bytes without the terminator,
    // the text and a zero byte. A 4-byte text makes a blob of 4 + 4 + 4 + 1 = 13 bytes.
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

inline std::unique_ptr<juce::XmlElement> fullStateXml (VornProcessor& p)
{
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    return parseBlob (blob);
}

inline std::vector<juce::XmlElement*> childrenNamed (const juce::XmlElement& xml, const juce::String& name)
{
    // Gathered before it is returned, so a caller can remove children from xml while walking the
    // list.
    std::vector<juce::XmlElement*> found;
    for (auto* child : xml.getChildWithTagNameIterator (name))
        found.push_back (child);
    return found;
}

inline juce::XmlElement* paramChild (const juce::XmlElement& xml, const char* id)
{
    // The first match wins if an id occurs twice; without a match the result is null.
    for (auto* child : xml.getChildWithTagNameIterator ("PARAM"))
        if (child->getStringAttribute ("id") == id)
            return child;
    return nullptr;
}

inline juce::XmlElement* childWithIndex (const juce::XmlElement& xml, const juce::String& name, int index)
{
    // Compared as text: "3" matches index 3, while "03" or a missing attribute does not.
    for (auto* child : xml.getChildWithTagNameIterator (name))
        if (child->getStringAttribute ("index") == juce::String (index))
            return child;
    return nullptr;
}

/** A bank whose 16 frames all hold distinct values within -1..1, levels rebuilt without cleaning. */
inline std::shared_ptr<vorn::Bank> makeNoiseBank (int frameCount, unsigned seed)
{
    auto bank = std::make_shared<vorn::Bank>();
    bank->frameCount = frameCount;
    // Fills the frames beyond frameCount as well.
    for (auto& frame : bank->frames)
        for (auto& s : frame)
        {
            seed = seed * 1664525u + 1013904223u;
            // Takes bits 8 to 23 of the seed, 0 to 65535: 0 gives -1, 32768 gives 0 and 65535
            // gives just under 1.
            s = (float) ((seed >> 8) & 0xffff) / 32768.0f - 1.0f;
        }
    bank->rebuildMipLevels (false);
    return bank;
}

/** Everything a restore changes, to compare before and after a call. */
struct Fingerprint
{
    int stateRevision = 0, loadRevision = 0, uiScale = 0, maxPolyphony = 0, pitchBendRange = 0, midiLearnArmed = 0;
    std::array<float, vorn::parameterCount> values {};
    std::array<int, vorn::parameterCount> midiMap {};
    // Compared by address, so a newly installed bank counts as a change even if its samples are
    // equal.
    std::array<const vorn::Bank*, 6> banks {};
    std::array<vorn::Breakpoints, 3> contours;
    int treeProperties = 0, treeChildren = 0;

    static Fingerprint of (VornProcessor& p)
    {
        // The fields are read one after another, so nothing else may change the processor
        // meanwhile.
        Fingerprint f;
        f.stateRevision = p.stateRevision.load();
        f.loadRevision = p.loadRevision.load();
        f.uiScale = p.uiScale.load();
        f.maxPolyphony = p.maxPolyphony.load();
        f.pitchBendRange = p.pitchBendRange.load();
        f.midiLearnArmed = p.midiLearnArmed.load();
        for (size_t i = 0; i < f.values.size(); ++i)
        {
            f.values[i] = p.rawParameters[i]->load();
            f.midiMap[i] = p.midiCcMap[i].load();
        }
        for (size_t i = 0; i < f.banks.size(); ++i)
            f.banks[i] = p.getPublishedBank ((int) i);
        for (int i = 0; i < 3; ++i)
            f.contours[(size_t) i] = p.readContour (i);
        f.treeProperties = p.parameters.state.getNumProperties();
        f.treeChildren = p.parameters.state.getNumChildren();
        return f;
    }

    std::string differences (const Fingerprint& o) const
    {
        // Stays empty when all groups match. A new field must be added here, in of() and in
        // operator==.
        std::string d;
        auto note = [&d] (bool same, const char* what) { if (! same) d += std::string (what) + " "; };
        note (stateRevision == o.stateRevision, "stateRevision");
        note (loadRevision == o.loadRevision, "loadRevision");
        note (uiScale == o.uiScale && maxPolyphony == o.maxPolyphony && pitchBendRange == o.pitchBendRange, "settings");
        note (midiLearnArmed == o.midiLearnArmed, "midiLearnArmed");
        note (values == o.values, "values");
        note (midiMap == o.midiMap, "midiMap");
        note (banks == o.banks, "banks");
        note (contours == o.contours, "contours");
        note (treeProperties == o.treeProperties && treeChildren == o.treeChildren, "tree");
        return d;
    }

    bool operator== (const Fingerprint& o) const
    {
        return stateRevision == o.stateRevision && loadRevision == o.loadRevision && uiScale == o.uiScale
            && maxPolyphony == o.maxPolyphony && pitchBendRange == o.pitchBendRange
            && midiLearnArmed == o.midiLearnArmed && values == o.values && midiMap == o.midiMap && banks == o.banks
            && contours == o.contours && treeProperties == o.treeProperties && treeChildren == o.treeChildren;
    }
};

} // namespace statetest
