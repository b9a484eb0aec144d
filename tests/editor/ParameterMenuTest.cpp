// The parameter menu as a window-free model: its items walked in order for the MIDI-learn states and
// for routes reaching the parameter, and the results applied to a real processor.
#include "editor/MidiAssignments.h"
#include "editor/ParameterMenu.h"
#include "editor/RouteMenuItems.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/RoutingTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

namespace
{
using vorn::menu::ParameterMenuOutcome;

/** One menu line as a person sees it. */
struct Line
{
    // Only lines of kind item carry their menu id; walk() leaves 0 for headers, separators and
    // submenus.
    int id = 0;
    juce::String text;
    bool enabled = true;
    enum Kind { item, header, separator, subMenu } kind = item;

    bool operator== (const Line& o) const
    {
        return id == o.id && text == o.text && enabled == o.enabled && kind == o.kind;
    }
};

// GoogleTest finds this by argument-dependent lookup and prints a readable line instead of raw
// bytes when two vectors differ.
std::ostream& operator<< (std::ostream& os, const Line& l)
{
    return os << "{" << l.id << ", \"" << l.text << "\", " << (l.enabled ? "on" : "off") << ", kind " << (int) l.kind << "}";
}

// Flattens one level of a menu in display order. A submenu becomes a single line of its own kind;
// to look inside, a test passes that submenu to walk() again.
std::vector<Line> walk (const juce::PopupMenu& menu)
{
    std::vector<Line> lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& i = it.getItem();
        const auto kind = i.isSeparator ? Line::separator : i.isSectionHeader ? Line::header
                          : i.subMenu != nullptr ? Line::subMenu : Line::item;
        // Fields that carry no meaning for a kind are set to fixed values: id 0 and enabled for
        // anything but an item, empty text for a separator. Expected rows can then be written
        // without knowing what JUCE or the menu builder left in them.
        lines.push_back ({ kind == Line::item ? i.itemID : 0, kind == Line::separator ? juce::String() : i.text,
                           kind == Line::item ? i.isEnabled : true, kind });
    }
    return lines;
}

const juce::String aScanName = vorn::parameterTable[0].name;
const Line sep { 0, {}, true, Line::separator };

/** A processor whose routes are all off (the initial sound has one). */
std::unique_ptr<VornProcessor> makeProcessorWithoutRoutes()
{
    auto p = std::make_unique<VornProcessor>();
    // Source 0 means off. Clearing the sources leaves each route slot free, so connectRoute() in
    // the tests hands out slots 0, 1, 2 in turn and the expected route numbers are fixed.
    for (int r = 0; r < vorn::routeCount; ++r)
        p->setParameterViaHost (vorn::routeParameters (r).source, 0.0f);
    return p;
}

class ParameterMenuTest : public ::testing::Test
{
protected:
    std::unique_ptr<VornProcessor> processor = makeProcessorWithoutRoutes();
};

TEST_F (ParameterMenuTest, MidiItemsFollowTheAssignmentAndLearnState)
{
    struct Row
    {
        const char* what;
        // Map values for parameters 0 and 9 and the armed parameter's index; -1 stands for none. A
        // key is channel * 128 + controller, so 130 = 1 * 128 + 2 is CC 2 on channel 1.
        int ownKey, otherKey, armed;
        std::vector<Line> expected;
    };
    const Line header { 0, aScanName, true, Line::header };
    // Cancel is enabled as soon as some parameter is armed and Remove all as soon as some
    // parameter has a key, while Remove and the replace wording depend on parameter 0's own key.
    const Row rows[] {
        { "no assignment", -1, -1, -1,
          { header, { 1, "MIDI Learn", true }, { 2, "Cancel MIDI Learn", false }, { 3, "Remove MIDI assignment", false },
            sep, { 4, "Remove all MIDI assignments", false } } },
        { "key 130", 130, -1, -1,
          { header, { 10, "Assigned: CC 2 / channel 1", false }, { 1, "MIDI Learn (replace assignment)", true },
            { 2, "Cancel MIDI Learn", false }, { 3, "Remove MIDI assignment", true },
            sep, { 4, "Remove all MIDI assignments", true } } },
        { "another parameter armed", -1, -1, 7,
          { header, { 1, "MIDI Learn", true }, { 2, "Cancel MIDI Learn", true }, { 3, "Remove MIDI assignment", false },
            sep, { 4, "Remove all MIDI assignments", false } } },
        { "another parameter assigned (channel 16, CC 119)", -1, 16 * 128 + 119, -1,
          { header, { 1, "MIDI Learn", true }, { 2, "Cancel MIDI Learn", false }, { 3, "Remove MIDI assignment", false },
            sep, { 4, "Remove all MIDI assignments", true } } },
    };

    for (const auto& row : rows)
    {
        processor->midiCcMap[0] = row.ownKey;
        processor->midiCcMap[9] = row.otherKey;
        processor->midiLearnArmed = row.armed;

        const auto built = vorn::menu::buildParameterMenu (*processor, 0);
        EXPECT_EQ (walk (built.menu), row.expected) << row.what;
        EXPECT_TRUE (built.routes.empty()) << row.what;
    }
}

TEST_F (ParameterMenuTest, RoutesReachingTheParameterComeFirstWithTheirEntries)
{
    const int target = vorn::routeTargetParameters[1]; // "A / bend"
    ASSERT_EQ (processor->connectRoute (1, target), 0);
    ASSERT_EQ (processor->connectRoute (2, vorn::routeTargetParameters[0]), 1); // another target: not listed
    ASSERT_EQ (processor->connectRoute (3, target), 2);
    ASSERT_TRUE (processor->setRouteMuted (2, true, 3, target, processor->stateRevision.load()));
    processor->midiCcMap[(size_t) target] = 130;
    // Read after the last change of the setup: the captured routes must carry the revision at
    // which the menu was built.
    const int revision = processor->stateRevision.load();

    const auto built = vorn::menu::buildParameterMenu (*processor, target);
    const auto lines = walk (built.menu);
    // Route lines are numbered slot + 1, so slots 0 and 2 show as 1 and 3; the number 2 is skipped
    // because that route goes elsewhere.
    const std::vector<Line> expected {
        { 0, vorn::parameterTable[(size_t) target].name, true, Line::header },
        { 0, "1: LFO 1 / 15.0%", true, Line::subMenu },
        { 0, "3: Velocity / 15.0% [muted]", true, Line::subMenu },
        sep,
        { 10, "Assigned: CC 2 / channel 1", false },
        { 1, "MIDI Learn (replace assignment)", true },
        { 2, "Cancel MIDI Learn", false },
        { 3, "Remove MIDI assignment", true },
        sep,
        { 4, "Remove all MIDI assignments", true },
    };
    EXPECT_EQ (lines, expected);

    // The muted route's own items, all enabled.
    juce::PopupMenu::MenuItemIterator it (built.menu);
    const juce::PopupMenu* third = nullptr;
    while (it.next())
        if (it.getItem().text.startsWith ("3: "))
            third = it.getItem().subMenu.get();
    ASSERT_NE (third, nullptr);
    // Ids are 100 + 4 * slot + action: slot 2 gives 108 to 111. The slot counts, not the place in
    // the captured list, which is 1 here and would give 104.
    EXPECT_EQ (walk (*third), (std::vector<Line> { { 108, "Set amount...", true }, { 109, "Unmute connection", true },
                                                   { 110, "Remove connection", true }, { 111, "Show only this source", true } }));

    ASSERT_EQ (built.routes.size(), 2u);
    const auto& a = built.routes[0];
    const auto& b = built.routes[1];
    // The entry holds the zero-based slot with the source, target, revision and mute state seen
    // while building. Applying a result relies on these to refuse a menu that has gone stale.
    EXPECT_EQ (std::tie (a.route, a.source, a.target, a.revision, a.muted), std::make_tuple (0, 1, target, revision, false));
    EXPECT_EQ (std::tie (b.route, b.source, b.target, b.revision, b.muted), std::make_tuple (2, 3, target, revision, true));
}

TEST_F (ParameterMenuTest, MidiResultsChangeTheAssignmentsAndTellTheStatusLine)
{
    struct Row
    {
        const char* what;
        int result;
        int armedBefore;
        int expectArmed;
        int expectOwnKey, expectOtherKey;
        juce::String status;
    };
    // Parameter 4 has key 130, parameter 9 key 300.
    const Row rows[] {
        { "learn arms the parameter", 1, -1, 4, 130, 300, "MIDI Learn: move a controller knob or fader." },
        { "learn replaces another armed parameter", 1, 9, 4, 130, 300, "MIDI Learn: move a controller knob or fader." },
        { "cancel", 2, 9, -1, 130, 300, "MIDI Learn cancelled." },
        { "remove disarms this parameter", 3, 4, -1, -1, 300, "MIDI assignment removed." },
        { "remove keeps another parameter armed", 3, 9, 9, -1, 300, "MIDI assignment removed." },
        { "remove all", 4, 9, -1, -1, -1, "All MIDI assignments removed." },
        { "dismissed", 0, 9, 9, 130, 300, {} },
        { "the assignment line", 10, 9, 9, 130, 300, {} },
        { "unknown below 100", 99, 9, 9, 130, 300, {} },
        { "negative", -5, 9, 9, 130, 300, {} },
        { "a route that was not captured", 100, 9, 9, 130, 300, {} },
    };

    for (const auto& row : rows)
    {
        processor->midiCcMap[4] = 130;
        processor->midiCcMap[9] = 300;
        processor->midiLearnArmed = row.armedBefore;

        // The list of captured routes is empty, so result 100, the first route id, finds no entry
        // and must be ignored like the ids without a meaning.
        const auto outcome = vorn::menu::applyParameterMenuResult (*processor, 4, row.result, {});
        EXPECT_EQ (processor->midiLearnArmed.load(), row.expectArmed) << row.what;
        EXPECT_EQ (processor->midiCcMap[4].load(), row.expectOwnKey) << row.what;
        EXPECT_EQ (processor->midiCcMap[9].load(), row.expectOtherKey) << row.what;
        EXPECT_EQ (outcome.status, row.status) << row.what;
        EXPECT_EQ (outcome.followUp, ParameterMenuOutcome::FollowUp::none) << row.what;
        EXPECT_FALSE (outcome.routeChanged) << row.what;
    }
}

// A menu stays open while the sound can change under it. A route result therefore acts only if its
// entry is among the captured ones and the entry's revision and source still agree with the
// processor; otherwise nothing changes and no follow-up is asked for.
TEST_F (ParameterMenuTest, RouteResultsActOnlyOnARouteThatStillMatches)
{
    const int target = vorn::routeTargetParameters[1];
    enum Change { none, revision, source };
    struct Row
    {
        const char* what;
        int result;
        Change change;
        bool muted, connected;
        ParameterMenuOutcome::FollowUp followUp;
        bool routeChanged;
    };
    using F = ParameterMenuOutcome::FollowUp;
    // For slot 0, results 100 to 103 are amount, mute, remove and show only this source; 105 = 100
    // + 4 * 1 + 1 is mute for slot 1.
    const Row rows[] {
        { "mute", 101, none, true, true, F::none, true },
        { "remove", 102, none, false, false, F::none, true },
        { "amount dialog", 100, none, false, true, F::routeAmountDialog, true },
        { "show only this source", 103, none, false, true, F::sourceWires, true },
        { "stale revision", 101, revision, false, true, F::none, false },
        { "another source since", 102, source, false, true, F::none, false },
        { "a route that is not in the menu", 105, none, false, true, F::none, false },
    };

    for (const auto& row : rows)
    {
        // A new processor per row, since the mute and remove rows change slot 0.
        processor = makeProcessorWithoutRoutes();
        ASSERT_EQ (processor->connectRoute (5, target), 0);
        ASSERT_EQ (processor->connectRoute (6, target), 1);
        const auto built = vorn::menu::buildParameterMenu (*processor, target);
        const auto r0 = vorn::routeParameters (0);

        // The source of slot 0 is unchanged in this case, so the result is refused on the
        // revision.
        if (row.change == revision)
            processor->setContour (0, vorn::Breakpoints {});
        else if (row.change == source)
            processor->setRouteParameter (r0.source, 7.0f);

        // Route 1 is the one acted on by 105; it is captured, but the row below removes it first.
        if (row.result == 105)
        {
            // Slot 1 is connected in the processor but left out of the list that is handed over,
            // so the id must be refused for want of an entry.
            const auto only = std::vector<RouteMenuEntry> { built.routes[0] };
            const auto outcome = vorn::menu::applyParameterMenuResult (*processor, target, row.result, only);
            EXPECT_FALSE (outcome.routeChanged) << row.what;
            EXPECT_LT (processor->rawParameters[(size_t) vorn::routeParameters (1).mute]->load(), 0.5f) << row.what;
            continue;
        }

        const auto outcome = vorn::menu::applyParameterMenuResult (*processor, target, row.result, built.routes);
        // Parameters are floats here; above 0.5 counts as on. For the source this means connected,
        // as 0 is off: the changed source 7 still counts as connected.
        EXPECT_EQ (processor->rawParameters[(size_t) r0.mute]->load() > 0.5f, row.muted) << row.what;
        EXPECT_EQ (processor->rawParameters[(size_t) r0.source]->load() > 0.5f, row.connected) << row.what;
        EXPECT_EQ (outcome.followUp, row.followUp) << row.what;
        EXPECT_EQ (outcome.routeChanged, row.routeChanged) << row.what;
        if (row.followUp == F::routeAmountDialog)
            EXPECT_EQ (outcome.route, 0);
        if (row.followUp == F::sourceWires)
            EXPECT_EQ (outcome.source, 5);
    }
}

// Id 101 toggles against the captured entry: the menu was built with the route muted, so applying
// it must unmute.
TEST_F (ParameterMenuTest, UnmuteTakesTheStateCapturedInTheMenu)
{
    const int target = vorn::routeTargetParameters[1];
    ASSERT_EQ (processor->connectRoute (5, target), 0);
    ASSERT_TRUE (processor->setRouteMuted (0, true, 5, target, processor->stateRevision.load()));
    const auto built = vorn::menu::buildParameterMenu (*processor, target);

    vorn::menu::applyParameterMenuResult (*processor, target, 101, built.routes);
    EXPECT_LT (processor->rawParameters[(size_t) vorn::routeParameters (0).mute]->load(), 0.5f);
}

TEST_F (ParameterMenuTest, RouteTargetBoxOpensTheMenuOfTheDecidingSelector)
{
    struct Row { float dst, ext, interaction, fx; int expected; };
    const auto p = vorn::routeParameters (4);
    // The deciding selector is the last non-zero one in the order main, extra, interaction, fx: 3,
    // 7, 2, 0 picks interaction, and 3, 0, 0, 5 picks fx although the two between are off.
    const Row rows[] {
        { 3.0f, 0.0f, 0.0f, 0.0f, p.mainTarget },
        { 3.0f, 7.0f, 0.0f, 0.0f, p.extraTarget },
        { 3.0f, 7.0f, 2.0f, 0.0f, p.interactionTarget },
        { 3.0f, 7.0f, 2.0f, 5.0f, p.fxTarget },
        { 3.0f, 0.0f, 0.0f, 5.0f, p.fxTarget },
    };

    for (const auto& row : rows)
    {
        processor->setParameterViaHost (p.mainTarget, row.dst);
        processor->setParameterViaHost (p.extraTarget, row.ext);
        processor->setParameterViaHost (p.interactionTarget, row.interaction);
        processor->setParameterViaHost (p.fxTarget, row.fx);
        EXPECT_EQ (vorn::menu::routeTargetBoxMenuParameter (*processor, 4), row.expected)
            << row.dst << " " << row.ext << " " << row.interaction << " " << row.fx;
    }
    EXPECT_EQ (vorn::menu::routeTargetBoxMenuParameter (*processor, 12), -1);
    EXPECT_EQ (vorn::menu::routeTargetBoxMenuParameter (*processor, -1), -1);
}

TEST (MidiAssignmentsTest, ClearingDisarmsAndEmptiesTheMap)
{
    VornProcessor processor;
    processor.midiCcMap[3] = 130;
    // Index 342 is the last parameter, so the clearing has to reach the end of the map.
    processor.midiCcMap[342] = 16 * 128 + 119;
    processor.midiLearnArmed = 12;

    vorn::midi::clearMidiMappings (processor);
    EXPECT_EQ (processor.midiLearnArmed.load(), -1);
    EXPECT_FALSE (vorn::midi::hasAnyMidiAssignment (processor));
    EXPECT_TRUE (vorn::midi::makeMappingSnapshot (processor).isEmpty());
}

TEST (MidiAssignmentsTest, TextsOfAKey)
{
    struct Row { int index, key; juce::String item, line; };
    // Keys decode as key / 128 for the channel and key % 128 for the controller: 16 * 128 + 119 =
    // 2167 gives channel 16, CC 119, and 128 gives channel 1, CC 0.
    const Row rows[] {
        { 0, 130, aScanName + "  /  CC 2  /  ch 1", "Assigned: CC 2 / channel 1" },
        { 0, 16 * 128 + 119, aScanName + "  /  CC 119  /  ch 16", "Assigned: CC 119 / channel 16" },
        { 0, 128, aScanName + "  /  CC 0  /  ch 1", "Assigned: CC 0 / channel 1" },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (vorn::midi::mappingItemText (row.index, row.key), row.item);
        EXPECT_EQ (vorn::midi::assignedLineText (row.key), row.line);
    }
}

TEST (MidiAssignmentsTest, SnapshotListsAssignmentsInParameterOrder)
{
    VornProcessor processor;
    // Set in descending order, so the ascending result shows that the snapshot follows the
    // parameter index. Its strings are index:key with the key left undecoded.
    processor.midiCcMap[300] = 5;
    processor.midiCcMap[2] = 2000;
    EXPECT_EQ (vorn::midi::makeMappingSnapshot (processor), (juce::StringArray { "2:2000", "300:5" }));
}
} // namespace
