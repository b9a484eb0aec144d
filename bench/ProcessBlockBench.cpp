// The audio callback rendering the default sound: 8 held notes, one engine layer.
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
} // namespace
