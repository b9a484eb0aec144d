#pragma once

#include <JuceHeader.h>

#include "engine/exchange/HeldNotes.h"
#include "engine/exchange/KeyboardNoteQueue.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace vorn
{

/** Joins the on-screen keyboard's key state to the audio thread without sharing its lock. The state
    (a juce::MidiKeyboardState, which the keyboard component draws) belongs to the message thread:
    keys played on it are queued for the audio thread, which takes them into the block's MIDI at its
    start; the notes the host plays are marked by the audio thread and shown on the state by the
    message thread's display update. */
class OnScreenKeyboardLink : private juce::MidiKeyboardState::Listener
{
public:
    /** The state outlives the link. Keys must be played on it from the message thread only. */
    explicit OnScreenKeyboardLink (juce::MidiKeyboardState& keys);
    ~OnScreenKeyboardLink() override;

    // Audio thread.
    /** One of the host's channel messages of the block: notes and all-notes-off move the display. */
    void showHostEvent (const juce::uint8* data, int numBytes) noexcept;
    /** The keys played since the last block, at sample 0, keeping events within byteLimit bytes. */
    void takeKeyboardNotes (juce::MidiBuffer& events, int byteLimit) noexcept;
    /** Panic: no host note is shown, and the next display update lets every key go. */
    void releaseAll() noexcept;

    /** While no block runs: the queued keys are dropped and every note is let go, as by a panic. */
    void reset() noexcept;

    // Message thread.
    /** Shows the host's notes on the key state as they are now (and lets every key go after a panic). */
    void updateDisplay();

private:
    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override;

    juce::MidiKeyboardState& keys;
    KeyboardNoteQueue queue;
    HeldNotes hostNotes;
    std::atomic<bool> releasePending { false };

    // Message thread: the host notes the state shows, and whether the update is moving the state.
    std::array<std::uint64_t, HeldNotes::numWords> shownHostNotes {};
    bool updatingDisplay = false;
};

} // namespace vorn
