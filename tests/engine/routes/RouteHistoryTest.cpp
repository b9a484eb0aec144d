/*
 * Drives a complete processor through route edits and checks its undo and redo lists. An edit
 * comes either from a single call such as connectRoute or from beginRouteEdit, some host writes
 * and commitRouteEdit, and it adds one undo step if it changed something. Undo moves a step to the
 * redo list, redo moves it back, and a newly recorded edit empties the redo list. Changes that
 * come from outside an edit, such as automation or a state load, empty both lists. Most tests
 * compare route snapshots or live values before and after.
 */
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/parameters/ParameterTable.h"
#include "tests/engine/ParameterIndex.h"
#include "engine/routes/RouteHistory.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/VornProcessor.h"

#include <functional>
#include <limits>
#include <vector>

namespace
{
using namespace vorn::param;

using vorn::testing::idx;
// Reads the current value in the parameter's own units, not the normalised 0 to 1 form.
float live (VornProcessor& p, int index) { return p.rawParameters[(size_t) index]->load(); }

// Moves a parameter as host automation does: no route edit, no gesture.
void automate (VornProcessor& p, int index, float value)
{
    // The host-facing setter expects a normalised value, so the plain one is converted first.
    auto* parameter = p.parameterObjects[(size_t) index];
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Records parameter changes in the order they are reported, which lets a test check the sequence
// of writes and not just the final values. Declare it after the processor, so that it is destroyed
// first and can still remove itself from the parameters.
struct ValueRecorder : juce::AudioProcessorParameter::Listener
{
    explicit ValueRecorder (VornProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }
    ~ValueRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }
    // The reported index is used directly on parameterObjects, so the processor's parameter order
    // has to match the table order. Values are stored in plain units to compare with route codes.
    void parameterValueChanged (int index, float normalised) override
    {
        writes.push_back ({ index, processor.parameterObjects[(size_t) index]->convertFrom0to1 (normalised) });
    }
    // The listener interface requires this method, but gestures play no part in the recorded
    // order.
    void parameterGestureChanged (int, bool) override {}

    VornProcessor& processor;
    std::vector<std::pair<int, float>> writes;
};

// Takes a snapshot after each of four edits, then walks the history back and forth and expects the
// matching snapshot at every stop.
TEST (RouteHistoryTest, EachKindOfRouteEditIsUndoneAndRedone)
{
    VornProcessor p;
    const int target = idx ("filter1Cutoff");
    const auto initial = p.readRouteSnapshot();

    // The call returns the zero-based route it took, here the third one.
    const int route = p.connectRoute (3, target);
    ASSERT_EQ (route, 2);
    const auto r = vorn::routeParameters (route);
    const auto connected = p.readRouteSnapshot();

    // This one revision is used for all later guarded calls, even after undo and redo, so route
    // edits must not advance stateRevision.
    const int revision = p.stateRevision.load();
    ASSERT_TRUE (p.setRouteAmount (route, 0.7f, 3, target, revision));
    const auto amounted = p.readRouteSnapshot();
    ASSERT_TRUE (p.setRouteMuted (route, true, 3, target, revision));
    const auto muted = p.readRouteSnapshot();
    ASSERT_TRUE (p.disconnectRoute (route, 3, target, revision));
    const auto disconnected = p.readRouteSnapshot();

    EXPECT_EQ (p.routeUndo.size(), 4u);
    // Disconnecting only sets the source to 0. Depth and mute keep their last values, which is why
    // a free route can hold old settings.
    EXPECT_NEAR (live (p, r.depth), 0.7f, 1e-6f);
    EXPECT_EQ (live (p, r.mute), 1.0f);
    EXPECT_EQ (live (p, r.source), 0.0f);

    // Undo walks back through every state, redo forward again.
    const vorn::RouteSnapshot* states[] = { &initial, &connected, &amounted, &muted, &disconnected };
    // Four edits lead to states[4], so the first undo must land on states[3], the muted route, and
    // the last on states[0].
    for (int step = 3; step >= 0; --step)
    {
        ASSERT_TRUE (p.canUndoRouteEdit());
        ASSERT_TRUE (p.undoRouteEdit()) << step;
        EXPECT_TRUE (vorn::routeSnapshotsEqual (p.readRouteSnapshot(), *states[step])) << "after undo to state " << step;
    }
    EXPECT_FALSE (p.canUndoRouteEdit());
    EXPECT_FALSE (p.undoRouteEdit());
    EXPECT_EQ (p.routeRedo.size(), 4u);
    // Taking the same route again shows that undo really freed it. This edit also drops the four
    // redo steps, so it is undone and the chain is rebuilt below.
    EXPECT_EQ (p.connectRoute (3, target), 2) << "the route that was free is free again and is taken again";
    EXPECT_FALSE (p.canRedoRouteEdit()) << "a new edit clears the redo steps";
    ASSERT_TRUE (p.undoRouteEdit());

    // Redo of the whole chain, built again.
    ASSERT_EQ (p.connectRoute (3, target), 2);
    ASSERT_TRUE (p.setRouteAmount (route, 0.7f, 3, target, revision));
    ASSERT_TRUE (p.setRouteMuted (route, true, 3, target, revision));
    ASSERT_TRUE (p.disconnectRoute (route, 3, target, revision));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE (p.undoRouteEdit());
    // Starts at 1 because the history now stands at states[0], and the first redo leads to
    // states[1].
    for (int step = 1; step <= 4; ++step)
    {
        ASSERT_TRUE (p.canRedoRouteEdit());
        ASSERT_TRUE (p.redoRouteEdit());
        EXPECT_TRUE (vorn::routeSnapshotsEqual (p.readRouteSnapshot(), *states[step])) << "after redo to state " << step;
    }
    EXPECT_FALSE (p.canRedoRouteEdit());
    EXPECT_EQ (p.routeUndo.size(), 4u);
}

TEST (RouteHistoryTest, UndoOfAConnectionSilencesTheRouteFirstAndRestoresAllSevenValues)
{
    VornProcessor p;
    const auto r = vorn::routeParameters (2);
    // Stale values in the free route: undo must bring every one of them back.
    automate (p, r.mainTarget, 7.0f);
    automate (p, r.mute, 1.0f);
    automate (p, r.fxTarget, 3.0f);
    automate (p, r.depth, -0.3f);
    const auto before = p.readRouteSnapshot();

    // The target is one of the C-F parameters, so connecting must also deal with the old main and
    // effects codes in this route.
    ASSERT_EQ (p.connectRoute (5, idx ("cBend")), 2);
    // Attached only after the connection is made, so the list holds nothing but the writes of the
    // undo.
    ValueRecorder recorder (p);
    ASSERT_TRUE (p.undoRouteEdit());

    ASSERT_FALSE (recorder.writes.empty());
    // With the source off, the route has no effect while its other values are put back one at a
    // time. Setting the source last means it comes back only once target, depth and mute are right
    // again.
    EXPECT_EQ (recorder.writes.front().first, r.source);
    EXPECT_EQ (recorder.writes.front().second, 0.0f) << "the source goes off first";
    EXPECT_EQ (recorder.writes.back().first, r.source) << "and is set last";
    EXPECT_TRUE (vorn::routeSnapshotsEqual (p.readRouteSnapshot(), before));
    for (const auto& write : recorder.writes)
        EXPECT_EQ (vorn::routeOfParameter (write.first), 2) << "routes that did not change are not touched";
}

TEST (RouteHistoryTest, SetRouteParameterRecordsOneStepAndRefusesOthers)
{
    VornProcessor p;
    const auto r = vorn::routeParameters (2);
    // The setter returns nothing, so the tests judge it by the live value and the length of the
    // undo list.
    p.setRouteParameter (r.depth, 0.5f);
    ASSERT_EQ (p.routeUndo.size(), 1u);
    EXPECT_EQ (live (p, r.depth), 0.5f);
    ASSERT_TRUE (p.undoRouteEdit());
    EXPECT_EQ (live (p, r.depth), 0.0f);
    ASSERT_TRUE (p.redoRouteEdit());
    EXPECT_EQ (live (p, r.depth), 0.5f);
    EXPECT_FALSE (p.canRedoRouteEdit());

    // Not a route parameter, out of range, not finite: nothing changes and nothing is recorded.
    const auto snapshot = p.readRouteSnapshot();
    // aScan is no route parameter and so is not covered by the snapshot, which is why it is
    // checked separately.
    const float aScanBefore = live (p, aScan);
    p.setRouteParameter (aScan, 0.5f);
    p.setRouteParameter (r.depth, 1.5f);
    p.setRouteParameter (r.depth, std::numeric_limits<float>::quiet_NaN());
    p.setRouteParameter (r.depth, std::numeric_limits<float>::infinity());
    p.setRouteParameter (-1, 0.0f);
    // 343 is one past the last row, the first index that must be refused at the upper end.
    p.setRouteParameter (343, 0.0f);
    EXPECT_EQ (live (p, aScan), aScanBefore);
    EXPECT_TRUE (vorn::routeSnapshotsEqual (p.readRouteSnapshot(), snapshot));
    EXPECT_EQ (p.routeUndo.size(), 1u);
}

// The guarded setters take the source and target the caller believes the route has, along with the
// revision it last saw. If any of these no longer fits, the call returns false and leaves both
// values and history alone.
TEST (RouteHistoryTest, GuardedSettersRefuseStaleOrInvalidRequests)
{
    VornProcessor p;
    const int target = idx ("aScan"); // route 1 joins LFO 1 to aScan by default
    const int revision = p.stateRevision.load();
    const float depthBefore = live (p, depth1);

    // Each refused call departs from a valid request in one argument, so each failure points to
    // one check. Route indices are zero-based, so 0 is route 1 and 12 is already out of range.
    EXPECT_FALSE (p.setRouteAmount (0, 0.5f, 1, target, revision - 1));
    EXPECT_FALSE (p.setRouteAmount (0, 0.5f, 0, target, revision));
    EXPECT_FALSE (p.setRouteAmount (12, 0.5f, 1, target, revision));
    EXPECT_FALSE (p.setRouteAmount (-1, 0.5f, 1, target, revision));
    EXPECT_FALSE (p.setRouteAmount (0, -1.01f, 1, target, revision));
    EXPECT_FALSE (p.setRouteAmount (0, std::numeric_limits<float>::quiet_NaN(), 1, target, revision));
    EXPECT_FALSE (p.setRouteAmount (0, 0.5f, 2, target, revision));          // another source
    EXPECT_FALSE (p.setRouteAmount (0, 0.5f, 1, idx ("aBend"), revision));   // another target
    EXPECT_FALSE (p.setRouteMuted (0, true, 1, target, revision - 1));
    // Index 11 exists, but that route does not join source 1 to aScan, so the request does not fit
    // it.
    EXPECT_FALSE (p.setRouteMuted (11, true, 1, target, revision));
    EXPECT_EQ (live (p, depth1), depthBefore);
    EXPECT_EQ (live (p, mute1), 0.0f);
    EXPECT_TRUE (p.routeUndo.empty());

    // The same request with matching values goes through, and -1 itself still counts as a valid
    // amount.
    EXPECT_TRUE (p.setRouteAmount (0, -1.0f, 1, target, revision));
    EXPECT_TRUE (p.setRouteMuted (0, true, 1, target, revision));
    EXPECT_EQ (live (p, depth1), -1.0f);
    EXPECT_EQ (live (p, mute1), 1.0f);
}

TEST (RouteHistoryTest, SetParameterViaHostIgnoresValuesThatWouldSpoilTheSavedState)
{
    VornProcessor p;
    const float before = live (p, depth1);
    // A value that is not finite must be dropped before it reaches the parameter, or it would end
    // up in the saved state.
    p.setParameterViaHost (depth1, std::numeric_limits<float>::quiet_NaN());
    p.setParameterViaHost (depth1, std::numeric_limits<float>::infinity());
    p.setParameterViaHost (depth1, -std::numeric_limits<float>::infinity());
    EXPECT_EQ (live (p, depth1), before);
    // Indices on either side of the table are ignored. The valid write that follows shows that the
    // setter still works afterwards.
    p.setParameterViaHost (-1, 0.5f);
    p.setParameterViaHost (343, 0.5f);
    p.setParameterViaHost (depth1, 0.25f);
    EXPECT_EQ (live (p, depth1), 0.25f);

    // The session stays restorable.
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    VornProcessor q;
    // The counter is read before the restore, so a rise of exactly one shows that the state was
    // accepted and loaded once.
    const int load = q.loadRevision.load();
    q.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (q.loadRevision.load(), load + 1);
}

TEST (RouteHistoryTest, TheHistoryKeepsTheLast64Steps)
{
    VornProcessor p;
    const auto r = vorn::routeParameters (4);
    // Starts at 0.01 and rises with each pass, because setting a parameter to its current value
    // would record no step.
    for (int i = 1; i <= 65; ++i)
        p.setRouteParameter (r.depth, (float) i / 100.0f);

    EXPECT_EQ (p.routeUndo.size(), 64u);
    // Of the 65 edits, the oldest has been dropped. The 64 undos left run back to the state before
    // the second edit, which is 0.01 and not the default.
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE (p.undoRouteEdit()) << i;
    EXPECT_FALSE (p.undoRouteEdit());
    EXPECT_NEAR (live (p, r.depth), 0.01f, 1e-6f) << "the first edit can no longer be undone";
    EXPECT_EQ (p.routeRedo.size(), 64u);

    // A new edit after undo clears the redo steps.
    p.setRouteParameter (r.depth, 0.9f);
    EXPECT_TRUE (p.routeRedo.empty());
    EXPECT_EQ (p.routeUndo.size(), 1u);
}

TEST (RouteHistoryTest, ForeignChangesClearTheHistory)
{
    // Both blobs come from a fresh processor, so they carry the default routes. Loading them in
    // the cases below changes no route value, and the history has to be cleared by the load
    // itself.
    juce::MemoryBlock fullBlob, presetBlob;
    {
        VornProcessor source;
        source.getStateInformation (fullBlob);
        source.getPresetState (presetBlob);
    }

    // Each case supplies one outside change as a function, so the same setup and checks run for
    // all four. The lambdas that capture by reference need the two blobs to outlive the loop.
    struct Case { const char* name; std::function<void (VornProcessor&)> change; };
    const Case cases[] = {
        { "automation of a mute", [] (VornProcessor& p) { automate (p, mute5, 1.0f); } },
        { "state restore with identical routes", [&] (VornProcessor& p) { p.setStateInformation (fullBlob.getData(), (int) fullBlob.getSize()); } },
        { "preset load with identical routes", [&] (VornProcessor& p) { p.loadPresetState (presetBlob.getData(), (int) presetBlob.getSize()); } },
        { "a table install", [] (VornProcessor& p) { p.installTable (vorn::StepTable {}, 3); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VornProcessor p;
        const auto r = vorn::routeParameters (3);
        // Two edits that are both undone leave an empty undo list and two redo steps. The redo
        // checks after the change are therefore the ones that show the clearing.
        p.setRouteParameter (r.depth, 0.3f);
        p.setRouteParameter (r.depth, 0.4f);
        ASSERT_TRUE (p.undoRouteEdit());
        // Back to the default routes, so that a restore of a default blob changes no route value.
        ASSERT_TRUE (p.undoRouteEdit());
        ASSERT_TRUE (p.canRedoRouteEdit());

        c.change (p);
        EXPECT_FALSE (p.canRedoRouteEdit());
        EXPECT_FALSE (p.canUndoRouteEdit());
        EXPECT_TRUE (p.routeUndo.empty());
        EXPECT_TRUE (p.routeRedo.empty());
        EXPECT_FALSE (p.redoRouteEdit());
    }
}

TEST (RouteHistoryTest, AnOutsideChangeDuringAnEditClearsInsteadOfRecording)
{
    VornProcessor p;
    p.setRouteParameter (depth1, 0.2f);
    ASSERT_EQ (p.routeUndo.size(), 1u);

    // Names depth1 as the one parameter this edit may change.
    p.beginRouteEdit (depth1);
    // A step is there to undo, but applying it now would alter the routes underneath the open
    // edit.
    EXPECT_FALSE (p.undoRouteEdit()) << "no undo while an edit is open";
    EXPECT_FALSE (p.canUndoRouteEdit());
    p.setParameterViaHost (depth1, 0.6f);
    // At commit, src2 differs as well as depth1, so the edit cannot be stored as a
    // single-parameter step. Even the earlier step is dropped with it.
    automate (p, src2, 7.0f); // another route's source, by automation
    p.commitRouteEdit();

    EXPECT_TRUE (p.routeUndo.empty());
    EXPECT_TRUE (p.routeRedo.empty());
    // The edit is closed although nothing was recorded, so the next one can begin normally.
    EXPECT_FALSE (p.routeEditOpen);

    // The edited parameter alone is an ordinary step; a whole-route edit may change anything.
    p.beginRouteEdit (depth1);
    p.setParameterViaHost (depth1, 0.1f);
    p.commitRouteEdit();
    // With -1 no single parameter is named, so the changes to src3 and depth3 are accepted
    // together and form one step. Along with the depth1 edit, that makes two.
    p.beginRouteEdit (-1);
    p.setParameterViaHost (src3, 4.0f);
    p.setParameterViaHost (depth3, 0.5f);
    p.commitRouteEdit();
    EXPECT_EQ (p.routeUndo.size(), 2u);
}

TEST (RouteHistoryTest, AnEditThatEndsWhereItBeganRecordsNothing)
{
    VornProcessor p;
    // This edit and its undo leave one redo step, which the edits below must not disturb.
    p.setRouteParameter (depth2, 0.3f);
    ASSERT_TRUE (p.undoRouteEdit());
    ASSERT_EQ (p.routeRedo.size(), 1u);

    // What counts is the difference between the start and the end of the edit. The visit to 0.8 in
    // between leaves no trace once the value is back at 0.
    p.beginRouteEdit (depth2);
    p.setParameterViaHost (depth2, 0.8f);
    p.setParameterViaHost (depth2, 0.0f); // back where it began
    p.commitRouteEdit();
    p.setRouteParameter (depth2, 0.0f);   // a set to the current value

    EXPECT_TRUE (p.routeUndo.empty());
    // Only a recorded edit discards redo steps, so the earlier change to 0.3 can still be brought
    // back.
    EXPECT_EQ (p.routeRedo.size(), 1u) << "the redo step survives";
    EXPECT_TRUE (p.redoRouteEdit());
    EXPECT_NEAR (live (p, depth2), 0.3f, 1e-6f);
}

} // namespace
