// Benchmark main: JUCE's GUI-level initialisation (the editor benchmarks build and paint components)
// and a private temporary home, so that nothing reads or writes the real user folders.
#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include "tests/WindowManagerAtoms.h"

#include <cstdlib>
#include <string>

int main (int argc, char** argv)
{
    char homeTemplate[] = "/tmp/tindrel-bench-home-XXXXXX";
    const char* home = ::mkdtemp (homeTemplate);
    if (home == nullptr)
        return 2;

    ::setenv ("HOME", home, 1);
    ::setenv ("XDG_CONFIG_HOME", (std::string (home) + "/.config").c_str(), 1);

    guitest::createWindowManagerAtoms(); // before JUCE looks them up, for the benchmark that shows a window

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);
        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            result = 1;
        else
            benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    juce::File (home).deleteRecursively();
    return result;
}
