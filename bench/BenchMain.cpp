// Benchmark main: JUCE's GUI-level initialisation (the editor benchmarks build and paint components)
// and a private temporary home, so that nothing reads or writes the real user folders. The environment
// variable TINDREL_BENCH_LEVEL (baseline, avx2, avx2Fma, avx512) lowers the engine's instruction level
// for the whole run, to measure each level with one binary.
#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include "engine/dsp/InstructionLevel.h"
#include "tests/WindowManagerAtoms.h"

#include <cstdlib>
#include <cstdio>
#include <optional>
#include <string>

int main (int argc, char** argv)
{
    char homeTemplate[] = "/tmp/tindrel-bench-home-XXXXXX";
    const char* home = ::mkdtemp (homeTemplate);
    if (home == nullptr)
        return 2;

    ::setenv ("HOME", home, 1);
    ::setenv ("XDG_CONFIG_HOME", (std::string (home) + "/.config").c_str(), 1);

    std::optional<vorn::InstructionLevelSetting> level;
    if (const char* name = std::getenv ("TINDREL_BENCH_LEVEL"); name != nullptr)
    {
        for (int l = 0; l <= (int) vorn::InstructionLevel::avx512; ++l)
            if (std::string (name) == vorn::instructionLevelName ((vorn::InstructionLevel) l))
                level.emplace ((vorn::InstructionLevel) l);
        if (! level.has_value())
        {
            std::fprintf (stderr, "TINDREL_BENCH_LEVEL takes baseline, avx2, avx2Fma or avx512\n");
            return 2;
        }
        std::fprintf (stderr, "instruction level: %s\n", vorn::instructionLevelName (vorn::instructionLevel()));
    }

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
