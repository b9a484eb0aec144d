// Loading a user preset file as the browser does: every refusal leaves the processor as it was and
// names the right message; a good file becomes the live sound with its identity.
#include "library/UserPresetLoading.h"

#include "library/PresetTitle.h"
#include "library/SavePanelFields.h"
#include "library/UserPresetLibrary.h"

#include "LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace librarytest;
using vorn::browser::UserPresetLoad;

// Each row readies one bad file or id and tries to load it into a processor that already holds a
// sound; the result must match, and the sound and its identity must be unchanged.
TEST (UserPresetLoadingTest, RefusalsAndTheirMessages)
{
    const TemporaryFolder folder;
    const auto sound = makeSoundState();
    const auto id = makeId (0xab51); // letters, so that its upper case differs
    const auto goodBlob = makePresetBlob (sound, id, "Good", "Pads", "notes");

    struct Row
    {
        const char* what;
        // Run inside the loop, just before that row's load. Several rows write to the same id, so
        // preparing them all at the start would leave only the last file for each of them.
        std::function<juce::String()> prepare; // writes the file, returns the id to load
        UserPresetLoad expected;
    };

    auto writeAs = [&] (const juce::MemoryBlock& blob, const juce::String& fileId)
    {
        writePreset (folder.get(), blob, fileId);
        return fileId;
    };
    // Parses a fresh tree on each call, so a change made for one row never reaches another, and
    // `goodBlob` stays intact.
    auto mutatedBlob = [&] (std::function<void (juce::XmlElement&)> change)
    {
        auto xml = parseBlob (goodBlob);
        change (*xml);
        return toBlob (*xml);
    };

    // The path replaces the first 3 characters with "../", so it still has 32 and only its
    // characters give it away. "another id inside" stores the good preset under a different file
    // name. The oversized file is the good preset filled up with zero bytes to one byte over the
    // limit. The last row removes "version", which the reading step accepts and the processor does
    // not, so it alone expects `refused`.
    const std::vector<Row> rows {
        { "upper-case id", [&] { writeAs (goodBlob, id); return id.toUpperCase(); }, UserPresetLoad::unreadable },
        { "a path for an id", [&] { return juce::String ("../") + id.substring (3); }, UserPresetLoad::unreadable },
        { "31 digits", [&] { return id.substring (1); }, UserPresetLoad::unreadable },
        { "missing file", [&] { return makeId (0x52); }, UserPresetLoad::unreadable },
        { "0 bytes", [&] { return writeAs ({}, makeId (0x53)); }, UserPresetLoad::unreadable },
        { "another id inside", [&] { return writeAs (goodBlob, makeId (0x54)); }, UserPresetLoad::unreadable },
        { "another root", [&] { return writeAs (mutatedBlob ([] (juce::XmlElement& x) { x.setTagName ("Other"); }), id); },
          UserPresetLoad::unreadable },
        { "root in another case", [&] { return writeAs (mutatedBlob ([] (juce::XmlElement& x) { x.setTagName ("tindrel"); }), id); },
          UserPresetLoad::unreadable },
        { "not binary XML", [&] { return writeAs (juce::MemoryBlock ("plain text", 10), id); }, UserPresetLoad::unreadable },
        { "a document type", [&] { return writeAs (textToBlob ("<!DOCTYPE Tindrel [<!ENTITY a \"b\">]><Tindrel userPresetId=\""
                                                               + id.toStdString() + "\"/>"), id); },
          UserPresetLoad::unreadable },
        { "over 2 MiB", [&] { auto b = goodBlob; b.setSize (2097153, true); return writeAs (b, id); }, UserPresetLoad::unreadable },
        { "a folder", [&] { folder.get().getChildFile (makeId (0x55) + ".vorn").createDirectory(); return makeId (0x55); },
          UserPresetLoad::unreadable },
        { "a FIFO", [&] { ::mkfifo (folder.get().getChildFile (makeId (0x56) + ".vorn").getFullPathName().toRawUTF8(), 0600);
                          // Nothing ever writes to this pipe, so a blocking open would hang the
                          // test instead of failing it.
                          return makeId (0x56); }, UserPresetLoad::unreadable },
        { "a link to /dev/zero", [&] { juce::File ("/dev/zero").createSymbolicLink (folder.get().getChildFile (makeId (0x57) + ".vorn"), true);
                                       return makeId (0x57); }, UserPresetLoad::unreadable },
        { "refused by the processor", [&] { return writeAs (mutatedBlob ([] (juce::XmlElement& x) { x.removeAttribute ("version"); }), id); },
          UserPresetLoad::refused },
    };

    for (const auto& row : rows)
    {
        // A new processor for each row, so a state damaged by one row can't hide or cause a
        // failure in the next. The factory preset gives it a sound and an identity that a bad load
        // could lose.
        VornProcessor p;
        p.loadFactoryPreset (30);
        const auto before = statetest::Fingerprint::of (p);
        const auto identity = p.parameters.state.getProperty ("factoryIndex");

        EXPECT_EQ (vorn::browser::loadUserPresetFile (p, folder.get(), row.prepare()), row.expected) << row.what;
        // The differences are printed on failure, so the message names what changed as well as the
        // row.
        EXPECT_EQ (statetest::Fingerprint::of (p), before) << row.what << ": " << before.differences (statetest::Fingerprint::of (p));
        EXPECT_EQ (p.parameters.state.getProperty ("factoryIndex"), identity) << row.what;
    }

    EXPECT_EQ (vorn::browser::userPresetLoadMessage (UserPresetLoad::unreadable),
               "Could not read user preset. Current sound retained.");
    EXPECT_EQ (vorn::browser::userPresetLoadMessage (UserPresetLoad::refused), "Invalid user preset. Current sound retained.");
}

TEST (UserPresetLoadingTest, AGoodFileBecomesTheLiveSound)
{
    const TemporaryFolder folder;
    const auto id = makeId (0x61);
    writePreset (folder.get(), makePresetBlob (makeSoundState(), id, "Good", "Pads", "tips"), id);

    VornProcessor p;
    p.loadFactoryPreset (30);
    // Read after the factory preset is in, so that this load is not counted. The counter must then
    // rise by exactly one, which rules out a preset that is applied twice.
    const int loads = p.loadRevision.load();

    EXPECT_EQ (vorn::browser::loadUserPresetFile (p, folder.get(), id), UserPresetLoad::loaded);
    EXPECT_EQ (p.loadRevision.load(), loads + 1);
    EXPECT_EQ (p.parameters.state.getProperty ("userPresetId").toString(), id);
    EXPECT_EQ (p.parameters.state.getProperty ("userPresetName").toString(), "Good");
    // The factory identity has to go as well, or the sound would carry two identities at once.
    EXPECT_EQ ((int) p.parameters.state.getProperty ("factoryIndex"), -1);
}

// A preset whose stored name and category hold a line break and tabs ("Two&#10;lines&#9;tab" in the
// file) is listed and titled on one line, its control characters shown as spaces, and "Save variation"
// with the fields the panel fills in saves; the file stays as it is.
TEST (UserPresetLoadingTest, ANameWithControlCharactersShowsOnOneLineAndSavesAsAVariation)
{
    const TemporaryFolder folder;
    const auto id = makeId (0x62);
    const auto file = writePreset (folder.get(), makePresetBlob (makeSoundState(), id, "Two\nlines\ttab", "My\tPads\r\n"), id);
    const auto before = readAll (file);
    // Makes sure that the file really holds the escaped control characters; without them the
    // checks below would prove nothing. The view is given the size because the blob is binary
    // data, not a terminated string.
    ASSERT_NE (std::string_view (static_cast<const char*> (before.getData()), before.getSize()).find ("Two&#10;lines&#9;tab"),
               std::string_view::npos);

    UserPresetLibrary library (folder.get());
    ASSERT_EQ (library.getPresets().size(), 1u);
    EXPECT_EQ (library.getPresets()[0].name, "Two lines tab");
    // Tab, carriage return and line feed each turn into one space, so two remain at the end: the
    // list neither trims nor merges them.
    EXPECT_EQ (library.getPresets()[0].category, "My Pads  ");

    VornProcessor p;
    ASSERT_EQ (vorn::browser::loadUserPresetFile (p, folder.get(), id), UserPresetLoad::loaded);
    auto entries = factoryBrowserEntries();
    // Appended after the factory entries with the preset's id, so the title should find it at the
    // last index, `entries.size() - 1`.
    entries.push_back ({ -1, library.getPresets()[0].name, library.getPresets()[0].category, id, {} });
    const auto title = vorn::browser::derivePresetTitle (p.parameters.state, entries, vorn::factoryEntryCount);
    EXPECT_EQ (title.name, "Two lines tab");
    EXPECT_EQ (title.category, "User / My Pads  ");
    EXPECT_EQ (title.currentEntry, (int) entries.size() - 1);

    // The name comes from the cleaned title. The raw one would be refused by `saveNew`, which
    // accepts no control characters in a name.
    const auto fields = vorn::browser::prefillSavePanel (title.name, p.parameters.state);
    EXPECT_EQ (fields.name, "Two lines tab variation");
    juce::MemoryBlock state;
    p.getPresetState (state);
    UserPresetInfo saved;
    ASSERT_EQ (library.saveNew (state, fields.name, fields.category, fields.notes, saved), "");
    EXPECT_EQ (saved.name, "Two lines tab variation");
    // Saving trims the category, so the two spaces shown in the list are gone from the new preset.
    EXPECT_EQ (saved.category, "My Pads");
    // Two presets, because the variation went into a file of its own instead of over the loaded
    // one.
    EXPECT_EQ (library.getPresets().size(), 2u);
    EXPECT_EQ (readAll (file), before);
}

} // namespace
