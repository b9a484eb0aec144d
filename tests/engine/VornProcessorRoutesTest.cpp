#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/VornProcessor.h"

#include <limits>
#include <vector>

namespace
{
using namespace vorn::param;

int idx (const char* id) { return vorn::findParameterIndex (id); }

float live (VornProcessor& p, int index) { return p.rawParameters[(size_t) index]->load(); }

// Records every host-visible parameter event: gesture begin ('b'), value ('v'), gesture end ('e').
struct HostRecorder : juce::AudioProcessorParameter::Listener
{
    struct Event { char kind; int parameter; float value; };

    explicit HostRecorder (VornProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }
    ~HostRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    void parameterValueChanged (int index, float normalised) override
    {
        const auto* ranged = processor.parameterObjects[(size_t) index];
        events.push_back ({ 'v', index, ranged->convertFrom0to1 (normalised) });
    }
    void parameterGestureChanged (int index, bool starting) override
    {
        events.push_back ({ starting ? 'b' : 'e', index, 0.0f });
    }

    VornProcessor& processor;
    std::vector<Event> events;
};

TEST (VornProcessorRoutesTest, ConnectWritesOneWholeRouteInOrder)
{
    // target id, expected (effects, interaction, C-F target) codes, main target written or kept (-1)
    const struct { const char* target; int fx, interaction, extra, main; } cases[] = {
        { "cBend", 0, 0, 2, -1 },
        { "aExtraFM", 0, 2, 0, -1 },
        { "verbMix", 20, 0, 0, -1 },
        { "bTune", 0, 0, 0, 16 },
        { "filter1Cutoff", 1, 0, 0, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target);
        VornProcessor p;
        const auto r = vorn::routeParameters (2); // the first free route of the default state
        p.rawParameters[(size_t) r.mainTarget]->store (7.0f);
        p.rawParameters[(size_t) r.fxTarget]->store (3.0f); // stale codes of the free route are cleared
        p.rawParameters[(size_t) r.mute]->store (1.0f);

        HostRecorder recorder (p);
        EXPECT_EQ (p.connectRoute (3, idx (c.target)), 2);
        EXPECT_FALSE (p.routeEditOpen);

        std::vector<std::pair<int, float>> writes { { r.depth, 0.0f }, { r.mute, 0.0f }, { r.fxTarget, (float) c.fx },
                                                    { r.interactionTarget, (float) c.interaction },
                                                    { r.extraTarget, (float) c.extra } };
        if (c.main >= 0)
            writes.push_back ({ r.mainTarget, (float) c.main });
        writes.push_back ({ r.depth, 0.15f });
        writes.push_back ({ r.source, 3.0f });

        ASSERT_EQ (recorder.events.size(), writes.size() * 3);
        for (size_t i = 0; i < writes.size(); ++i)
        {
            const auto* e = &recorder.events[i * 3];
            EXPECT_EQ (e[0].kind, 'b');
            EXPECT_EQ (e[1].kind, 'v');
            EXPECT_EQ (e[2].kind, 'e');
            EXPECT_EQ (e[0].parameter, writes[i].first);
            EXPECT_EQ (e[1].parameter, writes[i].first) << "write " << i;
            EXPECT_NEAR (e[1].value, writes[i].second, 1e-6f) << "write " << i;
            EXPECT_EQ (e[2].parameter, writes[i].first);
        }

        EXPECT_EQ (live (p, r.mainTarget), c.main >= 0 ? (float) c.main : 7.0f);
        EXPECT_NEAR (live (p, r.depth), 0.15f, 1e-6f);
        EXPECT_TRUE (p.routeMatches (2, 3, idx (c.target), p.stateRevision.load()));
    }
}

TEST (VornProcessorRoutesTest, ConnectReusesAnExistingRouteOrTakesTheFirstFreeOne)
{
    VornProcessor p;
    {
        // Route 1 already joins LFO 1 to aScan on the default state: returned, nothing written.
        HostRecorder recorder (p);
        EXPECT_EQ (p.connectRoute (1, aScan), 0);
        EXPECT_EQ (p.connectRoute (2, aBend), 1);
        EXPECT_TRUE (recorder.events.empty());
        EXPECT_EQ (live (p, depth1), 0.0f);
    }

    EXPECT_EQ (p.connectRoute (3, aScan), 2);  // same target, another source: first free route
    EXPECT_EQ (p.connectRoute (3, aScan), 2);  // and then that route is found again
    EXPECT_EQ (p.connectRoute (1, aBend), 3);

    // A free route between used ones is taken first.
    p.rawParameters[src2]->store (0.0f);
    EXPECT_EQ (p.connectRoute (9, aFold), 1);

    // Source values are read as truncated codes: 3.7 is "Velocity".
    p.rawParameters[src3]->store (3.7f);
    EXPECT_EQ (p.connectRoute (3, aScan), 2);
}

TEST (VornProcessorRoutesTest, ConnectRefusals)
{
    // source, target, expected
    const struct { int source; int target; int expected; } cases[] = {
        { 0, aScan, -2 }, { 15, aScan, -2 }, { -1, aScan, -2 },
        { 1, idx ("cEnabled"), -2 }, { 1, route, -2 }, { 1, -1, -2 }, { 1, 343, -2 }, { 1, src1, -2 },
        { 14, idx ("verbMix"), 2 },
    };
    for (const auto& c : cases)
    {
        VornProcessor p;
        EXPECT_EQ (p.connectRoute (c.source, c.target), c.expected) << c.source << " -> " << c.target;
    }

    // The rate of a clock-synced LFO cannot be a target; a free-running one can.
    for (int k = 0; k < 3; ++k)
    {
        VornProcessor p;
        p.rawParameters[(size_t) vorn::lfoClockParameters[(size_t) k]]->store (1.0f);
        EXPECT_EQ (p.connectRoute (3, vorn::lfoRateParameters[(size_t) k]), -2) << "LFO " << k + 1;
        p.rawParameters[(size_t) vorn::lfoClockParameters[(size_t) k]]->store (0.0f);
        EXPECT_EQ (p.connectRoute (3, vorn::lfoRateParameters[(size_t) k]), 2) << "LFO " << k + 1;
    }

    // All 12 routes in use and none matching: -1, nothing written.
    VornProcessor p;
    for (int r = 0; r < vorn::routeCount; ++r)
        p.rawParameters[(size_t) vorn::routeParameters (r).source]->store (4.0f);
    HostRecorder recorder (p);
    EXPECT_EQ (p.connectRoute (5, aScan), -1);
    EXPECT_EQ (p.connectRoute (4, aScan), 0);
    EXPECT_TRUE (recorder.events.empty());
}

TEST (VornProcessorRoutesTest, DisconnectOnlyWhileTheCallersViewHolds)
{
    VornProcessor p;
    ASSERT_EQ (p.connectRoute (9, filter2Cutoff), 2);
    const auto r = vorn::routeParameters (2);
    const int seen = p.stateRevision.load();

    // stale revision, wrong source, wrong target, wrong route, source 0
    const struct { int route, source, target, revision; } refused[] = {
        { 2, 9, filter2Cutoff, seen - 1 }, { 2, 9, filter2Cutoff, seen + 1 }, { 2, 8, filter2Cutoff, seen },
        { 2, 9, filter1Cutoff, seen }, { 3, 9, filter2Cutoff, seen }, { 12, 9, filter2Cutoff, seen },
        { -1, 9, filter2Cutoff, seen }, { 2, 0, filter2Cutoff, seen },
    };
    for (const auto& c : refused)
    {
        HostRecorder recorder (p);
        EXPECT_FALSE (p.disconnectRoute (c.route, c.source, c.target, c.revision));
        EXPECT_TRUE (recorder.events.empty());
        EXPECT_EQ (live (p, r.source), 9.0f);
    }

    // A content change since the caller looked makes its revision stale.
    p.installTable (vorn::makeSineStepTable(), 0);
    EXPECT_FALSE (p.disconnectRoute (2, 9, filter2Cutoff, seen));
    EXPECT_EQ (live (p, r.source), 9.0f);

    // With the current revision: only the source goes off, the other six values stay for undo.
    const float depthBefore = live (p, r.depth);
    EXPECT_TRUE (p.disconnectRoute (2, 9, filter2Cutoff, p.stateRevision.load()));
    EXPECT_EQ (live (p, r.source), 0.0f);
    EXPECT_EQ (live (p, r.depth), depthBefore);
    EXPECT_EQ (live (p, r.fxTarget), 5.0f);
    EXPECT_FALSE (p.routeEditOpen);
}

TEST (VornProcessorRoutesTest, SetRouteParameterAcceptsOnlyRouteValuesInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // parameter, value, accepted
    const struct { int parameter; float value; bool accepted; } cases[] = {
        { depth3, 0.5f, true }, { depth3, 1.5f, false }, { depth3, nan, false }, { aScan, 0.5f, false },
        { mute12, 1.0f, true }, { fxDst12, 20.0f, true }, { fxDst12, 21.0f, false }, { src5, -1.0f, false },
        { idx ("extDst7"), 32.0f, true },
    };
    for (const auto& c : cases)
    {
        VornProcessor p;
        HostRecorder recorder (p);
        const float before = live (p, c.parameter);
        p.setRouteParameter (c.parameter, c.value);
        EXPECT_EQ (recorder.events.size(), c.accepted ? 3u : 0u) << c.parameter << " " << c.value;
        EXPECT_EQ (live (p, c.parameter), c.accepted ? c.value : before);
        EXPECT_FALSE (p.routeEditOpen);
    }
}

} // namespace
