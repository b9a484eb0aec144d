/*
 * Runs the preset library against real files in temporary folders and checks which files are
 * listed, in which order, how little of them is read, and which names and fields a save stores or
 * refuses. Constructing a library already scans its folder, so files written before that are
 * listed straight away, while later changes show up after `rescan` or a save. `rescan` returns
 * whether the list differs from what the caller last saw, and the scan cache lets it skip files
 * whose size and modification time are unchanged. Presets are built from one shared sound state,
 * and a file is named after the id stored inside it unless a mismatch is what is being tested.
 */
#include "library/UserPresetLibrary.h"

#include "library/UserPresetLoading.h"

#include "LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using namespace librarytest;

// The state is built on the first call and shared by the tests after that. It is handed out as
// const, so a test that needs another state parses it into its own XML tree and changes that.
const juce::MemoryBlock& sound()
{
    static const auto state = makeSoundState();
    return state;
}

// Keeps the library's own order, so comparing the result with an array checks the sorting as well
// as the contents.
juce::StringArray listedNames (const UserPresetLibrary& library)
{
    juce::StringArray names;
    for (const auto& preset : library.getPresets())
        names.add (preset.name);
    return names;
}

/** A blob of exactly `size` bytes holding a valid preset, padded with a foreign child element. */
juce::MemoryBlock presetOfSize (const juce::String& id, size_t size)
{
    auto xml = parseBlob (makePresetBlob (sound(), id, "Big"));
    auto* padding = xml->createNewChildElement ("Padding");
    // The attribute is set empty first so that its name and quotes are already counted in `base`.
    // Each "p" then adds exactly one byte, having no need of escaping: with a base of 5,000 bytes,
    // a size of 2,000,000 takes 1,995,000 letters. `size` must not be smaller than `base`.
    padding->setAttribute ("bytes", "");
    const auto base = toBlob (*xml).getSize();
    padding->setAttribute ("bytes", juce::String::repeatedString ("p", (int) (size - base)));
    return toBlob (*xml);
}

TEST (UserPresetLibraryTest, ValidityAndSortOrder)
{
    const TemporaryFolder folder;
    const auto spaces80 = juce::String::repeatedString (" ", 80);
    // 2 + 76 + 2 = 80 characters, so the name fits only just, with its spaces counted. Listing it
    // unchanged shows that a scan does not trim what the file stores.
    const auto padded80 = "  " + juce::String::repeatedString ("m", 76) + "  ";

    struct Row
    {
        const char* what;
        juce::String name, category, notes;
        bool listed;
    };

    // The limits are tested in pairs, on the last accepted length and one beyond: 80/81 for names,
    // 40/41 for categories, 4096/4097 for notes. The non-ASCII name is 80 characters but 160 bytes
    // in UTF-8, so a limit counted in bytes would wrongly drop it.
    const std::vector<Row> rows {
        { "plain", "Beta", "Pads", "", true },
        { "lower case sorts among upper case", "alpha", "Pads", "", true },
        { "equal names ignoring case: by id (1)", "pad", "Pads", "", true },
        { "equal names ignoring case: by id (2)", "Pad", "Pads", "", true },
        { "surrounding spaces kept, 80 stored", padded80, "Keys", "", true },
        { "80-character name", juce::String::repeatedString ("z", 80), "Keys", "", true },
        { "40-character category", "Cat40", juce::String::repeatedString ("c", 40), "", true },
        { "4096 characters of notes", "Notes", "Pads", juce::String::repeatedString ("n", 4096), true },
        { "non-ASCII counts characters", juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 80), "Pads", "", true },
        { "80 spaces", spaces80, "Pads", "", false },
        { "81-character name", juce::String::repeatedString ("z", 81), "Pads", "", false },
        { "empty name", "", "Pads", "", false },
        { "blank category", "Blank", "   ", "", false },
        { "41-character category", "Cat41", juce::String::repeatedString ("c", 41), "", false },
        { "4097 characters of notes", "Notes2", "Pads", juce::String::repeatedString ("n", 4097), false },
    };

    // A row's id is its position plus one, which is what puts "pad" (3) ahead of "Pad" (4). A row
    // inserted above these two shifts both ids; swapping the two breaks the expected order below.
    for (size_t i = 0; i < rows.size(); ++i)
        writePreset (folder.get(), makePresetBlob (sound(), makeId ((int) i + 1), rows[i].name, rows[i].category, rows[i].notes),
                     makeId ((int) i + 1));

    UserPresetLibrary library (folder.get());

    juce::StringArray expected;
    for (const auto& row : rows)
        if (row.listed)
            expected.add (row.name);

    // By name ignoring case; "pad" (id 3) before "Pad" (id 4); the padded name starts with spaces.
    expected.sort (true);
    // A sort that ignores case sees "pad" and "Pad" as equal and may leave them either way round.
    // Removal and lookup here do respect case, so only "pad" is taken out and then put back
    // directly before "Pad".
    expected.removeString ("pad");
    expected.insert (expected.indexOf ("Pad"), "pad");
    EXPECT_EQ (listedNames (library), expected);

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto id = makeId ((int) i + 1);
        // Looked up by id, so a wrong result is reported against its own row, for the refused rows
        // as well.
        const bool listed = std::any_of (library.getPresets().begin(), library.getPresets().end(),
                                         [&] (const UserPresetInfo& p) { return p.id == id; });
        EXPECT_EQ (listed, rows[i].listed) << rows[i].what;
    }

    // This refers into the library's own list, so it is read before anything that could replace
    // that list.
    const auto& first = library.getPresets().front();
    EXPECT_EQ (first.name, padded80);
    EXPECT_EQ (first.category, "Keys");
    EXPECT_EQ (first.file, folder.get().getChildFile (first.id + ".vorn"));
    EXPECT_EQ (first.fileSize, first.file.getSize());
    // The constructor has done the first scan, and the refused files do not count as a change
    // either.
    EXPECT_FALSE (library.rescan());
}

// Every bad file shares the folder with a good preset, which must still be listed. Returning at
// all is part of the check, because a plain read of the FIFO or of the endless device would never
// finish.
TEST (UserPresetLibraryTest, HostileFilesAreLeftOutWithoutHanging)
{
    const TemporaryFolder folder;
    const auto goodId = makeId (1);
    const auto good = makePresetBlob (sound(), goodId, "Good");
    writePreset (folder.get(), good, goodId);

    const auto withId = [] (int n, const juce::String& name = "Hostile") { return makePresetBlob (sound(), makeId (n), name); };
    const auto rootRenamed = [&] (int n, const juce::String& tag)
    {
        auto xml = parseBlob (withId (n));
        xml->setTagName (tag);
        return toBlob (*xml);
    };
    // These three attributes are enough to be listed, as the "Deep" preset in a later test shows.
    // The rows that reuse the text swap in their own id so that it matches the file name;
    // otherwise the mismatch alone would keep them out and the DOCTYPE or the missing end tag
    // would go untested.
    const auto header = juce::String ("userPresetId=\"") + makeId (7) + "\" userPresetName=\"X\" userPresetCategory=\"Y\"";

    struct Row
    {
        const char* what;
        juce::String fileName;
        juce::MemoryBlock bytes;
    };

    // Keeps the first half, so the file begins like a real preset and breaks off in the middle.
    const auto truncated = [&] (int n)
    {
        auto blob = withId (n);
        blob.setSize (blob.getSize() / 2);
        return blob;
    };

    const std::vector<Row> rows {
        { "truncated", makeId (2), truncated (2) },
        { "0 bytes", makeId (3), {} },
        { "2,097,153 bytes", makeId (4), presetOfSize (makeId (4), 2097153) },
        { "root in other case", makeId (5), rootRenamed (5, "TINDREL") },
        { "other root", makeId (6), rootRenamed (6, "Other") },
        { "DOCTYPE", makeId (7), textToBlob ("<!DOCTYPE x [<!ENTITY e \"boom\">]><Tindrel " + header.toStdString() + "/>") },
        { "root tag longer than the header read", makeId (8), [&] {
              // The attribute belongs to the root itself, so the opening tag alone runs past
              // 70,000 characters although the XML is well formed.
              auto xml = parseBlob (withId (8));
              xml->setAttribute ("padding", juce::String::repeatedString ("p", 70000));
              return toBlob (*xml); }() },
        { "end tag missing", makeId (9), textToBlob ("<Tindrel " + header.replace (makeId (7), makeId (9)).toStdString() + ">") },
        { "DOCTYPE after a comment", makeId (14), textToBlob ("<!-- x --><!DOCTYPE x><Tindrel " + header.replace (makeId (7), makeId (14)).toStdString() + "/>") },
        { "file name differs from id", makeId (11), withId (10) },
        { "upper-case id", makeId (12).toUpperCase().replace ("0", "A"), [&] {
              // Turning zeros into "A" puts capital letters into the id. The file name is built
              // the same way, so name and id agree and only the case is wrong.
              const auto id = makeId (12).toUpperCase().replace ("0", "A");
              return makePresetBlob (sound(), id, "Upper"); }() },
        { "not binary XML", makeId (13), juce::MemoryBlock ("plain text, no container", 24) },
    };

    for (const auto& row : rows)
        folder.get().getChildFile (row.fileName + ".vorn").replaceWithData (row.bytes.getData(), row.bytes.getSize());

    // A file of exactly 2 MiB is still a preset.
    const auto bigId = makeId (20);
    // 2,097,152 is 2 x 1,048,576, so the limit includes its own value; the row with 2,097,153
    // bytes is one byte over.
    writePreset (folder.get(), presetOfSize (bigId, 2097152), bigId);
    // Checks the padding helper too: a file one byte smaller would pass without touching the
    // limit.
    ASSERT_EQ (folder.get().getChildFile (bigId + ".vorn").getSize(), 2097152);

    // Links to a FIFO, to an endless device and to nothing, and a name that is not UTF-8.
    const auto fifo = folder.get().getChildFile ("pipe");
    // The pipe has no preset name of its own and is reached through the link made next. Opening a
    // FIFO for reading normally blocks until a writer appears, and none ever does here.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
    ASSERT_TRUE (fifo.createSymbolicLink (folder.get().getChildFile (makeId (30) + ".vorn"), false));
    // Reading this device never reaches an end of file, so a reader that goes on until the end
    // would not stop.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (folder.get().getChildFile (makeId (31) + ".vorn"), false));
    ASSERT_TRUE (folder.get().getChildFile ("missing").createSymbolicLink (folder.get().getChildFile (makeId (32) + ".vorn"), false));
    // A file whose size changes while it is read (the kernel reports 0 bytes, then gives more):
    // left out and not remembered, so the next scan tries again.
    const auto changing = folder.get().getChildFile (makeId (34) + ".vorn");
    ASSERT_TRUE (juce::File ("/proc/self/status").createSymbolicLink (changing, false));
    // The bytes FF and FE never occur in UTF-8, so the path is kept as a std::string and opened
    // with fopen rather than passed through juce::String. "bad.vorn" is a literal of its own
    // because b, a and d are hex digits and would be read as part of the \xfe escape.
    const auto badName = folder.get().getFullPathName().toStdString() + "/\xff\xfe" + "bad.vorn";
    {
        const auto blob = withId (33);
        std::FILE* out = std::fopen (badName.c_str(), "wb");
        ASSERT_NE (out, nullptr);
        std::fwrite (blob.getData(), 1, blob.getSize(), out);
        std::fclose (out);
    }

    // Compared again after the scans: refused files are left where they are, neither deleted nor
    // renamed.
    const auto namesBefore = listNames (folder.get());

    UserPresetLibrary library (folder.get());
    // An assertion, since the next lines index the list. "Big" sorts before "Good", hence the
    // large preset comes first.
    ASSERT_EQ (library.getPresets().size(), 2u);
    EXPECT_EQ (library.getPresets()[0].id, bigId);
    EXPECT_EQ (library.getPresets()[1].id, goodId);
    EXPECT_FALSE (library.rescan());
    EXPECT_EQ (library.getScanCache().count (changing.getFullPathName()), 0u);
    // The truncated file is refused yet remembered, so it is not opened again until it changes.
    // The file that changed during its read has no entry, which is what makes the next scan try it
    // again.
    EXPECT_EQ (library.getScanCache().count (folder.get().getChildFile (makeId (2) + ".vorn").getFullPathName()), 1u);
    EXPECT_EQ (listNames (folder.get()), namesBefore);
    EXPECT_EQ (readAll (folder.get().getChildFile (goodId + ".vorn")), good);

    // Saving beside them works and lists only the good ones and the new one.
    UserPresetInfo saved;
    EXPECT_EQ (library.saveNew (sound(), "Fresh", "", "", saved), "");
    EXPECT_EQ (library.getPresets().size(), 3u);
}

// The list reads only the root element's attributes: a body that is broken behind a sound root is
// listed, and refused when it is loaded.
TEST (UserPresetLibraryTest, BrokenBodiesAreListedByTheirRootAndRefusedOnLoad)
{
    const TemporaryFolder folder;
    // The 200 opening tags are matched by 200 closing ones, so only the depth of the nesting is
    // unusual.
    std::string deep;
    for (int i = 0; i < 200; ++i)
        deep += "<a>";
    for (int i = 0; i < 200; ++i)
        deep += "</a>";

    auto lying = parseBlob (makePresetBlob (sound(), makeId (2), "Lying"));
    // In JUCE's base64 form the number before the dot is the decoded size. Four characters carry
    // 24 bits, so 3 bytes of data stand behind a claim of 999,999,999. The sound state must have a
    // "Bank" child, or this line dereferences null.
    lying->getChildByName ("Bank")->setAttribute ("base64:samples", "999999999.AAAA");

    writePreset (folder.get(), textToBlob ("<Tindrel userPresetId=\"" + makeId (1).toStdString()
                                           + "\" userPresetName=\"Deep\" userPresetCategory=\"Y\">" + deep + "</Tindrel>"),
                 makeId (1));
    writePreset (folder.get(), toBlob (*lying), makeId (2));

    UserPresetLibrary library (folder.get());
    EXPECT_EQ (listedNames (library), juce::StringArray ({ "Deep", "Lying" }));

    VornProcessor processor;
    // The expected result is `unreadable`, not `refused`, the result for a file that can be read
    // but that the processor turns down.
    for (const auto& preset : library.getPresets())
        EXPECT_EQ (vorn::browser::loadUserPresetFile (processor, folder.get(), preset.id),
                   vorn::browser::UserPresetLoad::unreadable) << preset.name;
}

// The bytes this process has read through read calls so far (the kernel's count).
juce::int64 bytesReadByThisProcess()
{
    // The number parser stops at the first character that is not a digit, so the lines after
    // "rchar:" do no harm. The count covers the whole process and includes reading this file, so
    // only the difference between two calls means anything, and only roughly.
    const auto io = juce::File ("/proc/self/io").loadFileAsString();
    return io.fromFirstOccurrenceOf ("rchar:", false, false).trim().getLargeIntValue();
}

// A listed preset's file is read at its two ends only, however large it is.
TEST (UserPresetLibraryTest, ScanReadsTheRootNotTheWholeFile)
{
    const TemporaryFolder folder;
    const auto id = makeId (1);
    const auto blob = presetOfSize (id, 2000000);
    writePreset (folder.get(), blob, id);

    const auto before = bytesReadByThisProcess();
    UserPresetLibrary library (folder.get());
    const auto read = bytesReadByThisProcess() - before;

    ASSERT_EQ (library.getPresets().size(), 1u);
    EXPECT_EQ (library.getPresets()[0].name, "Big");
    // 262,144 bytes leaves room for the reads made by the counting itself, yet is far below the
    // 2,000,000 bytes that reading the whole file would add.
    EXPECT_LT (read, 256 * 1024) << "the scan read " << read << " bytes of a " << blob.getSize() << "-byte file";
}

TEST (UserPresetLibraryTest, RescanReadsOnlyNewOrChangedFiles)
{
    const TemporaryFolder folder;
    for (int i = 1; i <= 5; ++i)
        writePreset (folder.get(), makePresetBlob (sound(), makeId (i), "Sound " + juce::String (i)), makeId (i));

    UserPresetLibrary library (folder.get());
    ASSERT_EQ (library.getPresets().size(), 5u);

    // The five files are unchanged, so their cache entries answer for them and none is opened.
    int opens = countFileOpens (folder.get(), [&] { EXPECT_FALSE (library.rescan()); });
    EXPECT_EQ (opens, 0);

    // Same size and time, other content: not noticed.
    const auto file = folder.get().getChildFile (makeId (3) + ".vorn");
    const auto time = library.getScanCache().at (file.getFullPathName()).info.modificationTime;
    // "Sound X" is as long as "Sound 3", so the blob keeps its size. The assertion below confirms
    // it, because a different size would be noticed whatever the time.
    const auto renamed = makePresetBlob (sound(), makeId (3), "Sound X");
    ASSERT_EQ (renamed.getSize(), (size_t) file.getSize());
    file.replaceWithData (renamed.getData(), renamed.getSize());
    // Rewriting the file gave it a new time, so the cached one is put back. Size and time now both
    // match the cache entry, and the old name stays listed.
    ASSERT_TRUE (setModificationTimeMs (file, time));
    EXPECT_FALSE (library.rescan());
    EXPECT_EQ (library.getPresets()[2].name, "Sound 3");

    // A new modification time, one millisecond later: read again.
    ASSERT_TRUE (setModificationTimeMs (file, time + 1));
    // One open: the file with the new time. The other four still come from the cache, and the
    // changed name makes the rescan report a change.
    opens = countFileOpens (folder.get(), [&] { EXPECT_TRUE (library.rescan()); });
    EXPECT_EQ (opens, 1);
    EXPECT_EQ (listedNames (library), juce::StringArray ({ "Sound 1", "Sound 2", "Sound 4", "Sound 5", "Sound X" }));
    EXPECT_EQ (library.getPresets().back().modificationTime, time + 1);

    // Renamed away from its id: gone; the cache forgets vanished files.
    ASSERT_TRUE (file.moveFileTo (folder.get().getChildFile ("renamed.vorn")));
    EXPECT_TRUE (library.rescan());
    EXPECT_EQ (library.getPresets().size(), 4u);
    EXPECT_EQ (library.getScanCache().count (file.getFullPathName()), 0u);
    // Four listed presets plus "renamed.vorn", which is refused because its name is not its id but
    // is remembered all the same.
    EXPECT_EQ (library.getScanCache().size(), 5u);

    // A missing folder: empty, and "unchanged" once it is empty.
    UserPresetLibrary missing (folder.get().getChildFile ("nowhere"));
    EXPECT_TRUE (missing.getPresets().empty());
    EXPECT_FALSE (missing.rescan());
}

TEST (UserPresetLibraryTest, SaveNewMakesUniqueNamesAndStripsInstanceSettings)
{
    const TemporaryFolder folder;
    // One short of the limit and already taken, so a suffix cannot simply be added to it.
    const auto name79 = juce::String::repeatedString ("q", 79);
    writePreset (folder.get(), makePresetBlob (sound(), makeId (1), "Pad"), makeId (1));
    writePreset (folder.get(), makePresetBlob (sound(), makeId (2), "Pad (2)"), makeId (2));
    writePreset (folder.get(), makePresetBlob (sound(), makeId (3), "pad b"), makeId (3));
    writePreset (folder.get(), makePresetBlob (sound(), makeId (4), name79), makeId (4));

    // A state that still carries instance settings.
    auto xml = parseBlob (sound());
    xml->setAttribute ("uiScale", 110);
    xml->createNewChildElement ("MidiMapping")->setAttribute ("parameter", "gain");
    xml->createNewChildElement ("MidiMapping")->setAttribute ("parameter", "aScan");
    const auto state = toBlob (*xml);

    UserPresetLibrary library (folder.get());

    struct Row
    {
        juce::String typed, stored;
    };
    // "  Pad " is trimmed, and with "Pad" and "Pad (2)" taken it gets number 3. "PAD B" clashes
    // with "pad b" because case is ignored, but keeps its typed capitals. The 79-letter name plus
    // the 4 characters of " (2)" would make 83, so it is cut to 76 letters to end at 80.
    const std::vector<Row> rows {
        { "  Pad ", "Pad (3)" },
        { "PAD B", "PAD B (2)" },
        { name79, juce::String::repeatedString ("q", 76) + " (2)" },
        { "Lead", "Lead" },
    };

    for (const auto& row : rows)
    {
        UserPresetInfo saved;
        // The blank category becomes "Unsorted", and the notes lose only their outer spaces while
        // the line break inside stays. The library is kept from row to row, so each save also
        // meets the names stored before it.
        ASSERT_EQ (library.saveNew (state, row.typed, " ", "  notes\nline  ", saved), "") << row.typed;
        EXPECT_EQ (saved.name, row.stored);
        EXPECT_EQ (saved.category, "Unsorted");
        EXPECT_EQ (saved.notes, "notes\nline");
        EXPECT_TRUE (saved.id.length() == 32 && saved.id.containsOnly ("0123456789abcdef"));
        EXPECT_EQ (saved.file, folder.get().getChildFile (saved.id + ".vorn"));

        const auto stored = parseBlob (readAll (saved.file));
        ASSERT_NE (stored, nullptr);
        EXPECT_FALSE (stored->hasAttribute ("uiScale"));
        // The lookup returns the first match, so null means that both mappings are gone.
        EXPECT_EQ (stored->getChildByName ("MidiMapping"), nullptr);
        EXPECT_EQ (stored->getIntAttribute ("factoryIndex"), -1);
        EXPECT_EQ (stored->getStringAttribute ("userPresetId"), saved.id);
        EXPECT_EQ (stored->getStringAttribute ("userPresetName"), row.stored);

        // Listed at its sorted place.
        const auto names = listedNames (library);
        EXPECT_TRUE (names.contains (row.stored));
        // No two names here are equal ignoring case, so the sorted order is unambiguous and can be
        // compared directly.
        auto sorted = names;
        sorted.sort (true);
        EXPECT_EQ (names, sorted);
    }

    // A saved preset loads back into a processor.
    VornProcessor processor;
    // "Lead" sorts before the other names, so the front entry is the preset saved last, not one of
    // the files written by the test.
    const auto blob = readAll (library.getPresets().front().file);
    const int revision = processor.stateRevision.load();
    processor.loadPresetState (blob.getData(), (int) blob.getSize());
    EXPECT_NE (processor.stateRevision.load(), revision);
}

TEST (UserPresetLibraryTest, SaveNewRefusalsTable)
{
    const TemporaryFolder folder;
    // This folder does not exist yet; the accepted save further down has to create it.
    UserPresetLibrary library (folder.get().getChildFile ("presets"));

    auto wrongRoot = parseBlob (sound());
    wrongRoot->setTagName ("TINDREL");
    auto nearLimit = parseBlob (sound());
    nearLimit->setAttribute ("padding", "");
    // The empty attribute is measured first, so the state ends at 2,097,152 - 40 = 2,097,112 bytes
    // and passes as input. Saving then adds an id of 32 characters and a name of 36, 68 in all,
    // which takes the file over the limit. That gives the "too large" message instead of "Invalid
    // sound data."
    nearLimit->setAttribute ("padding", juce::String::repeatedString ("p", 2097152 - 40 - (int) toBlob (*nearLimit).getSize()));

    struct Row
    {
        juce::String name, category, notes;
        juce::MemoryBlock state;
        juce::String message;
    };
    const auto s = sound();
    // Control characters share the message for the length: "Tab\tname" and "Two\nlines" are short
    // enough but refused for the tab and the line break. The states stand for no data, no
    // container, a root in the wrong case and one byte over 2 MiB.
    const std::vector<Row> rows {
        { "   ", "", "", s, "Enter a name of 1-80 characters." },
        { juce::String::repeatedString ("n", 81), "", "", s, "Enter a name of 1-80 characters." },
        { "Tab\tname", "", "", s, "Enter a name of 1-80 characters." },
        { "Ok", juce::String::repeatedString ("c", 41), "", s, "Category must be at most 40 characters." },
        { "Ok", "Two\nlines", "", s, "Category must be at most 40 characters." },
        { "Ok", "", juce::String::repeatedString ("x", 4097), s, "Notes must be at most 4096 characters." },
        { "Ok", "", "", {}, "Invalid sound data." },
        { "Ok", "", "", juce::MemoryBlock ("not xml", 7), "Invalid sound data." },
        { "Ok", "", "", toBlob (*wrongRoot), "Invalid sound data." },
        { "Ok", "", "", presetOfSize (makeId (1), 2097153), "Invalid sound data." },
        { "A long enough name to pass the limit", "", "", toBlob (*nearLimit), "Sound file is too large." },
    };

    for (const auto& row : rows)
    {
        UserPresetInfo saved;
        EXPECT_EQ (library.saveNew (row.state, row.name, row.category, row.notes, saved), row.message) << row.message;
        // `saved` is filled only on success, so a caller can't mistake a refused save for a stored
        // preset.
        EXPECT_TRUE (saved.id.isEmpty());
    }
    EXPECT_TRUE (listNames (library.getFolder()).isEmpty());

    // Accepted at the limits, after trimming.
    UserPresetInfo saved;
    // 44 characters are typed but 40 remain after trimming, so the limit applies to the trimmed
    // text.
    EXPECT_EQ (library.saveNew (s, "Ok", "  " + juce::String::repeatedString ("c", 40) + "  ", "", saved), "");

    // A folder that cannot be made: its path runs through a regular file.
    const auto plain = folder.get().getChildFile ("plain");
    plain.replaceWithText ("x");
    // A directory can't be created below a regular file whatever rights the user has, so this
    // fails even when the tests run as root.
    UserPresetLibrary blocked (plain.getChildFile ("presets"));
    EXPECT_EQ (blocked.saveNew (s, "Ok", "", "", saved), "Cannot create the user preset folder.");
}

TEST (UserPresetLibraryTest, RescanReportsChangesThatASaveAlreadyPickedUp)
{
    const TemporaryFolder folder;
    UserPresetLibrary here (folder.get());
    UserPresetLibrary elsewhere (folder.get());

    UserPresetInfo saved;
    // The other library saves first, so that the save made by `here` comes across a file it did
    // not write.
    ASSERT_EQ (elsewhere.saveNew (sound(), "From elsewhere", "", "", saved), "");
    ASSERT_EQ (here.saveNew (sound(), "From here", "", "", saved), "");
    ASSERT_EQ (here.getPresets().size(), 2u);

    // The save's own scans saw both files; the caller's view is still the empty list.
    EXPECT_TRUE (here.rescan());
    // The first call brought the caller's view up to date, so the second has nothing to report.
    // `elsewhere` behaves the same way, with its own view.
    EXPECT_FALSE (here.rescan());
    EXPECT_TRUE (elsewhere.rescan());
    EXPECT_FALSE (elsewhere.rescan());
}

// A scan stopped because the program quits opens nothing and keeps the list; a save the user asked
// for still scans whole, so that its name is unique.
TEST (UserPresetLibraryTest, AStoppedScanOpensNoFileAndKeepsTheListButASaveScansWhole)
{
    const TemporaryFolder folder;
    for (int i = 1; i <= 3; ++i)
        writePreset (folder.get(), makePresetBlob (sound(), makeId (i), "Sound " + juce::String (i)), makeId (i));

    // Declared before the library, which is given its address, so that it is destroyed after it.
    std::atomic<bool> stop { false };
    UserPresetLibrary library (folder.get(), &stop);
    ASSERT_EQ (library.getPresets().size(), 3u);

    writePreset (folder.get(), makePresetBlob (sound(), makeId (4), "Sound 4"), makeId (4));
    stop = true;
    // False although a fourth file has arrived: a stopped scan must neither report a change nor
    // pass its partial result off as the folder's contents. The cache keeps its three entries for
    // the same reason.
    EXPECT_EQ (countFileOpens (folder.get(), [&] { EXPECT_FALSE (library.rescan()); }), 0);
    EXPECT_EQ (library.getPresets().size(), 3u);
    EXPECT_EQ (library.getScanCache().size(), 3u);

    UserPresetInfo saved;
    // `stop` is still set here. Without a whole scan the fourth file would be unknown, and the
    // name would be stored a second time without a suffix.
    ASSERT_EQ (library.saveNew (sound(), "Sound 4", "", "", saved), "");
    EXPECT_EQ (saved.name, "Sound 4 (2)") << "the save's scan found the fourth preset";
    EXPECT_EQ (listedNames (library), juce::StringArray ({ "Sound 1", "Sound 2", "Sound 3", "Sound 4", "Sound 4 (2)" }));

    // A library that starts stopped has scanned nothing.
    const UserPresetLibrary stopped (folder.get(), &stop);
    EXPECT_TRUE (stopped.getPresets().empty());
}

} // namespace
