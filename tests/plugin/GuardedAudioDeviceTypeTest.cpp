/*
 * Tests the guard that stands between the program's audio callback and a real device, using a fake
 * device type whose blocks are delivered by hand. Fixture hands the fake type to the guard and
 * keeps a plain pointer to it, so a test can work the guarded device from the outside and deliver
 * blocks from the inside. Whether a block came recently decides how closing goes: a live inner
 * device is closed and later destroyed, a silent one is left behind. The logs outlive the devices
 * and show which of the two happened.
 */
#include "plugin/GuardedAudioDeviceType.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
/** What happened to one fake device; kept by the test, so that it outlives an abandoned device. */
struct DeviceLog
{
    // Stops count only when a callback was really taken away, so repeated calls do not raise the
    // number.
    int opens = 0, closes = 0, starts = 0, stops = 0;
    bool destroyed = false;
};

/** A device whose blocks the test delivers by hand: one that is not told to deliver is stuck. */
class FakeDevice : public juce::AudioIODevice
{
public:
    explicit FakeDevice (DeviceLog& l) : juce::AudioIODevice ("fake out", "Fake"), log (l) {}
    ~FakeDevice() override { log.destroyed = true; }

    juce::StringArray getOutputChannelNames() override { return { "1", "2" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 64 }; }
    int getDefaultBufferSize() override { return 64; }
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override
    {
        ++log.opens;
        opened = true;
        return {};
    }
    void close() override
    {
        // Closing a started device therefore logs a stop as well as a close.
        stop();
        ++log.closes;
        opened = false;
    }
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback* c) override
    {
        ++log.starts;
        // The callback is told before it is stored, so it cannot receive a block before it has
        // prepared itself.
        if (c != nullptr)
            c->audioDeviceAboutToStart (this);
        callback = c;
    }
    void stop() override
    {
        if (callback == nullptr)
            return;
        ++log.stops;
        // The member is cleared before the callback hears of the stop, so a nested call to stop()
        // returns at once instead of notifying twice.
        auto* old = callback;
        callback = nullptr;
        old->audioDeviceStopped();
    }
    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return 64; }
    double getCurrentSampleRate() override { return 48000.0; }
    int getCurrentBitDepth() override { return 32; }
    // The value 3 sets bits 0 and 1, the two output channels.
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return 0; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    /** One block of ones, as a sound system's thread would ask for it. */
    void deliver (std::vector<float>& left, std::vector<float>& right)
    {
        // Ones show who wrote the buffer last: 0.5 means the receiver did, 0.0 means the guard
        // silenced it, and 1.0 means nobody touched it.
        std::fill (left.begin(), left.end(), 1.0f);
        std::fill (right.begin(), right.end(), 1.0f);
        float* outputs[] = { left.data(), right.data() };
        if (callback != nullptr)
            callback->audioDeviceIOCallbackWithContext (nullptr, 0, outputs, 2, (int) left.size(), {});
    }

private:
    DeviceLog& log;
    bool opened = false;
    juce::AudioIODeviceCallback* callback = nullptr;
};

class FakeType : public juce::AudioIODeviceType
{
public:
    FakeType() : juce::AudioIODeviceType ("Fake") {}
    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool input) const override { return input ? juce::StringArray() : juce::StringArray ("fake out"); }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* d, bool input) const override { return d != nullptr && ! input ? 0 : -1; }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String&, const juce::String&) override
    {
        // Each log is allocated on its own because the device keeps a reference to it, which must
        // stay valid when the vector grows.
        logs.push_back (std::make_unique<DeviceLog>());
        devices.push_back (new FakeDevice (*logs.back()));
        return devices.back();
    }

    std::vector<std::unique_ptr<DeviceLog>> logs;
    std::vector<FakeDevice*> devices; // not owned: the guarded devices own them, unless abandoned
};

/** Counts the blocks and stops that reach the program's side. */
struct Receiver : juce::AudioIODeviceCallback
{
    int blocks = 0, aboutToStart = 0, stopped = 0;
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        ++blocks;
        for (int i = 0; i < numOutputs; ++i)
            juce::FloatVectorOperations::fill (outputs[i], 0.5f, numSamples);
    }
    void audioDeviceAboutToStart (juce::AudioIODevice*) override { ++aboutToStart; }
    void audioDeviceStopped() override { ++stopped; }
};

struct Fixture
{
    // The order of these members matters: the pointer is taken before the guard becomes its owner,
    // and the guarded device, declared after the type, is destroyed before it.
    FakeType* fake = new FakeType();
    GuardedAudioDeviceType type { std::unique_ptr<juce::AudioIODeviceType> (fake) };
    std::unique_ptr<juce::AudioIODevice> device { type.createDevice ("fake out", {}) };
    std::vector<float> left = std::vector<float> (64), right = std::vector<float> (64);

    void openAndStart (Receiver& receiver)
    {
        // Channel mask 0 asks for no inputs and 3 for both outputs; an empty string means success.
        // A failed assertion here leaves only this helper, not the calling test.
        ASSERT_TRUE (device->open (0, 3, 48000.0, 64).isEmpty());
        device->start (&receiver);
    }
    void deliverFrom (size_t innerIndex) { fake->devices[innerIndex]->deliver (left, right); }
    /** Ends the guarded device, then frees the inner devices it abandoned (the program leaves them to
        the process's end; the test must not leak them). */
    void freeAbandoned()
    {
        // The guarded device has to go first: it may still destroy its inner device, and only
        // afterwards does an unset destroyed flag mark one that was abandoned.
        device = nullptr;
        for (size_t i = 0; i < fake->devices.size(); ++i)
            if (! fake->logs[i]->destroyed)
            {
                fake->devices[i]->stop();
                delete fake->devices[i];
            }
    }
};

TEST (GuardedAudioDeviceTypeTest, BlocksReachTheProgramOnlyWhileStartedAndSilenceOtherwise)
{
    Fixture f;
    Receiver receiver;
    ASSERT_NE (f.device, nullptr);
    EXPECT_EQ (f.device->getTypeName(), "Fake");
    EXPECT_EQ (f.type.getTypeName(), "Fake");
    EXPECT_EQ (f.type.getIndexOfDevice (f.device.get(), false), 0);

    f.openAndStart (receiver);
    EXPECT_EQ (receiver.aboutToStart, 1);
    f.deliverFrom (0);
    EXPECT_EQ (receiver.blocks, 1);
    EXPECT_EQ (f.left[10], 0.5f);

    f.device->stop();
    EXPECT_EQ (receiver.stopped, 1);
    // The inner device still holds the guard's callback after the outer stop. Without it the
    // buffer would keep its ones rather than turn to zeros.
    f.deliverFrom (0);
    EXPECT_EQ (receiver.blocks, 1) << "no block after stop";
    EXPECT_EQ (f.left[10], 0.0f) << "the device gets silence";
    EXPECT_EQ (f.fake->logs[0]->closes, 0) << "stopping keeps the inner device running";
    f.device->close();
    f.freeAbandoned();
}

TEST (GuardedAudioDeviceTypeTest, ARunningDeviceIsClosedAtOnceAndAStuckOneIsAbandonedNotClosed)
{
    {
        Fixture f;
        Receiver receiver;
        f.openAndStart (receiver);
        // This block is what makes the device count as running, so the close that follows has no
        // reason to wait.
        f.deliverFrom (0);
        const auto start = juce::Time::getMillisecondCounter();
        f.device->close();
        EXPECT_LT (juce::Time::getMillisecondCounter() - start, GuardedAudioDeviceType::quietLimitMs) << "no waiting";
        EXPECT_EQ (f.fake->logs[0]->closes, 1);
        EXPECT_EQ (receiver.stopped, 1);
        f.device = nullptr;
        EXPECT_TRUE (f.fake->logs[0]->destroyed);
    }
    {
        Fixture f;
        Receiver receiver;
        f.openAndStart (receiver);
        f.deliverFrom (0);
        // The extra 50 ms puts the last block clearly beyond the quiet limit. Nothing delivers
        // another during the close, so the whole grace period runs out.
        juce::Thread::sleep ((int) GuardedAudioDeviceType::quietLimitMs + 50); // the thread is stuck from here
        const auto start = juce::Time::getMillisecondCounter();
        f.device->close();
        const auto took = juce::Time::getMillisecondCounter() - start;
        // The 10 ms below allows for coarse timers, the second above for a busy machine.
        EXPECT_GE (took, GuardedAudioDeviceType::closeGraceMs - 10) << "it waited for a block";
        EXPECT_LT (took, GuardedAudioDeviceType::closeGraceMs + 1000) << "and no longer than that";
        EXPECT_EQ (f.fake->logs[0]->closes, 0) << "a stuck device is never closed";
        EXPECT_FALSE (f.fake->logs[0]->destroyed);
        EXPECT_EQ (f.fake->logs[0]->stops, 1) << "its callback was taken away";
        EXPECT_EQ (receiver.stopped, 1);
        f.device = nullptr; // destroying the guarded device leaves the abandoned one alone
        EXPECT_FALSE (f.fake->logs[0]->destroyed);
        f.freeAbandoned();
    }
}

TEST (GuardedAudioDeviceTypeTest, ReopeningAStuckDeviceOpensAFreshInnerDevice)
{
    Fixture f;
    Receiver receiver;
    f.openAndStart (receiver);
    // No block was delivered since the start, so a device that never got going must count as stuck
    // too.
    juce::Thread::sleep ((int) GuardedAudioDeviceType::quietLimitMs + 50);
    f.device->stop();
    ASSERT_TRUE (f.device->open (0, 3, 48000.0, 64).isEmpty());
    // The same guarded device now has a second inner one, created through the fake type; the first
    // stays as it was, neither closed nor destroyed.
    ASSERT_EQ (f.fake->devices.size(), 2u);
    EXPECT_EQ (f.fake->logs[0]->closes, 0);
    EXPECT_FALSE (f.fake->logs[0]->destroyed);
    EXPECT_EQ (f.fake->logs[1]->opens, 1);

    f.device->start (&receiver);
    f.deliverFrom (1);
    EXPECT_EQ (receiver.blocks, 1) << "the fresh device plays";
    // The block just delivered lets the fresh device be closed normally, which leaves only the
    // first for freeAbandoned() to delete.
    f.device->close();
    EXPECT_EQ (f.fake->logs[1]->closes, 1);
    f.freeAbandoned();
}
} // namespace
