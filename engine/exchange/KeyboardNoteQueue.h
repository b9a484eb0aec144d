#pragma once

#include <JuceHeader.h>

#include <array>

namespace vorn
{

/** Notes played on the on-screen keyboard, on their way from the message thread to the audio thread:
    a fixed ring of short channel messages behind a juce::AbstractFifo. One thread writes, one reads;
    neither locks nor allocates. */
class KeyboardNoteQueue
{
public:
    static constexpr int capacity = 1024;
    /** A note-on older than this when a block takes it is dropped (audio that stood still for a while
        does not play a burst of old clicks); note-offs are always delivered. */
    static constexpr juce::uint32 staleAfterMs = 500;
    /** The bytes one taken note adds to a juce::MidiBuffer (its header and three data bytes). */
    static constexpr int bytesPerNote = (int) (sizeof (juce::int32) + sizeof (juce::uint16)) + 3;

    /** Writer. A message of at most three bytes with the time it was played
        (juce::Time::getMillisecondCounter). False, dropping it, when the message is longer or the
        queue is full. */
    bool push (const juce::MidiMessage& message, juce::uint32 playedAtMs) noexcept;

    /** Reader. Appends the waiting notes in order at sample 0 of events, as many as keep the buffer
        within byteLimit bytes (the rest wait for the next call). */
    void takeInto (juce::MidiBuffer& events, int byteLimit, juce::uint32 nowMs) noexcept;

    /** Reader. Drops everything waiting. */
    void discard() noexcept;

private:
    struct Note
    {
        std::array<juce::uint8, 3> bytes {};
        int numBytes = 0;
        juce::uint32 playedAtMs = 0;
    };

    juce::AbstractFifo fifo { capacity };
    std::array<Note, capacity> notes {};
};

} // namespace vorn
