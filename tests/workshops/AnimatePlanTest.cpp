/*
 * Checks planAnimate, which turns a request for one oscillator into either a refusal with a
 * message or an ordered list of writes that sweep its position with an LFO. A Sound holds only the
 * mapped parameters and those that differ from their defaults, and its request passes them to the
 * planner as lookups. The tests only read the returned plan; no write is applied to a synth.
 */
#include "workshops/AnimatePlan.h"

#include "engine/parameters/ParameterTable.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

namespace
{
namespace param = vorn::param;
using Kind = vorn::AnimateWrite::Kind;

// Both texts are compared word for word with plan.message, so a new wording in the planner has to
// be repeated here.
constexpr const char* positionText = "Position already has active modulation. Adjust its existing Amount in the modulation matrix.";
constexpr const char* nothingFreeText = "Animate needs an unused LFO and an unmapped Off modulation slot. Existing assignments are preserved.";

// A sound: every parameter at its default except the overrides, and the set of MIDI-mapped parameters.
struct Sound
{
    std::map<int, float> overrides;
    std::set<int> mapped;

    // Routes: source, main destination and depth of route r (0-11); the other four stay at 0.
    Sound& route (int r, float source, float destination, float depth)
    {
        // Routes 0-3 and 4-11 lie in two blocks of source, destination, depth triples: route 2
        // starts at src1 + 6, route 5 at src5 + 3.
        const int s = r < 4 ? param::src1 + 3 * r : param::src5 + 3 * (r - 4);
        overrides[s] = source;
        overrides[s + 1] = destination;
        overrides[s + 2] = depth;
        return *this;
    }
    Sound& set (int index, float value) { overrides[index] = value; return *this; }
    Sound& map (int index) { mapped.insert (index); return *this; }

    vorn::AnimateRequest request (int oscillator, int rangeStart = 2, int rangeEnd = 6, int frames = 9) const
    {
        vorn::AnimateRequest r;
        // Both lookups capture this, so the request may be used only while its Sound exists.
        r.parameterValue = [this] (int i)
        {
            const auto it = overrides.find (i);
            return it != overrides.end() ? it->second : vorn::parameterTable[(size_t) i].defaultValue;
        };
        r.hasMidiController = [this] (int i) { return mapped.count (i) > 0; };
        r.oscillator = oscillator;
        r.rangeStart = rangeStart;
        r.rangeEnd = rangeEnd;
        r.frameCount = frames;
        return r;
    }
};

// Every route Off (the default sound uses routes 1 and 2).
Sound allOff()
{
    Sound s;
    // Source 0 is Off. Both routes need an override, because a missing entry falls back to the
    // table's default.
    s.route (0, 0.0f, 0.0f, 0.0f).route (1, 0.0f, 0.0f, 0.0f);
    return s;
}

TEST (AnimatePlan, PicksTheFirstFreeRouteAndLfo)
{
    // route and lfo count from 0, so LFO 1 is lfo 0. The -1 of the refused cases is not compared.
    struct Case { const char* name; Sound sound; int oscillator; const char* refusal; int route; int lfo; };
    // Route sources 1, 5 and 6 are LFO 1, 2 and 3. A position counts as modulated only at a
    // nonzero depth, yet a route at depth 0 still occupies its slot and its LFO, so the third case
    // gets route 1 and lfo 1. 133 + r is the C-F destination of route r; once set it decides the
    // target, so code 9 there modulates D and not A, although the main destination is 0.
    const Case cases[] = {
        { "all free", allOff(), 0, nullptr, 0, 0 },
        { "route 1 on LFO 1 to A position, depth 0.5", allOff().route (0, 1, 0, 0.5f), 0, positionText, -1, -1 },
        { "route 1 on LFO 1 to A position, depth 0", allOff().route (0, 1, 0, 0.0f), 0, nullptr, 1, 1 },
        { "depth -0.5 also counts", allOff().route (0, 1, 0, -0.5f), 0, positionText, -1, -1 },
        { "A position modulated, animating B", allOff().route (0, 2, 0, 0.5f), 1, nullptr, 1, 0 },
        { "B position (code 6) modulated", allOff().route (3, 2, 6, 0.3f), 1, positionText, -1, -1 },
        { "D position through the C-F destination", allOff().route (2, 3, 0, 0.3f).set (133 + 2, 9), 3, positionText, -1, -1 },
        { "C-F destination wins over main", allOff().route (2, 3, 0, 0.3f).set (133 + 2, 9), 0, nullptr, 0, 0 },
        { "LFO 2 used by source", allOff().route (4, 5, 3, 0.2f), 0, nullptr, 0, 0 },
        { "LFO 1 and 2 used", allOff().route (4, 5, 3, 0.2f).route (5, 1, 3, 0.2f), 0, nullptr, 0, 2 },
        { "all three LFOs used", allOff().route (4, 5, 3, 0.2f).route (5, 1, 3, 0.2f).route (6, 6, 3, 0.2f), 0, nothingFreeText, -1, -1 },
        { "LFO 1 used as a target (its rate)", allOff().route (1, 2, 21, 0.2f), 0, nullptr, 0, 1 },
        { "LFO 1 rate mapped", allOff().map (param::lfoRate), 0, nullptr, 0, 1 },
        { "LFO 1 clock, LFO 2 phase, LFO 3 mode mapped",
          allOff().map (param::lfo1Clock).map (param::lfo2Phase).map (param::lfo3Mode), 0, nothingFreeText, -1, -1 },
        { "route 1 mute mapped", allOff().map (163), 0, nullptr, 1, 0 },
        { "route 1 effects destination mapped", allOff().map (331), 0, nullptr, 1, 0 },
        { "an unused route with depth is still in use", allOff().route (0, 2, 3, 0.0f), 0, nullptr, 1, 0 },
    };

    for (const auto& c : cases)
    {
        const auto plan = vorn::planAnimate (c.sound.request (c.oscillator));
        if (c.refusal != nullptr)
        {
            EXPECT_TRUE (plan.refused) << c.name;
            EXPECT_EQ (plan.message, juce::String (c.refusal)) << c.name;
            EXPECT_TRUE (plan.writes.empty()) << c.name;
            continue;
        }
        EXPECT_FALSE (plan.refused) << c.name << ": " << plan.message;
        EXPECT_EQ (plan.route, c.route) << c.name;
        EXPECT_EQ (plan.lfo, c.lfo) << c.name;
    }

    // Every route in use: no Off slot.
    Sound full;
    // Source 2 is not an LFO and destination 3 is not A's position, so the refusal can come only
    // from the lack of an Off slot.
    for (int r = 0; r < 12; ++r)
        full.route (r, 2, 3, 0.1f);
    EXPECT_EQ (vorn::planAnimate (full.request (0)).message, juce::String (nothingFreeText));
    // Every Off route has a mapped parameter.
    Sound mappedRoutes = allOff();
    for (int r = 0; r < 12; ++r)
        mappedRoutes.map (331 + r);
    EXPECT_EQ (vorn::planAnimate (mappedRoutes.request (0)).message, juce::String (nothingFreeText));
}

TEST (AnimatePlan, RefusesUnbuiltDraftsAndSingleFrameRanges)
{
    auto dirty = allOff().request (0);
    dirty.settingsDirty = true;
    EXPECT_EQ (vorn::planAnimate (dirty).message, juce::String ("Build your endpoint drafts first, then Animate."));

    // Start, end and frame count: a bank of one frame, a range of one frame, and a reversed range.
    // The end has to lie after the start.
    for (auto [start, end, frames] : { std::array<int, 3> { 0, 0, 1 }, { 3, 3, 8 }, { 4, 2, 8 } })
    {
        const auto plan = vorn::planAnimate (allOff().request (0, start, end, frames));
        EXPECT_EQ (plan.message, juce::String ("Build at least two endpoint frames first.")) << start << "-" << end;
        EXPECT_TRUE (plan.writes.empty());
    }
}

TEST (AnimatePlan, WritesTheSweepInOrderWithTheContourDisabledAfterTheTable)
{
    using W = vorn::AnimateWrite;

    // Oscillator A, range 2-6 of 9 frames, LFO 1 on route 1.
    const auto a = vorn::planAnimate (allOff().request (0, 2, 6, 9));
    // Scan and depth come from the range: its middle, frame 4, over 8 steps is 0.5, and half its
    // width, 2 over 8, is 0.25. The route's depth is 0 while its other parameters change, and the
    // source is written last, so the route takes effect only when the rest is in place.
    const std::vector<W> expectedA = {
        { Kind::sineTable, 0 }, { Kind::disableContour, 0 },
        { Kind::parameter, param::lfoRate, 0.25f }, { Kind::parameter, param::lfo1Clock, 0.0f },
        { Kind::parameter, param::lfo1Mode, 0.0f }, { Kind::parameter, param::lfo1Phase, 0.0f },
        { Kind::parameter, param::aScan, 0.5f },
        { Kind::parameter, param::depth1, 0.0f }, { Kind::parameter, 163, 0.0f }, { Kind::parameter, 151, 0.0f },
        { Kind::parameter, 331, 0.0f }, { Kind::parameter, 133, 0.0f }, { Kind::parameter, param::dst1, 0.0f },
        { Kind::parameter, param::depth1, 0.25f }, { Kind::parameter, param::src1, 1.0f },
    };
    EXPECT_EQ (a.writes, expectedA);
    EXPECT_EQ (a.message, juce::String ("Animating with LFO 1 at 0.25 Hz, route 1. Hold a note. Stop added route disables it."));

    // Oscillator B: destination 6 (B position).
    const auto b = vorn::planAnimate (allOff().request (1, 0, 1, 3));
    ASSERT_FALSE (b.refused);
    // Index 6 follows two LFO actions and four LFO parameters. The middle of frames 0 and 1 is
    // 0.5, which over 2 steps is 0.25.
    EXPECT_EQ (b.writes[6], (W { Kind::parameter, param::bScan, 0.25f }));
    EXPECT_EQ (b.writes[11], (W { Kind::parameter, 133, 0.0f }));
    EXPECT_EQ (b.writes[12], (W { Kind::parameter, param::dst1, 6.0f }));

    // Oscillator D with LFO 1 in use on route 1: LFO 2 (source 5) on route 2, C-F destination 9, main
    // destination left alone.
    const auto d = vorn::planAnimate (allOff().route (0, 1, 3, 0.4f).request (3, 1, 3, 5));
    // One write fewer than for A: the C-F destination takes precedence over the main one, so dst2
    // can keep its value.
    const std::vector<W> expectedD = {
        { Kind::sineTable, 1 }, { Kind::disableContour, 1 },
        { Kind::parameter, param::lfo2Rate, 0.25f }, { Kind::parameter, param::lfo2Clock, 0.0f },
        { Kind::parameter, param::lfo2Mode, 0.0f }, { Kind::parameter, param::lfo2Phase, 0.0f },
        { Kind::parameter, param::dScan, 0.5f },
        { Kind::parameter, param::depth2, 0.0f }, { Kind::parameter, 164, 0.0f }, { Kind::parameter, 152, 0.0f },
        { Kind::parameter, 332, 0.0f }, { Kind::parameter, 134, 9.0f },
        { Kind::parameter, param::depth2, 0.25f }, { Kind::parameter, param::src2, 5.0f },
    };
    EXPECT_EQ (d.writes, expectedD);
    EXPECT_EQ (d.sourceCode, 5);

    // The C-F position codes of C to F are 1, 9, 17, 25; LFO 3 answers with source 6.
    const auto lfo3 = allOff().route (4, 5, 3, 0.2f).route (5, 1, 3, 0.2f);
    // Routes 5 and 6 hold LFO 2 and LFO 1, which leaves LFO 3 and route 1 as the first free ones.
    for (int o = 2; o < 6; ++o)
    {
        const auto plan = vorn::planAnimate (lfo3.request (o));
        ASSERT_FALSE (plan.refused) << o;
        EXPECT_EQ (plan.sourceCode, 6);
        EXPECT_EQ (plan.writes[11], (W { Kind::parameter, 133, (float) (8 * o - 15) })) << o;
        EXPECT_EQ (plan.writes.back(), (W { Kind::parameter, param::src1, 6.0f })) << o;
    }
}

} // namespace
