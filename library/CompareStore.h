#pragma once

class VornProcessor;

// The A/B comparison store of the processor (two sound states, their edited flags, the active slot
// and the load it belongs to) as plain operations; the editor adds title, header and status.
namespace vorn::compare
{

/** Both slots := the current sound, flags cleared, slot B active, the store belongs to the current load. */
void resetStore (VornProcessor& processor);

/** The active slot := the current sound; its flag is set when presetEdited or when the sound's state
    differs byte for byte from what the slot held. */
void storeActiveSlot (VornProcessor& processor, bool presetEdited);

enum class SwitchResult
{
    alreadyActive, // nothing happened
    refused,       // the active slot was stored; the restore of the other failed, the slot stays
    switched       // the other slot plays; the store belongs to its load
};

/** Makes slot 0 (A) or 1 (B) the played one: stores the active slot, restores the other and records
    the restore's load, so that nobody takes it for a foreign load. Success is read from loadRevision. */
SwitchResult switchToSlot (VornProcessor& processor, int slot, bool presetEdited);

/** True when the store does not belong to the loaded sound (a load it has not seen). */
bool isStale (const VornProcessor& processor);

} // namespace vorn::compare
