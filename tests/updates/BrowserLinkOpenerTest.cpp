#include "updates/BrowserLinkOpener.h"
#include "updates/TrustedUpdateLink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace
{
/** Puts a stand-in "xdg-open" first on PATH that writes each argument it receives, NUL-terminated,
    into a file; restores PATH afterwards. */
struct StandInXdgOpen
{
    StandInXdgOpen()
    {
        folder.createDirectory();
        const auto script = folder.getChildFile ("xdg-open");
        // The script writes to a ".part" file and renames it when done, so the file the test waits
        // for appears only once it is complete.
        script.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \""
                                + argumentsFile.getFullPathName() + ".part\"\nmv \""
                                + argumentsFile.getFullPathName() + ".part\" \""
                                + argumentsFile.getFullPathName() + "\"\n",
                                false, false, "\n");
        script.setExecutePermission (true);
        oldPath = std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "";
        ::setenv ("PATH", (folder.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    ~StandInXdgOpen()
    {
        ::setenv ("PATH", oldPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    /** The arguments the stand-in received, waiting up to 10 s for it to run. */
    juce::StringArray waitForArguments() const
    {
        // 1000 waits of 10 ms make the 10 s. If the file never comes, nothing is loaded and the
        // list stays empty, which fails the callers' size check.
        for (int i = 0; i < 1000 && ! argumentsFile.existsAsFile(); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        juce::MemoryBlock bytes;
        argumentsFile.loadFileAsData (bytes);
        juce::StringArray arguments;
        const auto* data = static_cast<const char*> (bytes.getData());
        size_t start = 0;

        // Each NUL ends one argument, so "a\0b\0" gives "a" and "b", and an empty argument is
        // kept. An argument cannot itself contain a NUL, which makes the split exact.
        for (size_t i = 0; i < bytes.getSize(); ++i)
            if (data[i] == '\0')
            {
                arguments.add (juce::String::fromUTF8 (data + start, (int) (i - start)));
                start = i + 1;
            }

        return arguments;
    }

    // The random name keeps test runs apart. It is declared before argumentsFile, whose
    // initialiser uses it.
    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("tindrel-xdg-open-" + juce::Uuid().toString()) };
    juce::File argumentsFile { folder.getChildFile ("arguments") };
    juce::String oldPath;
};
} // namespace

TEST (BrowserLinkOpenerTest, LinkArrivesAsOneArgumentAndNoShellRunsIt)
{
    StandInXdgOpen standIn;
    // A shell that expanded either touch command in the link would create this file.
    const auto marker = standIn.folder.getChildFile ("substituted");
    const juce::String link = "https://updates.tindrel.localhost/x$(touch " + marker.getFullPathName()
                              + ");`touch " + marker.getFullPathName() + "`|a&b 'q' \"d\"";

    ASSERT_TRUE (vorn::updates::openLinkInBrowser (link));

    const auto arguments = standIn.waitForArguments();
    ASSERT_EQ (arguments.size(), 1);
    EXPECT_EQ (arguments[0], link);
    EXPECT_FALSE (marker.exists());
}

TEST (BrowserLinkOpenerTest, TrustedLinkWithShellCharactersArrivesWhole)
{
    // A link that the update rules trust may still hold characters a shell would act on; they reach
    // the program unchanged as its one argument.
    StandInXdgOpen standIn;
    const juce::String link = "https://updates.tindrel.localhost/notes;x&&y(1)!*?a=b,c:d%20e";
    // Asserted first, so that the test stops if the rules no longer accept this link.
    ASSERT_TRUE (vorn::updates::isTrustedUpdateLink (link, "updates.tindrel.localhost")) << link;

    ASSERT_TRUE (vorn::updates::openLinkInBrowser (link));

    const auto arguments = standIn.waitForArguments();
    ASSERT_EQ (arguments.size(), 1);
    EXPECT_EQ (arguments[0], link);
}
