/*
 * Works out how to sweep an oscillator's scan position with an unused LFO over an unused
 * modulation route. The planner only reads the request through its two callbacks and returns
 * either a refusal with a message or an ordered list of writes; it applies nothing itself. One
 * pass over the routes finds conflicts, busy LFOs and a free slot together, then a free LFO is
 * picked and the writes are built. The caller must keep the order of those writes.
 */
#include "workshops/AnimatePlan.h"

#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/RoutingTable.h"

#include <array>
#include <cmath>

namespace vorn
{

namespace
{
constexpr std::array<int, 6> scanParameters { param::aScan, param::bScan, param::cScan,
                                              param::dScan, param::eScan, param::fScan };
// Indexed by LFO like the mode and phase arrays: the third LFO has source code 6.
constexpr std::array<int, 3> lfoSourceCodes { 1, 5, 6 };
constexpr std::array<int, 3> lfoModeParameters { param::lfo1Mode, param::lfo2Mode, param::lfo3Mode };
constexpr std::array<int, 3> lfoPhaseParameters { param::lfo1Phase, param::lfo2Phase, param::lfo3Phase };
constexpr int maxSourceCode = 14;
constexpr float animationRateHz = 0.25f;

const char* const dirtyText = "Build your endpoint drafts first, then Animate.";
const char* const singleFrameText = "Build at least two endpoint frames first.";
const char* const positionModulatedText =
    "Position already has active modulation. Adjust its existing Amount in the modulation matrix.";
const char* const nothingFreeText =
    "Animate needs an unused LFO and an unmapped Off modulation slot. Existing assignments are preserved.";

// Sets only the message; the other fields keep their defaults, and planAnimate clears refused
// itself on success.
AnimatePlan refusal (const char* text)
{
    AnimatePlan plan;
    plan.message = text;
    return plan;
}

int routeTarget (const AnimateRequest& request, const RouteParameters& p)
{
    return routeTargetParameter (request.parameterValue (p.mainTarget), request.parameterValue (p.extraTarget),
                                 request.parameterValue (p.interactionTarget), request.parameterValue (p.fxTarget));
}
} // namespace

int oscillatorScanParameter (int oscillator) noexcept
{
    return oscillator >= 0 && oscillator < (int) scanParameters.size() ? scanParameters[(size_t) oscillator] : -1;
}

AnimatePlan planAnimate (const AnimateRequest& request)
{
    if (request.settingsDirty)
        return refusal (dirtyText);
    // Past this check frameCount is at least 2, so the later division by last cannot be by zero.
    if (request.rangeStart >= request.rangeEnd || request.frameCount < 2)
        return refusal (singleFrameText);

    const int scan = oscillatorScanParameter (request.oscillator);
    // Both callbacks are tested before their first call; an oscillator outside 0 to 5 gets the
    // same refusal.
    if (scan < 0 || ! request.parameterValue || ! request.hasMidiController)
        return refusal (nothingFreeText);

    std::array<bool, 3> lfoUsed {};
    int freeRoute = -1;

    // Visits every route even once a free one is found, since a later route may still modulate the
    // position or occupy an LFO.
    for (int r = 0; r < routeCount; ++r)
    {
        const auto p = routeParameters (r);
        const int source = routeCode (request.parameterValue (p.source), maxSourceCode);
        if (source != 0)
        {
            const int target = routeTarget (request, p);
            // A route already aimed at the scan position but with practically zero depth does not
            // block the plan.
            if (target == scan && std::abs (request.parameterValue (p.depth)) > 1.0e-6f)
                return refusal (positionModulatedText);

            // An LFO counts as used when it drives a route or has its rate modulated by one,
            // whatever that route's depth.
            for (size_t l = 0; l < lfoUsed.size(); ++l)
                if (source == lfoSourceCodes[l] || target == lfoRateParameters[l])
                    lfoUsed[l] = true;
        }
        else if (freeRoute < 0)
        {
            // A slot with a controller on any of its parameters is passed over, because incoming
            // MIDI could change the route after it is set up.
            const bool mapped = request.hasMidiController (p.source) || request.hasMidiController (p.mainTarget)
                             || request.hasMidiController (p.depth) || request.hasMidiController (p.extraTarget)
                             || request.hasMidiController (p.interactionTarget) || request.hasMidiController (p.mute)
                             || request.hasMidiController (p.fxTarget);
            if (! mapped)
                freeRoute = r;
        }
    }

    int freeLfo = -1;
    for (int l = 0; l < 3 && freeLfo < 0; ++l)
    {
        const auto i = (size_t) l;
        // Only the parameters that the plan overwrites are checked for controllers here.
        if (! lfoUsed[i] && ! request.hasMidiController (lfoRateParameters[i])
            && ! request.hasMidiController (lfoClockParameters[i]) && ! request.hasMidiController (lfoModeParameters[i])
            && ! request.hasMidiController (lfoPhaseParameters[i]))
            freeLfo = l;
    }

    if (freeRoute < 0 || freeLfo < 0)
        return refusal (nothingFreeText);

    AnimatePlan plan;
    plan.refused = false;
    plan.route = freeRoute;
    plan.lfo = freeLfo;
    plan.sourceCode = lfoSourceCodes[(size_t) freeLfo];

    const auto l = (size_t) freeLfo;
    const auto p = routeParameters (freeRoute);
    const auto last = (float) (request.frameCount - 1);
    const int o = request.oscillator;
    auto& w = plan.writes;
    using Kind = AnimateWrite::Kind;

    w.push_back ({ Kind::sineTable, freeLfo });
    w.push_back ({ Kind::disableContour, freeLfo });
    w.push_back ({ Kind::parameter, lfoRateParameters[l], animationRateHz });
    w.push_back ({ Kind::parameter, lfoClockParameters[l], 0.0f });
    w.push_back ({ Kind::parameter, lfoModeParameters[l], 0.0f });
    w.push_back ({ Kind::parameter, lfoPhaseParameters[l], 0.0f });
    // Centre of the sweep as a fraction of the last frame: frames 1 to 3 of 5 give (1 + 3) * 0.5 /
    // 4 = 0.5.
    w.push_back ({ Kind::parameter, scan, (float) (request.rangeStart + request.rangeEnd) * 0.5f / last });
    // Depth goes to zero before the targets change, so the half-configured route cannot move
    // anything.
    w.push_back ({ Kind::parameter, p.depth, 0.0f });
    w.push_back ({ Kind::parameter, p.mute, 0.0f });
    w.push_back ({ Kind::parameter, p.interactionTarget, 0.0f });
    w.push_back ({ Kind::parameter, p.fxTarget, 0.0f });
    // Oscillators 2 to 5 get the codes 1, 9, 17 and 25; for them the main target is left as it
    // stands.
    w.push_back ({ Kind::parameter, p.extraTarget, o < 2 ? 0.0f : (float) (8 * o - 15) });
    if (o < 2)
        w.push_back ({ Kind::parameter, p.mainTarget, o == 0 ? 0.0f : 6.0f });
    // Half the width of the range: frames 1 to 3 of 5 give 0.25, so 0.5 plus or minus 0.25 reaches
    // exactly 1/4 and 3/4.
    w.push_back ({ Kind::parameter, p.depth, (float) (request.rangeEnd - request.rangeStart) * 0.5f / last });
    // Last, because a source of 0 is what keeps the route off until everything else is in place.
    w.push_back ({ Kind::parameter, p.source, (float) plan.sourceCode });

    plan.message = "Animating with LFO " + juce::String (freeLfo + 1) + " at 0.25 Hz, route " + juce::String (freeRoute + 1)
                 + ". Hold a note. Stop added route disables it.";
    return plan;
}

} // namespace vorn
