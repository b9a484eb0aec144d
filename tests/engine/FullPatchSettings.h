#pragma once

// The heaviest patch, shared by the test that pins its output bits and the benchmark that times it:
// seven unison layers, all six oscillators with bend, asymmetry, hard sync, wavefold and phase
// distortion, both filters with drive and key tracking on a 24 dB low-pass and a 24 dB high-pass,
// every route in use and every effect on.
#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/VornProcessor.h"

#include <utility>

namespace fullpatch
{
namespace param = vorn::param;

inline void setFullPatch (VornProcessor& p)
{
    const auto set = [&p] (int index, float value) { p.rawParameters[(size_t) index]->store (value); };
    set (param::unisonVoices, 2.0f);
    set (param::unisonSpread, 0.5f);
    set (param::unisonDetune, 15.0f);
    for (const int first : { param::aScan, param::bScan, param::cScan, param::dScan, param::eScan, param::fScan })
    {
        set (first + 0, 0.4f); // scan
        set (first + 1, 0.3f); // bend
        set (first + 2, 0.2f); // asymmetry
        set (first + 3, 2.5f); // sync
        set (first + 4, 1.5f); // fold
        set (first + 5, 0.3f); // phase distortion
    }
    for (const int enabled : { param::cEnabled, param::dEnabled, param::eEnabled, param::fEnabled })
        set (enabled, 1.0f);
    const std::pair<int, float> settings[] {
        { param::bLevel, 0.6f }, { param::pm, 0.3f }, { param::fm, 0.5f }, { param::ring, 0.2f },
        { param::sub, 0.3f }, { param::noise, 0.05f }, { param::aModSource, 1.0f }, { param::aExtraPM, 0.3f },
        { param::bModSource, 2.0f }, { param::bExtraFM, 0.2f },
        { param::filter1On, 1.0f }, { param::filter1Type, 1.0f }, { param::filter1Cutoff, 2500.0f },
        { param::filter1Res, 0.4f }, { param::filter1Drive, 6.0f }, { param::filter1Key, 0.5f },
        { param::filter2On, 1.0f }, { param::filter2Type, 3.0f }, { param::filter2Cutoff, 300.0f },
        { param::filter2Drive, 3.0f }, { param::filter2Key, 0.3f }, { param::filterRouting, 0.5f },
        { param::distOn, 1.0f }, { param::modFxOn, 1.0f }, { param::delayOn, 1.0f }, { param::verbOn, 1.0f },
    };
    for (const auto& [index, value] : settings)
        set (index, value);

    // source, main target, C-F target, interaction target, effects target, depth
    struct Route { int source, mainTarget, extraTarget, interactionTarget, fxTarget; float depth; };
    constexpr Route routes[vorn::routeCount] {
        { 1, 0, 0, 0, 1, 0.2f },   { 2, 0, 0, 0, 0, 0.5f },  { 7, 0, 0, 0, 9, 0.3f },
        { 13, 15, 0, 0, 0, 0.1f }, { 14, 6, 0, 0, 0, 0.4f }, { 5, 0, 2, 0, 0, 0.3f },
        { 8, 1, 0, 0, 0, 0.5f },   { 3, 0, 0, 0, 5, 0.4f },  { 4, 0, 10, 0, 0, 0.2f },
        { 6, 0, 0, 1, 0, 0.3f },   { 9, 0, 0, 2, 0, 0.2f },  { 10, 0, 19, 0, 0, 0.3f },
    };
    for (int r = 0; r < vorn::routeCount; ++r)
    {
        const auto slots = vorn::routeParameters (r);
        const auto& route = routes[r];
        set (slots.mainTarget, (float) route.mainTarget);
        set (slots.depth, route.depth);
        set (slots.extraTarget, (float) route.extraTarget);
        set (slots.interactionTarget, (float) route.interactionTarget);
        set (slots.fxTarget, (float) route.fxTarget);
        set (slots.source, (float) route.source);
    }
}

} // namespace fullpatch
