// The audio block never allocates or frees memory. The test executable's global allocation
// functions (operator new and delete, and malloc, calloc, realloc and free, which JUCE's containers
// use directly) are replaced by versions that count calls made on one armed thread while the count
// is armed. The audio thread runs many blocks with notes, controllers, MIDI learn, pitch bend, the
// on-screen keyboard, system exclusive messages, mode and effect changes, one, two and seven unison
// layers (joining layers are filled by copying layer 0) and panics while the message thread installs
// banks, tables and contours; only the audio thread is counted.
//
// Sanitizer builds bring their own allocator, so the replacement is left out there.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/dsp/InstructionLevel.h"
#include "engine/banks/DefaultBank.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/sounddata/StepTable.h"
#include "engine/voice/OscillatorRun.h"
#include "engine/layer/EngineLayer.h"
#include "engine/layer/VoiceSound.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/ParameterSmoothing.h"
#include "engine/voice/Voice.h"
#include "engine/voice/VoiceFilterSection.h"
#include "editor/SpectrumAnalysis.h"
#include "editor/VornEditor.h"
#include "library/PresetIdentity.h"
#include "library/UserPresetLoading.h"
#include "tests/workshops/WaveEditLoad.h"
#include "tests/engine/FullPatchSettings.h"
#include "updates/SharedUpdateManager.h"
#include "updates/UpdateManager.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <new>
#include <pthread.h>
#include <thread>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TINDREL_COUNT_ALLOCATIONS 0
#elif defined(__GLIBC__)
#define TINDREL_COUNT_ALLOCATIONS 1
#else
#define TINDREL_COUNT_ALLOCATIONS 0
#endif

#if TINDREL_COUNT_ALLOCATIONS
namespace
{
// Plain globals with constant initialisation: usable from the first allocation of the process.
std::atomic<bool> countingArmed { false };
std::atomic<pthread_t> countedThread {};
std::atomic<long> allocationCount { 0 };
std::atomic<long> releaseCount { 0 };

inline bool onCountedThread() noexcept
{
    return countingArmed.load (std::memory_order_relaxed)
        && pthread_equal (pthread_self(), countedThread.load (std::memory_order_relaxed)) != 0;
}

inline void noteAllocation() noexcept
{
    if (onCountedThread())
        allocationCount.fetch_add (1, std::memory_order_relaxed);
}

inline void noteRelease (void* p) noexcept
{
    if (p != nullptr && onCountedThread())
        releaseCount.fetch_add (1, std::memory_order_relaxed);
}
} // namespace

// glibc's own allocator under its exported internal names.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void __libc_free (void*);

extern "C" void* malloc (std::size_t size) noexcept
{
    noteAllocation();
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* p, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_realloc (p, size);
}

extern "C" void free (void* p) noexcept
{
    noteRelease (p);
    __libc_free (p);
}

// operator new and delete count themselves and use glibc directly, so that one call counts once.
// The array, nothrow and sized forms of the standard library forward to these.
void* operator new (std::size_t size)
{
    noteAllocation();
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    const auto a = (std::size_t) alignment;
    const std::size_t rounded = ((size == 0 ? 1 : size) + a - 1) / a * a;
    if (void* p = std::aligned_alloc (a, rounded))
        return p;
    throw std::bad_alloc();
}

void operator delete (void* p) noexcept
{
    noteRelease (p);
    __libc_free (p);
}

void operator delete (void* p, std::size_t) noexcept
{
    noteRelease (p);
    __libc_free (p);
}

void operator delete (void* p, std::align_val_t) noexcept
{
    noteRelease (p);
    __libc_free (p);
}

void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    noteRelease (p);
    __libc_free (p);
}
#endif

namespace
{
namespace param = vorn::param;
using juce::MidiMessage;

#if TINDREL_COUNT_ALLOCATIONS
// Counts on the calling thread between arm and disarm.
struct AllocationCounter
{
    void arm() noexcept
    {
        countedThread.store (pthread_self());
        countingArmed.store (true);
    }
    void disarm() noexcept { countingArmed.store (false); }
};

// Keeps the compiler from pairing away an allocation with its release.
void* volatile allocationSink = nullptr;

TEST (NoAllocationTest, TheCounterSeesOnlyTheArmedThread)
{
    AllocationCounter counter;
    allocationCount = 0;
    releaseCount = 0;
    counter.arm();
    auto* a = new int (3);
    allocationSink = a;
    void* m = std::malloc (16);
    allocationSink = m;
    std::free (m);
    delete a;
    counter.disarm();
    EXPECT_EQ (allocationCount.load(), 2);
    EXPECT_EQ (releaseCount.load(), 2);

    // Another thread is not counted, nor is anything after the disarm.
    allocationCount = 0;
    releaseCount = 0;
    std::atomic<bool> go { false }, done { false };
    std::thread other ([&]
    {
        while (! go.load()) {}
        auto* b = new int (4);
        allocationSink = b;
        delete b;
        done = true;
    });
    counter.arm();
    go = true;
    while (! done.load()) {}
    counter.disarm();
    other.join();
    auto* c = new int (5);
    allocationSink = c;
    delete c;
    EXPECT_EQ (allocationCount.load(), 0);
    EXPECT_EQ (releaseCount.load(), 0);
}

// Silence is rendered a block at a time (once the note and the output have died away); those blocks
// allocate nothing either, with one and with seven layers.
TEST (NoAllocationTest, SilentBlocksAllocateNothing)
{
    for (const float unisonVoices : { 0.0f, 2.0f })
    {
        auto processor = std::make_unique<VornProcessor>();
        auto& p = *processor;
        p.rawParameters[(size_t) param::unisonVoices]->store (unisonVoices);
        p.prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);

        allocationCount = 0;
        releaseCount = 0;
        AllocationCounter counter;
        for (int b = 0; b < 1200; ++b)
        {
            midi.clear();
            if (b == 0)
                midi.addEvent (MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            if (b == 20)
                midi.addEvent (MidiMessage::noteOff (1, 60), 0);
            counter.arm();
            p.processBlock (buffer, midi);
            counter.disarm();
        }
        EXPECT_EQ (allocationCount.load(), 0);
        EXPECT_EQ (releaseCount.load(), 0);
        EXPECT_GT (p.silentBlocksRendered, 500);
    }
}

// What the audio thread allocated and freed inside processBlock.
struct AudioThreadAllocations
{
    long allocations = -1;
    long releases = -1;
};

// Renders `blocks` blocks of `blockSize` samples on an audio thread of its own, the host's events of
// block b written by `fill (midi, b)` outside the count, while the calling (message) thread runs
// `messageWork()` over and over until the audio thread is done.
template <typename Fill, typename Work>
AudioThreadAllocations countAudioThreadAllocations (VornProcessor& p, int blockSize, int blocks, Fill fill, Work messageWork)
{
    std::atomic<bool> audioDone { false };
    AudioThreadAllocations counts;
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);
        allocationCount = 0;
        releaseCount = 0;
        AllocationCounter counter;
        for (int b = 0; b < blocks; ++b)
        {
            midi.clear();
            fill (midi, b);
            counter.arm();
            p.processBlock (buffer, midi);
            counter.disarm();
            std::this_thread::yield();
        }
        counts.allocations = allocationCount.load();
        counts.releases = releaseCount.load();
        audioDone = true;
    });
    while (! audioDone.load())
        messageWork();
    audio.join();
    return counts;
}

TEST (NoAllocationTest, AudioBlocksAllocateNothingWhileTheMessageThreadInstalls)
{
    auto processor = std::make_unique<VornProcessor>();
    auto& p = *processor;
    p.prepareToPlay (48000.0, 256);
    p.analysisEnabled.store (true);
    p.midiCcMap[(size_t) param::filter1Cutoff].store (1 * 128 + 74);

    std::atomic<bool> audioDone { false };
    std::atomic<long> blocksRun { 0 };
    long allocationsSeen = -1, releasesSeen = -1;
    int layerCountsSeen = 0; // bit n: a block ended with n layers

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize (8192); // the host's event storage, sized before the stream starts

        // A system exclusive message too long for juce::MidiMessage's inline storage.
        juce::uint8 sysex[40] {};
        sysex[0] = 0xf0;
        for (int i = 1; i < 39; ++i)
            sysex[i] = (juce::uint8) i;
        sysex[39] = 0xf7;

        allocationCount = 0;
        releaseCount = 0;
        AllocationCounter counter;
        juce::Random random (17);

        for (int b = 0; b < 1500; ++b)
        {
            // The host fills its buffer outside the count.
            midi.clear();
            const int channel = 1 + b % 16;
            midi.addEvent (MidiMessage::noteOn (channel, 36 + (b * 7) % 60, (juce::uint8) (20 + b % 100)), b % 200);
            if (b % 3 == 0)
                midi.addEvent (MidiMessage::noteOff (1 + (b + 9) % 16, 36 + ((b - 5) * 7 + 420) % 60), 17);
            midi.addEvent (MidiMessage::controllerEvent (1, 74, random.nextInt (128)), 40);
            midi.addEvent (MidiMessage::controllerEvent (channel, 1, random.nextInt (128)), 60);
            midi.addEvent (MidiMessage::pitchWheel (channel, random.nextInt (16384)), 80);
            midi.addEvent (MidiMessage::channelPressureChange (channel, random.nextInt (128)), 90);
            midi.addEvent (MidiMessage::controllerEvent (channel, 64, b % 20 < 10 ? 127 : 0), 100);
            if (b % 50 == 0)
                midi.addEvent (MidiMessage::allNotesOff (channel), 120);
            if (b % 70 == 0)
                midi.addEvent (MidiMessage::allSoundOff (channel), 130);
            if (b % 25 == 0)
                midi.addEvent (sysex, (int) sizeof (sysex), 140);
            if (b % 90 == 0)
                p.midiLearnArmed.store (param::filter1Cutoff);
            if (b % 400 == 399)
                p.resetRequested.store (true);

            counter.arm();
            p.processBlock (buffer, midi);
            counter.disarm();
            layerCountsSeen |= 1 << p.unisonState.layerCount;
            blocksRun = b + 1;
        }
        allocationsSeen = allocationCount.load();
        releasesSeen = releaseCount.load();
        audioDone = true;
    });

    // The message thread meanwhile: installs of every kind, parameter changes through the host
    // (voice mode, polyphony, effects on and off) and the on-screen keyboard.
    const auto defaultBank = vorn::makeDefaultBank();
    int round = 0;
    while (! audioDone.load())
    {
        p.installBank (round % 6, vorn::makeDefaultBank());
        p.installTable (vorn::makeSineStepTable(), round % 4);
        vorn::Breakpoints contour;
        contour.enabled = round % 2 == 0;
        p.setContour (round % 3, contour);

        auto setParameter = [&p] (int index, float value)
        {
            auto* parameter = p.parameterObjects[(size_t) index];
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        };
        setParameter (param::voiceMode, (float) ((round / 7) % 3));
        setParameter (param::glide, (round / 5) % 2 == 0 ? 0.0f : 0.05f);
        setParameter (param::delayOn, (float) ((round / 3) % 2));
        setParameter (param::verbOn, (float) ((round / 4) % 2));
        setParameter (param::modFxOn, (float) ((round / 6) % 2));
        setParameter (param::distOn, (float) ((round / 8) % 2));
        setParameter (param::unisonVoices, (float) ((round / 2) % 3));
        setParameter (param::unisonSpread, (float) (round % 5) * 0.25f);
        p.maxPolyphony.store (1 << (round % 4));
        p.pitchBendRange.store (1 + round % 24);
        if (round % 2 == 0)
            p.keyboardState.noteOn (1 + round % 16, 60 + round % 12, 0.7f);
        else
            p.keyboardState.noteOff (1 + (round - 1) % 16, 60 + (round - 1) % 12, 0.0f);
        if (round % 10 == 0)
            p.loadRevision.fetch_add (1);

        ++round;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    audio.join();

    EXPECT_EQ (blocksRun.load(), 1500);
    EXPECT_GT (round, 10);
    EXPECT_EQ (allocationsSeen, 0);
    EXPECT_EQ (releasesSeen, 0);
    EXPECT_NE (p.midiCcMap[(size_t) param::filter1Cutoff].load(), -1);
    EXPECT_EQ (layerCountsSeen, (1 << 1) | (1 << 2) | (1 << 7));
}

// Keys played on the on-screen keyboard as fast as the message thread can (with the editor's
// display update of the host's notes) while the audio thread renders blocks with host notes.
TEST (NoAllocationTest, KeysPlayedOnScreenDuringBlocksAllocateNothing)
{
    auto processor = std::make_unique<VornProcessor>();
    auto& p = *processor;
    p.prepareToPlay (48000.0, 64);

    int keys = 0;
    const auto counts = countAudioThreadAllocations (p, 64, 3000,
        [&p] (juce::MidiBuffer& midi, int b)
        {
            midi.addEvent (b % 2 == 0 ? MidiMessage::noteOn (2, 40 + b % 24, (juce::uint8) 90)
                                      : MidiMessage::noteOff (2, 40 + (b - 1) % 24), 3);
            if (b % 500 == 499)
                p.resetRequested.store (true);
        },
        [&p, &keys]
        {
            const int note = 60 + (keys * 5) % 13;
            if (p.keyboardState.isNoteOn (1, note))
                p.keyboardState.noteOff (1, note, 0.0f);
            else
                p.keyboardState.noteOn (1, note, 0.8f);
            p.keyboardLink.updateDisplay();
            ++keys;
            std::this_thread::yield();
        });
    EXPECT_GT (keys, 100);
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.releases, 0);
}

// A host buffer of numEvents three-byte events spread over the block (notes on and off), filled
// before the count is armed.
void fillWithNotes (juce::MidiBuffer& midi, int numEvents, int numSamples)
{
    midi.clear();
    for (int i = 0; i < numEvents; ++i)
    {
        const int note = 36 + i % 48;
        const auto message = i % 2 == 0 ? MidiMessage::noteOn (1, note, (juce::uint8) 90) : MidiMessage::noteOff (1, note);
        midi.addEvent (message, (int) ((long) i * numSamples / numEvents));
    }
}

TEST (NoAllocationTest, ABlockBeforePrepareAndAFloodOfEventsAllocateNothing)
{
    constexpr int numSamples = 256;
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::MidiBuffer midi;
    midi.ensureSize (200000);

    // What the reserved storage holds of the host's events: 9 bytes each, the keyboard's room kept.
    constexpr int kept = (VornProcessor::blockEventBytes - VornProcessor::keyboardEventBytes) / 9;
    static_assert (kept > 3600);
    constexpr int flood = 15000; // 135,000 bytes: more than the reserved storage holds

    AllocationCounter counter;
    const struct { const char* name; bool prepared; int events; std::uint64_t dropped; } cases[] {
        { "before prepareToPlay, a few events", false, 40, 0 },
        { "before prepareToPlay, a flood", false, flood, (std::uint64_t) (flood - kept) },
        { "after prepareToPlay, exactly what fits", true, kept, 0 },
        { "after prepareToPlay, a flood", true, flood, (std::uint64_t) (flood - kept) },
    };
    for (const auto& c : cases)
    {
        // A fresh processor each time, so that no earlier case has grown its storage.
        auto processor = std::make_unique<VornProcessor>();
        auto& p = *processor;
        if (c.prepared)
            p.prepareToPlay (48000.0, numSamples);
        fillWithNotes (midi, c.events, numSamples);
        for (int k = 0; k < 40; ++k) // keys pressed on screen meanwhile
            p.keyboardState.noteOn (1 + k % 16, 40 + k, 0.8f);
        const auto droppedBefore = p.midiEventsDropped.load();

        allocationCount = 0;
        releaseCount = 0;
        counter.arm();
        p.processBlock (buffer, midi);
        counter.disarm();

        EXPECT_EQ (allocationCount.load(), 0) << c.name;
        EXPECT_EQ (releaseCount.load(), 0) << c.name;
        EXPECT_EQ (p.midiEventsDropped.load() - droppedBefore, c.dropped) << c.name;
        EXPECT_GT (p.activeVoiceCount.load(), 0) << c.name;
    }
}

// The spectrum view's analysis keeps fixed buffers: no step allocates after construction, whether it
// waits for samples, analyses, meets a wrapped queue, a rate change or an unusable rate.
TEST (NoAllocationTest, SpectrumAnalysisStepsAllocateNothing)
{
    constexpr int capacity = VornProcessor::analyzerCapacity;
    juce::AbstractFifo fifo (capacity);
    std::vector<float> left ((size_t) capacity, 0.25f), right ((size_t) capacity, -0.25f);
    const vorn::AnalyzerQueue queue { fifo, left.data(), right.data() };
    auto analysis = std::make_unique<vorn::SpectrumAnalysis>();

    auto publish = [&fifo] (int count) {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo.prepareToWrite (count, start1, size1, start2, size2);
        fifo.finishedWrite (size1 + size2);
    };

    AllocationCounter counter;
    const long before = allocationCount.load(), releasesBefore = releaseCount.load();
    counter.arm();
    const double rates[] = { 48000.0, 48000.0, 44100.0, 44100.0, 0.0, 96000.0 };
    for (int step = 0; step < 60; ++step)
    {
        publish (step % 7 == 0 ? capacity - 1 - fifo.getNumReady() : 1600);
        analysis->update (queue, rates[(size_t) (step / 10)]);
    }
    counter.disarm();

    EXPECT_EQ (allocationCount.load() - before, 0);
    EXPECT_EQ (releaseCount.load() - releasesBefore, 0);
    EXPECT_GT (analysis->getLevels()[0], -96.0f); // the last steps did analyse
}

TEST (NoAllocationTest, OscillatorRunsAllocateNothing)
{
    const auto bank = vorn::makeDefaultBank();
    std::vector<double> phases (200);
    for (size_t i = 0; i < phases.size(); ++i)
        phases[i] = 0.013 * (double) i - 0.4;
    std::vector<float> out (phases.size());
    std::vector<double> frequencies (phases.size());
    for (size_t i = 0; i < frequencies.size(); ++i)
        frequencies[i] = 200.0 + (double) i;
    // Neutral, fully shaped, and an exponent beyond the polynomial's range (the scalar fall-back).
    const float groups[][6] { { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f }, { 0.4f, 0.3f, -0.2f, 2.5f, 1.5f, 0.4f },
                              { 0.0f, 40.0f, 0.0f, 1.0f, 0.0f, 0.0f } };

    // Shaping values moving every sub-sample, each row through the three groups above with its scan moving.
    std::vector<float> rows (phases.size() * 6);
    for (size_t i = 0; i < phases.size(); ++i)
    {
        std::copy (groups[i % 3], groups[i % 3] + 6, rows.data() + 6 * i);
        rows[6 * i] = 0.005f * (float) i;
    }

    AllocationCounter counter;
    const long before = allocationCount.load(), releasesBefore = releaseCount.load();
    counter.arm();
    for (const auto* group : groups)
    {
        vorn::MipCache cache;
        vorn::BendExponentCache bendCache;
        vorn::shapeOscillatorRun (*bank, group, phases.data(), (int) phases.size(), 440.0, 192000.0, true, cache, bendCache,
                                  out.data());
        // Taps close together (one mix over their span), spread over the cycle (a mix at each tap),
        // with both instruction sets and with every table mixed in.
        for (const double step : { 0.0007, 0.37 })
            for (const auto level : vorn::offeredInstructionLevels())
            {
                const vorn::InstructionLevelSetting setting (level);
                double ramp[100];
                for (int i = 0; i < 100; ++i)
                    ramp[i] = step * i;
                vorn::shapeOscillatorRun (*bank, group, ramp, 100, 3000.0, 192000.0, false, cache, bendCache, out.data());
            }
        vorn::shapeOscillatorRunAtFrequencies (*bank, group, phases.data(), frequencies.data(), (int) phases.size(), 192000.0,
                                               true, cache, bendCache, out.data());
    }
    for (const bool frequencyHolds : { true, false })
    {
        vorn::MipCache cache;
        vorn::BendExponentCache bendCache;
        vorn::shapeOscillatorRunMoving (*bank, rows.data(), 6, phases.data(), frequencies.data(), frequencyHolds,
                                        (int) phases.size(), 192000.0, true, cache, bendCache, out.data());
    }
    counter.disarm();

    EXPECT_EQ (allocationCount.load() - before, 0);
    EXPECT_EQ (releaseCount.load() - releasesBefore, 0);
}

// The voice filter section over runs of sub-samples, settling and settled, both filters on.
TEST (NoAllocationTest, FilterRunsAllocateNothing)
{
    std::array<float, vorn::parameterCount> values {};
    for (int i = 0; i < vorn::parameterCount; ++i)
        values[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
    values[param::filter1On] = values[param::filter2On] = 1.0f;
    values[param::filter1Drive] = 12.0f;
    values[param::filterRouting] = 0.5f;
    const vorn::VoiceFilterContext context { values.data(), 60.0f, 192000.0,
                                             vorn::parameterSmoothingCoefficient (48000.0) * 0.25f };
    auto voice = std::make_unique<vorn::Voice>();
    std::vector<float> signal (1000, 0.25f);

    AllocationCounter counter;
    const long before = allocationCount.load();
    counter.arm();
    for (int run = 0; run < 200; ++run)
        vorn::filterVoiceRun (*voice, context, signal.data(), signal.data(), 1 + run * 37 % 1000);
    counter.disarm();

    EXPECT_EQ (allocationCount.load() - before, 0);
    EXPECT_TRUE (voice->filter1.settingsAtRest); // the settled path ran
}

// A voice's sound over runs of sub-samples: values holding, shaping and oscillator settings moving
// (their choice flipping inside a run too), the filters' values moving.
TEST (NoAllocationTest, VoiceSoundRunsAllocateNothing)
{
    struct Moving final : vorn::RunValues
    {
        std::array<float, vorn::parameterCount> values {};
        std::array<float, vorn::EngineLayer::maxRunSubSamples> moved {};
        int parameter = param::aScan;
        bool offersColumns = false;
        vorn::MovingChunk* kept = nullptr;
        vorn::MovingChunk* keptMovingChunks() noexcept override { return kept; }
        const float* at (int subSample) noexcept override
        {
            values[(size_t) parameter] = 0.1f + 0.01f * (float) subSample;
            return values.data();
        }
        bool columns (int first, int count, const float** columns, int* strides) noexcept override
        {
            if (! offersColumns)
                return false;
            for (int i = 0; i < (int) moved.size(); ++i)
                moved[(size_t) i] = 0.1f + 0.01f * (float) i;
            for (int j = 0; j < count; ++j)
            {
                columns[j] = first + j == parameter ? moved.data() : values.data() + first + j;
                strides[j] = first + j == parameter ? 1 : 0;
            }
            return true;
        }
    };
    const auto bank = vorn::makeDefaultBank();
    auto layer = std::make_unique<vorn::EngineLayer>();
    layer->extraBanks[0] = bank.get();
    for (const auto [index, value] : { std::pair { param::cEnabled, 1.0f }, { param::bLevel, 0.5f }, { param::pm, 0.3f },
                                       { param::filter1On, 1.0f }, { param::aModSource, 1.0f } })
        layer->currentValues[(size_t) index] = value;
    auto& voice = layer->voices[0];
    voice.note = 60;
    voice.pitch = 60.0;
    voice.channel = 1;
    voice.velocity = 1.0f;
    Moving values;
    values.values = layer->currentValues;
    values.kept = layer->movingChunks.data(); // moving runs keep their settled chunks from run to run
    float envelope[vorn::EngineLayer::maxRunSubSamples], noise[vorn::EngineLayer::maxRunSubSamples], out[vorn::EngineLayer::maxRunSubSamples];
    std::fill (std::begin (envelope), std::end (envelope), 0.5f);
    std::fill (std::begin (noise), std::end (noise), 0.1f);
    const struct { int parameter; vorn::RunHolds holds; } runs[] {
        { param::aScan, { true, true, true, true, false } }, // every stage over the whole run
        { param::aScan, { false, true, true, true, false } },
        { param::pm, { false, false, true, true, true } },
        { param::aBend, { false, true, true, true, false } },
        { param::route, { false, false, true, true, true } }, // the settings' choice flips inside the run
        { param::filter1Cutoff, { true, true, true, false, false } },
    };

    AllocationCounter counter;
    const long before = allocationCount.load();
    counter.arm();
    for (const bool columns : { false, true })
    for (const auto& run : runs)
    {
        values.offersColumns = columns; // the shaping values read as columns or through at
        values.parameter = run.parameter;
        vorn::OscillatorSettings settings;
        vorn::makeOscillatorSettings (*layer, values.at (0), settings);
        vorn::renderVoiceSoundRun (*layer, voice, settings, values, run.holds, *bank, *bank, envelope, noise,
                                   vorn::EngineLayer::maxRunSubSamples, false, out);
    }
    counter.disarm();

    EXPECT_EQ (allocationCount.load() - before, 0);
}

// Wave edits through the views (30 a second of audio) while chords play at seven unison layers.
TEST (NoAllocationTest, AudioBlocksAllocateNothingWhileWaveViewsEdit)
{
    auto processor = std::make_unique<VornProcessor>();
    long allocations = 0, releases = 0;
    const int edits = waveload::run (*processor, 600, true, [&] (auto&& processBlock)
    {
        AllocationCounter counter;
        const long a = allocationCount.load(), r = releaseCount.load();
        counter.arm();
        processBlock();
        counter.disarm();
        allocations += allocationCount.load() - a;
        releases += releaseCount.load() - r;
    });
    EXPECT_GE (edits, 600 * 512 / 1600 - 1);
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (releases, 0);
    EXPECT_EQ (processor->unisonState.layerCount, 7);
}

// An open editor: its 24 Hz tick, the meter and the spectrum view's 30 Hz steps run on the message
// thread (driven here by hand) while the audio thread plays held notes and feeds the meters and the
// analyzer queue; the audio thread allocates nothing.
TEST (NoAllocationTest, AudioBlocksAllocateNothingWhileAnEditorIsOpen)
{
    juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    const auto manager = vorn::updates::getOrCreateUpdateManager (vorn::updates::getSharedManagerCache(), [&folder]
    {
        return std::make_unique<vorn::updates::Manager> (vorn::updates::Configuration {},
                                                         folder.getFile().getChildFile ("updates"), nullptr);
    });
    auto processor = std::make_unique<VornProcessor>();
    auto& p = *processor;
    p.prepareToPlay (48000.0, 256);
    auto editor = std::make_unique<VornEditor> (p, folder.getFile().getChildFile ("favorites.txt"),
                                                folder.getFile().getChildFile ("User Presets"));
    editor->setSize (1380, 940);
    ASSERT_TRUE (p.analysisEnabled.load());

    int ticks = 0;
    const auto counts = countAudioThreadAllocations (p, 256, 1200,
        [] (juce::MidiBuffer& midi, int b)
        {
            if (b == 0)
                for (int n = 0; n < 8; ++n)
                    midi.addEvent (MidiMessage::noteOn (1, 40 + 5 * n, (juce::uint8) 127), 0);
            if (b % 100 == 50)
                midi.addEvent (MidiMessage::controllerEvent (1, 1, (b / 100) * 10), 10);
        },
        [&editor, &ticks]
        {
            editor->tick();
            editor->page().footer().spectrum().timerCallback();
            editor->page().footer().meter().timerCallback();
            ++ticks;
        });
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.releases, 0);
    EXPECT_GT (ticks, 0);
    editor.reset();
    processor.reset();
    folder.getFile().deleteRecursively();
}

// Sounds arrive while 7-layer unison chords of 8 notes play: the message thread loads a factory
// preset, a user preset from its file or the other A/B slot every 250 ms (and puts the unison back to
// seven layers after a factory load); the audio thread allocates and frees nothing.
TEST (NoAllocationTest, SoundsLoadedWhileUnisonChordsPlayAllocateNothing)
{
    auto processor = std::make_unique<VornProcessor>();
    auto& p = *processor;
    p.prepareToPlay (48000.0, 128);
    auto setParameter = [&p] (int index, float value)
    {
        auto* parameter = p.parameterObjects[(size_t) index];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };
    setParameter (param::unisonVoices, 2.0f);

    // A user preset file of this sound, and the A/B store.
    const juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    folder.createDirectory();
    const juce::String id = "0123456789abcdef0123456789abcdef";
    {
        juce::MemoryBlock sound;
        p.getPresetState (sound);
        auto tree = juce::ValueTree::fromXml (*juce::AudioProcessor::getXmlFromBinary (sound.getData(), (int) sound.getSize()));
        UserPresetInfo identity;
        identity.id = id;
        identity.name = "Chords";
        identity.category = "Pads";
        setPresetIdentity (tree, identity);
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), blob);
        folder.getChildFile (id + ".vorn").replaceWithData (blob.getData(), blob.getSize());
    }
    p.compareStore.reset();

    std::atomic<bool> stop { false };
    std::atomic<long> blocksRun { 0 };
    long allocationsSeen = -1, releasesSeen = -1;
    int layerCountsSeen = 0;

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        allocationCount = 0;
        releaseCount = 0;
        AllocationCounter counter;

        for (long b = 0; ! stop.load(); ++b)
        {
            midi.clear();
            const int root = 36 + (int) (b / 300) % 12;
            if (b % 300 == 0)
                for (int n = 0; n < 8; ++n)
                    midi.addEvent (MidiMessage::noteOn (1, root + 3 * n, (juce::uint8) 100), n);
            if (b % 300 == 250)
                for (int n = 0; n < 8; ++n)
                    midi.addEvent (MidiMessage::noteOff (1, root + 3 * n), n);

            counter.arm();
            p.processBlock (buffer, midi);
            counter.disarm();
            layerCountsSeen |= 1 << p.unisonState.layerCount;
            blocksRun = b + 1;
        }
        allocationsSeen = allocationCount.load();
        releasesSeen = releaseCount.load();
    });

    int loadsDone = 0, refused = 0;
    for (int k = 0; k < 12; ++k)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (250));
        const int loads = p.loadRevision.load();
        switch (k % 3)
        {
            case 0:
                p.loadFactoryPreset (6 + (k * 37) % 442);
                setParameter (param::unisonVoices, 2.0f);
                break;
            case 1:
                refused += vorn::browser::loadUserPresetFile (p, folder, id) == vorn::browser::UserPresetLoad::loaded ? 0 : 1;
                break;
            default:
                refused += p.compareStore.switchToSlot (1 - p.compareStore.activeSlot(), false) == vorn::CompareStore::SwitchResult::switched ? 0 : 1;
                break;
        }
        loadsDone += p.loadRevision.load() != loads ? 1 : 0;
    }
    stop = true;
    audio.join();

    EXPECT_EQ (loadsDone, 12);
    EXPECT_EQ (refused, 0);
    EXPECT_GT (blocksRun.load(), 100);
    EXPECT_EQ (allocationsSeen, 0);
    EXPECT_EQ (releasesSeen, 0);
    EXPECT_NE (layerCountsSeen & (1 << 7), 0) << "seven layers played";
}
// Every route in use, the sequencer among the sources, at seven unison layers: the route and
// sequencer runs of the control pass, with and without smoothing.
TEST (NoAllocationTest, FullPatchRoutesAndSequencerRunsAllocateNothing)
{
    for (const float smoothing : { 0.0f, 0.01f })
    {
        auto processor = std::make_unique<VornProcessor>();
        auto& p = *processor;
        fullpatch::setFullPatch (p);
        p.rawParameters[(size_t) param::seqSmooth]->store (smoothing);
        p.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);

        allocationCount = 0;
        releaseCount = 0;
        AllocationCounter counter;
        for (int b = 0; b < 40; ++b)
        {
            midi.clear();
            if (b == 0)
                for (int note = 0; note < 8; ++note)
                    midi.addEvent (MidiMessage::noteOn (1, 48 + note * 3, (juce::uint8) 100), 0);
            if (b == 30)
                midi.addEvent (MidiMessage::noteOff (1, 48), 0);
            counter.arm();
            p.processBlock (buffer, midi);
            counter.disarm();
        }
        EXPECT_EQ (allocationCount.load(), 0);
        EXPECT_EQ (releaseCount.load(), 0);
    }
}
#else
TEST (NoAllocationTest, SkippedUnderSanitizers)
{
    GTEST_SKIP() << "the sanitizer's allocator replaces the counting one";
}
#endif
} // namespace
