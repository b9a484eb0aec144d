/*
 * Passes notes both ways between the keyboard state and the audio thread. Keys played on the state
 * reach the listener callbacks, which queue them with a time for the next block. Host notes go
 * into atomic bits, and updateDisplay applies the differences to the state. The updatingDisplay
 * flag stops those changes from being queued as played keys.
 */
#include "engine/exchange/OnScreenKeyboardLink.h"

namespace vorn
{

OnScreenKeyboardLink::OnScreenKeyboardLink (juce::MidiKeyboardState& k) : keys (k)
{
    keys.addListener (this);
}

OnScreenKeyboardLink::~OnScreenKeyboardLink()
{
    keys.removeListener (this);
}

void OnScreenKeyboardLink::showHostEvent (const juce::uint8* data, int numBytes) noexcept
{
    if (numBytes != 3)
        return;
    const int status = data[0] & 0xf0;
    const int channel = (data[0] & 0x0f) + 1;
    // Bytes 0x91, 60, 100 mark note 60 on channel 2; with a last byte of 0 they release it.
    if (status == 0x90 || status == 0x80)
        hostNotes.set (channel, data[1], status == 0x90 && data[2] != 0);
    else if (status == 0xb0 && data[1] == 123)
        hostNotes.releaseChannel (channel);
}

void OnScreenKeyboardLink::takeKeyboardNotes (juce::MidiBuffer& events, int byteLimit) noexcept
{
    queue.takeInto (events, byteLimit, juce::Time::getMillisecondCounter());
}

void OnScreenKeyboardLink::releaseAll() noexcept
{
    hostNotes.releaseAll();
    // Raised after the bits are cleared, so an update that sees the flag also sees the notes gone.
    releasePending.store (true);
}

void OnScreenKeyboardLink::reset() noexcept
{
    queue.discard();
    releaseAll();
}

void OnScreenKeyboardLink::updateDisplay()
{
    const juce::ScopedValueSetter<bool> updating (updatingDisplay, true);

    if (releasePending.exchange (false))
    {
        // Channel 0 stands for all channels. Zeroing the shown bits as well makes the loop below
        // press again any host note that started after the panic.
        keys.allNotesOff (0);
        shownHostNotes.fill (0);
    }

    for (int k = 0; k < HeldNotes::numWords; ++k)
    {
        const auto now = hostNotes.word (k);
        // The XOR leaves just the notes that differ: now 0110 against shown 0011 gives 0101, so
        // bit 0 is released and bit 2 pressed.
        const auto changed = now ^ shownHostNotes[(size_t) k];
        if (changed == 0)
            continue;
        shownHostNotes[(size_t) k] = now;
        const int channel = k / 2 + 1;
        for (int bit = 0; bit < 64; ++bit)
        {
            const auto mask = std::uint64_t { 1 } << bit;
            if ((changed & mask) == 0)
                continue;
            const int note = (k % 2) * 64 + bit;
            if ((now & mask) != 0)
                keys.noteOn (channel, note, 1.0f);
            else
                keys.noteOff (channel, note, 0.0f);
        }
    }
}

void OnScreenKeyboardLink::handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    if (! updatingDisplay)
        queue.push (juce::MidiMessage::noteOn (channel, note, velocity), juce::Time::getMillisecondCounter());
}

void OnScreenKeyboardLink::handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float)
{
    if (! updatingDisplay)
        queue.push (juce::MidiMessage::noteOff (channel, note), juce::Time::getMillisecondCounter());
}

} // namespace vorn
