// The inline sine, power and tanh against the library calls they replace, on the inputs the voice
// feeds them (a phase sweeping one cycle, the drive's signal). One iteration is one call, whose result
// feeds the next input so that the time is the call's latency, as in the voice's chain.
#include <benchmark/benchmark.h>

#include "engine/dsp/CycleSine.h"
#include "engine/dsp/DriveTanh.h"
#include "engine/dsp/MathConstants.h"
#include "engine/dsp/PhasePower.h"
#include "engine/dsp/PhaseWrap.h"

#include <cmath>

namespace
{
template <typename Function>
void sweepPhase (benchmark::State& state, Function function)
{
    double phase = 0.1234;
    for (auto _ : state)
    {
        const double y = function (phase);
        phase = vorn::wrapPhase (phase + 0.0123456 + y * 1.0e-9);
    }
    benchmark::DoNotOptimize (phase);
}

void librarySine (benchmark::State& state) { sweepPhase (state, [] (double p) { return std::sin (vorn::twoPi * p); }); }
void inlineSine (benchmark::State& state) { sweepPhase (state, [] (double p) { return vorn::cycleSine (p); }); }
void libraryPower (benchmark::State& state) { sweepPhase (state, [] (double p) { return std::pow (p, 2.83); }); }
void inlinePower (benchmark::State& state) { sweepPhase (state, [] (double p) { return vorn::phasePower (p, 2.83); }); }
void libraryTanh (benchmark::State& state) { sweepPhase (state, [] (double p) { return (double) std::tanh ((float) (p * 8.0 - 4.0)); }); }
void inlineTanh (benchmark::State& state) { sweepPhase (state, [] (double p) { return (double) vorn::driveTanh ((float) (p * 8.0 - 4.0)); }); }
} // namespace

BENCHMARK (librarySine);
BENCHMARK (inlineSine);
BENCHMARK (libraryPower);
BENCHMARK (inlinePower);
BENCHMARK (libraryTanh);
BENCHMARK (inlineTanh);
