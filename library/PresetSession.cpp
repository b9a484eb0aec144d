/*
 * Tracks whether the playing sound has been edited by comparing readings of it with a baseline,
 * and keeps title and A/B store in step. Loads, saves and slot switches renew the baseline so that
 * their own changes do not count as edits. tick catches the rest: sounds that arrived unannounced
 * and parameter or content changes. Each transition returns flags for the parts of the window to
 * redraw.
 */
#include "library/PresetSession.h"

#include "engine/VornProcessor.h"
#include "library/ParameterChange.h"

namespace vorn::browser
{

SoundReading readPlayingSound (const VornProcessor& processor)
{
    SoundReading reading;
    reading.identity = presetIdentityOf (processor.parameters.state);
    reading.stateRevision = processor.stateRevision.load();

    for (size_t i = 0; i < reading.values.size(); ++i)
        reading.values[i] = processor.rawParameters[i]->load();

    return reading;
}

PresetSession::PresetSession (CompareStore& compareStore, std::function<SoundReading()> reader,
                              std::function<PresetTitle()> title)
    : store (compareStore), read (std::move (reader)), deriveTitle (std::move (title))
{
}

SessionChange PresetSession::soundArrived (SoundOrigin origin)
{
    return arrive (origin, read());
}

SessionChange PresetSession::arrive (SoundOrigin origin, const SoundReading& now)
{
    currentTitle = deriveTitle();
    takeBaseline (now);
    SessionChange change { true, true, false };

    // A load starts the A/B store over; an editor that opens keeps a store that knows the sound.
    if (origin == SoundOrigin::loaded || (origin == SoundOrigin::editorOpened && store.isStale()))
    {
        store.reset();
        change.compare = true;
    }

    if (origin == SoundOrigin::editorOpened)
    {
        // Read after the possible reset above, so the mark belongs to the slot as it now stands.
        edited = store.isEdited (store.activeSlot());
        change.compare = true;
    }
    else
    {
        edited = false;
    }

    return change;
}

SessionChange PresetSession::tick (const SoundReading& now)
{
    SessionChange change;

    // Staleness is tested first because a new load can also change the identity, and it must reset
    // the store rather than pass as a rename. Either branch sets the baseline to now, so the
    // comparison below does not mark the arriving sound as edited.
    if (store.isStale())
        change |= arrive (SoundOrigin::loaded, now);
    else if (now.identity != baseline.identity)
        change |= arrive (SoundOrigin::renamed, now);

    const bool changed = now.stateRevision != baseline.stateRevision
                         || anyParameterDiffers (now.values.data(), baseline.values.data(), now.values.size());

    if (changed)
    {
        edited = true;
        // Moving the baseline makes the next tick report only further changes; the mark itself
        // stays on.
        takeBaseline (now);
        change.header = true;
    }

    return change;
}

SessionChange PresetSession::saved()
{
    currentTitle = deriveTitle();
    edited = false;
    // Read again because saving can change the identity; with the old baseline, the next tick
    // would take that for a rename.
    takeBaseline (read());
    return { true, false, false };
}

SessionChange PresetSession::markEdited()
{
    // The baseline is left alone, so the next tick still finds the edit and moves it then.
    edited = true;
    return { true, false, false };
}

PresetSession::Switch PresetSession::switched (int slot)
{
    SessionChange change;

    // A stale store holds slots of another sound, so it restarts from the playing one before any
    // switch.
    if (store.isStale())
        change |= arrive (SoundOrigin::loaded, read());

    const auto result = store.switchToSlot (slot, edited);

    if (result == CompareStore::SwitchResult::switched)
    {
        currentTitle = deriveTitle();
        edited = store.isEdited (slot);
        // Without a new baseline, the next tick would see the other slot's values as an edit. Any
        // result but switched leaves title, mark and baseline alone.
        takeBaseline (read());
        change |= { true, true, true };
    }

    return { result, change };
}

bool PresetSession::copyAToB()
{
    if (store.activeSlot() != 0)
        return false;

    // A is stored first so that the copy includes its latest edits and mark.
    store.storeActiveSlot (edited);
    store.copyAToB();
    return true;
}

void PresetSession::closing()
{
    // A stale store is skipped, since its slots belong to a different sound from the one playing.
    if (! store.isStale())
        store.storeActiveSlot (edited);
}

void PresetSession::takeBaseline (const SoundReading& now)
{
    baseline = now;
}

} // namespace vorn::browser
