#include "plugin/AudioOutputWatch.h"

#include "plugin/StandaloneAudioDevices.h"

const char* const AudioOutputWatch::noOutputText = "No audio output: choose one in Options > Audio/MIDI Settings.";

AudioOutputWatch::AudioOutputWatch (juce::AudioDeviceManager& managerToWatch, std::function<std::uint64_t()> blockCount,
                                    int outputs, Page pageToTell)
    : manager (managerToWatch),
      blocks (std::move (blockCount)),
      outputChannels (outputs),
      page (std::move (pageToTell))
{
    startTimer (checkEveryMs);
}

AudioOutputWatch::~AudioOutputWatch()
{
    stopTimer();
}

void AudioOutputWatch::timerCallback()
{
    const auto now = juce::Time::getMillisecondCounter();
    const auto change = state.check (now, standaloneaudio::deviceRunning (manager), blocks());

    // A reopened device that runs is found running by a later check.
    if (state.reopenDue (now))
        standaloneaudio::reopenDevices (manager, outputChannels);

    // The loss is said by the standing notice alone, which shows at once and stays while it lasts.
    page.notice (state.isLost() ? juce::String (noOutputText) : juce::String());

    if (change == AudioOutputState::Change::back)
        page.post ("Audio output is back: " + standaloneaudio::describeCurrentDevice (manager) + ".");
}
