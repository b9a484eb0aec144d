/*
 * Checks how the update state, two times and the manifest text, is written to disk and read back.
 * The round trip and size tests go through the writer and then the reader, while the other tests
 * put their own bytes, pipes or links in place to try the reader alone. A file that cannot be used
 * gives zero times and an empty manifest instead of an error. Each test works in its own temporary
 * folder, which is deleted when the test ends.
 */
#include "updates/UpdateStateFile.h"

#include "UpdateTestSupport.h"
#include "tests/FifoFeeder.h"

#include <gtest/gtest.h>

namespace vorn::updates
{
namespace
{

TEST (UpdateStateFileTest, RoundTripsWithCrLfAndNoByteOrderMark)
{
    const test::TemporaryFolder folder;
    // The Updates folder does not exist yet, so the writer has to create it.
    const auto file = folder.get().getChildFile ("Updates").getChildFile ("state.json");

    // Characters outside the basic plane are written as escaped surrogate pairs and must come back.
    const auto manifest = juce::String (juce::CharPointer_UTF8 ("{\"message\": \"\xf0\x9f\x8e\x89 \xc3\xa9\\n\"}\r\n"));
    ASSERT_TRUE (writeUpdateStateFile (file, { 1700000000123, 1700000000456, manifest }));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto text = bytes.toString();
    // 0xef is the first byte of the UTF-8 byte order mark.
    EXPECT_NE (static_cast<const unsigned char*> (bytes.getData())[0], 0xef);
    EXPECT_TRUE (text.startsWith ("{\r\n  \"lastAttempt\": 1700000000123,\r\n  \"lastSuccess\": 1700000000456,\r\n  \"manifest\": "));
    // With the CRLF pairs taken out, a remaining line feed would be a bare one. The manifest's own
    // line break does not count, as it is escaped inside its JSON string.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    const auto state = readUpdateStateFile (file);
    EXPECT_EQ (state.lastAttempt, 1700000000123);
    EXPECT_EQ (state.lastSuccess, 1700000000456);
    EXPECT_EQ (state.manifest, manifest);
}

TEST (UpdateStateFileTest, ReadsDefectiveFilesAsEmptyOrMissing)
{
    const test::TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("state.json");

    const juce::String valid = "{\"lastAttempt\": 5, \"lastSuccess\": 6, \"manifest\": \"m\"}";
    // Trailing spaces keep the JSON valid, so only the size differs between the two cases. The
    // text is ASCII, so its length is also its size in bytes.
    const auto padTo = [&] (int bytes) { return valid + juce::String::repeatedString (" ", bytes - valid.length()); };
    // The object and 16 arrays make 17 levels. lastAttempt is valid here, so an expected 0 shows
    // that the whole file is rejected, not just the deep value.
    const auto nested = "{\"lastAttempt\": 5, \"x\": " + juce::String::repeatedString ("[", 16) + juce::String::repeatedString ("]", 16) + "}";

    struct Case { const char* what; juce::MemoryBlock bytes; StoredUpdateState expected; };

    const auto block = [] (const juce::String& s) { return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8()); };

    // An empty expected state means that nothing was taken over. Wrong types are not converted, so
    // neither "5" nor 6.5 becomes a time, while a missing key leaves just its own field at the
    // default.
    const Case cases[] = {
        { "exactly 65536 bytes",   block (padTo (65536)), { 5, 6, "m" } },
        { "65537 bytes",           block (padTo (65537)), {} },
        { "17 levels",             block (nested), {} },
        { "malformed",             block ("{\"lastAttempt\": 5,"), {} },
        { "root array",            block ("[5, 6]"), {} },
        { "not UTF-8",             juce::MemoryBlock ("\xff\xfe{\0}\0", 6), {} },
        { "wrong types",           block ("{\"lastAttempt\": \"5\", \"lastSuccess\": 6.5, \"manifest\": 7}"), {} },
        { "missing keys",          block ("{\"manifest\": \"m\"}"), { 0, 0, "m" } },
        { "negative times kept",   block ("{\"lastAttempt\": -5, \"lastSuccess\": -6}"), { -5, -6, {} } },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize())) << c.what;
        const auto state = readUpdateStateFile (file);
        EXPECT_EQ (state.lastAttempt, c.expected.lastAttempt) << c.what;
        EXPECT_EQ (state.lastSuccess, c.expected.lastSuccess) << c.what;
        EXPECT_EQ (state.manifest, c.expected.manifest) << c.what;
    }

    EXPECT_EQ (readUpdateStateFile (folder.get().getChildFile ("missing.json")).lastAttempt, 0);
    EXPECT_EQ (readUpdateStateFile (folder.get()).lastAttempt, 0);   // a folder, not a file
}

// Only regular files are read: a FIFO would block the worker (and the join when the manager goes),
// a link to an endless device would read for ever.
TEST (UpdateStateFileTest, FifosAndDevicesReadAsEmpty)
{
    const test::TemporaryFolder folder;
    {
        const auto fifo = folder.get().getChildFile ("fifo.json");
        // The pipe offers a valid state with 5, so reading 0 shows that its content was not used.
        // The block ends the feeder before the folder is deleted.
        const filetest::FifoFeeder feeder (fifo, "{\"lastAttempt\": 5}");
        ASSERT_TRUE (feeder.isReady());
        EXPECT_EQ (readUpdateStateFile (fifo).lastAttempt, 0);
    }

    const auto zeroLink = folder.get().getChildFile ("zero.json");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zeroLink, false));
    EXPECT_EQ (readUpdateStateFile (zeroLink).lastAttempt, 0);
}

TEST (UpdateStateFileTest, KeepsTheAttemptWhenTheManifestWouldNotFit)
{
    const test::TemporaryFolder folder;
    const auto file = folder.get().getChildFile ("state.json");

    // Valid JSON of 32768 bytes whose tabs and quotes double in size once escaped.
    const auto quotes = "{\"a\": \"" + juce::String::repeatedString ("\\\"", 8000) + "\"}";
    // The quotes part has 16009 characters, so 16759 tabs follow. Escaped, the manifest grows to
    // 65531 bytes, and the keys, times and line breaks around it take the file past the 65536 that
    // the reader accepts.
    const auto bloated = quotes + juce::String::repeatedString ("\t", 32768 - quotes.length());
    ASSERT_EQ (bloated.getNumBytesAsUTF8(), 32768u);

    // Leaving out the manifest still counts as a successful write, so both times survive.
    ASSERT_TRUE (writeUpdateStateFile (file, { 1700000000000, 1700000000001, bloated }));
    EXPECT_LE (file.getSize(), maxStateFileBytes);

    const auto state = readUpdateStateFile (file);
    EXPECT_EQ (state.lastAttempt, 1700000000000);
    EXPECT_EQ (state.lastSuccess, 1700000000001);
    EXPECT_TRUE (state.manifest.isEmpty());
}

} // namespace
} // namespace vorn::updates
