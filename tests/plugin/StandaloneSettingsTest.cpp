#include "plugin/StandaloneSettings.h"

#include "tests/library/LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using librarytest::TemporaryFolder;

/** The kind and size of what is at a path (a link is not followed), to see that it stayed as it was. */
juce::String describePath (const juce::File& file)
{
    struct stat info {};
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return "missing";
    return juce::String (S_ISLNK (info.st_mode) ? "link" : S_ISFIFO (info.st_mode) ? "fifo" : S_ISREG (info.st_mode) ? "file" : "other")
           + " " + juce::String ((juce::int64) info.st_size);
}

TEST (StandaloneSettingsTest, UnreadableFilesGiveDefaultsAndStayUntouchedUntilASettingChanges)
{
    const TemporaryFolder folder;
    struct Row
    {
        const char* what;
        std::function<bool (const juce::File&)> make;
    };
    const Row rows[] = {
        // A FIFO with no writer: a blocking open would hang the test here.
        { "FIFO", [] (const juce::File& f) { return ::mkfifo (f.getFullPathName().toRawUTF8(), 0600) == 0; } },
        { "link to /dev/zero", [] (const juce::File& f) { return ::symlink ("/dev/zero", f.getFullPathName().toRawUTF8()) == 0; } },
        { "dangling link", [] (const juce::File& f) { return ::symlink ("nowhere", f.getFullPathName().toRawUTF8()) == 0; } },
        { "2 GiB sparse file", [] (const juce::File& f) { return f.create() && ::truncate (f.getFullPathName().toRawUTF8(), 2147483648) == 0; } },
        { "folder", [] (const juce::File& f) { return f.createDirectory().wasOk(); } },
        { "DOCTYPE", [] (const juce::File& f) { return f.replaceWithText ("<!DOCTYPE x [<!ENTITY e \"boom\">]><PROPERTIES/>"); } },
        { "other root", [] (const juce::File& f) { return f.replaceWithText ("<SETTINGS><VALUE name=\"a\" val=\"1\"/></SETTINGS>"); } },
        { "binary", [] (const juce::File& f) { return f.replaceWithData ("\x01\x02\x03\x04\x00", 5); } },
    };

    for (const auto& row : rows)
    {
        const auto file = folder.get().getChildFile (juce::String ("settings-") + juce::String (&row - rows));
        ASSERT_TRUE (row.make (file)) << row.what;
        const auto before = describePath (file);
        {
            StandaloneSettings settings (file);
            EXPECT_EQ (settings.getReadProblem(), "Could not read the settings file; default settings are used and the file is kept as it is.") << row.what;
            EXPECT_EQ (settings.getAllProperties().size(), 0) << row.what;

            // What start-up writes is taken as saved; writing the same again at the end changes nothing.
            settings.setValue ("filterState", "12.abc");
            settings.markAsSaved();
            settings.setValue ("filterState", "12.abc");
            EXPECT_FALSE (settings.needsToBeSaved()) << row.what;
        }
        EXPECT_EQ (describePath (file), before) << row.what;
    }
}

TEST (StandaloneSettingsTest, ReadsAndWritesJuceSettingsFiles)
{
    const TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Tindrel.settings");

    {
        StandaloneSettings missing (file);
        EXPECT_TRUE (missing.getReadProblem().isEmpty());
        EXPECT_FALSE (missing.needsToBeSaved());
    }
    EXPECT_FALSE (file.exists()); // nothing changed, nothing written

    // A file as JUCE's properties file writes it: the audio set-up as a child element.
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                       "  <VALUE name=\"audioSetup\">\n    <DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"default\"/>\n  </VALUE>\n"
                                       "  <VALUE name=\"windowX\" val=\"12\"/>\n  <VALUE name=\"\" val=\"nameless\"/>\n</PROPERTIES>\n"));
    {
        StandaloneSettings settings (file);
        EXPECT_TRUE (settings.getReadProblem().isEmpty());
        EXPECT_EQ (settings.getAllProperties().size(), 2);
        EXPECT_EQ (settings.getIntValue ("windowX"), 12);
        const auto setup = settings.getXmlValue ("audioSetup");
        ASSERT_NE (setup, nullptr);
        EXPECT_EQ (setup->getStringAttribute ("audioOutputDeviceName"), "default");

        settings.setValue ("windowY", 34);
        EXPECT_TRUE (settings.needsToBeSaved());
        EXPECT_TRUE (settings.saveIfNeeded());
        EXPECT_FALSE (settings.needsToBeSaved());
    }

    // JUCE's own reader reads what was written.
    juce::PropertiesFile juceReader (file, {});
    EXPECT_EQ (juceReader.getIntValue ("windowX"), 12);
    EXPECT_EQ (juceReader.getIntValue ("windowY"), 34);
    const auto setup = juceReader.getXmlValue ("audioSetup");
    ASSERT_NE (setup, nullptr);
    EXPECT_EQ (setup->getStringAttribute ("deviceType"), "ALSA");
}

TEST (StandaloneSettingsTest, HostileValuesAreDroppedAndTheRestKept)
{
    const TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Tindrel.settings");
    const auto sound = juce::MemoryBlock ("abc", 3).toBase64Encoding();
    struct Row { const char* key; juce::String value; bool kept; };
    const Row rows[] = {
        // JUCE's base64 decoder allocates whatever size the text claims.
        { "filterState", "-1.AAAA", false },
        { "filterState", "2000000000.AAAA", false },
        { "filterState", "4.AAAA", false },
        { "filterState", sound, true },
        // Text that JUCE's XML parser reads later.
        { "audioSetup", "<!DOCTYPE x [<!ENTITY e \"boom\">]><DEVICESETUP/>", false },
        { "audioSetup", "<DEVICESETUP deviceType=\"ALSA\"/>", true },
    };
    for (const auto& row : rows)
    {
        auto xml = juce::XmlElement ("PROPERTIES");
        auto* value = xml.createNewChildElement ("VALUE");
        value->setAttribute ("name", row.key);
        value->setAttribute ("val", row.value);
        auto* other = xml.createNewChildElement ("VALUE");
        other->setAttribute ("name", "windowX");
        other->setAttribute ("val", 7);
        ASSERT_TRUE (file.replaceWithText (xml.toString()));

        const StandaloneSettings settings (file);
        EXPECT_EQ (settings.getValue (row.key), row.kept ? row.value : juce::String()) << row.value;
        EXPECT_EQ (settings.getIntValue ("windowX"), 7) << row.value;
    }
}

TEST (StandaloneSettingsTest, AChangedSettingReplacesADamagedFile)
{
    const TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Tindrel.settings");
    ASSERT_TRUE (file.replaceWithText ("<PROPERTIES><VALUE name=\"windowX\" val=\"1\">"));
    {
        StandaloneSettings settings (file);
        settings.markAsSaved();
        settings.setValue ("windowX", 40); // the user moved the window
    }
    StandaloneSettings reread (file);
    EXPECT_TRUE (reread.getReadProblem().isEmpty());
    EXPECT_EQ (reread.getIntValue ("windowX"), 40);
}

// A file of distinct entries just under the reader's cap (about 230,000) opens quickly: the pairs are
// handed over at once, not set one by one (a search through all earlier keys for each: minutes at this
// size), and of the keys the program does not use only the first few are kept. The program's own keys
// count wherever they are. Written back, it keeps what was kept. The bound is generous for slow builds.
TEST (StandaloneSettingsTest, AFileUpToTheReadersCapOpensQuicklyAndKeepsTheProgramsKeys)
{
    using Clock = std::chrono::steady_clock;
    constexpr auto bound = std::chrono::seconds (20);
    const TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Tindrel.settings");

    juce::MemoryOutputStream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";
    int entries = 0;
    for (; text.getDataSize() < StandaloneSettings::maxFileBytes - 128; ++entries)
        text << "<VALUE name=\"k" << entries << "\" val=\"" << (entries * 7) << "\"/>\n";
    text << "<VALUE name=\"windowX\" val=\"12\"/>\n</PROPERTIES>\n";
    ASSERT_LE (text.getDataSize(), StandaloneSettings::maxFileBytes);
    ASSERT_TRUE (file.replaceWithData (text.getData(), text.getDataSize()));

    const auto kept = (int) StandaloneSettings::maxOtherKeys;
    const auto expectKept = [kept] (StandaloneSettings& settings, int windowX)
    {
        EXPECT_TRUE (settings.getReadProblem().isEmpty());
        EXPECT_EQ (settings.getAllProperties().size(), kept + 1);
        EXPECT_EQ (settings.getIntValue ("windowX"), windowX);
        EXPECT_EQ (settings.getIntValue ("k" + juce::String (kept - 1)), (kept - 1) * 7);
        EXPECT_FALSE (settings.containsKey ("k" + juce::String (kept)));
    };

    {
        const auto start = Clock::now();
        StandaloneSettings settings (file);
        EXPECT_LT (Clock::now() - start, bound) << "reading " << entries << " entries";
        expectKept (settings, 12);

        settings.setValue ("windowX", 40);
        EXPECT_TRUE (settings.saveIfNeeded());
    }

    StandaloneSettings reread (file);
    expectKept (reread, 40);
}

// Writing takes linear time: 30,000 entries (past which appending them one by one took longer than the
// quit's grace) are written well within a generous bound. What is written never grows past the
// reader's cap, so that the next start can read it: beyond it, only the program's own keys are written.
TEST (StandaloneSettingsTest, WritingIsLinearAndNeverPassesTheReadersCap)
{
    using Clock = std::chrono::steady_clock;
    const TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Tindrel.settings");

    {
        StandaloneSettings settings (file);
        std::map<juce::String, juce::String> many;
        for (int i = 0; i < 30000; ++i)
            many["k" + juce::String (i)] = juce::String (i);
        settings.getAllProperties().addMap (many);
        settings.setValue ("windowX", 41);

        const auto start = Clock::now();
        EXPECT_TRUE (settings.saveIfNeeded());
        EXPECT_LT (Clock::now() - start, std::chrono::seconds (10));
    }

    const auto written = file.loadFileAsString();
    EXPECT_TRUE (written.contains ("<VALUE name=\"k29999\" val=\"29999\"/>"));
    EXPECT_TRUE (written.contains ("<VALUE name=\"windowX\" val=\"41\"/>"));

    {
        // Three mebibytes of a character beyond ASCII, which JUCE's writer spells as "&#233;".
        StandaloneSettings settings (file);
        settings.setValue ("accents", juce::String::repeatedString (juce::String::charToString (0xe9), 3 * 1024 * 1024));
        EXPECT_TRUE (settings.saveIfNeeded());
    }

    EXPECT_LE ((size_t) file.getSize(), StandaloneSettings::maxFileBytes);
    StandaloneSettings reread (file);
    EXPECT_TRUE (reread.getReadProblem().isEmpty());
    EXPECT_EQ (reread.getAllProperties().size(), 1);
    EXPECT_EQ (reread.getIntValue ("windowX"), 41);
}

// The entries are found without building the document: what is read is what JUCE's own reader of
// the file takes, through comments, instructions, CDATA, quoted '>', nested elements, references,
// single quotes and tags in another case.
TEST (StandaloneSettingsTest, EntriesAreTheOnesJucesReaderTakes)
{
    const TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Tindrel.settings");
    struct Row
    {
        const char* what;
        const char* document;
        std::map<juce::String, juce::String> expected;
        bool readable = true;
    };
    const Row rows[] = {
        { "comment", "<PROPERTIES><!-- <VALUE name=\"c\" val=\"1\"/> --><VALUE name=\"a\" val=\"x&gt;y\"/></PROPERTIES>", { { "a", "x>y" } } },
        { "quoted end of tag", "<PROPERTIES><VALUE name=\"a\" val=\"1/>2\"/><VALUE val='2' name='b'></VALUE></PROPERTIES>", { { "a", "1/>2" }, { "b", "2" } } },
        { "value as an element", "<PROPERTIES>\n  <VALUE name=\"audioSetup\">\n    <DEVICESETUP deviceType=\"ALSA\"><X a=\"&lt;\"/></DEVICESETUP>\n  </VALUE>\n</PROPERTIES>",
          { { "audioSetup", "<DEVICESETUP deviceType=\"ALSA\"><X a=\"&lt;\"/></DEVICESETUP>" } } },
        { "nested deeper", "<PROPERTIES><OTHER><VALUE name=\"n\" val=\"1\"/></OTHER><VALUE name=\"m\" val=\"2\"/></PROPERTIES>", { { "m", "2" } } },
        { "name with references", "<PROPERTIES><VALUE name=\"a&amp;b&#233;\" val=\"3\"/></PROPERTIES>", { { juce::CharPointer_UTF8 ("a&b\xc3\xa9"), "3" } } },
        { "tags in another case", "<properties><Value name=\"l\" val=\"7\"/></properties>", { { "l", "7" } } },
        { "a prefixed root", "<p:PROPERTIES xmlns:p=\"u\"><p:VALUE name=\"z\" val=\"4\"/></p:PROPERTIES>", {}, false },
        { "instruction and CDATA", "<?xml version=\"1.0\"?><PROPERTIES><?pi x?><VALUE name=\"q\" val=\"5\"/><![CDATA[<VALUE name=\"no\" val=\"6\"/>]]></PROPERTIES>",
          { { "q", "5" } } },
        { "no name, empty name, other tag", "<PROPERTIES><VALUE val=\"1\"/><VALUE name=\"\" val=\"2\"/><VALUES name=\"v\" val=\"3\"/></PROPERTIES>", {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        ASSERT_TRUE (file.replaceWithText (row.document));
        StandaloneSettings settings (file);
        EXPECT_EQ (settings.getReadProblem().isEmpty(), row.readable);

        std::map<juce::String, juce::String> read;
        const auto& values = settings.getAllProperties();
        for (int i = 0; i < values.size(); ++i)
            read[values.getAllKeys()[i]] = values.getAllValues()[i];
        EXPECT_EQ (read, row.expected);

        juce::PropertiesFile juceReader (file, {});
        std::map<juce::String, juce::String> juceRead;
        const auto& juceValues = juceReader.getAllProperties();
        for (int i = 0; i < juceValues.size(); ++i)
            juceRead[juceValues.getAllKeys()[i]] = juceValues.getAllValues()[i];
        EXPECT_EQ (read, juceRead);
    }
}

// A key written twice keeps its last value, as JUCE's own reader does.
TEST (StandaloneSettingsTest, ARepeatedKeyKeepsItsLastValue)
{
    const TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("Tindrel.settings");
    ASSERT_TRUE (file.replaceWithText ("<PROPERTIES><VALUE name=\"windowX\" val=\"1\"/><VALUE name=\"WindowX\" val=\"2\"/>"
                                       "<VALUE name=\"windowX\" val=\"3\"/></PROPERTIES>"));
    StandaloneSettings settings (file);
    EXPECT_EQ (settings.getAllProperties().size(), 2);
    EXPECT_EQ (settings.getIntValue ("windowX"), 3);
    EXPECT_EQ (settings.getIntValue ("WindowX"), 2);
}

} // namespace
