#pragma once

#include <JuceHeader.h>

#include "engine/CompareStore.h"
#include "engine/parameters/ParameterTable.h"
#include "library/PresetTitle.h"

#include <array>
#include <functional>

class VornProcessor;

namespace vorn::browser
{

/** One reading of the playing sound: what the edited mark compares with its baseline. */
struct SoundReading
{
    juce::String identity; // presetIdentityOf the state
    int stateRevision = 0;
    std::array<float, parameterCount> values {};
};

/** The processor's playing sound as a reading (message thread). */
SoundReading readPlayingSound (const VornProcessor& processor);

/** Where a new sound came from. */
enum class SoundOrigin
{
    editorOpened, // an editor opens on the playing sound: the edited mark is its A/B slot's
    loaded,       // a browser entry, an opened patch file or a load nobody announced: the A/B store starts over
    renamed       // the identity alone changed (a host restoring a state the A/B store saw): the slots stay
};

/** What a transition changed that the window shows. */
struct SessionChange
{
    bool header = false;  // the title lines and the edited mark
    bool list = false;    // the browser's selection follows the title's entry
    bool compare = false; // the A and B buttons follow the active slot

    SessionChange& operator|= (SessionChange other) noexcept
    {
        header |= other.header;
        list |= other.list;
        compare |= other.compare;
        return *this;
    }
};

/** The sound that plays as the header tells it: its title, the edited mark and the baseline the mark
    is detected against, and what follows for the processor's A/B store. Every path that loads, opens,
    saves or switches a sound goes through one of its transitions; each returns what to redraw. */
class PresetSession
{
public:
    /** read gives the playing sound now; title derives the title from the playing sound's identity. */
    PresetSession (CompareStore& store, std::function<SoundReading()> read, std::function<PresetTitle()> title);

    /** A new sound plays: the title from its identity, the mark cleared (or the slot's, when an editor
        opens), the baseline taken, the A/B store reset when the sound is a load it has not seen. */
    SessionChange soundArrived (SoundOrigin origin);

    /** The timer's look at the sound: a load the A/B store has not seen, then an identity that differs
        from the baseline's, then any changed value or content revision, which sets the mark and moves
        the baseline with the sound. */
    SessionChange tick (const SoundReading& now);

    /** The playing sound was saved: the title from its identity (a user preset save gives it a new one),
        the mark cleared, the baseline taken. The A/B slots stay. */
    SessionChange saved();

    /** An edit the tick will see a moment later (a wave drawing): the mark comes on at once. */
    SessionChange markEdited();

    struct Switch
    {
        CompareStore::SwitchResult result;
        SessionChange change;
    };

    /** Makes slot 0 (A) or 1 (B) the played one. A store that does not belong to the playing sound
        starts over from it first. On a switch the title, the slot's own mark and the baseline follow. */
    Switch switched (int slot);

    /** A>B once A plays: A is stored and copied into B. False when A is not the played slot. */
    bool copyAToB();

    /** The editor closes: the played slot keeps its sound and mark for the next editor. */
    void closing();

    const PresetTitle& title() const noexcept { return currentTitle; }
    bool isEdited() const noexcept { return edited; }
    int activeSlot() const noexcept { return store.activeSlot(); }

    /** The browser rebuilt its entries and found the title's entry at a new index (-1 gone). */
    void entryMoved (int entry) noexcept { currentTitle.currentEntry = entry; }

private:
    SessionChange arrive (SoundOrigin origin, const SoundReading& now);
    void takeBaseline (const SoundReading& now);

    CompareStore& store;
    std::function<SoundReading()> read;
    std::function<PresetTitle()> deriveTitle;
    PresetTitle currentTitle;
    bool edited = false;
    SoundReading baseline;
};

} // namespace vorn::browser
