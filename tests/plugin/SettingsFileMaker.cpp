// Prepares and reads the standalone program's settings file for the window tests:
//   settings_maker write FILE SCALE   writes a settings file whose sound has the interface size SCALE
//   settings_maker scale FILE         prints the interface size of the sound in a settings file
#include <JuceHeader.h>

#include "engine/VornProcessor.h"
#include "plugin/StandaloneSettings.h"

#include <charconv>
#include <cstdio>
#include <cstring>

int main (int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::String command (argv[1]);
    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    if (command == "write" && argc == 4)
    {
        int scale = 0;
        if (std::from_chars (argv[3], argv[3] + std::strlen (argv[3]), scale).ec != std::errc())
            return 2;
        VornProcessor processor;
        processor.uiScale.exchange (scale);
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        StandaloneSettings settings (file);
        settings.setValue ("filterState", state.toBase64Encoding());
        return settings.saveIfNeeded() ? 0 : 1;
    }

    if (command == "scale")
    {
        const StandaloneSettings settings (file);
        juce::MemoryBlock state;
        if (! state.fromBase64Encoding (settings.getValue ("filterState")))
            return 1;
        VornProcessor processor;
        processor.setStateInformation (state.getData(), (int) state.getSize());
        std::printf ("%d\n", processor.uiScale.load());
        return 0;
    }
    return 2;
}
