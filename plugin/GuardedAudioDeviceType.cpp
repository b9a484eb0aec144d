/*
 * Wraps the devices of another audio device type, so that one whose thread no longer calls back
 * can be left behind instead of closed. A successful open starts the inner device with the wrapper
 * as its callback; each block then goes to the current outer callback or becomes silence. Starting
 * and stopping only swap that outer callback through handOver, while open and close ask
 * innerIsStuck whether to keep or abandon the inner device. The audio callback and the controlling
 * methods share their state through atomics alone.
 */
#include "plugin/GuardedAudioDeviceType.h"

#include <atomic>
#include <functional>

namespace
{
/** One device of the guarded type (see GuardedAudioDeviceType). The inner device runs with this as
    its callback from open to close; start and stop only choose whom the blocks are handed to. */
class GuardedAudioDevice : public juce::AudioIODevice,
                           private juce::AudioIODeviceCallback
{
public:
    // The base class is initialised first, so the name and type are read before the pointer is
    // moved into inner.
    GuardedAudioDevice (std::unique_ptr<juce::AudioIODevice> device, std::function<juce::AudioIODevice*()> makeDevice)
        : juce::AudioIODevice (device->getName(), device->getTypeName()),
          inner (std::move (device)),
          makeInner (std::move (makeDevice))
    {
    }

    ~GuardedAudioDevice() override { close(); }

    juce::AudioIODevice* innerDevice() const noexcept { return inner.get(); }

    // From here on the queries allow for a null inner, which is the state after a stuck device was
    // abandoned and before open makes a new one.
    juce::StringArray getOutputChannelNames() override { return inner != nullptr ? inner->getOutputChannelNames() : juce::StringArray(); }
    juce::StringArray getInputChannelNames() override { return inner != nullptr ? inner->getInputChannelNames() : juce::StringArray(); }
    juce::Array<double> getAvailableSampleRates() override { return inner != nullptr ? inner->getAvailableSampleRates() : juce::Array<double>(); }
    juce::Array<int> getAvailableBufferSizes() override { return inner != nullptr ? inner->getAvailableBufferSizes() : juce::Array<int>(); }
    int getDefaultBufferSize() override { return inner != nullptr ? inner->getDefaultBufferSize() : 512; }

    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                       double sampleRate, int bufferSizeSamples) override
    {
        // The inner device closes itself before it opens again: never under a stuck thread, so a
        // stuck one is left behind and a fresh one opened.
        stop();
        if (innerIsStuck())
            abandonInner();
        if (inner == nullptr)
            inner.reset (makeInner());
        if (inner == nullptr)
            return "The audio device is no longer there.";

        auto error = inner->open (inputChannels, outputChannels, sampleRate, bufferSizeSamples);
        // A device that opened with an error is not started, so innerRunning stays false and a
        // later start only stops.
        innerRunning = false;
        if (error.isEmpty())
        {
            // The quiet time counts from here. Without this, a reopened device would be measured
            // from the last block of its earlier run.
            lastBlockMs = juce::Time::getMillisecondCounter();
            inner->start (this);
            innerRunning = true;
        }
        return error;
    }

    void close() override
    {
        // The outer callback is detached first, so it has been told of the stop before the inner
        // device is closed or abandoned.
        stop();
        if (inner == nullptr)
            return;
        if (innerIsStuck())
            abandonInner();
        else
            inner->close();
        innerRunning = false;
    }

    bool isOpen() override { return inner != nullptr && inner->isOpen(); }

    void start (juce::AudioIODeviceCallback* callback) override
    {
        if (callback == nullptr || ! innerRunning)
        {
            stop();
            return;
        }
        // Going on with the same callback would prepare it and then tell it that it had stopped,
        // although it still receives the blocks.
        if (callback == outer.load())
            return;
        // The new callback is prepared before handOver makes it visible to the audio thread, and
        // the previous one hears of its stop only after the swap.
        callback->audioDeviceAboutToStart (this);
        if (auto* previous = handOver (callback))
            previous->audioDeviceStopped();
    }

    void stop() override
    {
        if (auto* previous = handOver (nullptr))
            previous->audioDeviceStopped();
    }

    // The inner device plays from open to close, so playing also requires an outer callback.
    bool isPlaying() override { return outer.load() != nullptr && inner != nullptr && inner->isPlaying(); }
    juce::String getLastError() override { return inner != nullptr ? inner->getLastError() : juce::String(); }
    int getCurrentBufferSizeSamples() override { return inner != nullptr ? inner->getCurrentBufferSizeSamples() : 0; }
    double getCurrentSampleRate() override { return inner != nullptr ? inner->getCurrentSampleRate() : 0.0; }
    int getCurrentBitDepth() override { return inner != nullptr ? inner->getCurrentBitDepth() : 0; }
    juce::BigInteger getActiveOutputChannels() const override { return inner != nullptr ? inner->getActiveOutputChannels() : juce::BigInteger(); }
    juce::BigInteger getActiveInputChannels() const override { return inner != nullptr ? inner->getActiveInputChannels() : juce::BigInteger(); }
    int getOutputLatencyInSamples() override { return inner != nullptr ? inner->getOutputLatencyInSamples() : 0; }
    int getInputLatencyInSamples() override { return inner != nullptr ? inner->getInputLatencyInSamples() : 0; }
    int getXRunCount() const noexcept override { return inner != nullptr ? inner->getXRunCount() : -1; }

private:
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                                           int numSamples, const juce::AudioIODeviceCallbackContext& context) override
    {
        // Both marks are set before the outer callback runs, so they show that the device called,
        // even if that callback then takes long.
        lastBlockMs = juce::Time::getMillisecondCounter();
        blocks.fetch_add (1);

        // The count has to rise before outer is read. handOver swaps first and reads the count
        // second, so either it sees this call and waits, or this call already sees the new
        // callback.
        inCallback.fetch_add (1);
        if (auto* callback = outer.load())
            callback->audioDeviceIOCallbackWithContext (inputs, numInputs, outputs, numOutputs, numSamples, context);
        else
            for (int i = 0; i < numOutputs; ++i)
                if (outputs[i] != nullptr)
                    juce::zeromem (outputs[i], sizeof (float) * (size_t) numSamples);
        inCallback.fetch_sub (1);
    }

    // The inner device's own start and stop are not passed on; the outer callback hears of them
    // from start and stop above.
    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}

    void audioDeviceError (const juce::String& message) override
    {
        // Errors are counted like blocks, so handOver waits for them too. A counter rather than a
        // flag allows both calls to overlap.
        inCallback.fetch_add (1);
        if (auto* callback = outer.load())
            callback->audioDeviceError (message);
        inCallback.fetch_sub (1);
    }

    /** Makes the given callback the one the blocks go to and returns the one before, once the audio
        thread has left it (the audio thread takes no lock: it announces itself in inCallback). */
    juce::AudioIODeviceCallback* handOver (juce::AudioIODeviceCallback* callback)
    {
        auto* previous = outer.exchange (callback);
        // The wait ends after 2000 sleeps of 1 ms, so a callback that never returns cannot hang
        // the caller.
        for (int waited = 0; inCallback.load() != 0 && waited < 2000; ++waited)
            juce::Thread::sleep (1);
        return previous;
    }

    /** True when the running inner device has not called back lately and does not within the grace. */
    bool innerIsStuck() const
    {
        if (! innerRunning)
            return false;
        const auto quietFor = [this] { return juce::Time::getMillisecondCounter() - lastBlockMs.load(); };
        // A device that called recently is cleared at once, so an ordinary close does not pay for
        // the grace period below.
        if (quietFor() < GuardedAudioDeviceType::quietLimitMs)
            return false;
        const auto blocksBefore = blocks.load();
        const auto waitStart = juce::Time::getMillisecondCounter();
        while (juce::Time::getMillisecondCounter() - waitStart < GuardedAudioDeviceType::closeGraceMs)
        {
            juce::Thread::sleep (5);
            // One new block within the grace proves that the thread is alive, so a device that was
            // merely late is kept.
            if (blocks.load() != blocksBefore)
                return false;
        }
        return true;
    }

    /** Takes the callback away from a stuck inner device and leaves the device to its thread: closing
        it would pull the stream from under that thread. */
    void abandonInner()
    {
        inner->stop();
        // Released without being deleted: the object stays allocated because its thread may still
        // use it. inner is null afterwards, which makes the next open call makeInner.
        [[maybe_unused]] auto* abandoned = inner.release();
        innerRunning = false;
    }

    std::unique_ptr<juce::AudioIODevice> inner;
    std::function<juce::AudioIODevice*()> makeInner;
    std::atomic<juce::AudioIODeviceCallback*> outer { nullptr };
    std::atomic<int> inCallback { 0 };
    // Not atomic, because the audio callback does not touch it.
    bool innerRunning = false;
    std::atomic<juce::uint32> lastBlockMs { 0 };
    std::atomic<juce::uint64> blocks { 0 };
};
} // namespace

GuardedAudioDeviceType::GuardedAudioDeviceType (std::unique_ptr<juce::AudioIODeviceType> innerType)
    : juce::AudioIODeviceType (innerType->getTypeName()),
      inner (std::move (innerType))
{
    inner->addListener (this);
}

GuardedAudioDeviceType::~GuardedAudioDeviceType()
{
    inner->removeListener (this);
}

void GuardedAudioDeviceType::scanForDevices()
{
    inner->scanForDevices();
}

juce::StringArray GuardedAudioDeviceType::getDeviceNames (bool wantInputNames) const
{
    return inner->getDeviceNames (wantInputNames);
}

int GuardedAudioDeviceType::getDefaultDeviceIndex (bool forInput) const
{
    return inner->getDefaultDeviceIndex (forInput);
}

int GuardedAudioDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    // The inner type knows only the devices it made itself, so the wrapper is taken off before
    // asking.
    if (auto* guarded = dynamic_cast<GuardedAudioDevice*> (device))
        if (auto* innerDevice = guarded->innerDevice())
            return inner->getIndexOfDevice (innerDevice, asInput);
    // An abandoned device keeps its name.
    if (device != nullptr)
        return getDeviceNames (asInput).indexOf (device->getName());
    return -1;
}

bool GuardedAudioDeviceType::hasSeparateInputsAndOutputs() const
{
    return inner->hasSeparateInputsAndOutputs();
}

juce::AudioIODevice* GuardedAudioDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName)
{
    std::unique_ptr<juce::AudioIODevice> device (inner->createDevice (outputDeviceName, inputDeviceName));
    if (device == nullptr)
        return nullptr;
    // The factory keeps a plain pointer to the inner type, so this type object has to outlive any
    // device that may still be opened.
    auto* type = inner.get();
    return new GuardedAudioDevice (std::move (device), [type, outputDeviceName, inputDeviceName]
                                   { return type->createDevice (outputDeviceName, inputDeviceName); });
}

void GuardedAudioDeviceType::audioDeviceListChanged()
{
    // The inner type reports its list changes to this object, which repeats them to its own
    // listeners.
    callDeviceChangeListeners();
}
