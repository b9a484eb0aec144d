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

// The five costliest entries of the factory sweep, 422, 356, 358, 442 and 405 (the lowest seconds of
// audio per second of the audio callback's processor time in the audition tool's list of all 448
// entries, confirmed by two runs of the twenty slowest on one core), with the unison-heavy entries.
BENCHMARK (runFactoryEntry)->Name ("processBlockFactoryEntry")->Unit (benchmark::kMillisecond)
    ->Arg (356)->Arg (442)
    ->Arg (351)->Arg (353)->Arg (355)->Arg (358)->Arg (405)->Arg (422)->Arg (424)->Arg (446);
} // namespace
