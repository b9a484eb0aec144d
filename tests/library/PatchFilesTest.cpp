/*
 * Drives completePatchChoice, the step that follows a file dialog, against real files in a private
 * folder. A request carries the editor it came from, whether it saves, and an identity for export;
 * together with the chosen file it gives an outcome, a status text and, for a save, the target. An
 * opened file must pass a size-limited read and a parse before the processor changes, so the tests
 * compare revision counters and identity text from before and after. A save settles the .vorn
 * name, may ask for confirmation, and must leave an existing target intact when it fails.
 */
#include "library/PatchFiles.h"

#include "LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using namespace librarytest;

// Snapshot of what a load would move: both revision counters and the stored preset name. Tests
// take one before and one after a call and expect them equal when the call must not touch the
// sound.
struct Counters
{
    int state, load;
    juce::String name;
    bool operator== (const Counters& o) const { return state == o.state && load == o.load && name == o.name; }
};

Counters countersOf (VornProcessor& p)
{
    return { p.stateRevision.load(), p.loadRevision.load(), p.parameters.state.getProperty ("userPresetName").toString() };
}

// Joins factory index, id, name, category and notes with bars, so one comparison covers the whole
// identity. A property that is not set reads as empty text: an imported sound without id or notes
// gives "-1||Warm Pad|Imported|".
juce::String identityOf (VornProcessor& p)
{
    const auto& s = p.parameters.state;
    return s.getProperty ("factoryIndex").toString() + "|" + s.getProperty ("userPresetId").toString() + "|"
         + s.getProperty ("userPresetName").toString() + "|" + s.getProperty ("userPresetCategory").toString() + "|"
         + s.getProperty ("userPresetNotes").toString();
}

/** A sound blob of exactly `size` bytes (padded with a foreign attribute). */
juce::MemoryBlock soundOfSize (size_t size)
{
    auto xml = parseBlob (makeSoundState());
    xml->setAttribute ("padding", "");
    // Measured with the empty attribute already in place, so its name and quotes are counted and
    // only the value remains to be filled. Each p is one byte and needs no escaping. The requested
    // size must not be below this base, since the unsigned subtraction would wrap.
    const auto base = toBlob (*xml).getSize();
    xml->setAttribute ("padding", juce::String::repeatedString ("p", (int) (size - base)));
    return toBlob (*xml);
}

TEST (PatchFilesTest, OpeningImportsTheFileNameOrKeepsTheStoredIdentity)
{
    const TemporaryFolder folder;
    juce::Component editor;
    VornProcessor processor;
    const PatchChooserRequest open { &editor, false, {} };

    // No user name stored: the file's name, cut to 80, category "Imported".
    const auto plain = makeSoundState();
    const auto warm = folder.get().getChildFile ("Warm Pad.vorn");
    warm.replaceWithData (plain.getData(), plain.getSize());

    // Taken just before the call, so the check below demands exactly one load, not merely some
    // change.
    const int loads = processor.loadRevision.load();
    auto result = completePatchChoice (processor, open, warm);
    EXPECT_EQ (result.outcome, PatchOutcome::opened);
    EXPECT_EQ (result.status, "Patch loaded.");
    EXPECT_EQ (processor.loadRevision.load(), loads + 1);
    EXPECT_EQ (identityOf (processor), "-1||Warm Pad|Imported|");

    const auto longName = juce::String::repeatedString ("L", 90);
    const auto longFile = folder.get().getChildFile (longName + ".vorn");
    longFile.replaceWithData (plain.getData(), plain.getSize());
    completePatchChoice (processor, open, longFile);
    EXPECT_EQ (identityOf (processor), "-1||" + longName.substring (0, 80) + "|Imported|");

    // Exported from the save panel: name, category and notes come back; the saving sound's own
    // identity is untouched by the export.
    VornProcessor exporter;
    juce::Component exporterEditor;
    PatchChooserRequest save { &exporterEditor, true, {} };
    // The export identity goes into the written file only. A separate processor does the saving,
    // so what the first one shows after opening glass.vorn can only have come from that file.
    save.exportIdentity.name = "Glass Keys";
    save.exportIdentity.category = "Keys";
    save.exportIdentity.notes = "soft\nattack";
    const auto before = identityOf (exporter);
    result = completePatchChoice (exporter, save, folder.get().getChildFile ("glass.vorn"));
    ASSERT_EQ (result.outcome, PatchOutcome::saved);
    EXPECT_EQ (result.status, "Patch saved with wavetables, LFOs and sequence.");
    EXPECT_EQ (identityOf (exporter), before);

    result = completePatchChoice (processor, open, folder.get().getChildFile ("glass.vorn"));
    EXPECT_EQ (result.outcome, PatchOutcome::opened);
    EXPECT_EQ (identityOf (processor), "-1||Glass Keys|Keys|soft\nattack");

    // Without an export name the sound is written with its identity as it is.
    save.exportIdentity = {};
    ASSERT_EQ (completePatchChoice (processor, save, folder.get().getChildFile ("again.vorn")).outcome, PatchOutcome::saved);
    // The name is Glass Keys because the processor still carries it from glass.vorn, opened just
    // above.
    const auto stored = parseBlob (readAll (folder.get().getChildFile ("again.vorn")));
    EXPECT_EQ (stored->getStringAttribute ("userPresetName"), "Glass Keys");
}

// Every refusal has to come before the first change to the processor. The status texts separate
// two stages: files that the read itself turns down, and bytes that were read but do not form an
// acceptable sound.
TEST (PatchFilesTest, HostilePatchesChangeNothing)
{
    const TemporaryFolder folder;
    juce::Component editor;
    VornProcessor processor;
    const PatchChooserRequest open { &editor, false, {} };

    auto otherRoot = parseBlob (makeSoundState());
    otherRoot->setTagName ("TINDREL");
    auto lyingBank = parseBlob (makeSoundState());
    auto* bank = lyingBank->getChildByName ("Bank");
    // Only the count before the first dot is replaced; the encoded samples after it stay as they
    // were. The blob is still well-formed XML, so the mismatch shows only when the bank text is
    // checked against its count.
    bank->setAttribute ("samples", "999999999." + bank->getStringAttribute ("samples").fromFirstOccurrenceOf (".", false, false));
    auto truncated = makeSoundState();
    truncated.setSize (truncated.getSize() / 2);

    const juce::String readFailure = "Could not read patch file (missing, unreadable, or over 2 MiB).";
    const juce::String invalid = "Invalid or incompatible patch.";

    struct Row
    {
        const char* what;
        juce::MemoryBlock bytes;
        juce::String status;
    };
    const std::vector<Row> rows {
        { "0 bytes", {}, readFailure },
        { "2,097,153 bytes", soundOfSize (2097153), readFailure },
        { "truncated", truncated, invalid },
        { "not binary XML", juce::MemoryBlock ("just some text", 14), invalid },
        { "root in other case", toBlob (*otherRoot), invalid },
        { "DOCTYPE", textToBlob ("<!DOCTYPE x [<!ENTITY e \"boom\">]><Tindrel/>"), invalid },
        { "bank text whose count lies", toBlob (*lyingBank), invalid },
    };

    // Set before the snapshot, so a load that failed late, after clearing or replacing the name,
    // would be noticed as well.
    processor.parameters.state.setProperty ("userPresetName", "Before", nullptr);
    const auto counters = countersOf (processor);

    for (const auto& row : rows)
    {
        const auto file = folder.get().getChildFile ("hostile.vorn");
        file.replaceWithData (row.bytes.getData(), row.bytes.getSize());
        const auto result = completePatchChoice (processor, open, file);
        EXPECT_EQ (result.outcome, PatchOutcome::openFailed) << row.what;
        EXPECT_EQ (result.status, row.status) << row.what;
        EXPECT_EQ (countersOf (processor), counters) << row.what;
    }

    const auto fifo = folder.get().getChildFile ("pipe");
    // Opening a pipe that has no writer can block forever, and /dev/zero never ends, so a reader
    // that went by the .vorn name alone could hang this test instead of failing it.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
    const auto toFifo = folder.get().getChildFile ("fifo.vorn");
    const auto toZero = folder.get().getChildFile ("zero.vorn");
    const auto dangling = folder.get().getChildFile ("dangling.vorn");
    ASSERT_TRUE (fifo.createSymbolicLink (toFifo, false));
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (toZero, false));
    ASSERT_TRUE (folder.get().getChildFile ("nothing").createSymbolicLink (dangling, false));

    // The last two are not links: a path that does not exist and the folder itself. All five must
    // end in the same read failure.
    for (const auto& file : { toFifo, toZero, dangling, folder.get().getChildFile ("missing.vorn"), folder.get() })
    {
        const auto result = completePatchChoice (processor, open, file);
        EXPECT_EQ (result.status, readFailure) << file.getFileName();
        EXPECT_EQ (countersOf (processor), counters);
    }

    // Size limits of the read itself.
    juce::MemoryBlock out;
    const auto limit = folder.get().getChildFile ("limit.vorn");
    // 2 x 1024 x 1024 = 2097152 bytes are still accepted, while the table above has 2097153
    // refused, so the limit is inclusive.
    const auto exact = soundOfSize (2097152);
    limit.replaceWithData (exact.getData(), exact.getSize());
    EXPECT_TRUE (readPatchFile (limit, out));
    EXPECT_EQ (out, exact);
    // The block still holds the sound from the successful read, so finding it empty afterwards
    // shows that a failed read clears it.
    EXPECT_FALSE (readPatchFile (toZero, out));
    EXPECT_TRUE (out.isEmpty());
}

TEST (PatchFilesTest, SavingNamesTheFileVornAndAsksBeforeReplacingAnotherFile)
{
    const TemporaryFolder folder;
    juce::Component editor;
    VornProcessor processor;
    const PatchChooserRequest save { &editor, true, {} };
    const auto vorn = folder.get().getChildFile ("sound.vorn");

    // Both choices end as sound.vorn: another extension is replaced, a missing one added.
    for (const auto* chosen : { "sound.txt", "sound" })
    {
        // Without this the second pass would meet the file of the first and get the overwrite
        // question instead of a save.
        vorn.deleteFile();
        const auto result = completePatchChoice (processor, save, folder.get().getChildFile (chosen));
        EXPECT_EQ (result.outcome, PatchOutcome::saved) << chosen;
        EXPECT_EQ (result.target, vorn);
        EXPECT_TRUE (vorn.existsAsFile());
        EXPECT_FALSE (folder.get().getChildFile (chosen).exists() && juce::String (chosen) != "sound.vorn");
    }

    // An existing sound.vorn behind the chosen "sound.txt": nothing written until confirmed.
    vorn.replaceWithText ("keep me");
    // sound.txt does not exist, so a file dialog had no reason to ask. The outcome hands the
    // question to the caller, who repeats the call with true as the last argument once the user
    // agrees.
    auto result = completePatchChoice (processor, save, folder.get().getChildFile ("sound.txt"));
    EXPECT_EQ (result.outcome, PatchOutcome::needsOverwriteConfirmation);
    EXPECT_TRUE (result.status.isEmpty());
    EXPECT_EQ (vorn.loadFileAsString(), "keep me");

    result = completePatchChoice (processor, save, folder.get().getChildFile ("sound.txt"), true);
    EXPECT_EQ (result.outcome, PatchOutcome::saved);
    EXPECT_NE (vorn.loadFileAsString(), "keep me");

    // The dialog already asked about the very file chosen.
    vorn.replaceWithText ("keep me");
    EXPECT_EQ (completePatchChoice (processor, save, vorn).outcome, PatchOutcome::saved);

    // A read-only target stays as it was.
    vorn.replaceWithText ("keep me");
    vorn.setReadOnly (true);
    // Read-only mode blocks writing into a file but not renaming another over it in a writable
    // folder, so the old text is checked as well as the outcome.
    result = completePatchChoice (processor, save, vorn);
    EXPECT_EQ (result.outcome, PatchOutcome::saveFailed);
    EXPECT_EQ (result.status, "Could not save patch.");
    EXPECT_EQ (vorn.loadFileAsString(), "keep me");
    vorn.setReadOnly (false);
}

TEST (PatchFilesTest, CancelAndAVanishedEditorDoNothing)
{
    const TemporaryFolder folder;
    VornProcessor processor;
    const auto counters = countersOf (processor);
    auto patch = folder.get().getChildFile ("p.vorn");
    const auto sound = makeSoundState();
    patch.replaceWithData (sound.getData(), sound.getSize());

    auto editor = std::make_unique<juce::Component>();
    for (const bool save : { false, true })
    {
        // The editor is alive here, so the default File, which stands for a cancelled dialog, is
        // the one reason to do nothing.
        const PatchChooserRequest request { editor.get(), save, {} };
        const auto result = completePatchChoice (processor, request, juce::File());
        EXPECT_EQ (result.outcome, PatchOutcome::nothing);
        EXPECT_TRUE (result.status.isEmpty());
    }

    // Both requests are made while the editor lives and used after its deletion, as when a dialog
    // outlasts its window. The patch is a valid sound, so doing nothing cannot be put down to a
    // bad file.
    const PatchChooserRequest openLater { editor.get(), false, {} };
    const PatchChooserRequest saveLater { editor.get(), true, {} };
    editor.reset();
    EXPECT_EQ (completePatchChoice (processor, openLater, patch).outcome, PatchOutcome::nothing);
    EXPECT_EQ (completePatchChoice (processor, saveLater, folder.get().getChildFile ("new.vorn")).outcome, PatchOutcome::nothing);
    EXPECT_EQ (countersOf (processor), counters);
    EXPECT_FALSE (folder.get().getChildFile ("new.vorn").exists());
}

// A sound that had to leave content out to stay within 2 MiB is saved, and the status says what
// was left out instead of claiming the whole sound.
TEST (PatchFilesTest, ASaveThatLeftContentOutSaysWhat)
{
    const TemporaryFolder folder;
    juce::Component editor;
    // 1,700,000 characters stay below 2,097,152 alone and pass it only together with the rest of
    // the sound; doubled, they pass it by themselves.
    const juce::String large (juce::String::repeatedString ("x", 1700000));
    const juce::String saved ("Patch saved with wavetables, LFOs and sequence.");
    const juce::String foreignLeftOut ("Patch saved. Unused data from another version was left out (2 MiB limit).");
    const juce::String identityLeftOut ("Patch saved without its name, category and notes or unused data (2 MiB limit).");

    struct Case { const char* name; const char* property; juce::String value; const char* exportName; juce::String status; juce::String storedName; };
    // Unused data goes first and the name survives; oversized notes take name and category with
    // them. In the last row the export brings its own identity in place of the oversized one, so
    // the status reports unused data only.
    const Case cases[] = {
        { "whole", "foreignText", "small", "", saved, "Mine" },
        { "foreign data too large", "foreignText", large, "", foreignLeftOut, "Mine" },
        { "identity too large", "userPresetNotes", large + large, "", identityLeftOut, "" },
        { "identity too large, exported with its own", "userPresetNotes", large + large, "Export", foreignLeftOut, "Export" },
    };

    for (const auto& c : cases)
    {
        // A new processor per case keeps one case's oversized property out of the next.
        VornProcessor processor;
        auto& tree = processor.parameters.state;
        tree.setProperty ("userPresetName", "Mine", nullptr);
        tree.setProperty (c.property, c.value, nullptr);

        PatchChooserRequest save { &editor, true, {} };
        save.exportIdentity.name = c.exportName;
        const auto target = folder.get().getChildFile (juce::String (c.name).replaceCharacter (' ', '-') + ".vorn");
        const auto result = completePatchChoice (processor, save, target);
        ASSERT_EQ (result.outcome, PatchOutcome::saved) << c.name;
        EXPECT_EQ (result.status, c.status) << c.name;
        EXPECT_EQ (parseBlob (readAll (target))->getStringAttribute ("userPresetName"), c.storedName) << c.name;
    }
}

TEST (PatchFilesTest, ASoundThatWouldBeOverTheLimitIsNotSaved)
{
    const TemporaryFolder folder;
    juce::Component editor;
    VornProcessor processor;

    // A sound just under the limit (foreign content kept from a restore); a long export identity
    // pushes it over.
    const auto nearLimit = soundOfSize (2097152 - 200);
    // A refused blob would leave this counter as it is, and the rest of the test would then work
    // on an ordinary, much smaller sound.
    const int revision = processor.stateRevision.load();
    processor.loadPresetState (nearLimit.getData(), (int) nearLimit.getSize());
    ASSERT_NE (processor.stateRevision.load(), revision) << "the padded sound was refused";

    juce::MemoryBlock current;
    processor.getPresetState (current);
    // The restored sound is written anew and need not match the input byte for byte, so its size
    // is checked as a window: near enough to the limit for the notes to pass it, yet still within
    // it.
    ASSERT_GT (current.getSize(), 2097152u - 1000);
    ASSERT_LE (current.getSize(), 2097152u);

    PatchChooserRequest save { &editor, true, {} };
    save.exportIdentity.name = "Long";
    save.exportIdentity.category = "Unsorted";
    // With more than 2096152 bytes in use, 4096 more come to over 2100248, past 2097152. The sound
    // fits before the identity is added, and the save is then refused whole instead of being
    // trimmed.
    save.exportIdentity.notes = juce::String::repeatedString ("n", 4096);
    const auto target = folder.get().getChildFile ("big.vorn");
    // Choosing the existing big.vorn itself raises no overwrite question, so the size decides the
    // outcome, and the old text must survive it.
    target.replaceWithText ("old");

    const auto result = completePatchChoice (processor, save, target);
    EXPECT_EQ (result.outcome, PatchOutcome::saveFailed);
    EXPECT_EQ (result.status, "Could not save patch.");
    EXPECT_EQ (target.loadFileAsString(), "old");
}

} // namespace
