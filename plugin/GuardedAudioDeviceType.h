#pragma once

#include <JuceHeader.h>

#include <memory>

/** A device type (ALSA's) whose devices are never closed under a stuck audio thread.

    When a sound server behind an ALSA device goes away (JACK through ALSA's jack plug-in), JUCE's
    ALSA thread can wait for ever inside libasound. JUCE's ALSA device then closes the stream under
    that thread after 400 ms, and the thread crashes inside libasound as it wakes. A guarded device
    keeps its inner device started from open to close and counts the inner device's callbacks; when
    it must close (or reopen) and no callback came for a while, it stops the inner device's callback
    and abandons it instead of closing it: the stream stays with the stuck thread until the process
    ends, and a reopen gets a new inner device. Everything else is handed to the inner type and
    device unchanged. */
class GuardedAudioDeviceType : public juce::AudioIODeviceType,
                               private juce::AudioIODeviceType::Listener
{
public:
    explicit GuardedAudioDeviceType (std::unique_ptr<juce::AudioIODeviceType> inner);
    ~GuardedAudioDeviceType() override;

    void scanForDevices() override;
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override;
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

    /** How long a started device may go without a callback before it counts as stuck, and how much
        longer closing waits for one. */
    static constexpr juce::uint32 quietLimitMs = 200;
    static constexpr juce::uint32 closeGraceMs = 200;

private:
    void audioDeviceListChanged() override;

    std::unique_ptr<juce::AudioIODeviceType> inner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuardedAudioDeviceType)
};
