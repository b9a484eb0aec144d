#include "engine/banks/Bank.h"
#include "engine/sounddata/ContourSlot.h"
#include "engine/sounddata/SharedDataInstall.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <limits>
#include <memory>
#include <vector>

namespace
{
std::shared_ptr<vorn::Bank> makeNoisyBank()
{
    auto bank = std::make_shared<vorn::Bank>();
    bank->frameCount = vorn::Bank::maxFrames;
    unsigned seed = 1;
    for (auto& frame : bank->frames)
        for (auto& s : frame)
        {
            seed = seed * 1664525u + 1013904223u;
            s = (float) ((seed >> 8) & 0xffff) / 32768.0f - 1.0f;
        }
    return bank;
}

// All ten levels of all 16 frames.
void BM_RebuildMipLevelsFullBank (benchmark::State& state)
{
    const bool clean = state.range (0) != 0;
    auto bank = makeNoisyBank();
    for (auto _ : state)
    {
        bank->rebuildMipLevels (clean);
        benchmark::DoNotOptimize (bank->mipLevels[15][9][0]);
    }
    state.SetLabel (clean ? "clean" : "no clean");
}
BENCHMARK (BM_RebuildMipLevelsFullBank)->Arg (1)->Arg (0)->Unit (benchmark::kMillisecond);

// One bank install while an audio block runs: publish, retire the old bank, sweep the list.
// The argument is the number of entries that the sweep finds still in use and keeps.
void BM_InstallBankWithSweep (benchmark::State& state)
{
    std::shared_ptr<const vorn::Bank> owner;
    std::atomic<const vorn::Bank*> published { nullptr };
    vorn::RetireList retired;
    std::atomic<std::uint64_t> blockCounter { 0 };
    std::atomic<int> callbacksActive { 1 };

    // Two banks kept alive here, so that the loop measures the hand-over, not freeing 700 KB.
    const std::shared_ptr<const vorn::Bank> banks[] = { std::make_shared<vorn::Bank>(), std::make_shared<vorn::Bank>() };

    for (int i = 0; i < state.range (0); ++i)
    {
        vorn::reserveRetireEntry (retired);
        vorn::retireObject (retired, banks[0], std::numeric_limits<std::uint64_t>::max());
    }

    size_t n = 0;
    for (auto _ : state)
    {
        vorn::installShared (owner, published, banks[n++ & 1], retired, { blockCounter, callbacksActive });
        blockCounter.fetch_add (1); // the block that held the previous bank ends before the next install
    }
    state.counters["kept"] = (double) retired.size();
}
BENCHMARK (BM_InstallBankWithSweep)->Arg (0)->Arg (8)->Arg (64);

// The audio thread's per-block contour pick-up.
void BM_ContourPickUp (benchmark::State& state)
{
    vorn::ContourSlot slot;
    vorn::Breakpoints contour;
    contour.count = vorn::Breakpoints::maxPoints;
    for (int i = 0; i < contour.count; ++i)
        contour.points[(size_t) i] = { (float) i / 64.0f, 0.5f, 0.0f };
    slot.write (contour);

    vorn::Breakpoints layerCopy;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (slot.tryRead (layerCopy));
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_ContourPickUp);

} // namespace
