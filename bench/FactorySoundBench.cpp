// The audio callback playing factory sounds: an eight-note chord held on the costliest entries of the
// factory sweep and on the unison-heavy entries (a mono entry plays one voice of the chord).
#include "bench/ProcessBlockRun.h"

namespace
{
void runFactoryEntry (benchmark::State& state)
{
    const int entry = (int) state.range (0);
    tindrel::bench::measureProcessBlock (
        state, 8,
        [entry] (VornProcessor& p) { p.loadFactoryPreset (entry); },
        [] (const VornProcessor&) -> const char* { return nullptr; });
}

// The five costliest entries of the sweep by the audition tool's render speed (422, 358, 356, 425 and
// 353), with the other unison-heavy entries.
BENCHMARK (runFactoryEntry)->Name ("processBlockFactoryEntry")->Unit (benchmark::kMillisecond)
    ->Arg (356)->Arg (425)
    ->Arg (351)->Arg (353)->Arg (355)->Arg (358)->Arg (405)->Arg (422)->Arg (424)->Arg (446);
} // namespace
