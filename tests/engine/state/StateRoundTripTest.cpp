/*
 * Saves processors and loads the result into others, to show that nothing is lost, added or made
 * unreadable on the way. One test checks the exact layout of a default save; others fill a
 * processor with unusual state and compare sound, settings, MIDI map and foreign content after a
 * full load and after a preset load. The last two cover the writer's duties: it has to correct
 * values the reader would refuse, and drop content in a fixed order when a save would grow too
 * large. Success of a load is read from the revision counters, compared with their values just
 * before it.
 */
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/state/MemoryBlockBase64.h"
#include "engine/parameters/ParameterTable.h"
#include "tests/engine/ParameterIndex.h"
#include "engine/sounddata/StepTable.h"
#include "engine/VornProcessor.h"
#include "tests/engine/StateTestSupport.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
using namespace statetest;

using vorn::testing::idx;

// Sets the value through the parameter object, as a host would. setValueNotifyingHost expects 0 to
// 1, hence the conversion. This may round or snap the value, so the tests compare two processors
// and not the number given here.
void setLive (VornProcessor& p, const char* id, float value)
{
    auto* parameter = p.parameterObjects[(size_t) idx (id)];
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

vorn::Breakpoints stepContour()
{
    vorn::Breakpoints c;
    c.enabled = true;
    c.count = 4;
    // Points 1 and 2 share x = 0.3, which makes a jump from 0.7 to 1. The first x is 0 and the
    // last is 1, so the curve spans the whole range.
    c.points[0] = { 0.0f, -0.25f, 2.0f };
    c.points[1] = { 0.3f, 0.7f, -0.6f };
    c.points[2] = { 0.3f, 1.0f, 0.125f };
    c.points[3] = { 1.0f, -1.0f, 0.0f };
    return c;
}

// A processor whose every kind of state differs from the defaults.
void makeUnusual (VornProcessor& p)
{
    setLive (p, "filter1Cutoff", 1234.5f);
    setLive (p, "aScan", 0.3f);
    setLive (p, "depth3", -0.4f);
    setLive (p, "fxDst12", 7.0f);
    p.installBank (3, makeNoiseBank (7, 42));
    vorn::StepTable table {};
    // A ramp from -1 at step 0 to 1 at step 31, so both ends of the accepted range are saved.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = (float) i / 31.0f * 2.0f - 1.0f;
    p.installTable (table, 3);
    p.setContour (1, stepContour());
    p.uiScale.store (85);
    p.maxPolyphony.store (4);
    p.pitchBendRange.store (12);
    p.midiCcMap[(size_t) idx ("filter1Cutoff")].store (3 * 128 + 74);
    // The highest channel with the lowest controller, 2048. Controller 0 is a real mapping; an
    // entry without one holds -1.
    p.midiCcMap[(size_t) idx ("aScan")].store (16 * 128 + 0);
    // Quotes, angle brackets and the ampersand have to be escaped in XML and must come back
    // unchanged.
    p.parameters.state.setProperty ("userPresetName", "Glass \"Bell\" <&>", nullptr);
    // XML attributes carry no type, so this integer is compared as the text "5" after loading.
    p.parameters.state.setProperty ("someFutureProperty", 5, nullptr);
    p.parameters.state.appendChild (juce::ValueTree ("FutureChild").setProperty ("a", "b", nullptr), nullptr);
}

void expectSameSound (VornProcessor& a, VornProcessor& b)
{
    // The floats are compared exactly: a save must not lose a single bit, although the parameters
    // travel as decimal text.
    for (int i = 0; i < vorn::parameterCount; ++i)
        EXPECT_EQ (a.rawParameters[(size_t) i]->load(), b.rawParameters[(size_t) i]->load()) << vorn::parameterTable[(size_t) i].id;

    for (int slot = 0; slot < VornProcessor::numBankSlots; ++slot)
    {
        const auto* x = a.getPublishedBank (slot);
        const auto* y = b.getPublishedBank (slot);
        // If both processors pointed to one bank object, the comparisons below would hold
        // trivially. A failed ASSERT here leaves this helper only; the calling test goes on.
        ASSERT_NE (x, y);
        EXPECT_EQ (x->frameCount, y->frameCount) << "bank " << slot;
        EXPECT_TRUE (x->frames == y->frames) << "bank " << slot; // all 16 frames, beyond the count too
        EXPECT_TRUE (x->mipLevels == y->mipLevels) << "bank " << slot;
    }

    for (int slot = 0; slot < VornProcessor::numTableSlots; ++slot)
    {
        vorn::StepTable x {}, y {};
        ASSERT_TRUE (a.copyPublishedTable (slot, x));
        ASSERT_TRUE (b.copyPublishedTable (slot, y));
        EXPECT_EQ (x, y) << "table " << slot;
    }

    for (int slot = 0; slot < VornProcessor::numContourSlots; ++slot)
        EXPECT_EQ (a.readContour (slot), b.readContour (slot)) << "contour " << slot;
}

TEST (StateRoundTripTest, FreshBlobHasTheDocumentedShape)
{
    VornProcessor p;
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    EXPECT_FALSE (p.lastStateTrimmed.load());

    // Container: magic, text length = size - 9, one trailing zero byte.
    ASSERT_GT (blob.getSize(), 9u);
    const auto* bytes = static_cast<const char*> (blob.getData());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    // Nine is four bytes of magic, four of length and the closing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) (blob.getSize() - 9));
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto xml = parseBlob (blob);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Tindrel"));
    EXPECT_EQ (xml->getStringAttribute ("version"), "11");
    // These settings are at their defaults and are left out of the save; the next test changes
    // them and finds them written.
    for (const char* absent : { "uiScale", "maxPolyphony", "pitchBendRange" })
        EXPECT_FALSE (xml->hasAttribute (absent)) << absent;
    EXPECT_TRUE (childrenNamed (*xml, "MidiMapping").empty());
    EXPECT_EQ (childrenNamed (*xml, "PARAM").size(), 343u);

    const auto contours = childrenNamed (*xml, "Breakpoints");
    ASSERT_EQ (contours.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (contours[(size_t) i]->getStringAttribute ("index"), juce::String (i));
        EXPECT_EQ (contours[(size_t) i]->getStringAttribute ("enabled"), "0");
        EXPECT_EQ (contours[(size_t) i]->getNumChildElements(), 2);
    }

    const auto banks = childrenNamed (*xml, "Bank");
    ASSERT_EQ (banks.size(), 6u);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (banks[(size_t) i]->getStringAttribute ("index"), juce::String (i));
        EXPECT_EQ (banks[(size_t) i]->getStringAttribute ("frames"), "4");
        const auto samples = banks[(size_t) i]->getStringAttribute ("samples");
        // 65536 bytes are 524288 bits, which need 87382 characters of 6 bits; the prefix "65536."
        // adds 6.
        EXPECT_EQ (samples.length(), 87388);
        EXPECT_TRUE (samples.startsWith ("65536."));
    }

    for (const char* table : { "lfo", "lfo2", "lfo3", "lfo4" })
    {
        const auto text = xml->getStringAttribute (table);
        EXPECT_TRUE (text.startsWith ("128.")) << table;
        // 128 bytes are 1024 bits and need 171 characters; the prefix adds 4.
        EXPECT_EQ (text.length(), 175) << table;
    }

    // The texts are JUCE's own form: JUCE's decoder reads the sine table back.
    juce::MemoryBlock decoded;
    ASSERT_TRUE (decoded.fromBase64Encoding (xml->getStringAttribute ("lfo")));
    ASSERT_EQ (decoded.getSize(), 128u);
    const auto sine = vorn::makeSineStepTable();
    // Comparing bytes is stricter than comparing floats, which would take 0 and -0 as equal.
    EXPECT_EQ (std::memcmp (decoded.getData(), sine.data(), 128), 0);

    // A fresh processor takes it: every counter moves as documented.
    VornProcessor q;
    // The differences are checked and not absolute counts, since constructing the processor may
    // already have moved the counters.
    const int state = q.stateRevision.load(), load = q.loadRevision.load();
    q.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (q.stateRevision.load(), state + 13);
    EXPECT_EQ (q.loadRevision.load(), load + 1);
}

TEST (StateRoundTripTest, EverythingSurvivesTheRoundTrip)
{
    VornProcessor a;
    makeUnusual (a);
    juce::MemoryBlock blob;
    a.getStateInformation (blob);

    const auto xml = parseBlob (blob);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("uiScale"), "85");
    EXPECT_EQ (xml->getStringAttribute ("maxPolyphony"), "4");
    EXPECT_EQ (xml->getStringAttribute ("pitchBendRange"), "12");
    const auto mappings = childrenNamed (*xml, "MidiMapping");
    ASSERT_EQ (mappings.size(), 2u); // in parameter index order: aScan (0) before filter1Cutoff
    EXPECT_EQ (mappings[0]->getStringAttribute ("parameter"), "aScan");
    EXPECT_EQ (mappings[0]->getStringAttribute ("cc"), "0");
    EXPECT_EQ (mappings[0]->getStringAttribute ("channel"), "16");
    EXPECT_EQ (mappings[1]->getStringAttribute ("parameter"), "filter1Cutoff");
    EXPECT_EQ (mappings[1]->getStringAttribute ("cc"), "74");
    EXPECT_EQ (mappings[1]->getStringAttribute ("channel"), "3");

    VornProcessor b;
    b.midiLearnArmed.store (17);
    const int state = b.stateRevision.load(), load = b.loadRevision.load();
    b.setStateInformation (blob.getData(), (int) blob.getSize());
    // Asserted, because the comparisons below mean nothing if the blob was refused.
    ASSERT_EQ (b.stateRevision.load(), state + 13);
    ASSERT_EQ (b.loadRevision.load(), load + 1);

    expectSameSound (a, b);
    EXPECT_EQ (b.uiScale.load(), 85);
    EXPECT_EQ (b.maxPolyphony.load(), 4);
    EXPECT_EQ (b.pitchBendRange.load(), 12);
    EXPECT_EQ (b.midiLearnArmed.load(), -1); // a restore cancels a pending learn
    for (int i = 0; i < vorn::parameterCount; ++i)
        EXPECT_EQ (b.midiCcMap[(size_t) i].load(), a.midiCcMap[(size_t) i].load()) << i;
    // 3 * 128 + 74. The fixed number catches an encoding that has changed in the same way on both
    // sides.
    EXPECT_EQ (b.midiCcMap[(size_t) idx ("filter1Cutoff")].load(), 458);

    // The identity and foreign content ride along; the instance settings never stay in the tree.
    const auto& tree = b.parameters.state;
    EXPECT_EQ (tree.getProperty ("userPresetName").toString(), "Glass \"Bell\" <&>");
    EXPECT_EQ (tree.getProperty ("someFutureProperty").toString(), "5");
    EXPECT_TRUE (tree.getChildWithName ("FutureChild").isValid());
    for (const char* gone : { "uiScale", "maxPolyphony", "pitchBendRange" })
        EXPECT_FALSE (tree.hasProperty (gone)) << gone;
    for (const char* gone : { "MidiMapping", "Breakpoints", "Bank" })
        EXPECT_FALSE (tree.getChildWithName (gone).isValid()) << gone;

    // Saving the restored processor gives the same document again.
    const auto again = fullStateXml (b);
    ASSERT_NE (again, nullptr);
    // The second argument ignores the order of attributes, which has no meaning in XML. The order
    // of child elements still counts.
    EXPECT_TRUE (again->isEquivalentTo (xml.get(), true));
}

TEST (StateRoundTripTest, PresetStateIsTheSoundWithoutTheInstanceSettings)
{
    VornProcessor a;
    makeUnusual (a);
    juce::MemoryBlock preset;
    EXPECT_EQ (a.getPresetState (preset), vorn::StateContent::whole);

    const auto xml = parseBlob (preset);
    ASSERT_NE (xml, nullptr);
    for (const char* absent : { "uiScale", "maxPolyphony", "pitchBendRange" })
        EXPECT_FALSE (xml->hasAttribute (absent)) << absent;
    EXPECT_TRUE (childrenNamed (*xml, "MidiMapping").empty());
    EXPECT_EQ (childrenNamed (*xml, "Bank").size(), 6u);
    EXPECT_EQ (xml->getStringAttribute ("userPresetName"), "Glass \"Bell\" <&>");

    // The full state minus exactly those parts.
    auto full = fullStateXml (a);
    // Removing these attributes and the mappings must give exactly the preset, so any other
    // difference between the two kinds of save shows up here.
    for (const char* name : { "uiScale", "maxPolyphony", "pitchBendRange" })
        full->removeAttribute (name);
    full->deleteAllChildElementsWithTagName ("MidiMapping");
    EXPECT_TRUE (full->isEquivalentTo (xml.get(), true));

    // Loading it (and a full blob) changes the sound but keeps the instance settings and the map.
    for (const bool fromFullBlob : { false, true })
    {
        SCOPED_TRACE (fromFullBlob ? "full blob" : "preset blob");
        juce::MemoryBlock blob;
        // The full blob contains 85, 4 and 12 for the settings and two mappings. A sound-only load
        // has to pass over them and leave the values stored in b below.
        if (fromFullBlob)
            a.getStateInformation (blob);
        else
            blob = preset;

        VornProcessor b;
        b.uiScale.store (110);
        b.maxPolyphony.store (2);
        b.pitchBendRange.store (7);
        b.midiCcMap[5].store (300);
        b.midiLearnArmed.store (9);
        const int state = b.stateRevision.load(), load = b.loadRevision.load();
        b.loadPresetState (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (b.stateRevision.load(), state + 13);
        EXPECT_EQ (b.loadRevision.load(), load + 1);

        expectSameSound (a, b);
        EXPECT_EQ (b.uiScale.load(), 110);
        EXPECT_EQ (b.maxPolyphony.load(), 2);
        EXPECT_EQ (b.pitchBendRange.load(), 7);
        // A full load would have reset this to -1; a preset load lets a pending learn continue.
        EXPECT_EQ (b.midiLearnArmed.load(), 9);
        // Only entry 5 was mapped in b, so a mapping taken over from the full blob would show as
        // something other than -1.
        for (int i = 0; i < vorn::parameterCount; ++i)
            EXPECT_EQ (b.midiCcMap[(size_t) i].load(), i == 5 ? 300 : -1) << i;
    }
}

TEST (StateRoundTripTest, TheWriterOnlyWritesWhatTheReaderAccepts)
{
    // Values that reached the processor without any check (stored directly, or sent so by a host)
    // must not make the saved session unloadable: they are written as the engine plays them.
    VornProcessor a;
    // NaN has no nearest limit, so this parameter is expected back at its default, while the 7 in
    // the next line is cut to the maximum of 1.
    a.rawParameters[(size_t) idx ("aScan")]->store (std::numeric_limits<float>::quiet_NaN());
    a.rawParameters[(size_t) idx ("aBend")]->store (7.0f);
    auto bank = makeNoiseBank (2, 7);
    bank->frames[9][3] = std::numeric_limits<float>::infinity(); // beyond the frame count
    bank->frames[0][5] = 1.5f;
    a.installBank (2, bank);
    vorn::StepTable table {};
    table[4] = 2.0f;
    table[5] = std::numeric_limits<float>::quiet_NaN();
    a.installTable (table, 0);
    a.maxPolyphony.store (3);
    a.pitchBendRange.store (40);
    a.uiScale.store (400);
    a.midiCcMap[7].store (2 * 128 + 121); // controller 121 is never learned
    a.midiCcMap[8].store (17 * 128 + 1);  // channel 17

    juce::MemoryBlock blob;
    a.getStateInformation (blob);

    VornProcessor b;
    const int load = b.loadRevision.load();
    b.setStateInformation (blob.getData(), (int) blob.getSize());
    // The central check: despite the values above, the reader accepted the blob. The rest shows
    // what each value was turned into.
    ASSERT_EQ (b.loadRevision.load(), load + 1);

    EXPECT_EQ (b.rawParameters[(size_t) idx ("aScan")]->load(), vorn::parameterTable[(size_t) idx ("aScan")].defaultValue);
    EXPECT_EQ (b.rawParameters[(size_t) idx ("aBend")]->load(), 1.0f);
    const auto* restored = b.getPublishedBank (2);
    // Infinity becomes 0 and not the limit, whereas the finite 1.5 is cut to 1.01. The tables
    // treat NaN and 2 in the same way, with 1 as their limit.
    EXPECT_EQ (restored->frames[9][3], 0.0f);
    EXPECT_EQ (restored->frames[0][5], 1.01f);
    vorn::StepTable restoredTable {};
    ASSERT_TRUE (b.copyPublishedTable (0, restoredTable));
    EXPECT_EQ (restoredTable[4], 1.0f);
    EXPECT_EQ (restoredTable[5], 0.0f);
    // 3 comes back as 8 and not as its neighbour 2 or 4. The next two are ranges and are cut to
    // their upper ends: 40 to 24 and 400 to 125.
    EXPECT_EQ (b.maxPolyphony.load(), 8);
    EXPECT_EQ (b.pitchBendRange.load(), 24);
    EXPECT_EQ (b.uiScale.load(), 125);
    // Mappings out of range are left out and not cut: moving controller 121 to 119, or channel 17
    // to 16, would tie the parameter to a different control.
    EXPECT_EQ (b.midiCcMap[7].load(), -1);
    EXPECT_EQ (b.midiCcMap[8].load(), -1);
}

TEST (StateRoundTripTest, ASaveStaysWithinTwoMebibytesAndSaysWhenItLeftContentOut)
{
    // The six banks take about 524000 characters. Two medium texts add 600000 and stay below
    // 2097152; a large text with one medium goes over, and fits again once the large one is
    // dropped.
    const juce::String large (juce::String::repeatedString ("x", 1700000));
    const juce::String medium (juce::String::repeatedString ("y", 300000));

    using vorn::StateContent;
    struct Case { const char* name; bool foreignLarge; bool identityLarge; StateContent content; bool keepsForeign; bool keepsIdentity; };
    // Foreign content goes first and the identity only if that is not enough. In the last row the
    // notes have 3400000 characters and are too large by themselves, so the foreign text of 300000
    // is gone as well.
    const Case cases[] = {
        { "within the limit", false, false, StateContent::whole, true, true },
        { "foreign content too large", true, false, StateContent::withoutForeignData, false, true },
        { "identity too large", false, true, StateContent::withoutIdentity, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VornProcessor a;
        auto& tree = a.parameters.state;
        tree.setProperty ("foreignText", c.foreignLarge ? large : medium, nullptr);
        tree.appendChild (juce::ValueTree ("ForeignChild").setProperty ("t", "v", nullptr), nullptr);
        tree.setProperty ("userPresetNotes", c.identityLarge ? large + large : medium, nullptr);

        juce::MemoryBlock full, preset;
        a.getStateInformation (full);
        // A full save reports the loss through this flag, while getPresetState returns what was
        // kept.
        EXPECT_EQ (a.lastStateTrimmed.load(), c.content != StateContent::whole);
        EXPECT_EQ (a.getPresetState (preset), c.content);

        for (const auto* blob : { &full, &preset })
        {
            // This is also the largest size the reader takes, so a longer save could not be loaded
            // again.
            EXPECT_LE (blob->getSize(), 2097152u);
            VornProcessor b;
            const int load = b.loadRevision.load();
            b.setStateInformation (blob->getData(), (int) blob->getSize());
            ASSERT_EQ (b.loadRevision.load(), load + 1) << "the sound must always be restorable";
            EXPECT_EQ (b.parameters.state.hasProperty ("foreignText"), c.keepsForeign);
            EXPECT_EQ (b.parameters.state.getChildWithName ("ForeignChild").isValid(), c.keepsForeign);
            EXPECT_EQ (b.parameters.state.hasProperty ("userPresetNotes"), c.keepsIdentity);
        }
    }
}

} // namespace
