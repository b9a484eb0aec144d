// The audio thread renders blocks from the published banks, tables and contours while the message
// thread installs thousands of replacements. Run under ThreadSanitizer and AddressSanitizer in CI
// (--gtest_filter='SoundDataStress*'): no data race, no torn contour, no use after free, no leak.
#include "engine/exchange/AudioBlockScope.h"
#include "engine/VornProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using vorn::Bank;
using vorn::Breakpoints;

constexpr int bankInstalls = 120;
constexpr int tableInstalls = 1500;
constexpr int contourWrites = 1500;

// Every replacement carries one tag in places far apart, so that a torn or freed object shows.
// Allocated apart from its control block (not make_shared), so that the memory goes as soon as the
// last owner does, even while the test still watches the bank through a weak pointer.
std::shared_ptr<const Bank> taggedBank (int tag)
{
    std::shared_ptr<Bank> bank (new Bank());
    bank->frameCount = 1 + tag % Bank::maxFrames;
    const float t = (float) tag;
    bank->frames[0][0] = t;
    bank->frames[7][512] = t;
    bank->frames[15][1023] = t;
    bank->mipLevels[0][0][0] = t;
    bank->mipLevels[15][9][1023] = t;
    return bank;
}

bool bankIsWhole (const Bank& bank) noexcept
{
    const float t = bank.frames[0][0];
    return bank.frames[7][512] == t && bank.frames[15][1023] == t && bank.mipLevels[0][0][0] == t
        && bank.mipLevels[15][9][1023] == t && bank.frameCount == 1 + (int) t % Bank::maxFrames;
}

vorn::StepTable taggedTable (int tag)
{
    vorn::StepTable table;
    table.fill ((float) tag);
    return table;
}

bool tableIsWhole (const vorn::StepTable& table) noexcept
{
    for (float v : table)
        if (v != table[0])
            return false;
    return true;
}

// Contour k carries t = k % 640 in every word: 2 + t % 64 evenly spaced points, every y = t / 1000,
// curve 2 or -0.25 and the enabled flag from t; unused points stay 0. A copy that mixes two writes
// breaks one of these relations.
Breakpoints taggedContour (int k)
{
    const int t = k % 640;
    Breakpoints b;
    b.enabled = (t % 2) == 1;
    b.count = 2 + t % 64;
    for (int i = 0; i < b.count; ++i)
        b.points[(size_t) i] = { i == b.count - 1 ? 1.0f : (float) i / (float) (b.count - 1),
                                 (float) t / 1000.0f, (t % 3 == 0) ? 2.0f : -0.25f };
    return b;
}

bool contourIsWhole (const Breakpoints& b) noexcept
{
    if (b.count < 2 || b.count > Breakpoints::maxPoints)
        return false;
    const int t = (int) std::lround (b.points[0].y * 1000.0f);
    return t >= 0 && t < 640 && b == taggedContour (t);
}

struct AudioSide
{
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<int> contoursTaken { 0 };
    std::atomic<int> faults { 0 };
};

TEST (SoundDataStressTest, RenderingWhileInstallingThousandsOfReplacements)
{
    const auto processorOwner = std::make_unique<VornProcessor>(); // large: keep it off the stack
    auto& processor = *processorOwner;
    AudioSide audio;

    std::thread audioThread ([&]
    {
        std::array<Breakpoints, 3> layerContours;
        std::array<vorn::StepTable, 4> layerTables {};
        std::uint64_t blockNumber = 0;
        float sink = 0.0f;

        while (! audio.stop.load())
        {
            vorn::AudioBlockScope block (processor.audioCallbacksActive, processor.audioBlockCounter);

            // Like the real block, hold the bank pointers for the whole block.
            std::array<const Bank*, 6> held {};
            for (int slot = 0; slot < 6; ++slot)
            {
                held[(size_t) slot] = processor.getPublishedBank (slot);
                if (held[(size_t) slot] == nullptr)
                {
                    audio.faults.fetch_add (1);
                    return;
                }
            }

            for (int slot = 0; slot < 4; ++slot)
                if (! processor.copyPublishedTable (slot, layerTables[(size_t) slot])
                    || (slot == 3 && ! tableIsWhole (layerTables[(size_t) slot])))
                    audio.faults.fetch_add (1);

            for (int slot = 0; slot < 3; ++slot)
            {
                if (processor.pickUpContour (slot, layerContours[(size_t) slot]))
                    audio.contoursTaken.fetch_add (1);
                const auto& contour = layerContours[(size_t) slot];
                if (! (contour == Breakpoints() || contourIsWhole (contour)))
                    audio.faults.fetch_add (1);
            }

            // Render: read the held banks for a while, so that installs meet running blocks. A bank
            // freed too early shows as a use after free (AddressSanitizer) or a race (ThreadSanitizer).
            const int renderReads = blockNumber % 4 == 0 ? 3000 : 300;
            for (int i = 0; i < renderReads; ++i)
            {
                const Bank& bank = *held[(size_t) (i % 6)];
                sink += bank.frames[(size_t) ((i / 6) % 16)][(size_t) (i % 1024)]
                      + bank.mipLevels[(size_t) (blockNumber % 16)][9][(size_t) (i % 1024)];
            }

            // The constructor's default banks carry no tag; the tagged ones must still be whole.
            for (const Bank* bank : held)
                if (bank->frames[0][0] != 0.0f && ! bankIsWhole (*bank))
                    audio.faults.fetch_add (1);

            ++blockNumber;
            audio.blocks.fetch_add (1);
        }
        EXPECT_TRUE (std::isfinite (sink));
    });

    // A second message-side reader, so that the reader's retry meets writes in progress.
    std::atomic<bool> stopReader { false };
    std::atomic<int> readerFaults { 0 };
    std::thread contourReader ([&]
    {
        while (! stopReader.load())
            for (int slot = 0; slot < 3; ++slot)
            {
                const auto copy = processor.readContour (slot);
                if (! (copy == Breakpoints() || contourIsWhole (copy)))
                    readerFaults.fetch_add (1);
            }
    });

    std::vector<std::weak_ptr<const Bank>> replacedBanks;
    std::vector<std::weak_ptr<const vorn::StepTable>> replacedTables;
    for (int slot = 0; slot < 6; ++slot)
        replacedBanks.push_back (std::atomic_load (&processor.banks[(size_t) slot]));

    // On a loaded machine the audio thread may not have run yet: the installs are to meet running
    // blocks, so they start once it runs (waiting at most ten seconds).
    const auto waitForBlocks = [&audio] (int count)
    {
        for (int i = 0; i < 10000 && audio.blocks.load() < count; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    };
    waitForBlocks (1);

    const int revisionBefore = processor.stateRevision.load();
    const int totalSteps = std::max ({ bankInstalls, tableInstalls, contourWrites });
    int banksDone = 0, tablesDone = 0, contoursDone = 0;
    int deferredReleases = 0; // installs that had to leave a replaced object for a running block

    for (int step = 0; step < totalSteps; ++step)
    {
        if (step % (totalSteps / bankInstalls) == 0 && banksDone < bankInstalls)
        {
            const int tag = ++banksDone;
            auto bank = taggedBank (tag);
            replacedBanks.push_back (bank);
            processor.installBank (tag % 6, std::move (bank));
            deferredReleases += processor.retiredBanks.empty() ? 0 : 1;
        }

        if (tablesDone < tableInstalls)
        {
            const int tag = ++tablesDone;
            processor.installTable (taggedTable (tag), tag % 4);
            replacedTables.push_back (std::atomic_load (&processor.tables[(size_t) (tag % 4)]));
            deferredReleases += processor.retiredTables.empty() ? 0 : 1;
        }

        if (contoursDone < contourWrites)
        {
            const int tag = ++contoursDone;
            const auto contour = taggedContour (tag);
            processor.setContour (tag % 3, contour);
            const auto readBack = processor.readContour (tag % 3);
            EXPECT_EQ (readBack, contour) << "the writer's own thread reads what it wrote";
        }

        if (step % 256 == 0)
            std::this_thread::yield();
    }

    waitForBlocks (11);
    stopReader.store (true);
    contourReader.join();
    audio.stop.store (true);
    audioThread.join();

    EXPECT_EQ (audio.faults.load(), 0);
    EXPECT_EQ (readerFaults.load(), 0);
    EXPECT_GT (audio.blocks.load(), 10);
    EXPECT_GT (audio.contoursTaken.load(), 0);
    EXPECT_GT (deferredReleases, 0) << "installs must have met running blocks";
    EXPECT_EQ (processor.stateRevision.load(), revisionBefore + banksDone + tablesDone + contoursDone);
    EXPECT_EQ (banksDone, bankInstalls);

    // With the audio stopped, one more install of each kind frees everything it replaced.
    for (int slot = 0; slot < 6; ++slot)
        processor.installBank (slot, taggedBank (100000 + slot));
    for (int slot = 0; slot < 4; ++slot)
        processor.installTable (taggedTable (100000 + slot), slot);

    EXPECT_TRUE (processor.retiredBanks.empty());
    EXPECT_TRUE (processor.retiredTables.empty());

    int aliveBanks = 0, aliveTables = 0;
    for (const auto& bank : replacedBanks)
        aliveBanks += bank.expired() ? 0 : 1;
    for (const auto& table : replacedTables)
        aliveTables += table.expired() ? 0 : 1;
    EXPECT_EQ (aliveBanks, 0) << "every replaced bank was freed";
    EXPECT_EQ (aliveTables, 0) << "every replaced table was freed";
}

} // namespace
