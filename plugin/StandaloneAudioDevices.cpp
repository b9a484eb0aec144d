#include "plugin/StandaloneAudioDevices.h"

#include "plugin/AlsaOwnRate.h"
#include "plugin/GuardedAudioDeviceType.h"

namespace standaloneaudio
{
namespace
{
constexpr const char* jackTypeName = "JACK";
constexpr const char* alsaTypeName = "ALSA";

void scanAll (juce::AudioDeviceManager& manager)
{
    for (auto* type : manager.getAvailableDeviceTypes())
        type->scanForDevices();
}

/** Puts the guard (GuardedAudioDeviceType) round the manager's ALSA type, where it stands in the
    manager's list. The types are JUCE's own, ALSA then JACK, made and scanned by the first call that
    needed them (JUCE's standalone window, as it set the manager up): the guarded type keeps that scan,
    so the devices are not scanned a second time. The manager has no call that hands a type over without
    deleting it, so its list is changed in place: the same length and order keep the set-up it remembers
    for each type in step, and the manager, which listens to the inner type, hears its changes as before. */
void guardAlsaType (juce::AudioDeviceManager& manager)
{
    auto& types = const_cast<juce::OwnedArray<juce::AudioIODeviceType>&> (manager.getAvailableDeviceTypes());

    for (int i = 0; i < types.size(); ++i)
    {
        auto* type = types.getUnchecked (i);
        if (type->getTypeName() == alsaTypeName && dynamic_cast<GuardedAudioDeviceType*> (type) == nullptr)
            types.set (i, new GuardedAudioDeviceType (std::unique_ptr<juce::AudioIODeviceType> (type)), false);
    }
}

/** The default device (ALSA's), at its own rate when it has one: a plug-in in front of a sound server
    would otherwise resample from the lowest rate at or above 44.1 kHz. */
void openDefaultDevice (juce::AudioDeviceManager& manager, int outputChannels)
{
    juce::AudioDeviceManager::AudioDeviceSetup atOwnRate;
    atOwnRate.sampleRate = alsaDefaultOwnRate();
    manager.initialise (0, outputChannels, nullptr, false, {}, &atOwnRate);
}
} // namespace

const juce::AudioDeviceManager::AudioDeviceSetup& nothingOpenedSetup()
{
    static const auto setup = []
    {
        juce::AudioDeviceManager::AudioDeviceSetup s;
        s.outputDeviceName = "(no device before the program's own set-up)";
        return s;
    }();
    return setup;
}

void openDevices (juce::AudioDeviceManager& manager, int outputChannels, const juce::XmlElement* savedSetup)
{
    manager.closeAudioDevice();
    guardAlsaType (manager);

    if (savedSetup != nullptr)
    {
        manager.initialise (0, outputChannels, savedSetup, true);
        return;
    }

    // The first start: a running JACK server's output is the default (and is kept as the user's set-up).
    for (auto* type : manager.getAvailableDeviceTypes())
    {
        const auto outputs = type->getDeviceNames (false);
        if (type->getTypeName() != jackTypeName || outputs.isEmpty())
            continue;
        juce::XmlElement jack ("DEVICESETUP");
        jack.setAttribute ("deviceType", jackTypeName);
        jack.setAttribute ("audioOutputDeviceName", outputs[juce::jmax (0, type->getDefaultDeviceIndex (false))]);
        jack.setAttribute ("audioInputDeviceName", juce::String());
        if (manager.initialise (0, outputChannels, &jack, false).isEmpty() && deviceRunning (manager))
            return;
        manager.initialiseWithDefaultDevices (0, 0); // forgets the JACK set-up that did not open
    }

    openDefaultDevice (manager, outputChannels);
}

bool reopenDevices (juce::AudioDeviceManager& manager, int outputChannels)
{
    const auto chosen = manager.createStateXml();
    manager.closeAudioDevice();
    scanAll (manager);
    if (chosen != nullptr)
        manager.initialise (0, outputChannels, chosen.get(), false);
    else
        openDefaultDevice (manager, outputChannels);
    return deviceRunning (manager);
}

bool deviceRunning (juce::AudioDeviceManager& manager)
{
    auto* device = manager.getCurrentAudioDevice();
    return device != nullptr && device->isOpen() && device->isPlaying();
}

juce::String describeCurrentDevice (juce::AudioDeviceManager& manager)
{
    auto* device = manager.getCurrentAudioDevice();
    if (device == nullptr)
        return {};
    return device->getName() + " (" + device->getTypeName() + ")";
}

} // namespace standaloneaudio
