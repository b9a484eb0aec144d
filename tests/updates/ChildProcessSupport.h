#pragma once

// Helpers for tests that start this test program again as a helper process. A helper test is
// registered only when the program's command line carries its flag, so normal runs never list it.

#include <JuceHeader.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vorn::updates::test
{

/** The arguments of this process, read from /proc (usable before main runs). */
inline std::vector<std::string> readOwnCommandLine()
{
    std::ifstream file ("/proc/self/cmdline", std::ios::binary);
    const std::string all ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());

    std::vector<std::string> arguments;
    size_t start = 0;

    while (start < all.size())
    {
        const auto end = all.find ('\0', start);
        arguments.push_back (all.substr (start, end == std::string::npos ? std::string::npos : end - start));

        if (end == std::string::npos)
            break;

        start = end + 1;
    }

    return arguments;
}

/** The text after "prefix" of the first argument that starts with it; empty when there is none. */
inline std::string findCommandLineValue (const std::string& prefix)
{
    for (const auto& argument : readOwnCommandLine())
        if (argument.rfind (prefix, 0) == 0)
            return argument.substr (prefix.size());

    return {};
}

inline bool hasCommandLineFlag (const std::string& flag)
{
    for (const auto& argument : readOwnCommandLine())
        if (argument == flag)
            return true;

    return false;
}

/** Full path of a program found on PATH, or an empty string. */
inline juce::String findProgram (const juce::String& name)
{
    const auto* path = std::getenv ("PATH");

    for (const auto& folder : juce::StringArray::fromTokens (path != nullptr ? path : "/usr/bin:/bin", ":", ""))
        if (const auto candidate = juce::File (folder).getChildFile (name); folder.isNotEmpty() && candidate.existsAsFile())
            return candidate.getFullPathName();

    return {};
}

struct ProgramResult
{
    bool started = false;
    bool finished = false;
    juce::uint32 exitCode = 0;
    juce::String output;
};

/** Runs a program with an argument list (no shell), collecting stdout and stderr. */
inline ProgramResult runProgram (const juce::StringArray& arguments, int timeoutMs = 30000)
{
    ProgramResult result;
    juce::ChildProcess process;

    if (! process.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return result;

    result.started = true;
    result.output = process.readAllProcessOutput();
    result.finished = process.waitForProcessToFinish (timeoutMs);

    if (! result.finished)
        process.kill();
    else
        result.exitCode = process.getExitCode();

    return result;
}

inline juce::String getTestProgramPath()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
}

} // namespace vorn::updates::test
