#include "engine/exchange/PeakLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <thread>
#include <vector>

namespace
{

// The audio thread publishes block peaks while the meter takes them with an exchange to 0. Each
// published value is unique (i, then the smaller i - 0.5), so a value taken twice means an exchange
// was undone by the publisher.
TEST (PeakLevel, MeterExchangeBetweenLoadAndRaiseIsNeverUndone)
{
    constexpr int rounds = 4'000'000; // i - 0.5 stays exact below 2^23
    std::atomic<float> level { 0.0f };
    std::atomic<bool> started { false }, done { false };
    std::vector<float> taken;
    taken.reserve ((size_t) rounds * 2 + 1);

    std::thread meter ([&] {
        started.store (true);
        while (! done.load())
            if (const float v = level.exchange (0.0f); v != 0.0f)
                taken.push_back (v);
        if (const float v = level.exchange (0.0f); v != 0.0f)
            taken.push_back (v);
    });

    while (! started.load())
        std::this_thread::yield();
    for (int i = 1; i <= rounds; ++i)
    {
        vorn::raisePeakLevel (level, (float) i);
        vorn::raisePeakLevel (level, (float) i - 0.5f);
    }
    done.store (true);
    meter.join();

    ASSERT_FALSE (taken.empty());
    std::sort (taken.begin(), taken.end());
    EXPECT_EQ (taken.back(), (float) rounds); // the last peak is never lost
    const auto twice = std::adjacent_find (taken.begin(), taken.end());
    EXPECT_EQ (twice, taken.end()) << "peak " << *twice << " taken twice";
}

TEST (PeakLevel, RaisesOnlyUpwardsAndIgnoresNaN)
{
    std::atomic<float> level { 0.5f };
    vorn::raisePeakLevel (level, 0.25f);
    EXPECT_EQ (level.load(), 0.5f);
    vorn::raisePeakLevel (level, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (level.load(), 0.5f);
    vorn::raisePeakLevel (level, 1.5f);
    EXPECT_EQ (level.load(), 1.5f);
}

} // namespace
