#pragma once

#include <JuceHeader.h>

#include <array>

class VornProcessor;

namespace vorn
{

/** The A/B comparison of a processor: the sound states of its two slots, their edited flags, the
    slot that plays and the load the store belongs to. The editor adds title, header and status. */
class CompareStore
{
public:
    explicit CompareStore (VornProcessor& owner) : processor (owner) {}

    /** Both slots := the current sound, flags cleared, slot B active, the store belongs to the current load. */
    void reset();

    /** The active slot := the current sound; its flag is set when presetEdited or when the sound's
        state differs byte for byte from what the slot held. */
    void storeActiveSlot (bool presetEdited);

    enum class SwitchResult
    {
        alreadyActive, // nothing happened
        refused,       // the active slot was stored; the restore of the other failed, the slot stays
        switched       // the other slot plays; the store belongs to its load
    };

    /** Makes slot 0 (A) or 1 (B) the played one: stores the active slot, restores the other and
        records the restore's load, so that nobody takes it for a foreign load. Success is read from
        the processor's loadRevision. */
    SwitchResult switchToSlot (int slot, bool presetEdited);

    /** True when the store does not belong to the loaded sound (a load it has not seen). */
    bool isStale() const;

    /** Slot B := slot A's stored sound and flag (the editor's A>B, after A was stored). */
    void copyAToB();

    int activeSlot() const noexcept { return slot; }
    bool isEdited (int index) const noexcept { return edited[(size_t) juce::jlimit (0, 1, index)]; }
    const juce::MemoryBlock& slotState (int index) const noexcept { return states[(size_t) juce::jlimit (0, 1, index)]; }

private:
    friend struct CompareStoreTestAccess; // tests put a damaged state into a slot

    VornProcessor& processor;
    std::array<juce::MemoryBlock, 2> states;
    std::array<bool, 2> edited { false, false };
    int slot = 1;
    int loadRevision = -1;
};

} // namespace vorn
