#pragma once

#include <JuceHeader.h>

#include "plugin/AudioOutputState.h"

#include <functional>

/** Watches the standalone program's audio output twice a second. When it stops delivering audio (no
    device, a device that failed to open, a server that went away) the page is told so, with what
    to do; while it is lost the chosen set-up is reopened every few seconds, and when it runs again
    the page is told that too. Message thread only. */
class AudioOutputWatch : private juce::Timer
{
public:
    /** What the page says while no output runs (status line, settings page and MIDI learn). */
    static const char* const noOutputText;

    struct Page
    {
        std::function<void (const juce::String&)> post;   // a status line message ("Audio output is back: ...")
        std::function<void (const juce::String&)> notice; // the standing notice, empty while output runs (the
                                                          // status line shows a new one at once)
    };

    /** blockCount reads the processor's audio block counter (the processor may be replaced). */
    AudioOutputWatch (juce::AudioDeviceManager& manager, std::function<std::uint64_t()> blockCount,
                      int outputChannels, Page page);
    ~AudioOutputWatch() override;

    static constexpr int checkEveryMs = 500;

private:
    void timerCallback() override;

    juce::AudioDeviceManager& manager;
    std::function<std::uint64_t()> blocks;
    const int outputChannels;
    Page page;
    AudioOutputState state;
};
