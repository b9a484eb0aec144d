/*
 * Gives tests a process-wide comma decimal separator for the lifetime of one object, then puts
 * back the "C" locale. Every failure on the way just leaves isActive() false, so a test must ask
 * before relying on the comma.
 */
#pragma once

#include <JuceHeader.h>

#include <clocale>
#include <cstdlib>

namespace statetest
{

// Switches the process to a locale whose decimal separator is a comma, building one into a private
// folder with localedef when the system has none installed.
class CommaLocale
{
public:
    explicit CommaLocale (const juce::File& scratch)
    {
        for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR" })
            if (activate (name))
                return;

        const auto localeFolder = scratch.getChildFile ("locales");
        if (! localeFolder.createDirectory().wasOk())
            return;

        juce::ChildProcess localedef;
        const juce::StringArray args { "localedef", "-i", "de_DE", "-f", "UTF-8",
                                       localeFolder.getChildFile ("de_DE.UTF-8").getFullPathName() };
        if (! localedef.start (args) || ! localedef.waitForProcessToFinish (60000))
            return;

        ::setenv ("LOCPATH", localeFolder.getFullPathName().toRawUTF8(), 1);
        // The C library looks in LOCPATH while loading a locale, so it is set before activate. The
        // flag makes the destructor remove the variable only if it was set here.
        usedLocPath = true;
        activate ("de_DE.UTF-8");
    }

    ~CommaLocale()
    {
        std::setlocale (LC_ALL, "C");
        if (usedLocPath)
            ::unsetenv ("LOCPATH");
    }

    bool isActive() const { return active; }

private:
    bool activate (const char* name)
    {
        if (std::setlocale (LC_ALL, name) == nullptr)
            return false;
        // A locale can load and still use a point, so the separator itself decides; a wrong one is
        // undone at once.
        active = std::localeconv()->decimal_point[0] == ',';
        if (! active)
            std::setlocale (LC_ALL, "C");
        return active;
    }

    bool active = false;
    bool usedLocPath = false;
};

} // namespace statetest
