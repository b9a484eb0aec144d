/*
 * Loads edited copies of one valid saved state into a processor and checks that each is either
 * taken or refused with nothing changed. Mutations, small functions that edit an XML copy, are
 * combined into rows, and a row's blob goes into one shared target first as a full state and then
 * as a sound preset. Fingerprints reveal unwanted changes, and revision counters reveal an
 * accepted load. As the target is shared, it is moved away from the defaults again after an
 * accepted row. The later tests cover null and wrongly sized input, and what a load fills in for
 * content that an older version lacks.
 */
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/parameters/ParameterTable.h"
#include "tests/engine/ParameterIndex.h"
#include "engine/VornProcessor.h"
#include "tests/engine/StateTestSupport.h"

#include <functional>
#include <limits>
#include <string>

namespace
{
using namespace statetest;
using Mutation = std::function<void (juce::XmlElement&)>;

using vorn::testing::idx;

// The valid blob that every row starts from: a fresh sound with two MIDI mappings.
const juce::XmlElement& baseXml()
{
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    // It is const because all rows share it.
    static const auto xml = [] {
        VornProcessor p;
        // A mapping is stored as channel * 128 + controller, with channels counted from 1: 3 * 128
        // + 74 = 458 is channel 3, controller 74.
        p.midiCcMap[(size_t) idx ("filter1Cutoff")].store (3 * 128 + 74);
        // Channel 1, controller 1. Mappings are saved in parameter index order and aScan has index
        // 0, so this one comes first in the document and is the one that onMapping edits.
        p.midiCcMap[(size_t) idx ("aScan")].store (1 * 128 + 1);
        return fullStateXml (p);
    }();
    return *xml;
}

juce::MemoryBlock mutated (const Mutation& mutate)
{
    // The copy constructor copies all children too, so a mutation can delete or change elements
    // without touching the base that later rows start from.
    juce::XmlElement copy (baseXml());
    mutate (copy);
    return toBlob (copy);
}

Mutation setRoot (const char* name, juce::String value)
{
    // The lambda copies the pointer and not the characters, so name has to outlive the mutation;
    // the callers pass string literals.
    return [=] (juce::XmlElement& x) { x.setAttribute (name, value); };
}

Mutation setParam (const char* id, juce::String value)
{
    // The parameter must still be in the document when this runs, which matters when it follows a
    // mutation that removes parameters.
    return [=] (juce::XmlElement& x) { paramChild (x, id)->setAttribute ("value", value); };
}

Mutation onChild (const char* type, int index, std::function<void (juce::XmlElement&)> change)
{
    return [=] (juce::XmlElement& x) { change (*childWithIndex (x, type, index)); };
}

Mutation onMapping (std::function<void (juce::XmlElement&)> change)
{
    return [=] (juce::XmlElement& x) { change (*childrenNamed (x, "MidiMapping").front()); };
}

Mutation removeChild (const char* type, int index)
{
    // The second argument makes JUCE delete the removed element as well; nothing else would own it
    // afterwards.
    return [=] (juce::XmlElement& x) { x.removeChildElement (childWithIndex (x, type, index), true); };
}

// Runs a first, so b sees the result of a and wins where both write the same attribute. The rows
// that mark an old blob with the next version depend on this: asVersion sets the version itself,
// and setRoot then overwrites it.
Mutation both (Mutation a, Mutation b)
{
    return [=] (juce::XmlElement& x) { a (x); b (x); };
}

// A base64 text of the right length and prefix with one character replaced.
juce::String withCharacter (const juce::String& text, int position, juce::juce_wchar c)
{
    // The length stays the same, so a refusal comes from the character and not from a length
    // check.
    return text.substring (0, position) + juce::String::charToString (c) + text.substring (position + 1);
}

// One bank sample replaced by value.
Mutation bankSample (int bank, int sampleIndex, float value)
{
    // Decodes, changes one float and encodes again, so the text stays well formed and just the
    // value is in question. sampleIndex runs through the frames one after another: 15 * 1024 + 7
    // is sample 7 of the last of 16 frames.
    return onChild ("Bank", bank, [=] (juce::XmlElement& b) {
        juce::MemoryBlock data;
        data.fromBase64Encoding (b.getStringAttribute ("samples"));
        static_cast<float*> (data.getData())[sampleIndex] = value;
        b.setAttribute ("samples", data.toBase64Encoding());
    });
}

// A table is 128 bytes, that is 32 floats, so step must lie between 0 and 31.
Mutation tableValue (const char* table, int step, float value)
{
    return [=] (juce::XmlElement& x) {
        juce::MemoryBlock data;
        data.fromBase64Encoding (x.getStringAttribute (table));
        static_cast<float*> (data.getData())[step] = value;
        x.setAttribute (table, data.toBase64Encoding());
    };
}

// A blob of an older version as that version wrote it: only its parameters, and for versions 1-4
// only banks 0 and 1, for version 1 only "lfo", for version 2 no "lfo4".
Mutation asVersion (int version)
{
    // The contours stay in the document whatever the version. The version 9 rows use this to show
    // that contours may be absent there but are checked when present.
    return [=] (juce::XmlElement& x) {
        x.setAttribute ("version", version);
        // A version's parameters are the first part of today's table. Version 9 has 282 of the
        // 343, so the loop removes indices 282 to 342.
        const int count = vorn::versionParameterCount (version);
        for (int i = count; i < vorn::parameterCount; ++i)
            x.removeChildElement (paramChild (x, vorn::parameterTable[(size_t) i].id), true);
        if (version <= 4)
            for (int b = 2; b < 6; ++b)
                x.removeChildElement (childWithIndex (x, "Bank", b), true);
        // The next condition holds for version 1 as well, so that version loses lfo4 too and keeps
        // only lfo.
        if (version <= 1)
            x.removeAttribute ("lfo2"), x.removeAttribute ("lfo3");
        if (version <= 2)
            x.removeAttribute ("lfo4");
    };
}

// Built in a loop and not by recursion, so a large depth costs the test no stack. A level takes 7
// characters: 100000 levels add 700000, which together with about 524000 for the six banks stays
// below 2 MiB, so the size limit is not what refuses that row.
std::string nestedForeignChild (int depth)
{
    std::string open, close;
    for (int i = 0; i < depth; ++i)
    {
        open += "<n>";
        close += "</n>";
    }
    return open + close;
}

// The base document as text with extra text inserted before the root or inside it.
juce::MemoryBlock textBlob (const std::string& beforeRoot, const std::string& insideRoot)
{
    auto text = baseXml().toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString();
    // The first closing bracket ends the root's start tag only because the header was left out;
    // with a header, the extra text would land in front of the root.
    const auto rootEnd = text.find ('>');
    text.insert (rootEnd + 1, insideRoot);
    return textToBlob (beforeRoot + text);
}

struct Row
{
    std::string name;
    // Called when the row is run, so the large blobs need not all be in memory at once. The
    // closure keeps what it needs by value.
    std::function<juce::MemoryBlock()> blob;
    // The same verdict is expected from a full load and from a sound-only load.
    bool accepted;
};

Row xmlRow (std::string name, Mutation m, bool accepted) { return { std::move (name), [m] { return mutated (m); }, accepted }; }

std::vector<Row> rows()
{
    std::vector<Row> r;
    // The text is "65536." followed by the data, so substring (6) below keeps the data and drops
    // the stated length. In tableText the prefix "128." takes 4 characters.
    const auto bankText = baseXml().getChildByName ("Bank")->getStringAttribute ("samples");
    const auto tableText = baseXml().getStringAttribute ("lfo");

    r.push_back (xmlRow ("unchanged", [] (juce::XmlElement&) {}, true));

    // Container and document.
    r.push_back ({ "wrong magic", [] { auto b = mutated ([] (juce::XmlElement&) {}); static_cast<char*> (b.getData())[0] ^= 1; return b; }, false });
    // The second 32-bit word is the text length, normally the blob size minus 9. With 10 added, a
    // text that starts at byte 8 would end 9 bytes past the data.
    r.push_back ({ "text length beyond the data", [] { auto b = mutated ([] (juce::XmlElement&) {}); static_cast<juce::uint32*> (b.getData())[1] += 10; return b; }, false });
    // The length word still describes the whole text and now reaches past the shortened data.
    r.push_back ({ "cut in half", [] { auto b = mutated ([] (juce::XmlElement&) {}); b.setSize (b.getSize() / 2); return b; }, false });
    // The added bytes are zeros and the length word is unchanged, so the text ends where it did
    // before. 2097152 is the largest size taken; the next row is one byte over.
    r.push_back ({ "private data after the blob, 2 MiB in all", [] { auto b = mutated ([] (juce::XmlElement&) {}); b.setSize (2097152, true); return b; }, true });
    r.push_back ({ "2 MiB + 1 byte", [] { auto b = mutated ([] (juce::XmlElement&) {}); b.setSize (2097153, true); return b; }, false });
    r.push_back (xmlRow ("root in another case", [] (juce::XmlElement& x) { x.setTagName ("tindrel"); }, false));
    r.push_back ({ "document type", [] { return textBlob ("<!DOCTYPE Tindrel [<!ELEMENT Tindrel ANY>]>", ""); }, false });
    r.push_back ({ "entity declaration", [] { return textBlob ("<!ENTITY a \"b\">", ""); }, false });
    // The entity would expand to just 16 characters, four times "aaaa", so the refusal cannot
    // depend on how large an expansion becomes.
    r.push_back ({ "billion laughs", [] { return textBlob ("<!DOCTYPE t [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>", "<x v=\"&b;\"/>"); }, false });
    r.push_back ({ "instruction followed by text (a parser that never returns)", [] { return textBlob ("", "<?p?>x"); }, false });
    // With the next row this places the nesting limit somewhere between 20 and 40 foreign levels;
    // it is not pinned to an exact depth.
    r.push_back ({ "foreign child 20 levels deep", [] { return textBlob ("", nestedForeignChild (20)); }, true });
    r.push_back ({ "foreign child 40 levels deep", [] { return textBlob ("", nestedForeignChild (40)); }, false });
    r.push_back ({ "foreign child 100000 levels deep", [] { return textBlob ("", nestedForeignChild (100000)); }, false });
    // In this form the number before the dot states the decoded size. Four base64 characters carry
    // 3 bytes, so the claim has no data behind it and must be refused before memory of that size
    // is asked for.
    r.push_back ({ "binary attribute claiming 2000000000 bytes", [] { return textBlob ("", "<x base64:d=\"2000000000.AAAA\"/>"); }, false });
    r.push_back ({ "binary attribute claiming -1 bytes", [] { return textBlob ("", "<x base64:d=\"-1.AAAA\"/>"); }, false });
    r.push_back ({ "binary attribute in JUCE's form", [] { return textBlob ("", "<x base64:d=\"3.AAAA\"/>"); }, true });

    // Instance settings.
    for (auto [value, ok] : { std::pair<const char*, bool> { "70", true }, { "125", true }, { "85.0", true }, { "69", false },
                              { "126", false }, { "85.5", false }, { "85abc", false }, { "nan", false }, { "0x55", false }, { "", false } })
        r.push_back (xmlRow (std::string ("uiScale ") + value, setRoot ("uiScale", value), ok));
    // This is a set and not a range: 3 lies between two accepted counts and is still refused.
    for (auto [value, ok] : { std::pair<const char*, bool> { "1", true }, { "2", true }, { "4", true }, { "8", true }, { "3", false },
                              { "16", false }, { "0", false }, { "4.5", false } })
        r.push_back (xmlRow (std::string ("maxPolyphony ") + value, setRoot ("maxPolyphony", value), ok));
    // "1e1" passes as 10, because the value is checked and not the way it is written.
    for (auto [value, ok] : { std::pair<const char*, bool> { "1", true }, { "24", true }, { "0", false }, { "25", false }, { "12.5", false }, { "1e1", true } })
        r.push_back (xmlRow (std::string ("pitchBendRange ") + value, setRoot ("pitchBendRange", value), ok));

    // Version.
    for (auto [value, ok] : { std::pair<const char*, bool> { "0", false }, { "12", false }, { "-1", false }, { "11.5", false }, { "0xb", false }, { "11 ", false }, { "11.0", true } })
        r.push_back (xmlRow (std::string ("version ") + value, setRoot ("version", value), ok));
    // A missing version is an error and is not taken to mean the oldest one.
    r.push_back (xmlRow ("version missing", [] (juce::XmlElement& x) { x.removeAttribute ("version"); }, false));

    // Migration: each version's own blob is taken, with one parameter fewer it is refused, and so is
    // the same blob claiming the next version.
    for (int v = 1; v <= 10; ++v)
    {
        const auto label = "version " + std::to_string (v);
        r.push_back (xmlRow (label + " blob", asVersion (v), true));
        // The last parameter that version v knows: for version 9, with 282 parameters, it is index
        // 281. Later ones are already gone after asVersion.
        const char* lastId = vorn::parameterTable[(size_t) (vorn::versionParameterCount (v) - 1)].id;
        r.push_back (xmlRow (label + " blob without its last parameter", both (asVersion (v), [lastId] (juce::XmlElement& x) {
                                 x.removeChildElement (paramChild (x, lastId), true); }), false));
        r.push_back (xmlRow (label + " blob marked " + std::to_string (v + 1), both (asVersion (v), setRoot ("version", juce::String (v + 1))), false));
    }
    // Two banks are a complete set up to version 4. From version 5 on all six are required, so the
    // same gap is an error here.
    r.push_back (xmlRow ("version 5 blob with banks 0 and 1 only", both (asVersion (5), [] (juce::XmlElement& x) {
                             for (int b = 2; b < 6; ++b) x.removeChildElement (childWithIndex (x, "Bank", b), true); }), false));
    r.push_back (xmlRow ("version 4 blob without bank 1", both (asVersion (4), removeChild ("Bank", 1)), false));
    // asVersion (1) has removed lfo2, and setRoot puts it back with a text that is no table.
    // Version 2 has lfo2 as part of its format, so the same text is refused in the next row.
    r.push_back (xmlRow ("version 1 blob with a broken lfo2 (not read)", both (asVersion (1), setRoot ("lfo2", "junk")), true));
    r.push_back (xmlRow ("version 2 blob with a broken lfo2", both (asVersion (2), setRoot ("lfo2", "junk")), false));
    r.push_back (xmlRow ("version 3 blob without lfo4", both (asVersion (3), [] (juce::XmlElement& x) { x.removeAttribute ("lfo4"); }), false));
    r.push_back (xmlRow ("version 9 blob without contours", both (asVersion (9), [] (juce::XmlElement& x) { x.deleteAllChildElementsWithTagName ("Breakpoints"); }), true));
    // enabled takes 0 or 1, so 2 is invalid even in a version that does not need contours.
    r.push_back (xmlRow ("version 9 blob with a broken contour (still checked)", both (asVersion (9), onChild ("Breakpoints", 1, [] (juce::XmlElement& c) { c.setAttribute ("enabled", "2"); })), false));
    r.push_back (xmlRow ("version 10 blob without contour 2", both (asVersion (10), removeChild ("Breakpoints", 2)), false));

    // Contours.
    r.push_back (xmlRow ("contour 0 missing", removeChild ("Breakpoints", 0), false));
    // 0 is in range but already belongs to another contour, while 3 and -1 are out of range. The
    // value is copied into v because C++17 does not let a lambda capture a structured binding by
    // name.
    for (auto [value, ok] : { std::pair<const char*, bool> { "3", false }, { "-1", false }, { "0", false }, { "1.5", false }, { "", false } })
        r.push_back (xmlRow (std::string ("contour 2 index ") + value, onChild ("Breakpoints", 2, [v = juce::String (value)] (juce::XmlElement& c) { c.setAttribute ("index", v); }), ok));
    r.push_back (xmlRow ("contour without index", onChild ("Breakpoints", 2, [] (juce::XmlElement& c) { c.removeAttribute ("index"); }), false));
    r.push_back (xmlRow ("contour enabled 1.0", onChild ("Breakpoints", 0, [] (juce::XmlElement& c) { c.setAttribute ("enabled", "1.0"); }), true));
    r.push_back (xmlRow ("contour enabled true", onChild ("Breakpoints", 0, [] (juce::XmlElement& c) { c.setAttribute ("enabled", "true"); }), false));
    // The base contours have two points, so child 1 is the last one. Coming close to 1 is not
    // enough for its x.
    r.push_back (xmlRow ("contour whose last x is 0.999", onChild ("Breakpoints", 0, [] (juce::XmlElement& c) { c.getChildElement (1)->setAttribute ("x", "0.999"); }), false));
    // This is 2 in hexadecimal form. A curve of 2 written in decimal is valid, so it is the
    // notation that gets refused.
    r.push_back (xmlRow ("contour curve 0x1p1", onChild ("Breakpoints", 0, [] (juce::XmlElement& c) { c.getChildElement (0)->setAttribute ("curve", "0x1p1"); }), false));

    // Banks.
    r.push_back (xmlRow ("bank 0 missing", removeChild ("Bank", 0), false));
    r.push_back (xmlRow ("bank 5 missing", removeChild ("Bank", 5), false));
    // Index 1 is a valid number but would give bank 1 twice and leave bank 5 out. "5.0" passes,
    // since the value is whole.
    for (auto [value, ok] : { std::pair<const char*, bool> { "6", false }, { "-1", false }, { "1", false }, { "", false }, { "5.0", true } })
        r.push_back (xmlRow (std::string ("bank 5 index ") + value, onChild ("Bank", 5, [v = juce::String (value)] (juce::XmlElement& b) { b.setAttribute ("index", v); }), ok));
    r.push_back (xmlRow ("bank without index", onChild ("Bank", 5, [] (juce::XmlElement& b) { b.removeAttribute ("index"); }), false));
    // The samples stay untouched for all of these counts: the text holds 16 frames whatever the
    // frame count says.
    for (auto [value, ok] : { std::pair<const char*, bool> { "0", false }, { "17", false }, { "1", true }, { "16", true }, { "4.5", false }, { "", false } })
        r.push_back (xmlRow (std::string ("bank frames ") + value, onChild ("Bank", 2, [v = juce::String (value)] (juce::XmlElement& b) { b.setAttribute ("frames", v); }), ok));
    const auto setSamples = [] (juce::String text) { return onChild ("Bank", 3, [text] (juce::XmlElement& b) { b.setAttribute ("samples", text); }); };
    r.push_back (xmlRow ("bank samples missing", onChild ("Bank", 3, [] (juce::XmlElement& b) { b.removeAttribute ("samples"); }), false));
    r.push_back (xmlRow ("bank samples claiming -1 bytes", setSamples ("-1." + bankText.substring (6)), false));
    r.push_back (xmlRow ("bank samples claiming 2000000000 bytes", setSamples ("2000000000." + bankText.substring (6)), false));
    // 65535 bytes would need 87380 characters, two fewer than the 87382 that follow the dot.
    r.push_back (xmlRow ("bank samples of 65535 bytes", setSamples ("65535." + bankText.substring (6)), false));
    // The longer number takes one character more, so the last data character is dropped. The total
    // stays at 87388 and a check of the total length alone would not notice.
    r.push_back (xmlRow ("bank samples with a leading zero", setSamples ("065536." + bankText.substring (6, bankText.length() - 1)), false));
    r.push_back (xmlRow ("bank samples one character short", setSamples (bankText.dropLastCharacters (1)), false));
    r.push_back (xmlRow ("bank samples one character long", setSamples (bankText + "A"), false));
    // JUCE's base64 alphabet has '.' and '+' besides letters and digits, and no '/'.
    r.push_back (xmlRow ("bank samples with standard base64 '/'", setSamples (withCharacter (bankText, 500, '/')), false));
    r.push_back (xmlRow ("bank samples with a space", setSamples (withCharacter (bankText, 500, ' ')), false));
    r.push_back (xmlRow ("bank samples with a non-ASCII character", setSamples (withCharacter (bankText, 500, 0xe9)), false));
    r.push_back (xmlRow ("bank sample 1.01", bankSample (3, 100, 1.01f), true));
    // Floats near 1 lie about 0.00000012 apart, so this is the next one beyond -1.01f: the bound
    // has no slack.
    r.push_back (xmlRow ("bank sample -1.0100001", bankSample (3, 100, -1.0100001f), false));
    // The base bank has a frame count of 4, so frame 15 is unused, but the values of all 16 stored
    // frames are checked.
    r.push_back (xmlRow ("bank sample NaN beyond the frame count", bankSample (3, 15 * 1024 + 7, std::numeric_limits<float>::quiet_NaN()), false));
    r.push_back (xmlRow ("bank sample infinite", bankSample (3, 0, std::numeric_limits<float>::infinity()), false));
    // The text is copied to the new name before the old attribute goes, as it would be lost
    // otherwise.
    r.push_back (xmlRow ("bank samples as a binary attribute", onChild ("Bank", 4, [] (juce::XmlElement& b) {
                             b.setAttribute ("base64:samples", b.getStringAttribute ("samples")); b.removeAttribute ("samples"); }), true));

    // Tables.
    r.push_back (xmlRow ("lfo missing", [] (juce::XmlElement& x) { x.removeAttribute ("lfo"); }, false));
    // "129." is as long as "128.", so the text keeps its 175 characters and just the claimed size
    // is wrong.
    r.push_back (xmlRow ("lfo3 claiming 129 bytes", setRoot ("lfo3", "129." + tableText.substring (4)), false));
    r.push_back (xmlRow ("lfo3 claiming -1 bytes", setRoot ("lfo3", "-1." + tableText.substring (4)), false));
    r.push_back (xmlRow ("lfo3 one character short", setRoot ("lfo3", tableText.dropLastCharacters (1)), false));
    // Table values end at exactly 1, without the extra hundredth that bank samples are allowed.
    r.push_back (xmlRow ("lfo4 value 1.0", tableValue ("lfo4", 3, 1.0f), true));
    r.push_back (xmlRow ("lfo4 value -1.0000001", tableValue ("lfo4", 3, -1.0000001f), false));
    r.push_back (xmlRow ("lfo value NaN", tableValue ("lfo", 31, std::numeric_limits<float>::quiet_NaN()), false));

    // Parameters.
    for (auto [value, ok] : { std::pair<const char*, bool> { "1.000005", true }, { "1.00002", false }, { "-0.000005", true }, { "-0.00002", false },
                              { " 0.5", true }, { "0.5 ", false }, { "0.5abc", false }, { "0x1p-1", false }, { "inf", false },
                              { "nan", false }, { "1e400", false }, { "", false }, { "+0.5", true }, { "5e-1", true }, { "0,5", false } })
        r.push_back (xmlRow (std::string ("aScan value '") + value + "'", setParam ("aScan", value), ok));
    r.push_back (xmlRow ("filter1Cutoff at its maximum", setParam ("filter1Cutoff", "20000"), true));
    // The aScan rows accept 0.000005 past an end and refuse 0.00002, so the slack is tiny and does
    // not grow with the parameter's range. As a float this text would round to 20000, since floats
    // there are about 0.002 apart; the row therefore needs the check to happen in double, before
    // any narrowing.
    r.push_back (xmlRow ("filter1Cutoff just above its widened maximum", setParam ("filter1Cutoff", "20000.0001"), false));
    // Ids are compared with case. The number of parameter elements stays 343, so counting them
    // would not reveal that aScan is now missing.
    r.push_back (xmlRow ("parameter id in another case", [] (juce::XmlElement& x) { paramChild (x, "aScan")->setAttribute ("id", "AScan"); }, false));
    r.push_back (xmlRow ("unknown parameter id", [] (juce::XmlElement& x) { paramChild (x, "aScan")->setAttribute ("id", "aScan2"); }, false));
    r.push_back (xmlRow ("parameter without value", [] (juce::XmlElement& x) { paramChild (x, "aScan")->removeAttribute ("value"); }, false));
    r.push_back (xmlRow ("parameter without id", [] (juce::XmlElement& x) { paramChild (x, "aScan")->removeAttribute ("id"); }, false));
    // The copy carries the same value as the original and is refused all the same. The parent
    // element takes ownership of it.
    r.push_back (xmlRow ("repeated parameter", [] (juce::XmlElement& x) { x.addChildElement (new juce::XmlElement (*paramChild (x, "aBend"))); }, false));
    r.push_back (xmlRow ("version 11 without fxDst12", [] (juce::XmlElement& x) { x.removeChildElement (paramChild (x, "fxDst12"), true); }, false));

    // MIDI mapping.
    const auto setMapping = [] (const char* name, juce::String value) {
        return onMapping ([=] (juce::XmlElement& m) { m.setAttribute (name, value); });
    };
    // Controller and channel must be plain digits, which is stricter than for the settings above:
    // "7.0", "+7" and " 7" are refused though the number parser takes such forms. Leading zeros
    // are fine, so "007" is 7.
    for (auto [value, ok] : { std::pair<const char*, bool> { "0", true }, { "119", true }, { "120", false }, { "7.0", false },
                              { "-1", false }, { "+7", false }, { " 7", false }, { "", false }, { "0x7", false }, { "007", true } })
        r.push_back (xmlRow (std::string ("mapping cc '") + value + "'", setMapping ("cc", value), ok));
    for (auto [value, ok] : { std::pair<const char*, bool> { "1", true }, { "16", true }, { "0", false }, { "17", false }, { "1.0", false } })
        r.push_back (xmlRow (std::string ("mapping channel '") + value + "'", setMapping ("channel", value), ok));
    r.push_back (xmlRow ("mapping without cc", onMapping ([] (juce::XmlElement& m) { m.removeAttribute ("cc"); }), false));
    r.push_back (xmlRow ("mapping without channel", onMapping ([] (juce::XmlElement& m) { m.removeAttribute ("channel"); }), false));
    r.push_back (xmlRow ("mapping of an unknown parameter", setMapping ("parameter", "cutoff"), false));
    r.push_back (xmlRow ("two mappings of one parameter", [] (juce::XmlElement& x) {
                             x.addChildElement (new juce::XmlElement (*childrenNamed (x, "MidiMapping").front())); }, false));
    // One controller may move several parameters, but a parameter has a single entry in the map,
    // so two mappings of one parameter would compete for it.
    r.push_back (xmlRow ("two parameters on one controller", [] (juce::XmlElement& x) {
                             auto* m = new juce::XmlElement (*childrenNamed (x, "MidiMapping").front());
                             m->setAttribute ("parameter", "aBend");
                             x.addChildElement (m); }, true));

    // Foreign content is not an error.
    r.push_back (xmlRow ("foreign root property and child", [] (juce::XmlElement& x) {
                             x.setAttribute ("futureThing", "1"); x.createNewChildElement ("Future")->setAttribute ("v", "2"); }, true));
    return r;
}

TEST (StateRefusalTest, EachCheckRefusesWithoutChangingAnything)
{
    // One target for all rows, away from the defaults so that a partial change would show.
    VornProcessor target;
    target.uiScale.store (90);
    target.maxPolyphony.store (2);
    target.midiCcMap[11].store (700);
    target.midiLearnArmed.store (12);
    target.rawParameters[(size_t) idx ("aBend")]->store (0.25f);

    for (const auto& row : rows())
    {
        SCOPED_TRACE (row.name);
        const auto blob = row.blob();
        const auto before = Fingerprint::of (target);

        for (const bool full : { true, false })
        {
            // Taken again before each of the two loads, because an accepted full load has already
            // moved the counters when the sound load starts. A refused row is compared with the
            // fingerprint from before both loads.
            const auto start = Fingerprint::of (target);
            if (full)
                target.setStateInformation (blob.getData(), (int) blob.getSize());
            else
                target.loadPresetState (blob.getData(), (int) blob.getSize());

            if (row.accepted)
            {
                // Both kinds of load move stateRevision by 13 and loadRevision by 1. The tests
                // below use loadRevision to tell an accepted blob from a refused one.
                EXPECT_EQ (target.stateRevision.load(), start.stateRevision + 13) << (full ? "full" : "sound");
                EXPECT_EQ (target.loadRevision.load(), start.loadRevision + 1) << (full ? "full" : "sound");
            }
            else
            {
                EXPECT_EQ (Fingerprint::of (target).differences (before), "") << (full ? "full" : "sound") << ": a refused blob changed something";
            }
        }

        // A refused row has left the target as it was, so there is nothing to put back.
        if (! row.accepted)
            continue;

        // Put the target back away from the defaults for the next row.
        target.uiScale.store (90);
        target.midiCcMap[11].store (700);
        target.midiLearnArmed.store (12);
        target.rawParameters[(size_t) idx ("aBend")]->store (0.25f);
    }
}

TEST (StateRefusalTest, NullSizeZeroAndOversizedAreRefusedWithoutReadingTheData)
{
    VornProcessor p;
    const auto before = Fingerprint::of (p);
    const auto blob = mutated ([] (juce::XmlElement&) {});

    p.setStateInformation (nullptr, (int) blob.getSize());
    p.setStateInformation (blob.getData(), 0);
    // A negative size would become a huge one if it were converted to an unsigned type before
    // being checked.
    p.setStateInformation (blob.getData(), -5);
    // Only the first bytes exist behind this pointer: a size above the limit must not be read.
    const char tiny[4] = { 0x56, 0x43, 0x32, 0x21 };
    // One byte over the limit. The four bytes are the correct magic, so it has to be the size that
    // causes the refusal.
    p.setStateInformation (tiny, 2097153);
    p.restoreState (nullptr, 0, true);
    EXPECT_TRUE (Fingerprint::of (p) == before);
}

TEST (StateRefusalTest, MigratedParametersTakeTheirDefaultsNotTheCurrentValues)
{
    // The parameter tree would keep a current value for a parameter that the blob lacks.
    VornProcessor p;
    const int late = idx ("fxDst12");   // index 342, beyond version 9's 282
    const int early = idx ("aBend");    // index 1, present in version 9
    // Guards the premise: if version 9 had this parameter, the blob would supply its value and the
    // test would prove nothing.
    ASSERT_GE (late, vorn::versionParameterCount (9));
    p.rawParameters[(size_t) late]->store (9.0f);
    p.setContour (0, [] { vorn::Breakpoints c; c.enabled = true; return c; }());

    // The version 9 blob carries an enabled contour; version 9 had none, so the default is used.
    const auto blob = mutated (both (asVersion (9), both (setParam ("aBend", "-0.5"), onChild ("Breakpoints", 2, [] (juce::XmlElement& c) {
                                                              c.setAttribute ("enabled", "1"); }))));
    const int load = p.loadRevision.load();
    p.setStateInformation (blob.getData(), (int) blob.getSize());
    ASSERT_EQ (p.loadRevision.load(), load + 1);

    EXPECT_EQ (p.rawParameters[(size_t) late]->load(), vorn::parameterTable[(size_t) late].defaultValue);
    EXPECT_EQ (p.rawParameters[(size_t) early]->load(), -0.5f);
    // Slot 0 was enabled in the processor and slot 2 in the blob; neither may survive the load.
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ (p.readContour (slot), vorn::Breakpoints {}) << slot;

    // Written back as version 11 with everything.
    const auto xml = fullStateXml (p);
    EXPECT_EQ (xml->getStringAttribute ("version"), "11");
    EXPECT_EQ (childrenNamed (*xml, "PARAM").size(), 343u);
}

TEST (StateRefusalTest, OldVersionsFillBanksAndTablesAsTheirFormatDid)
{
    VornProcessor p;
    // This bank and the tables below differ from the defaults, so a load that simply left absent
    // banks and tables alone would be caught.
    p.installBank (4, makeNoiseBank (3, 5));
    vorn::StepTable table {};
    table.fill (0.5f);
    for (int slot = 0; slot < 4; ++slot)
        p.installTable (table, slot);

    const auto blob = mutated (asVersion (1));
    p.setStateInformation (blob.getData(), (int) blob.getSize());

    // Banks 2-5 are the default bank again, tables 1 and 2 the sine, table 3 zeros.
    VornProcessor fresh;
    for (int slot = 2; slot < 6; ++slot)
    {
        EXPECT_TRUE (p.getPublishedBank (slot)->frames == fresh.getPublishedBank (slot)->frames) << slot;
        EXPECT_EQ (p.getPublishedBank (slot)->frameCount, 4) << slot;
    }
    // Slot 0 does come from the blob, but the blob was made from a fresh processor, so the same
    // comparison fits all four.
    for (int slot = 0; slot < 4; ++slot)
    {
        vorn::StepTable got {}, expected {};
        ASSERT_TRUE (p.copyPublishedTable (slot, got));
        ASSERT_TRUE (fresh.copyPublishedTable (slot, expected));
        EXPECT_EQ (got, expected) << slot;
    }
}

} // namespace
