/*
 * Edits the modulation routes, each a group of seven parameters, and keeps an undo and redo
 * history of those edits. An edit runs from beginRouteEdit, which takes a snapshot, through
 * setParameterViaHost to commitRouteEdit, which compares the parameters with that snapshot and
 * stores a before and after pair. syncRouteHistory compares the live routes and the state revision
 * with the last baseline and drops the history when either has moved outside an edit. The calls
 * that take a source, target and revision act only if the route still matches what the caller saw.
 */
#include "engine/VornProcessor.h"

#include "engine/routes/RouteCodes.h"
#include "engine/parameters/ClockedRates.h"
#include "engine/parameters/RoutingTable.h"

#include <array>
#include <cmath>

namespace
{
int liveCode (const VornProcessor& p, int parameter, int maxCode)
{
    return vorn::routeCode (p.rawParameters[(size_t) parameter]->load(), maxCode);
}

// The parameters of route 0-11 in the order of a route snapshot.
std::array<int, vorn::routeSnapshotValuesPerRoute> routeSnapshotParameters (int route)
{
    // The source must stay first: applyRouteSnapshot silences a route through index 0 and restores
    // that index last.
    const auto r = vorn::routeParameters (route);
    return { r.source, r.mainTarget, r.depth, r.extraTarget, r.interactionTarget, r.mute, r.fxTarget };
}

int liveRouteTarget (const VornProcessor& p, int route)
{
    const auto r = vorn::routeParameters (route);
    auto live = [&p] (int index) { return p.rawParameters[(size_t) index]->load(); };
    return vorn::routeTargetParameter (live (r.mainTarget), live (r.extraTarget), live (r.interactionTarget),
                                       live (r.fxTarget));
}
} // namespace

// Returns the route index, -1 when no route is free, or -2 when the pair is refused. A pair that
// is already connected returns its existing route unchanged.
int VornProcessor::connectRoute (int source, int target)
{
    const int m = vorn::routeTargetPosition (target);
    if (source < 1 || source >= vorn::modSourceCount || m < 0)
        return -2;

    // The rate of an LFO that runs on a tempo division cannot be modulated.
    for (size_t k = 0; k < vorn::lfoRateParameters.size(); ++k)
        if (target == vorn::lfoRateParameters[k] && ! vorn::rateRunsFree (rawParameters[(size_t) vorn::lfoClockParameters[k]]->load()))
            return -2;

    // The scan goes on after a free route turns up: if route 0 is free and route 3 already holds
    // the pair, 3 is returned and no duplicate is made.
    int freeRoute = -1;
    for (int i = 0; i < vorn::routeCount; ++i)
    {
        const int routeSource = liveCode (*this, vorn::routeParameters (i).source, vorn::modSourceCount - 1);
        if (routeSource == source && liveRouteTarget (*this, i) == target)
            return i;
        if (freeRoute < 0 && routeSource == 0)
            freeRoute = i;
    }

    if (freeRoute < 0)
        return -1;

    // The target codes are written before the source, so the route only becomes audible once it is
    // complete; the depth is held at 0 until then.
    const auto r = vorn::routeParameters (freeRoute);
    // The edit covers several parameters, so -1 turns off the single-parameter check in
    // commitRouteEdit, and all the writes become one undo step.
    beginRouteEdit (-1);
    setParameterViaHost (r.depth, 0.0f);
    setParameterViaHost (r.mute, 0.0f);
    // The target position selects one of four code ranges: 0-23 main, 24-55 extra, 56-59
    // interaction, 60 and up fxTarget. Position 30 gives extra code 7 and zeros the fxTarget and
    // interaction codes; position 57 gives interaction code 2.
    setParameterViaHost (r.fxTarget, m >= 60 ? (float) (m - 59) : 0.0f);
    setParameterViaHost (r.interactionTarget, (m >= 56 && m <= 59) ? (float) (m - 55) : 0.0f);
    setParameterViaHost (r.extraTarget, (m >= 24 && m <= 55) ? (float) (m - 23) : 0.0f);
    if (m < 24)
        setParameterViaHost (r.mainTarget, (float) m);
    setParameterViaHost (r.depth, 0.15f);
    setParameterViaHost (r.source, (float) source);
    commitRouteEdit();
    return freeRoute;
}

bool VornProcessor::disconnectRoute (int route, int source, int target, int revision)
{
    if (! routeMatches (route, source, target, revision))
        return false;

    // Clearing the source is enough to make the route free for connectRoute; the targets and the
    // depth keep their values.
    setRouteParameter (vorn::routeParameters (route).source, 0.0f);
    return true;
}

bool VornProcessor::routeMatches (int route, int source, int target, int revision) const
{
    if (route < 0 || route >= vorn::routeCount || source <= 0 || revision != stateRevision.load())
        return false;

    const auto r = vorn::routeParameters (route);
    // The source code is compared truncated but unclamped, so that only a real match passes.
    const float sourceValue = rawParameters[(size_t) r.source]->load();
    // The negated comparison also rejects NaN, and the limit keeps the cast to int in range. A
    // stored 3.7 truncates to 3 and matches source 3.
    if (! (std::abs (sourceValue) < 1.0e6f) || (int) sourceValue != source)
        return false;

    return liveRouteTarget (*this, route) == target;
}

vorn::RouteSnapshot VornProcessor::readRouteSnapshot() const
{
    vorn::RouteSnapshot snapshot {};
    for (int route = 0; route < vorn::routeCount; ++route)
    {
        const auto indices = routeSnapshotParameters (route);
        // Values lie route by route: with seven per route, the mute (k = 5) of route 2 lands at 2
        // * 7 + 5 = 19.
        for (int k = 0; k < vorn::routeSnapshotValuesPerRoute; ++k)
            snapshot[(size_t) (route * vorn::routeSnapshotValuesPerRoute + k)] = rawParameters[(size_t) indices[(size_t) k]]->load();
    }
    return snapshot;
}

bool VornProcessor::syncRouteHistory()
{
    if (routeEditOpen)
        return false;

    const auto now = readRouteSnapshot();
    const int revision = stateRevision.load();
    // Both checks are needed: the revision catches newly installed banks, tables or contours even
    // if the routes are equal, and the comparison catches route parameters changed directly by the
    // host.
    if (revision == routeHistoryRevision && vorn::routeSnapshotsEqual (now, routeBaseline))
        return true;

    // Something outside the history changed the routes or the sound: its steps no longer apply.
    routeUndo.clear();
    routeRedo.clear();
    routeBaseline = now;
    routeHistoryRevision = revision;
    return true;
}

void VornProcessor::beginRouteEdit (int parameter)
{
    // An edit still open is committed first; otherwise syncRouteHistory would return early and
    // leave the baseline unchecked.
    commitRouteEdit();
    syncRouteHistory();
    routePending = readRouteSnapshot();
    routeEditOpen = true;
    routePendingParameter = parameter;
}

void VornProcessor::commitRouteEdit()
{
    if (! routeEditOpen)
        return;

    routeEditOpen = false;
    const auto now = readRouteSnapshot();
    const int revision = stateRevision.load();
    // A revision that moved since the last sync means sound data was installed during the edit, so
    // the history is dropped below.
    bool clean = revision == routeHistoryRevision;
    bool changed = false;

    for (int route = 0; route < vorn::routeCount; ++route)
    {
        const auto indices = routeSnapshotParameters (route);
        for (int k = 0; k < vorn::routeSnapshotValuesPerRoute; ++k)
        {
            const auto i = (size_t) (route * vorn::routeSnapshotValuesPerRoute + k);
            if (vorn::routeValuesEqual (now[i], routePending[i]))
                continue;
            changed = true;
            // An edit about one parameter that finds another one changed saw an outside change.
            if (routePendingParameter >= 0 && indices[(size_t) k] != routePendingParameter)
                clean = false;
        }
    }

    if (! clean)
    {
        routeUndo.clear();
        routeRedo.clear();
    }
    else if (changed)
    {
        // A new step replaces whatever had been undone, so redo is cleared; beyond the limit the
        // oldest step goes. A clean edit that changed nothing leaves both lists alone.
        routeUndo.push_back ({ routePending, now });
        routeRedo.clear();
        if ((int) routeUndo.size() > vorn::routeHistoryLimit)
            routeUndo.erase (routeUndo.begin());
    }

    // The edit's own result becomes the baseline, or the next sync would take it for an outside
    // change and clear the history.
    routeBaseline = now;
    routeHistoryRevision = revision;
    routePendingParameter = -1;
}

void VornProcessor::applyRouteSnapshot (const vorn::RouteSnapshot& target)
{
    const auto current = readRouteSnapshot();

    for (int route = 0; route < vorn::routeCount; ++route)
    {
        const auto indices = routeSnapshotParameters (route);
        const auto first = (size_t) (route * vorn::routeSnapshotValuesPerRoute);

        bool differs = false;
        for (int k = 0; k < vorn::routeSnapshotValuesPerRoute; ++k)
            differs = differs || ! vorn::routeValuesEqual (target[first + (size_t) k], current[first + (size_t) k]);
        if (! differs)
            continue;

        // The route is silent while it is rebuilt, and sounds again only once it is complete.
        setParameterViaHost (indices[0], 0.0f);
        for (int k = 1; k < vorn::routeSnapshotValuesPerRoute; ++k)
            if (! vorn::routeValuesEqual (target[first + (size_t) k], current[first + (size_t) k]))
                setParameterViaHost (indices[(size_t) k], target[first + (size_t) k]);
        setParameterViaHost (indices[0], target[first]);
    }

    // The baseline is read back and not copied from the target, because conversion to 0-1 and back
    // can round or snap a value.
    routeBaseline = readRouteSnapshot();
}

bool VornProcessor::undoRouteEdit()
{
    if (! syncRouteHistory() || routeUndo.empty())
        return false;

    const auto edit = routeUndo.back();
    routeUndo.pop_back();
    applyRouteSnapshot (edit.before);
    routeRedo.push_back (edit);
    return true;
}

bool VornProcessor::redoRouteEdit()
{
    if (! syncRouteHistory() || routeRedo.empty())
        return false;

    const auto edit = routeRedo.back();
    routeRedo.pop_back();
    applyRouteSnapshot (edit.after);
    routeUndo.push_back (edit);
    return true;
}

// Asking can itself clear an outdated history, and the answer is false while an edit is open.
bool VornProcessor::canUndoRouteEdit() { return syncRouteHistory() && ! routeUndo.empty(); }
bool VornProcessor::canRedoRouteEdit() { return syncRouteHistory() && ! routeRedo.empty(); }

void VornProcessor::setParameterViaHost (int parameter, float value)
{
    // A value that is not finite would be saved and make the next restore refuse the whole state.
    if (parameter < 0 || parameter >= numParameters || ! std::isfinite (value))
        return;

    if (auto* p = parameters.getParameter (vorn::parameterTable[(size_t) parameter].id))
    {
        // The gesture pair lets the host record the write as one complete user change.
        p->beginChangeGesture();
        p->setValueNotifyingHost (p->convertTo0to1 (value));
        p->endChangeGesture();
    }
}

void VornProcessor::setRouteParameter (int parameter, float value)
{
    if (vorn::routeOfParameter (parameter) < 0 || ! std::isfinite (value))
        return;

    const auto& info = vorn::parameterTable[(size_t) parameter];
    // A value outside the range is dropped, not clamped, and opens no edit.
    if (value < info.min || value > info.max)
        return;

    beginRouteEdit (parameter);
    setParameterViaHost (parameter, value);
    commitRouteEdit();
}

bool VornProcessor::setRouteAmount (int route, float amount, int source, int target, int revision)
{
    if (! routeMatches (route, source, target, revision) || ! std::isfinite (amount) || amount < -1.0f || amount > 1.0f)
        return false;

    setRouteParameter (vorn::routeParameters (route).depth, amount);
    return true;
}

bool VornProcessor::setRouteMuted (int route, bool muted, int source, int target, int revision)
{
    if (! routeMatches (route, source, target, revision))
        return false;

    setRouteParameter (vorn::routeParameters (route).mute, muted ? 1.0f : 0.0f);
    return true;
}
