#pragma once

// Tests of a full or read-only file system: this test program runs again as a helper process inside
// a private mount namespace, where a set-up script mounts small tmpfs file systems that vanish with
// the namespace. Where private mounts are not allowed the caller skips with the reason.

#include "tests/updates/ChildProcessSupport.h"

#include <JuceHeader.h>

#include <cstdio>
#include <vector>

namespace userfilestest
{

/** Writes a file "filler" into folder until its file system has no room left. */
inline juce::File fillFileSystem (const juce::File& folder)
{
    const auto filler = folder.getChildFile ("filler");

    if (std::FILE* out = std::fopen (filler.getFullPathName().toRawUTF8(), "wb"))
    {
        std::setvbuf (out, nullptr, _IONBF, 0);
        const std::vector<char> chunk (4096, 'x');
        while (std::fwrite (chunk.data(), 1, chunk.size(), out) == chunk.size()) {}
        std::fclose (out);
    }

    return filler;
}

struct PrivateMountRun
{
    bool allowed = false;
    juce::String skipReason;
    vorn::updates::test::ProgramResult result;
};

/** Runs the shell script setup with the folders as $1, $2, ... inside a private mount namespace (it
    exits 77 when a mount is refused), then the helper test helperFilter of this program with
    helperArgument on its command line. */
inline PrivateMountRun runInPrivateMounts (const juce::String& setup, const juce::StringArray& folders,
                                           const juce::String& helperFilter, const juce::String& helperArgument)
{
    PrivateMountRun run;
    const auto unshare = vorn::updates::test::findProgram ("unshare");

    if (unshare.isEmpty())
    {
        run.skipReason = "no unshare program: a full or read-only file system needs a private mount namespace";
        return run;
    }

    juce::StringArray arguments { unshare, "--mount", "--propagation", "private", "sh", "-c",
                                  setup + "\nshift " + juce::String (folders.size()) + "\nexec \"$@\"", "sh" };
    arguments.addArray (folders);
    arguments.addArray ({ vorn::updates::test::getTestProgramPath(), "--gtest_filter=" + helperFilter, helperArgument });

    run.result = vorn::updates::test::runProgram (arguments, 60000);
    const auto suite = helperFilter.upToFirstOccurrenceOf (".", false, false);

    if (run.result.started && run.result.finished
        && (run.result.exitCode == 77 || (run.result.exitCode != 0 && ! run.result.output.contains (suite))))
    {
        run.skipReason = "private mounts are not allowed here: " + run.result.output;
        return run;
    }

    run.allowed = true;
    return run;
}

} // namespace userfilestest
