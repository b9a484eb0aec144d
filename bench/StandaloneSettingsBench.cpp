#include "engine/VornProcessor.h"
#include "plugin/StandaloneSettings.h"

#include <JuceHeader.h>
#include <benchmark/benchmark.h>

namespace
{
// The standalone program's settings file as a first run leaves it (the default sound, about 700 KB),
// read at every start: by the program's own reader and, for comparison, by JUCE's properties file.
juce::File writeNormalSettingsFile (const juce::TemporaryFile& place)
{
    VornProcessor processor;
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    StandaloneSettings settings (place.getFile());
    settings.setValue ("filterState", state.toBase64Encoding());
    settings.setValue ("audioSetup", "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"default\"/>");
    settings.saveIfNeeded();
    return place.getFile();
}

void BM_StandaloneSettingsRead (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::TemporaryFile place (".settings");
    const auto file = writeNormalSettingsFile (place);
    for (auto _ : state)
    {
        StandaloneSettings settings (file);
        benchmark::DoNotOptimize (settings.getValue ("filterState").length());
    }
    state.counters["bytes"] = (double) file.getSize();
}
BENCHMARK (BM_StandaloneSettingsRead)->Unit (benchmark::kMillisecond);

void BM_JucePropertiesFileRead (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::TemporaryFile place (".settings");
    const auto file = writeNormalSettingsFile (place);
    for (auto _ : state)
    {
        juce::PropertiesFile settings (file, {});
        benchmark::DoNotOptimize (settings.getValue ("filterState").length());
    }
}
BENCHMARK (BM_JucePropertiesFileRead)->Unit (benchmark::kMillisecond);
} // namespace
