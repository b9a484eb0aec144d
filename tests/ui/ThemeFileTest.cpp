#include "tests/editor/GuiTestSupport.h"
#include "tests/FifoFeeder.h"

#include "ui/Look.h"
#include "ui/Palette.h"
#include "ui/ThemeFile.h"
#include "tests/userfiles/PrivateMountSupport.h"

#include <cstdlib>
#include <sys/stat.h>
#include <vector>

namespace
{
// Theme files live under the test main's temporary HOME; every test starts without the folder.
class ThemeFileTest : public guitest::GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        getUiThemeFolder().getParentDirectory().deleteRecursively();
        scratch = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("theme-file-test-" + juce::Uuid().toString());
        scratch.createDirectory();
    }

    void TearDown() override
    {
        getUiThemeFolder().getParentDirectory().deleteRecursively();
        scratch.deleteRecursively();
        GuiTest::TearDown();
    }

    juce::File writeScratch (const std::string& bytes)
    {
        auto file = scratch.getNonexistentChildFile ("ui-theme", ".txt");
        file.replaceWithData (bytes.data(), bytes.size());
        return file;
    }

    juce::File scratch;
};

struct RecordingObserver : ui::ThemeObserver
{
    RecordingObserver (std::vector<juce::String>& logToUse, juce::String nameToUse)
        : log (logToUse), name (std::move (nameToUse)) {}

    void themeChanged() override
    {
        const auto file = getUiThemeFile();
        log.push_back (name + " " + juce::String (currentTheme) + "/" + juce::String (currentAccent) + " file:"
                       + (file.existsAsFile() ? file.loadFileAsString() : juce::String ("none")));
    }

    std::vector<juce::String>& log;
    juce::String name;
};
} // namespace

TEST_F (ThemeFileTest, ParsesExactlyOneOrTwoSingleDigitTokens)
{
    const struct { std::string bytes; int theme, accent; } cases[] = {
        { "3 5", 3, 5 },
        { "1 5", 1, 5 },
        { "7", 7, 0 },
        { " 4\r\n2\t", 4, 2 },
        { "0 0", 0, 0 },
        { "6 3\n", 6, 3 },
        { "8", 0, 0 },       // theme above 7
        { "0 6", 0, 0 },     // accent above 5
        { "3 9", 0, 0 },     // a valid theme with an invalid accent gives theme 0 too
        { "10", 0, 0 },      // two digits
        { "1 2 3", 0, 0 },   // three tokens
        { "+1", 0, 0 },      // sign
        { "-1 2", 0, 0 },
        { "1,2", 0, 0 },     // comma
        { "1.0", 0, 0 },
        { "a", 0, 0 },
        { "2 b", 0, 0 },
        { " \r\n\t ", 0, 0 }, // only white space
        { "", 0, 0 },
        { "3\v5", 0, 0 },    // only space, CR, LF and tab separate tokens
        { "\xd9\xa3", 0, 0 }, // a digit of another script
    };

    for (const auto& c : cases)
    {
        const auto parsed = parseThemeFile (writeScratch (c.bytes));
        EXPECT_EQ (parsed, std::make_pair (c.theme, c.accent)) << "content \"" << c.bytes << "\"";
    }
}

TEST_F (ThemeFileTest, MissingUnreadableAndOversizedFilesGiveTheDefault)
{
    EXPECT_EQ (parseThemeFile (scratch.getChildFile ("missing.txt")), std::make_pair (0, 0));
    EXPECT_EQ (parseThemeFile (scratch), std::make_pair (0, 0)); // a folder

    // A damaged file of a megabyte is not read at all.
    EXPECT_EQ (parseThemeFile (writeScratch (std::string (1 << 20, ' ') + "3 5")), std::make_pair (0, 0));
}

// Only regular files are read: a FIFO would block the first look (and the host's message thread) until
// some writer came, and a link to an endless device would read until memory ran out.
TEST_F (ThemeFileTest, FifosAndDevicesAreNotRead)
{
    {
        const filetest::FifoFeeder fifo (scratch.getChildFile ("fifo.txt"), "3 5");
        ASSERT_TRUE (fifo.isReady());
        EXPECT_EQ (parseThemeFile (scratch.getChildFile ("fifo.txt")), std::make_pair (0, 0));
    }

    const auto zeroLink = scratch.getChildFile ("zero.txt");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zeroLink, false));
    EXPECT_EQ (parseThemeFile (zeroLink), std::make_pair (0, 0));

    // The same at start-up, through the user's own theme file.
    ASSERT_TRUE (getUiThemeFolder().createDirectory().wasOk());
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (getUiThemeFile(), false));
    EXPECT_TRUE (loadUiTheme());
    EXPECT_EQ (std::make_pair (currentTheme, currentAccent), std::make_pair (0, 0));
}

TEST_F (ThemeFileTest, LoadingTakesTheFileAndTellsObservers)
{
    std::vector<juce::String> log;
    RecordingObserver observer (log, "a");
    themeObservers.add (&observer);

    EXPECT_TRUE (loadUiThemeFrom (writeScratch ("3 5")));
    EXPECT_EQ (currentTheme, 3);
    EXPECT_EQ (currentAccent, 5);
    EXPECT_EQ (paletteAccent1.getARGB(), 0xffeeeeeeu);
    EXPECT_EQ (paletteAccent4.getARGB(), 0xffa6a6a6u);

    EXPECT_TRUE (loadUiThemeFrom (writeScratch ("1 5")));
    EXPECT_EQ (paletteAccent1.getARGB(), 0xff353535u);
    EXPECT_EQ (paletteAccent4.getARGB(), 0xff585858u);

    EXPECT_TRUE (loadUiThemeFrom (writeScratch ("9 9")));
    EXPECT_EQ (currentTheme, 0);
    EXPECT_EQ (currentAccent, 0);

    themeObservers.remove (&observer);
    EXPECT_EQ (log.size(), 3u);
}

// Only the first look of the process reads the file; a later one only applies the palette.
TEST_F (ThemeFileTest, LaterLooksDoNotReadTheFileAgain)
{
    { ui::Look first; }

    ASSERT_TRUE (getUiThemeFolder().createDirectory().wasOk());
    getUiThemeFile().replaceWithText ("5 2");

    ui::Look later;
    EXPECT_EQ (currentTheme, 0);
    EXPECT_EQ (currentAccent, 0);
    EXPECT_EQ (later.findColour (juce::ComboBox::backgroundColourId), makeThemePalette (0, 0)[1]);
}

// setUiTheme tells every observer, in the order they were added, before it writes the file, and then
// writes exactly "theme accent": 3 bytes, no byte-order mark, no line end.
TEST_F (ThemeFileTest, SetUiThemeBroadcastsFirstThenWritesThreeBytes)
{
    std::vector<juce::String> log;
    RecordingObserver first (log, "first"), second (log, "second");
    themeObservers.add (&first);
    themeObservers.add (&second);

    setUiTheme (6, 3, true);

    themeObservers.remove (&first);
    themeObservers.remove (&second);

    ASSERT_EQ (log.size(), 2u);
    EXPECT_EQ (log[0], "first 6/3 file:none");
    EXPECT_EQ (log[1], "second 6/3 file:none");

    juce::MemoryBlock bytes;
    ASSERT_TRUE (getUiThemeFile().loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), "6 3");
    EXPECT_EQ (bytes.getSize(), 3u);

    setUiTheme (0, 5, true);
    EXPECT_EQ (getUiThemeFile().loadFileAsString(), "0 5");
    EXPECT_EQ (parseThemeFile (getUiThemeFile()), std::make_pair (0, 5));
}

// Observers removed during a broadcast are not called any more, observers added during it not yet.
TEST_F (ThemeFileTest, ObserversChangedDuringABroadcast)
{
    std::vector<juce::String> log;
    RecordingObserver removed (log, "removed"), added (log, "added");

    struct Editing : ui::ThemeObserver
    {
        void themeChanged() override
        {
            ++calls;
            themeObservers.remove (toRemove);
            themeObservers.add (toAdd);
        }
        ui::ThemeObserver* toRemove = nullptr;
        ui::ThemeObserver* toAdd = nullptr;
        int calls = 0;
    } editing;
    editing.toRemove = &removed;
    editing.toAdd = &added;

    themeObservers.add (&editing);
    themeObservers.add (&removed);
    setUiTheme (4, 4, false);
    EXPECT_EQ (editing.calls, 1);
    EXPECT_TRUE (log.empty());

    themeObservers.remove (&editing);
    setUiTheme (5, 0, false);
    themeObservers.remove (&added);
    EXPECT_EQ (log, std::vector<juce::String> { "added 5/0 file:none" });
}

TEST_F (ThemeFileTest, SetUiThemeClampsAndWritesNothingWithoutPersist)
{
    setUiTheme (-4, 99, false);
    EXPECT_EQ (currentTheme, 0);
    EXPECT_EQ (currentAccent, 5);
    EXPECT_EQ (currentPalette, makeThemePalette (0, 5));
    EXPECT_FALSE (getUiThemeFolder().exists());

    setUiTheme (12, -1, true);
    EXPECT_EQ (getUiThemeFile().loadFileAsString(), "7 0");
}

// A regular file where the folder should be: nothing is written, nothing fails, and the new theme
// stays in force for the process.
TEST_F (ThemeFileTest, RegularFileInPlaceOfTheFolder)
{
    const auto folder = getUiThemeFolder();
    ASSERT_TRUE (folder.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));

    setUiTheme (2, 1, true);

    EXPECT_EQ (currentTheme, 2);
    EXPECT_EQ (currentAccent, 1);
    EXPECT_EQ (paletteBackground.getARGB(), 0xffbdbdbdu);
    EXPECT_TRUE (folder.existsAsFile());
    EXPECT_EQ (folder.loadFileAsString(), "not a folder");
}

// A read-only theme file is the user's choice to keep: a new theme applies, the file stays.
TEST_F (ThemeFileTest, AReadOnlyThemeFileIsLeftAlone)
{
    ASSERT_TRUE (getUiThemeFolder().createDirectory().wasOk());
    ASSERT_TRUE (getUiThemeFile().replaceWithText ("3 5"));
    ASSERT_EQ (::chmod (getUiThemeFile().getFullPathName().toRawUTF8(), 0444), 0);

    setUiTheme (1, 2, true);

    EXPECT_EQ (currentTheme, 1);
    EXPECT_EQ (currentAccent, 2);
    EXPECT_EQ (getUiThemeFile().loadFileAsString(), "3 5");
}

namespace
{
// Runs inside a private mount namespace whose full tmpfs holds the home folder given on the command
// line, with a theme file "3 5" in it.
const std::string themeOnFullDiskFlag = "--tindrel-theme-full-disk=";

class ThemeOnFullDisk final : public ::testing::Test
{
public:
    explicit ThemeOnFullDisk (juce::File homeFolder) : home (std::move (homeFolder)) {}

    void TestBody() override
    {
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        const auto file = getUiThemeFile();
        ASSERT_TRUE (file.isAChildOf (home));
        ASSERT_EQ (file.loadFileAsString(), "3 5");
        userfilestest::fillFileSystem (home);

        setUiTheme (1, 2, true); // a failed write is not reported

        EXPECT_EQ (currentTheme, 1);
        EXPECT_EQ (file.loadFileAsString(), "3 5");
        EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    }

private:
    juce::File home;
};

[[maybe_unused]] const bool themeOnFullDiskRegistered = []
{
    const auto home = juce::String (vorn::updates::test::findCommandLineValue (themeOnFullDiskFlag));
    if (home.isEmpty())
        return false;

    ::testing::RegisterTest ("ThemeHelperProcess", "OnFullDisk", nullptr, nullptr, __FILE__, __LINE__,
                             [home]() -> ::testing::Test* { return new ThemeOnFullDisk (juce::File (home)); });
    return true;
}();
} // namespace

// Changing the theme on a full disk leaves the old theme file whole.
TEST_F (ThemeFileTest, AFullDiskLeavesTheOldThemeFile)
{
    const auto home = scratch.getChildFile ("home");
    ASSERT_TRUE (home.createDirectory().wasOk());

    const auto run = userfilestest::runInPrivateMounts (
        "mount -t tmpfs -o size=256k tmpfs \"$1\" || exit 77; "
        "mkdir -p \"$1/.config/Vorn Zidirozorez/Tindrel\" && printf '3 5' > \"$1/.config/Vorn Zidirozorez/Tindrel/ui-theme.txt\"",
        { home.getFullPathName() }, "ThemeHelperProcess.OnFullDisk", juce::String (themeOnFullDiskFlag) + home.getFullPathName());

    if (! run.allowed)
        GTEST_SKIP() << run.skipReason;

    ASSERT_TRUE (run.result.started && run.result.finished) << run.result.output;
    EXPECT_EQ (run.result.exitCode, 0u) << run.result.output;
    EXPECT_TRUE (run.result.output.contains ("[  PASSED  ] 1 test")) << run.result.output;
}
