/*
 * Carries short MIDI messages through a single-writer, single-reader ring. push copies bytes and
 * play time into a slot; takeInto later moves them to the block's buffer, judging their age only
 * then.
 */
#include "engine/exchange/KeyboardNoteQueue.h"

#include <algorithm>

namespace vorn
{
namespace
{
bool isNoteOn (const std::array<juce::uint8, 3>& bytes, int numBytes) noexcept
{
    // A note-on with velocity 0 means a release, so it must not count here, or a stale one would
    // be dropped and the note would hang.
    return numBytes == 3 && (bytes[0] & 0xf0) == 0x90 && bytes[2] != 0;
}
} // namespace

bool KeyboardNoteQueue::push (const juce::MidiMessage& message, juce::uint32 playedAtMs) noexcept
{
    const int numBytes = message.getRawDataSize();
    if (numBytes < 1 || numBytes > 3 || fifo.getFreeSpace() < 1)
        return false;

    const auto write = fifo.write (1);
    auto& note = notes[(size_t) write.startIndex1];
    std::copy (message.getRawData(), message.getRawData() + numBytes, note.bytes.begin());
    note.numBytes = numBytes;
    note.playedAtMs = playedAtMs;
    return true;
}

void KeyboardNoteQueue::takeInto (juce::MidiBuffer& events, int byteLimit, juce::uint32 nowMs) noexcept
{
    // Each note takes 9 bytes: with a limit of 100 and 40 in use, 6 fit. A buffer already past the
    // limit gives 0.
    const int room = std::max (0, (byteLimit - (int) events.data.size()) / bytesPerNote);
    const int count = std::min (room, fifo.getNumReady());
    if (count <= 0)
        return;

    fifo.read (count).forEach ([&] (int index)
    {
        const auto& note = notes[(size_t) index];
        // A signed difference: right across the millisecond counter's wrap, and a note played after
        // the block read the clock counts as new.
        const auto age = (juce::int32) (nowMs - note.playedAtMs);
        // This return leaves only the lambda; the slot still counts as read.
        if (isNoteOn (note.bytes, note.numBytes) && age > (juce::int32) staleAfterMs)
            return;
        events.addEvent (note.bytes.data(), note.numBytes, 0);
    });
}

void KeyboardNoteQueue::discard() noexcept
{
    fifo.read (fifo.getNumReady());
}

} // namespace vorn
