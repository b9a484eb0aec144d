/*
 * Checks the preset rules on text alone, without files. A valid preset is built for a source,
 * changed in one respect as a value tree or as raw text, and sent through the same decoding steps
 * a file would take. Refused presets must leave the output equal to a sentinel, and accepted ones
 * must give back the exact snapshot. The later tests cover which parameters, table and contour a
 * decoded preset writes, how snapshots compare, and number reading under a comma-decimal locale.
 */
#include "engine/parameters/ParameterTable.h"
#include "workshops/ModulationPresetFormat.h"

#include "ModulationPresetTestSupport.h"
#include "../engine/state/CommaLocale.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace modpresettest;

juce::ValueTree validTree (int source) { return makeValidSnapshot (source).toXml (source); }

// The tree is passed by value but still changes the caller's preset, because copies of a
// juce::ValueTree refer to the same node. The rows below rely on this when they edit a child in
// place.
void setValue (juce::ValueTree tree, const juce::String& value) { tree.setProperty ("value", value, nullptr); }

// The settings are the first children of the root and stand in order, so a setting's index is also
// its child index.
std::string withSettingText (int source, int setting, const juce::String& value)
{
    auto tree = validTree (source);
    setValue (tree.getChild (setting), value);
    return presetText (tree);
}

// The version is set as a string, so its exact spelling, such as "1 " or "1e0", reaches the
// parser.
std::string withVersion (const juce::String& version)
{
    auto tree = validTree (0);
    tree.setProperty ("version", version, nullptr);
    return presetText (tree);
}

// Edits the finished text, for input that a value tree cannot express, such as a DOCTYPE. Only the
// first match is replaced.
std::string replaced (int source, const std::string& from, const std::string& to)
{
    auto text = presetText (validTree (source));
    const auto at = text.find (from);
    // A pattern that is not found fails the test here, and the text goes back unchanged because
    // std::string::replace would throw for that position.
    EXPECT_NE (at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace (at, from.size(), to);
}

// One broken preset. The source is the one the text is decoded for, which may differ from the one
// it was written for: "Envelope into Amplitude" writes source 4 and decodes it as 6.
struct RefusalRow
{
    const char* name;
    int source;
    std::function<std::string()> makeText;
};

TEST (ModulationPresetFormatTest, EveryBrokenRuleRefusesThePresetAndLeavesTheOutputUntouched)
{
    // Sources 0 to 2 are LFOs, 3 is the sequencer, 4 and 5 are envelopes and 6 is the amplitude.
    // An LFO preset has settings at children 0 to 3, the drawing at 4 and the contour at 5. The
    // sequencer has 103 settings, 7 single ones and three blocks of 32, so its drawing is child
    // 103 and setting 7 + 64 is the first tie. A change to these layouts moves the indices used in
    // the rows.
    const RefusalRow rows[] = {
        { "version 2", 0, [] { return withVersion ("2"); } },
        { "version 1.5", 0, [] { return withVersion ("1.5"); } },
        { "version with trailing space", 0, [] { return withVersion ("1 "); } },
        { "version missing", 0, [] { auto t = validTree (0); t.removeProperty ("version", nullptr); return presetText (t); } },
        { "root of another type", 0, [] { auto t = validTree (0); juce::ValueTree other ("VornModulations"); other.copyPropertiesAndChildrenFrom (t, nullptr); return presetText (other); } },
        { "type missing", 6, [] { auto t = validTree (6); t.removeProperty ("type", nullptr); return presetText (t); } },
        { "type in another case", 0, [] { auto t = validTree (0); t.setProperty ("type", "lfo", nullptr); return presetText (t); } },
        { "Envelope into Amplitude", 6, [] { return presetText (validTree (4)); } },
        { "Amplitude into Envelope", 4, [] { return presetText (validTree (6)); } },
        { "Sequence into an LFO", 0, [] { return presetText (validTree (3)); } },
        { "LFO into the sequencer", 3, [] { return presetText (validTree (1)); } },
        { "missing Setting", 0, [] { auto t = validTree (0); t.removeChild (3, nullptr); return presetText (t); } },
        { "missing Drawing", 3, [] { auto t = validTree (3); t.removeChild (103, nullptr); return presetText (t); } },
        { "missing contour", 1, [] { auto t = validTree (1); t.removeChild (5, nullptr); return presetText (t); } },
        { "extra Setting", 6, [] { auto t = validTree (6); t.appendChild (t.getChild (0).createCopy(), nullptr); return presetText (t); } },
        { "extra child after the contour", 2, [] { auto t = validTree (2); t.appendChild (juce::ValueTree ("Note"), nullptr); return presetText (t); } },
        { "Drawing and contour swapped", 0, [] { auto t = validTree (0); t.moveChild (5, 4, nullptr); return presetText (t); } },
        { "Drawing before the settings", 3, [] { auto t = validTree (3); t.moveChild (103, 0, nullptr); return presetText (t); } },
        { "Setting renamed", 5, [] { auto t = validTree (5); juce::ValueTree other ("Parameter"); other.copyPropertiesFrom (t.getChild (2), nullptr); t.removeChild (2, nullptr); t.addChild (other, 2, nullptr); return presetText (t); } },
        { "missing value", 3, [] { auto t = validTree (3); t.getChild (10).removeProperty ("value", nullptr); return presetText (t); } },
        { "value nan", 0, [] { return withSettingText (0, 3, "nan"); } },
        { "value inf", 4, [] { return withSettingText (4, 2, "inf"); } },
        { "value 1e999", 4, [] { return withSettingText (4, 2, "1e999"); } },
        { "value 0x1p0", 0, [] { return withSettingText (0, 3, "0x1p0"); } },
        { "value 0,5", 0, [] { return withSettingText (0, 3, "0,5"); } },
        { "empty value", 6, [] { return withSettingText (6, 0, ""); } },
        { "value with trailing space", 6, [] { return withSettingText (6, 2, "0.5 "); } },
        { "swing 0.8", 3, [] { return withSettingText (3, 6, "0.8"); } },
        { "seqSteps 8.5", 3, [] { return withSettingText (3, 0, "8.5"); } },
        { "seqSteps 0 below its range", 3, [] { return withSettingText (3, 0, "0"); } },
        { "a tie of 0.5", 3, [] { return withSettingText (3, 7 + 64, "0.5"); } },
        { "LFO clock 2.5", 1, [] { return withSettingText (1, 1, "2.5"); } },
        { "LFO rate above its range", 2, [] { return withSettingText (2, 0, "20.000001"); } },
        { "env loop 0.5", 5, [] { return withSettingText (5, 7, "0.5"); } },
        { "sample 1.0001", 0, [] { auto t = validTree (0); setValue (t.getChild (4).getChild (7), "1.0001"); return presetText (t); } },
        { "sample nan", 3, [] { auto t = validTree (3); setValue (t.getChild (103).getChild (31), "nan"); return presetText (t); } },
        { "31 samples", 1, [] { auto t = validTree (1); t.getChild (4).removeChild (31, nullptr); return presetText (t); } },
        { "33 samples", 3, [] { auto t = validTree (3); auto d = t.getChild (103); d.appendChild (d.getChild (0).createCopy(), nullptr); return presetText (t); } },
        { "Sample renamed", 0, [] { auto t = validTree (0); auto d = t.getChild (4); juce::ValueTree other ("Step"); other.copyPropertiesFrom (d.getChild (0), nullptr); d.removeChild (0, nullptr); d.addChild (other, 0, nullptr); return presetText (t); } },
        { "contour ending before x 1", 0, [] { auto t = validTree (0); auto c = t.getChild (5); c.getChild (c.getNumChildren() - 1).setProperty ("x", 0.9, nullptr); return presetText (t); } },
        { "contour enabled 2", 1, [] { auto t = validTree (1); t.getChild (5).setProperty ("enabled", 2, nullptr); return presetText (t); } },
        { "contour of one point", 2, [] { auto t = validTree (2); auto c = t.getChild (5); while (c.getNumChildren() > 1) c.removeChild (1, nullptr); return presetText (t); } },
        { "loop start equal to loop end", 4, [] { auto t = validTree (4); setValue (t.getChild (8), "0.5"); setValue (t.getChild (9), "0.5"); return presetText (t); } },
        { "loop start above loop end", 5, [] { auto t = validTree (5); setValue (t.getChild (8), "0.8"); setValue (t.getChild (9), "0.3"); return presetText (t); } },
        { "DOCTYPE with ENTITY", 0, [] {
              // If the entity were expanded, the version would read 1 and the preset would be
              // valid, so the refusal must come from the DOCTYPE or the entity itself.
              auto text = replaced (0, "version=\"1\"", "version=\"&one;\"");
              return text.insert (text.find ("<VornModulation"), "<!DOCTYPE VornModulation [<!ENTITY one \"1\">]>\n");
          } },
        { "DOCTYPE SYSTEM", 6, [] { return replaced (6, "<VornModulation", "<!DOCTYPE VornModulation SYSTEM \"/dev/zero\">\n<VornModulation"); } },
        { "deep nesting", 6, [] {
              std::string open, close;
              // Opening and closing tags grow together, which keeps the 40 levels well-formed;
              // mismatched tags cannot be the cause of the refusal.
              for (int i = 0; i < 40; ++i) { open += "<Deep>"; close = "</Deep>" + close; }
              return replaced (6, "</VornModulation>", open + close + "</VornModulation>");
          } },
        { "base64 attribute whose count lies", 4, [] { return replaced (4, "<Setting ", "<Setting base64:blob=\"99999999.AAAA\" "); } },
        { "not XML at all", 0, [] { return std::string ("VornModulation version=1"); } },
        { "truncated", 3, [] { auto text = presetText (validTree (3)); return text.substr (0, text.size() / 2); } },
    };

    // Each row starts from a preset that parses.
    for (int source = 0; source < modulationSourceCount; ++source)
    {
        // Without this check a row could be refused because the starting preset was already bad
        // and not because of its own change.
        auto out = makeSentinel();
        ASSERT_TRUE (decodePreset (presetText (validTree (source)), source, out)) << source;
        EXPECT_EQ (out, makeValidSnapshot (source)) << source;
    }

    for (const auto& row : rows)
    {
        // Each row gets a new sentinel, so a partial write by one row cannot hide in the next.
        auto out = makeSentinel();
        EXPECT_FALSE (decodePreset (row.makeText(), row.source, out)) << row.name;
        EXPECT_EQ (out, makeSentinel()) << row.name;
    }
}

TEST (ModulationPresetFormatTest, NumbersInAnyDecimalFormThatTheRuleReadsAreAccepted)
{
    // Leading space, a plus sign and exponents are accepted as long as the value is 1, for example
    // 0.1e1. A trailing space is not, as the refusal rows show.
    for (const char* version : { "1", " 1", "1.0", "1e0", "+1", "0.1e1" })
    {
        ModulationSnapshot out;
        EXPECT_TRUE (decodePreset (withVersion (version), 0, out)) << version;
        EXPECT_EQ (out, makeValidSnapshot (0)) << version;
    }

    // Swing at its top, a value written with an exponent, the range ends of a stepped parameter.
    const struct { int source, setting; const char* text; float expected; } cases[] = {
        { 3, 6, "0.75", 0.75f }, { 3, 6, "0.5", 0.5f }, { 3, 0, "32", 32.0f }, { 3, 0, " 1", 1.0f },
        { 0, 3, "2.5e-1", 0.25f }, { 1, 2, "3", 3.0f }, { 6, 3, "4", 4.0f },
    };
    for (const auto& c : cases)
    {
        ModulationSnapshot out;
        ASSERT_TRUE (decodePreset (withSettingText (c.source, c.setting, c.text), c.source, out)) << c.text;
        // An exact comparison works because every expected value, such as 0.375 or 0.75, is a sum
        // of powers of two and has no rounding error as a float.
        EXPECT_EQ (out.settings[(size_t) c.setting], c.expected) << c.text;
    }
}

TEST (ModulationPresetFormatTest, EverySourceRoundTripsThroughItsText)
{
    // Both tables are indexed by source. An LFO has two children more than parameters, the drawing
    // and the contour: 4 + 2 = 6. The sequencer has one more, its drawing: 103 + 1 = 104.
    // Envelopes and the amplitude have settings alone. A new parameter in any source needs a new
    // number in both rows.
    const int expectedCounts[] = { 4, 4, 4, 103, 10, 10, 7 };
    const int expectedChildren[] = { 6, 6, 6, 104, 10, 10, 7 };

    for (int source = 0; source < modulationSourceCount; ++source)
    {
        EXPECT_EQ ((int) getModulationParameters (source).size(), expectedCounts[source]);

        const auto snapshot = makeValidSnapshot (source);
        const auto tree = snapshot.toXml (source);
        EXPECT_EQ (tree.getNumChildren(), expectedChildren[source]);

        const auto text = presetText (tree);
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix.
        EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u) << source;

        ModulationSnapshot out;
        ASSERT_TRUE (decodePreset (text, source, out)) << source;
        // The comparison is exact, so the text must carry enough digits to give back the same
        // floats.
        EXPECT_EQ (out, snapshot) << source;
    }
}

TEST (ModulationPresetFormatTest, AnLfoPresetFromLfoOneWritesTheParametersOfLfoThree)
{
    ModulationSnapshot preset;
    // The text is written by source 0 and decoded for source 2: LFO presets are interchangeable,
    // and the target decides which parameters are written.
    ASSERT_TRUE (decodePreset (presetText (validTree (0)), 2, preset));

    const auto writes = listModulationPresetWrites (preset, 2);
    ASSERT_EQ (writes.parameters.size(), 4u);
    const char* const ids[] = { "lfo3Rate", "lfo3Clock", "lfo3Mode", "lfo3Phase" };
    // The writes follow the order of the settings, so position i in one list belongs to position i
    // in the other.
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_STREQ (vorn::parameterTable[(size_t) writes.parameters[i].first].id, ids[i]);
        EXPECT_EQ (writes.parameters[i].second, preset.settings[i]);
    }
    EXPECT_TRUE (writes.writesContour);
    EXPECT_EQ (writes.contour, preset.contour);
    // The table slot is the target source, here 2 although the preset came from source 0. For an
    // envelope, which has no table, it is -1.
    EXPECT_EQ (writes.tableSlot, 2);
    EXPECT_EQ (writes.table, preset.drawing);

    const auto sequence = listModulationPresetWrites (makeValidSnapshot (3), 3);
    EXPECT_FALSE (sequence.writesContour);
    EXPECT_EQ (sequence.tableSlot, 3);

    const auto envelope = listModulationPresetWrites (makeValidSnapshot (5), 5);
    EXPECT_FALSE (envelope.writesContour);
    EXPECT_EQ (envelope.tableSlot, -1);
    EXPECT_STREQ (vorn::parameterTable[(size_t) envelope.parameters.back().first].id, "env2LoopEnd");
}

TEST (ModulationPresetFormatTest, SnapshotsDifferInAnyFieldAndNeverEqualWithNaN)
{
    const auto base = makeValidSnapshot (0);
    auto other = base;
    EXPECT_EQ (other, base);

    other.contour.points[60].curve = 0.5f; // a slot beyond the count
    EXPECT_NE (other, base);

    other = base;
    // An extra setting counts as a difference even when its value is 0.
    other.settings.push_back (0.0f);
    EXPECT_NE (other, base);

    other = base;
    other.drawing[31] = std::numeric_limits<float>::quiet_NaN();
    // Comparing the snapshot with itself shows that the floats are compared as numbers: NaN is
    // unequal even to itself, while a comparison of raw bytes would find no difference.
    EXPECT_NE (other, other);
}

TEST (ModulationPresetFormatTest, ValidPresetsStillLoadUnderACommaDecimalLocale)
{
    // The random part of the name keeps runs at the same time out of each other's folder.
    const auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("tindrel-modulation-locale-" + juce::Uuid().toString());
    ASSERT_TRUE (scratch.createDirectory().wasOk());

    {
        // The inner block ends the life of the locale object before the scratch folder it was
        // given is deleted.
        statetest::CommaLocale locale (scratch);
        if (! locale.isActive())
        {
            // GTEST_SKIP returns from the test, so the clean-up at the end would not be reached
            // and has to be done here.
            scratch.deleteRecursively();
            GTEST_SKIP() << "no comma-decimal locale available";
        }

        for (int source = 0; source < modulationSourceCount; ++source)
        {
            const auto snapshot = makeValidSnapshot (source);
            ModulationSnapshot out;
            EXPECT_TRUE (decodePreset (presetText (snapshot.toXml (source)), source, out)) << source;
            EXPECT_EQ (out, snapshot) << source;
        }

        ModulationSnapshot out = makeSentinel();
        // Under such a locale the C library reads "0,5" as one half. The refusal shows that preset
        // numbers keep to the decimal point whatever the locale.
        EXPECT_FALSE (decodePreset (withSettingText (0, 3, "0,5"), 0, out));
        EXPECT_EQ (out, makeSentinel());
    }
    scratch.deleteRecursively();
}

} // namespace
