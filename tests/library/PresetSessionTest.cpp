// The preset session's transitions as a table: event sequences on a real processor and its A/B store,
// and the title, edited mark and A/B state they leave.
#include "library/PresetSession.h"

#include "engine/VornProcessor.h"
#include "engine/parameters/ParameterTable.h"
#include "library/PresetIdentity.h"
#include "tests/library/LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace
{
using namespace vorn::browser;

// The steps a table row strings together; SessionRig::apply turns each into calls. A row has to
// begin with open, and continue with open after close, because most of the other steps go through
// the session that open creates.
enum class Event
{
    open,      // an editor opens on the playing sound
    load40,    // the browser loads factory entry 40
    foreign40, // a host restores a state with factory entry 40
    knob,      // a knob turns
    knobBack,  // the knob returns to where it was before the last turn
    nan,       // a parameter reads as not a number
    rename,    // the live sound gets a user identity (a save panel, a host)
    tick,
    save,
    wave,      // a wave drawing
    switchA,
    switchB,
    copyAB,    // A, A>B, B as the editor's button does it
    close      // the editor goes; the next one opens with open
};

constexpr int knobParameter = vorn::param::filter1Cutoff;

// One processor with the session an editor would put on top of it. The session can go and come
// back while the processor, and with it the compare store, stays. The callbacks given to the
// session capture this, so a rig must stay where it was built.
struct SessionRig
{
    VornProcessor processor;
    std::vector<PresetListEntry> entries = librarytest::factoryBrowserEntries();
    // Declared after the processor and the entries its callbacks read, so it is destroyed before
    // them. Empty until open and after close.
    std::optional<PresetSession> session;
    // The value before the latest knob event, for knobBack to restore.
    float knobBefore = 0.0f;
    // Written only by steps that get a change back from the session. The others, such as knob or
    // foreign40, leave the older value, so a row has to end in a step that sets it.
    SessionChange last;

    void open()
    {
        // emplace builds a new session on the processor's existing store, so marks kept there
        // reach the next editor. Both callbacks read the processor at the time of the call, not a
        // copy taken here.
        session.emplace (processor.compareStore, [this] { return readPlayingSound (processor); },
                         [this] { return derivePresetTitle (processor.parameters.state, entries, vorn::factoryEntryCount); });
        last = session->soundArrived (SoundOrigin::editorOpened);
    }

    // Takes the normalised 0 to 1 range of a JUCE parameter and does not tell the session, which
    // has to find the change at a tick.
    void setKnob (float normalised)
    {
        processor.parameterObjects[(size_t) knobParameter]->setValueNotifyingHost (normalised);
    }

    void apply (Event event, const juce::MemoryBlock& foreignState)
    {
        switch (event)
        {
            case Event::open: open(); break;
            // The browser's own load reports to the session at once.
            case Event::load40: processor.loadFactoryPreset (40); last = session->soundArrived (SoundOrigin::loaded); break;
            // A host's restore reaches the processor only. The session learns of it at its next
            // tick or switch, which is what the rows with this step test.
            case Event::foreign40: processor.setStateInformation (foreignState.getData(), (int) foreignState.getSize()); break;
            case Event::knob:
                knobBefore = processor.parameterObjects[(size_t) knobParameter]->getValue();
                // The target lies on the other side of 0.5, so a turn changes the value wherever
                // the knob stands: 0.3 goes to 0.8, and 0.8 goes to 0.2.
                setKnob (knobBefore < 0.5f ? 0.8f : 0.2f);
                break;
            case Event::knobBack: setKnob (knobBefore); break;
            // Stored straight into the raw value, past the parameter object. NaN is unequal even
            // to itself, and no less-than or greater-than test on it is true, so a difference
            // measured against a tolerance would miss it.
            case Event::nan: processor.rawParameters[7]->store (std::numeric_limits<float>::quiet_NaN()); break;
            // Changes the identity alone; no parameter moves, so the slots can be kept.
            case Event::rename: setLivePresetIdentity (processor, { librarytest::makeId (7), "Night Pad", "Pads", {} }); break;
            case Event::tick: last = session->tick (readPlayingSound (processor)); break;
            case Event::save: last = session->saved(); break;
            case Event::wave: last = session->markEdited(); break;
            case Event::switchA: last = session->switched (0).change; break;
            case Event::switchB: last = session->switched (1).change; break;
            case Event::copyAB:
                // Makes A the played slot before the copy. The result is dropped because the row
                // judges the header by the last switch, the one to B.
                session->switched (0);
                EXPECT_TRUE (session->copyAToB());
                last = session->switched (1).change;
                break;
            // closing needs a live session, so it comes before reset; it is what leaves the mark
            // in the store for the next open.
            case Event::close: session->closing(); session.reset(); break;
        }
    }
};

// Made by a second processor, so that the tested one meets entry 40 only as the bytes a host would
// hand it.
juce::MemoryBlock stateWithEntry40()
{
    VornProcessor other;
    other.loadFactoryPreset (40);
    juce::MemoryBlock blob;
    other.getStateInformation (blob);
    return blob;
}

TEST (PresetSessionTest, TransitionsTable)
{
    // JUCE has to be up before the first processor is made, which is in the next line, and has to
    // outlast them all.
    juce::ScopedJuceInitialiser_GUI gui;
    const auto foreign = stateWithEntry40();
    const juce::String init = "Init sine";
    const juce::String entry40 = librarytest::factoryBrowserEntries()[40].name;

    using E = Event;
    // The expected end state. Slot 0 is A and slot 1 is B; a new session plays B.
    struct Row
    {
        const char* what;
        std::vector<Event> events;
        juce::String title;
        bool edited;
        int slot;
        // The marks in the store, which can lag behind the session's own. After open, knob, tick
        // the session is edited but the store still says false, false. A switch to A then writes
        // the mark of the slot it leaves, giving false, true, and the session shows A unmarked.
        std::array<bool, 2> slotEdited;
        bool headerRedrawn; // by the last event
    };

    const Row rows[] {
        { "an editor opens on a fresh sound", { E::open }, init, false, 1, { false, false }, true },
        { "an unchanged tick changes nothing", { E::open, E::tick, E::tick }, init, false, 1, { false, false }, false },
        { "a turned knob marks the sound at the next tick", { E::open, E::knob, E::tick }, init, true, 1, { false, false }, true },
        { "turning it back keeps the mark", { E::open, E::knob, E::tick, E::knobBack, E::tick }, init, true, 1, { false, false }, true },
        { "a value that is not a number is a change", { E::open, E::tick, E::nan, E::tick }, init, true, 1, { false, false }, true },
        { "a wave drawing marks at once", { E::open, E::wave }, init, true, 1, { false, false }, true },
        { "a browser load clears the mark and starts A/B over",
          { E::open, E::switchA, E::knob, E::tick, E::load40 }, entry40, false, 1, { false, false }, true },
        { "a host's load is followed at the next tick",
          { E::open, E::switchA, E::knob, E::tick, E::foreign40, E::tick }, entry40, false, 1, { false, false }, true },
        { "an identity change alone keeps the A/B slots",
          { E::open, E::switchA, E::knob, E::tick, E::rename, E::tick }, "Night Pad", false, 0, { false, false }, true },
        { "a switch keeps the mark of the slot it leaves",
          { E::open, E::knob, E::tick, E::switchA }, init, false, 0, { false, true }, true },
        { "and gives back that slot's mark",
          { E::open, E::knob, E::tick, E::switchA, E::switchB }, init, true, 1, { false, true }, true },
        { "switching to the played slot does nothing", { E::open, E::switchB }, init, false, 1, { false, false }, false },
        { "a switch on a store that missed a load starts over from the new sound first",
          { E::open, E::knob, E::tick, E::foreign40, E::switchB }, entry40, false, 1, { false, false }, true },
        { "a save clears the mark; the slots stay",
          { E::open, E::switchA, E::knob, E::tick, E::save }, init, false, 0, { false, false }, true },
        { "a saved identity names the title",
          { E::open, E::knob, E::tick, E::rename, E::save }, "Night Pad", false, 1, { false, false }, true },
        { "A>B gives B the sound and mark of A",
          { E::open, E::switchA, E::knob, E::tick, E::copyAB }, init, true, 1, { true, true }, true },
        { "a closing editor leaves its mark to the next",
          { E::open, E::knob, E::tick, E::close, E::open }, init, true, 1, { false, true }, true },
    };

    for (const auto& row : rows)
    {
        // A new processor and store for each row, so no mark or slot carries over.
        SessionRig rig;
        for (auto event : row.events)
            rig.apply (event, foreign);

        SCOPED_TRACE (row.what);
        // Stops a row that ends in close before the session is used below.
        ASSERT_TRUE (rig.session.has_value());
        EXPECT_EQ (rig.session->title().name, row.title);
        EXPECT_EQ (rig.session->isEdited(), row.edited);
        EXPECT_EQ (rig.session->activeSlot(), row.slot);
        EXPECT_EQ (rig.processor.compareStore.isEdited (0), row.slotEdited[0]);
        EXPECT_EQ (rig.processor.compareStore.isEdited (1), row.slotEdited[1]);
        // Holds for every row, also after a host's load: the tick or switch that finds the new
        // sound brings the store up to date.
        EXPECT_FALSE (rig.processor.compareStore.isStale());
        EXPECT_EQ (rig.last.header, row.headerRedrawn);
    }
}

} // namespace
