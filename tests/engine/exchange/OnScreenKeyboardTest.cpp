// The on-screen keyboard's keys on their way to the audio thread and the host's notes on their way
// to the key display: the queue's order, room and stale notes, the display update, panic and
// prepare, and a block that runs while the message thread is inside the key state.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/exchange/KeyboardNoteQueue.h"
#include "engine/VornProcessor.h"

#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using juce::MidiMessage;
using vorn::KeyboardNoteQueue;

std::vector<std::pair<int, int>> noteEvents (const juce::MidiBuffer& events) // (note, position); off as -note - 1
{
    std::vector<std::pair<int, int>> out;
    for (const auto e : events)
    {
        const auto m = e.getMessage();
        out.emplace_back (m.isNoteOn() ? m.getNoteNumber() : -m.getNoteNumber() - 1, e.samplePosition);
    }
    return out;
}

TEST (KeyboardNoteQueueTest, NotesArriveInOrderAtTheBlockStartWithinTheRoomLeft)
{
    auto queue = std::make_unique<KeyboardNoteQueue>();
    juce::MidiBuffer events;
    events.addEvent (MidiMessage::noteOn (1, 30, (juce::uint8) 90), 7); // a host event already there

    for (const int note : { 60, 62, 64 })
        ASSERT_TRUE (queue->push (MidiMessage::noteOn (1, note, 0.5f), 1000));
    queue->takeInto (events, (int) events.data.size() + 2 * KeyboardNoteQueue::bytesPerNote + 1, 1000);
    EXPECT_EQ (noteEvents (events), (std::vector<std::pair<int, int>> { { 60, 0 }, { 62, 0 }, { 30, 7 } }));

    events.clear();
    queue->takeInto (events, 65536, 1000);
    EXPECT_EQ (noteEvents (events), (std::vector<std::pair<int, int>> { { 64, 0 } }));

    // A message longer than three bytes is refused; a full queue refuses the next note.
    const juce::uint8 sysex[] { 0xf0, 1, 2, 0xf7 };
    EXPECT_FALSE (queue->push (MidiMessage (sysex, 4), 0));
    for (int i = 0; i < KeyboardNoteQueue::capacity - 1; ++i)
        ASSERT_TRUE (queue->push (MidiMessage::noteOff (1, i % 128), 0)) << i;
    EXPECT_FALSE (queue->push (MidiMessage::noteOff (1, 1), 0));
    queue->discard();
    events.clear();
    queue->takeInto (events, 65536, 0);
    EXPECT_TRUE (events.isEmpty());
}

TEST (KeyboardNoteQueueTest, OldNoteOnsAreDroppedAndNoteOffsKept)
{
    const struct { const char* what; juce::uint32 playedAt, now; bool noteOnKept; } cases[] {
        { "just in time", 1000, 1500, true },
        { "late", 1000, 1501, false },
        { "played after the block read the clock", 1001, 1000, true },
        { "across the counter's wrap, in time", 0xffffff00u, 0x10u, true },
        { "across the counter's wrap, late", 0xffffff00u, 0x200u, false },
    };
    for (const auto& c : cases)
    {
        auto queue = std::make_unique<KeyboardNoteQueue>();
        queue->push (MidiMessage::noteOn (1, 60, 0.5f), c.playedAt);
        queue->push (MidiMessage::noteOff (1, 60), c.playedAt);
        juce::MidiBuffer events;
        queue->takeInto (events, 65536, c.now);
        const auto expected = c.noteOnKept ? std::vector<std::pair<int, int>> { { 60, 0 }, { -61, 0 } }
                                           : std::vector<std::pair<int, int>> { { -61, 0 } };
        EXPECT_EQ (noteEvents (events), expected) << c.what;
    }
}

struct KeyboardFixture
{
    std::unique_ptr<VornProcessor> p = std::make_unique<VornProcessor>();

    KeyboardFixture() { p->prepareToPlay (48000.0, 512); }

    void block (std::initializer_list<MidiMessage> events = {})
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        for (const auto& m : events)
            midi.addEvent (m, 0);
        p->processBlock (buffer, midi);
    }

    std::set<std::pair<int, int>> gatedNotes() const // (channel, note) of the voices whose key is down
    {
        std::set<std::pair<int, int>> out;
        for (const auto& v : p->engineLayers[0].voices)
            if (v.isActive() && v.gate)
                out.emplace (v.channel, v.note);
        return out;
    }

    bool shown (int channel, int note) const { return p->keyboardState.isNoteOn (channel, note); }
};

TEST (OnScreenKeyboardTest, HostNotesShowAfterTheDisplayUpdateAndPlayOnce)
{
    KeyboardFixture f;
    f.block ({ MidiMessage::noteOn (2, 60, (juce::uint8) 100), MidiMessage::noteOn (3, 64, (juce::uint8) 100),
               MidiMessage::noteOn (3, 67, (juce::uint8) 100) });
    EXPECT_FALSE (f.shown (2, 60)); // the audio thread leaves the key state alone
    f.p->keyboardLink.updateDisplay();
    EXPECT_TRUE (f.shown (2, 60));
    EXPECT_TRUE (f.shown (3, 64));

    // Showing a host note does not play it again as a key of the on-screen keyboard.
    f.block();
    EXPECT_EQ (f.gatedNotes(), (std::set<std::pair<int, int>> { { 2, 60 }, { 3, 64 }, { 3, 67 } }));

    // A note-off, a note-on of velocity 0 and all-notes-off take the keys down.
    f.block ({ MidiMessage::noteOff (2, 60), MidiMessage::noteOn (3, 64, (juce::uint8) 0) });
    f.p->keyboardLink.updateDisplay();
    EXPECT_FALSE (f.shown (2, 60));
    EXPECT_FALSE (f.shown (3, 64));
    EXPECT_TRUE (f.shown (3, 67));
    f.block ({ MidiMessage::allNotesOff (3) });
    f.p->keyboardLink.updateDisplay();
    EXPECT_FALSE (f.shown (3, 67));
}

TEST (OnScreenKeyboardTest, PanicAndPrepareLetEveryKeyGo)
{
    KeyboardFixture f;
    f.p->keyboardState.noteOn (1, 48, 1.0f);
    f.block ({ MidiMessage::noteOn (2, 62, (juce::uint8) 100) });
    f.p->keyboardLink.updateDisplay();
    ASSERT_EQ (f.gatedNotes(), (std::set<std::pair<int, int>> { { 1, 48 }, { 2, 62 } }));

    f.p->resetRequested.store (true);
    f.block();
    f.p->keyboardLink.updateDisplay();
    EXPECT_FALSE (f.shown (1, 48));
    EXPECT_FALSE (f.shown (2, 62));
    f.block();
    EXPECT_TRUE (f.gatedNotes().empty());

    // A key played while the audio stood still is not played by the first block after a prepare.
    f.p->keyboardState.noteOn (1, 50, 1.0f);
    f.p->prepareToPlay (48000.0, 512);
    f.block();
    EXPECT_TRUE (f.gatedNotes().empty());
}

// Every key the message thread plays runs the key state's listeners with the state's lock held. A
// block started from inside such a call must finish without waiting for the message thread.
struct BlockFromInsideTheKeyState : juce::MidiKeyboardState::Listener
{
    explicit BlockFromInsideTheKeyState (VornProcessor& processor) : p (processor) {}

    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override
    {
        audio = std::thread ([this]
        {
            juce::AudioBuffer<float> buffer (2, 64);
            juce::MidiBuffer midi;
            p.processBlock (buffer, midi);
            finished.set_value();
        });
        // A bound, so that a block that waits for the lock fails the test instead of hanging it.
        finishedInside = finished.get_future().wait_for (std::chrono::seconds (5)) == std::future_status::ready;
    }
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}

    VornProcessor& p;
    std::thread audio;
    std::promise<void> finished;
    bool finishedInside = false;
};

TEST (OnScreenKeyboardTest, ABlockDoesNotWaitForTheMessageThreadInsideTheKeyState)
{
    KeyboardFixture f;
    BlockFromInsideTheKeyState listener (*f.p);
    f.p->keyboardState.addListener (&listener);
    f.p->keyboardState.noteOn (1, 60, 1.0f);
    listener.audio.join();
    f.p->keyboardState.removeListener (&listener);

    EXPECT_TRUE (listener.finishedInside);
    f.block();
    EXPECT_EQ (f.gatedNotes(), (std::set<std::pair<int, int>> { { 1, 60 } }));
}
} // namespace
