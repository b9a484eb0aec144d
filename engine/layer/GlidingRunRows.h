#pragma once

#include "engine/layer/EngineLayer.h"
#include "engine/layer/ModulationRows.h"
#include "engine/parameters/ParameterSmoothing.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/routes/RouteMatrix.h"

#include <array>
#include <cstdint>
#include <type_traits>

namespace vorn
{

/** A run over which the layer's smoothed values still glide. Each output sample smooths the values
    and works out the voices' modulation and route results on its own, as a run of one sample would;
    what the audio pass reads of it is gathered here sample after sample, so that the voices then
    render the whole run at once with every sub-sample's values. Kept apart from the layer (the
    processor holds one per unison layer on the heap), so that the layers stay small to copy. */
struct GlidingRunRows
{
    static constexpr int voices = 8;
    static constexpr int samples = 16;
    static constexpr int subSamples = 64;

    int gathered = 0;       // samples gathered so far (0: the last run did not glide)
    int length = 0;         // samples the run takes
    bool extraTunesHold = false; // the extra oscillators' tune inputs hold after the first sample
    bool smooths = false;   // the run smooths the values at each sample (else they hold through it)
    int glidingCount = 0;   // parameters whose smoothed value moves between the run's samples
    std::array<std::int16_t, parameterCount> gliding {}; // those parameters, in order
    std::array<std::int16_t, parameterCount> slotOf {};  // per parameter its place in gliding, or -1
    // The smoothing chunks (smoothParameterChunks) that hold gliding parameters, in order; and whether
    // every other value is finite, so that from the run's second sample on smoothing steps only those.
    std::array<std::int16_t, smoothingChunkCount> glidingChunks {};
    int glidingChunkCount = 0;
    bool othersFinite = false;
    // Per gliding parameter, its smoothed value at each sub-sample of the run: gathered here, or for a
    // unison layer whose value glides as layer 0's does (the same value and target, the same
    // coefficient), read in layer 0's rows. columnOf says where each lies; ownSlots lists those
    // gathered here.
    std::array<std::array<float, subSamples>, parameterCount> columns {};
    std::array<const float*, parameterCount> columnOf {};
    std::array<std::int16_t, parameterCount> ownSlots {};
    int ownCount = 0;

    // The routes that act through the run (the same ones at every sample, their depths and mutes
    // gliding), as its first sample collected them, with their numbers.
    ActiveRouteList routes {};
    std::array<std::int8_t, routeCount> routeNumbers {};
    int actingRouteCount = 0;
    // What those routes read and whether they let the layer share its modulation, as the first
    // sample found them: their sources and targets hold through the run, so later samples ask here.
    bool rateRouted = false;
    bool lfoRouted[3] {};
    bool sequencerRouted = false;
    bool sharing = false;
    // A unison layer that took all of layer 0's route results at the first sample, where every value
    // that decides it (the routes' depths and mutes, their targets, the macros) glides alike in both
    // layers: later samples take them again without comparing (while layer 0 still offers them).
    bool takesRoutesThrough = false;

    // What the voices read over the run, as a run's rows: their amplitude envelopes and ends (the other
    // modulation rows are not gathered), route results and noise draws; and the values of the active
    // routes' targets the effects read after each sample.
    ModulationRows modulation {};
    std::array<std::array<std::array<float, routeCount>, voices>, subSamples> routeResults {};
    std::array<std::array<float, voices>, subSamples> noise {};
    bool noiseHeard = false;
    std::array<std::array<float, routeCount>, samples> targetValues {};

    // Layer 0's rows of the same run, for a unison layer that may take layer 0's modulation (else
    // null). While every sample so far took layer 0's amplitude envelopes, all its route results or
    // its noise draws, the layer reads those in layer 0's rows in place instead of gathering copies.
    const GlidingRunRows* shared = nullptr;
    bool sharesEnvelopes = false;
    bool sharesResults = false;
    bool sharesNoise = false;
};

static_assert (GlidingRunRows::voices == EngineLayer::numVoices && GlidingRunRows::samples == EngineLayer::maxRunSamples
               && GlidingRunRows::subSamples == EngineLayer::maxRunSubSamples);
static_assert (std::is_same_v<decltype (GlidingRunRows::routeResults), decltype (EngineLayer::routeResultCache)>
               && std::is_same_v<decltype (GlidingRunRows::noise), decltype (EngineLayer::runNoise)>);

} // namespace vorn
