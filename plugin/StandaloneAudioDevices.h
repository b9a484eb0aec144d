#pragma once

#include <JuceHeader.h>

/** The standalone program's audio devices: the device types it offers and what it opens at start. */
namespace standaloneaudio
{

/** A set-up naming a device no type has: JUCE's standalone window opens nothing with it, so that
    openDevices can open the real device once, with the guarded types. */
const juce::AudioDeviceManager::AudioDeviceSetup& nothingOpenedSetup();

/** Takes the device types JUCE gave the manager, ALSA and JACK in that order, as JUCE's standalone
    window has scanned them (they are scanned once, here only when nothing has yet), guards ALSA's (see
    GuardedAudioDeviceType) and opens the saved set-up (falling back to the default device when it
    cannot be opened). Without a saved set-up (the first start) it opens the JACK server's output when a
    server runs, otherwise ALSA's default device at its own rate (alsaDefaultOwnRate) when it has one. */
void openDevices (juce::AudioDeviceManager& manager, int outputChannels, const juce::XmlElement* savedSetup);

/** Scans every type again and opens the set-up the user chose (the default device when none was
    chosen) after closing the current device: how a lost output is reopened. True when a device runs. */
bool reopenDevices (juce::AudioDeviceManager& manager, int outputChannels);

/** True when a device is open and started. */
bool deviceRunning (juce::AudioDeviceManager& manager);

/** "system (JACK)": the current device's name and type, empty when there is none. */
juce::String describeCurrentDevice (juce::AudioDeviceManager& manager);

} // namespace standaloneaudio
