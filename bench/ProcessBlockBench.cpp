// The audio callback rendering the default sound: 8 held notes, one engine layer, and no note.
#include "bench/ProcessBlockRun.h"

namespace
{
void processBlockHeldNotes (benchmark::State& state)
{
    tindrel::bench::measureProcessBlock (
        state, 8, [] (VornProcessor&) {},
        [] (const VornProcessor& p) -> const char*
        {
            return p.activeVoiceCount.load() != 8 || p.engineLayers[0].unisonActive
                       ? "expected 8 sounding voices in one layer"
                       : nullptr;
        });
}
BENCHMARK (processBlockHeldNotes)->Unit (benchmark::kMillisecond);

// The default sound with no note: the cost of an instance that is not playing.
void processBlockDefaultIdle (benchmark::State& state)
{
    tindrel::bench::measureProcessBlock (
        state, 0, [] (VornProcessor&) {},
        [] (const VornProcessor& p) -> const char*
        { return p.activeVoiceCount.load() != 0 ? "expected no sounding voice" : nullptr; });
}
BENCHMARK (processBlockDefaultIdle)->Unit (benchmark::kMillisecond);
} // namespace
