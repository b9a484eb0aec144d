/*
 * Times saving and restoring a processor whose bank slots are all filled with pseudo-random
 * samples: the full state, the preset state, and a restore of the full state into a second
 * processor. Filling the source and, for the restore, saving its blob happen before the timed
 * loop.
 */
#include "engine/banks/Bank.h"
#include "engine/VornProcessor.h"

#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace
{
// A processor with six banks of 16 frames each (the largest state a sound can have).
std::unique_ptr<VornProcessor> makeFullProcessor()
{
    auto p = std::make_unique<VornProcessor>();
    unsigned seed = 1;
    for (int slot = 0; slot < VornProcessor::numBankSlots; ++slot)
    {
        auto bank = std::make_shared<vorn::Bank>();
        bank->frameCount = vorn::Bank::maxFrames;
        for (auto& frame : bank->frames)
            for (auto& s : frame)
            {
                // Unsigned arithmetic wraps, so the samples repeat from run to run, while the seed
                // carries on across frames and slots. The 16 bits kept map to [-1, 1): 0 gives -1,
                // 32768 gives 0.
                seed = seed * 1664525u + 1013904223u;
                s = (float) ((seed >> 8) & 0xffff) / 32768.0f - 1.0f;
            }
        // Follows the fill because the levels derive from the frames.
        bank->rebuildMipLevels (false);
        p->installBank (slot, std::move (bank));
    }
    for (int i = 0; i < 16; ++i)
        p->midiCcMap[(size_t) i].store (128 + i);
    return p;
}

// Declared first in each benchmark, so it is destroyed last and JUCE outlives the processors.
struct JuceScope
{
    juce::ScopedJuceInitialiser_GUI juce;
};

void BM_GetStateInformation (benchmark::State& state)
{
    JuceScope scope;
    auto p = makeFullProcessor();
    juce::MemoryBlock blob;
    for (auto _ : state)
    {
        p->getStateInformation (blob);
        benchmark::DoNotOptimize (blob.getData());
    }
    state.counters["bytes"] = (double) blob.getSize();
}
BENCHMARK (BM_GetStateInformation)->Unit (benchmark::kMillisecond);

void BM_GetPresetState (benchmark::State& state)
{
    JuceScope scope;
    auto p = makeFullProcessor();
    juce::MemoryBlock blob;
    for (auto _ : state)
    {
        p->getPresetState (blob);
        benchmark::DoNotOptimize (blob.getData());
    }
}
BENCHMARK (BM_GetPresetState)->Unit (benchmark::kMillisecond);

// The whole restore: checks, decoding, the banks' levels rebuilt, installs.
void BM_RestoreState (benchmark::State& state)
{
    JuceScope scope;
    auto source = makeFullProcessor();
    juce::MemoryBlock blob;
    source->getStateInformation (blob);
    VornProcessor target;
    const int before = target.loadRevision.load();
    for (auto _ : state)
        target.restoreState (blob.getData(), (int) blob.getSize(), true);
    // An unchanged counter means no restore went through, and the time would be that of refusals.
    if (target.loadRevision.load() == before)
        state.SkipWithError ("the blob was refused");
}
BENCHMARK (BM_RestoreState)->Unit (benchmark::kMillisecond);
} // namespace
