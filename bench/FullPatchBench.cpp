// The worst case of the audio callback: seven unison layers with eight held notes each, all six
// oscillators with bend, asymmetry, hard sync, wavefold and phase distortion, both filters with drive
// and key tracking, all twelve routes in use and every effect on. It must run in real time.
#include "bench/ProcessBlockRun.h"
#include "tests/engine/FullPatchSettings.h"

namespace
{
void processBlockFullPatch (benchmark::State& state)
{
    tindrel::bench::measureProcessBlock (
        state, 8, [] (VornProcessor& p) { fullpatch::setFullPatch (p); },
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
