// Keys played on the on-screen keyboard while another thread renders blocks. Run under
// ThreadSanitizer in CI (--gtest_filter='OnScreenKeyboardThreads*'): no data race, nothing lost or
// reordered on the way.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/exchange/KeyboardNoteQueue.h"
#include "engine/VornProcessor.h"

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <utility>

namespace
{
using juce::MidiMessage;

// Note k of the sequence carries k in its note number and velocity.
MidiMessage sequenceNote (int k)
{
    return MidiMessage::noteOn (1 + (k / 16384) % 16, k % 128, (juce::uint8) (1 + (k / 128) % 127));
}

TEST (OnScreenKeyboardThreadsTest, TheQueueHandsOverEveryNoteInOrder)
{
    constexpr int total = 40000;
    auto queue = std::make_unique<vorn::KeyboardNoteQueue>();
    std::atomic<bool> writerDone { false };

    std::thread reader ([&]
    {
        juce::MidiBuffer events;
        events.ensureSize (65536);
        int next = 0;
        bool inOrder = true;
        while (next < total)
        {
            const bool last = writerDone.load();
            events.clear();
            queue->takeInto (events, 2000, 0); // a small room: the writer often finds the queue full
            for (const auto e : events)
            {
                const auto expected = sequenceNote (next++);
                inOrder = inOrder && e.numBytes == 3 && std::equal (e.data, e.data + 3, expected.getRawData());
            }
            if (last && events.isEmpty())
                break;
            std::this_thread::yield();
        }
        EXPECT_TRUE (inOrder);
        EXPECT_EQ (next, total);
    });

    for (int k = 0; k < total; ++k)
        while (! queue->push (sequenceNote (k), 0))
            std::this_thread::yield();
    writerDone = true;
    reader.join();
}

TEST (OnScreenKeyboardThreadsTest, KeysPlayedWhileBlocksRenderAreAllHeard)
{
    auto processor = std::make_unique<VornProcessor>();
    auto& p = *processor;
    p.prepareToPlay (48000.0, 64);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> hostPlays { true };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);
        for (int b = 0; ! stop.load(); ++b)
        {
            midi.clear();
            if (hostPlays.load())
                midi.addEvent (b % 2 == 0 ? MidiMessage::noteOn (2, 40 + b % 24, (juce::uint8) 90) : MidiMessage::noteOff (2, 40 + (b - 1) % 24), 5);
            p.processBlock (buffer, midi);
            blocks = b + 1;
        }
    });

    auto waitForBlock = [&blocks]
    {
        const int seen = blocks.load();
        while (blocks.load() == seen)
            std::this_thread::yield();
    };

    // The message thread: keys going down and up on channel 1 (a few per block, as hands play), and
    // the editor's display update.
    for (int round = 0; round < 3000; ++round)
    {
        const int note = 60 + (round * 5) % 13;
        if (p.keyboardState.isNoteOn (1, note))
            p.keyboardState.noteOff (1, note, 0.0f);
        else
            p.keyboardState.noteOn (1, note, 0.8f);
        p.keyboardLink.updateDisplay();
        if (round % 16 == 15)
            waitForBlock();
    }
    // The host's notes end first: a note-on of the host after the last keys would steal the oldest
    // voice, and how many blocks run before the thread stops depends on the machine's load.
    hostPlays = false;
    waitForBlock();
    waitForBlock();
    p.keyboardState.allNotesOff (1);
    p.keyboardState.noteOn (1, 84, 0.8f);
    p.keyboardState.noteOn (1, 88, 0.8f);
    waitForBlock();
    waitForBlock();
    stop = true;
    audio.join();

    // The two keys held last sound on channel 1; every other key of channel 1 went up.
    std::set<int> held;
    for (const auto& v : p.engineLayers[0].voices)
        if (v.isActive() && v.gate && v.channel == 1)
            held.insert (v.note);
    EXPECT_EQ (held, (std::set<int> { 84, 88 }));
}
} // namespace
