// The audio callback with seven unison layers of the default sound: eight held notes in every layer
// with all four effects on, without effects, and the same seven layers with no note (the idle cost).
#include "bench/ProcessBlockRun.h"

#include "engine/parameters/ParameterTable.h"

#include <initializer_list>

namespace
{
namespace param = vorn::param;

void runSevenLayers (benchmark::State& state, int notes, bool effects)
{
    tindrel::bench::measureProcessBlock (
        state, notes,
        [effects] (VornProcessor& p)
        {
            p.rawParameters[(size_t) param::unisonVoices]->store (2.0f);
            p.rawParameters[(size_t) param::unisonSpread]->store (0.5f);
            for (const int enable : { param::distOn, param::modFxOn, param::delayOn, param::verbOn })
                p.rawParameters[(size_t) enable]->store (effects ? 1.0f : 0.0f);
        },
        [notes] (const VornProcessor& p) -> const char*
        {
            int sounding = 0;
            for (const auto& layer : p.engineLayers)
                for (const auto& voice : layer.voices)
                    sounding += voice.isActive() ? 1 : 0;
            return p.unisonState.layerCount != 7 || sounding != 7 * notes
                       ? "expected seven layers with the held notes sounding in each"
                       : nullptr;
        });
}
void processBlockSevenLayersEightVoicesAllEffects (benchmark::State& state) { runSevenLayers (state, 8, true); }
void processBlockSevenLayersEightVoices (benchmark::State& state) { runSevenLayers (state, 8, false); }
void processBlockSevenLayersIdle (benchmark::State& state) { runSevenLayers (state, 0, false); }

BENCHMARK (processBlockSevenLayersEightVoicesAllEffects)->Unit (benchmark::kMillisecond);
BENCHMARK (processBlockSevenLayersEightVoices)->Unit (benchmark::kMillisecond);
BENCHMARK (processBlockSevenLayersIdle)->Unit (benchmark::kMillisecond);
} // namespace
