// What the save panel starts with, what an export from it stamps, and the status of a saved variation.
#include "library/SavePanelFields.h"

#include <gtest/gtest.h>

namespace
{
using namespace vorn::browser;

// The suggested name comes from the title, while category and notes come from the live state. A
// state without a category gives "Unsorted", and one without notes gives an empty text.
TEST (SavePanelFieldsTest, PrefillFromTheTitleAndTheLiveSound)
{
    juce::ValueTree factory ("Tindrel");
    factory.setProperty ("factoryIndex", 70, nullptr);
    juce::ValueTree user ("Tindrel");
    user.setProperty ("userPresetCategory", "Pads", nullptr);
    user.setProperty ("userPresetNotes", "Mod wheel opens it.", nullptr);

    struct Row
    {
        const char* what;
        juce::String title;
        juce::ValueTree state;
        juce::String name, category, notes;
    };

    // Names are limited to 80 characters: 75 leave room for the five of " vari", and a title of 80
    // leaves room for none of the suffix.
    const auto title75 = juce::String::repeatedString ("t", 75);
    const std::vector<Row> rows {
        { "a factory sound", "Glass Bell", factory, "Glass Bell variation", "Unsorted", "" },
        { "a user preset", "Night Pad", user, "Night Pad variation", "Pads", "Mod wheel opens it." },
        { "a long title cuts the suffix", title75, factory, title75 + " vari", "Unsorted", "" },
        { "an 80-character title drops it", juce::String::repeatedString ("u", 80), factory,
          juce::String::repeatedString ("u", 80), "Unsorted", "" },
    };

    for (const auto& row : rows)
    {
        const auto fields = prefillSavePanel (row.title, row.state);
        EXPECT_EQ (fields.name, row.name) << row.what;
        EXPECT_EQ (fields.category, row.category) << row.what;
        EXPECT_EQ (fields.notes, row.notes) << row.what;
    }
}

TEST (SavePanelFieldsTest, ExportIdentityAndStatus)
{
    // All three texts are trimmed, and a category of spaces only becomes "Unsorted". The id stays
    // empty, so an export does not pass for a stored user preset.
    const auto identity = exportIdentityOf ({ "  Warm Pad ", "   ", " tips \n" });
    EXPECT_EQ (identity.name, "Warm Pad");
    EXPECT_EQ (identity.category, "Unsorted");
    EXPECT_EQ (identity.notes, "tips");
    EXPECT_TRUE (identity.id.isEmpty());

    EXPECT_TRUE (exportIdentityOf ({ "   ", "Pads", "" }).name.isEmpty()) << "an empty name keeps the sound's identity";

    // The status repeats the name found in the saved preset's info, here with its number.
    UserPresetInfo saved;
    saved.name = "Pad (2)";
    EXPECT_EQ (savedVariationStatus (saved), "Saved Pad (2) to User presets. Original retained.");
    // The preset stamps its own identity: only the foreign data counts as left out.
    for (const auto content : { vorn::StateContent::withoutForeignData, vorn::StateContent::withoutIdentity })
        EXPECT_EQ (savedVariationStatus (saved, content),
                   "Saved Pad (2) to User presets without unused data (2 MiB limit). Original retained.");
}

// An export the user did not rename is the sound under its own name, and its file is suggested by
// that name; a name the user typed is the name of both.
TEST (SavePanelFieldsTest, AnExportKeepsTheSoundsNameAndSuggestsItForTheFile)
{
    const auto title75 = juce::String::repeatedString ("t", 75);
    // The typed name is trimmed and compared with what the panel would have filled in for this
    // title, including the cut: 75 letters plus " vari" count as unchanged and give the 75 letters
    // back. The file name is cleaned separately from the identity: "Bent / asymmetric" loses its
    // slash and the doubled space that leaves. "..." stays as the identity's name but leaves
    // nothing for a file, so the fixed name is used and not the title.
    const struct { const char* what; juce::String typed, title, name, file; } rows[] = {
        { "left as filled in", "My Bent Lead variation", "My Bent Lead", "My Bent Lead", "My Bent Lead.vorn" },
        { "left as filled in, spaces around", "  My Bent Lead variation ", "My Bent Lead", "My Bent Lead", "My Bent Lead.vorn" },
        { "a long title's cut suffix", title75 + " vari", title75, title75, title75 + ".vorn" },
        { "renamed", "My Bent Lead 2", "My Bent Lead", "My Bent Lead 2", "My Bent Lead 2.vorn" },
        { "another name", "Glass Keys", "My Bent Lead", "Glass Keys", "Glass Keys.vorn" },
        { "no title known", "My Bent Lead variation", "", "My Bent Lead variation", "My Bent Lead variation.vorn" },
        { "an empty name keeps the identity; the file takes the title", "  ", "Bent / asymmetric", "", "Bent asymmetric.vorn" },
        { "characters a file name cannot hold", "Wub: 808?*", "X", "Wub: 808?*", "Wub 808.vorn" },
        { "nothing left of the name", "...", "X", "...", "Tindrel patch.vorn" },
    };

    for (const auto& row : rows)
    {
        // This must be the title the panel was filled from; without one, as in the "no title
        // known" row, the suffix counts as typed and stays.
        const auto identity = exportIdentityOf ({ row.typed, "Leads", "" }, row.title);
        EXPECT_EQ (identity.name, row.name) << row.what;
        const auto file = suggestedExportFile (identity, row.title);
        EXPECT_EQ (file.getFileName(), row.file) << row.what;
        // The suggestion lies in the working directory, whatever the name contained.
        EXPECT_EQ (file.getParentDirectory(), juce::File::getCurrentWorkingDirectory()) << row.what;
    }
}

} // namespace
