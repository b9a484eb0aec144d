// The worst case of the audio callback: seven unison layers with eight held notes each, all six
// oscillators with bend, asymmetry, hard sync, wavefold and phase distortion, both filters with drive
// and key tracking, all twelve routes in use and every effect on. It must run in real time.
#include "bench/ProcessBlockRun.h"

#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/RoutingTable.h"

#include <initializer_list>
#include <utility>

namespace
{
namespace param = vorn::param;

void shapeEveryOscillator (VornProcessor& p)
{
    const auto set = [&p] (int index, float value) { p.rawParameters[(size_t) index]->store (value); };
    // scan, bend, asymmetry, sync, fold, phase distortion (the first six of each oscillator's group)
    for (const int first : { param::aScan, param::bScan, param::cScan, param::dScan, param::eScan, param::fScan })
    {
        set (first + 0, 0.4f);
        set (first + 1, 0.3f);
        set (first + 2, 0.2f);
        set (first + 3, 2.5f);
        set (first + 4, 1.5f);
        set (first + 5, 0.3f);
    }
    for (const int enabled : { param::cEnabled, param::dEnabled, param::eEnabled, param::fEnabled })
        set (enabled, 1.0f);
    set (param::bLevel, 0.6f);
    set (param::pm, 0.3f);
    set (param::fm, 0.5f);
    set (param::ring, 0.2f);
    set (param::sub, 0.3f);
    set (param::noise, 0.05f);
    set (param::aModSource, 1.0f);
    set (param::aExtraPM, 0.3f);
    set (param::bModSource, 2.0f);
    set (param::bExtraFM, 0.2f);
}

void useEveryRoute (VornProcessor& p)
{
    const auto set = [&p] (int index, float value) { p.rawParameters[(size_t) index]->store (value); };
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

void processBlockFullPatch (benchmark::State& state)
{
    tindrel::bench::measureProcessBlock (
        state, 8,
        [] (VornProcessor& p)
        {
            const auto set = [&p] (int index, float value) { p.rawParameters[(size_t) index]->store (value); };
            set (param::unisonVoices, 2.0f);
            set (param::unisonSpread, 0.5f);
            set (param::unisonDetune, 15.0f);
            shapeEveryOscillator (p);
            for (const auto& [index, value] : std::initializer_list<std::pair<int, float>> {
                     { param::filter1On, 1.0f }, { param::filter1Type, 1.0f }, { param::filter1Cutoff, 2500.0f },
                     { param::filter1Res, 0.4f }, { param::filter1Drive, 6.0f }, { param::filter1Key, 0.5f },
                     { param::filter2On, 1.0f }, { param::filter2Type, 3.0f }, { param::filter2Cutoff, 300.0f },
                     { param::filter2Drive, 3.0f }, { param::filter2Key, 0.3f }, { param::filterRouting, 0.5f } })
                set (index, value);
            for (const int enable : { param::distOn, param::modFxOn, param::delayOn, param::verbOn })
                set (enable, 1.0f);
            useEveryRoute (p);
        },
        [] (const VornProcessor& p) -> const char*
        {
            int sounding = 0;
            for (const auto& layer : p.engineLayers)
                for (const auto& voice : layer.voices)
                    sounding += voice.isActive() ? 1 : 0;
            return p.unisonState.layerCount != 7 || sounding != 7 * 8
                       ? "expected seven layers with eight notes sounding in each"
                       : nullptr;
        });
}
BENCHMARK (processBlockFullPatch)->Unit (benchmark::kMillisecond);
} // namespace
