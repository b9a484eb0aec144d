#include <gtest/gtest.h>

#include "engine/dsp/PhaseChains.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Four chains as the scalar code steps them, one after the other.
struct ScalarChains
{
    std::array<double, 4> state;
    std::vector<std::array<double, 4>> before;
    std::vector<int> ends;
};

ScalarChains stepOneByOne (std::array<double, 4> state, const std::vector<double>& steps, int stride, int chains, int n)
{
    ScalarChains r { state, {}, {} };
    for (int i = 0; i < n; ++i)
    {
        std::array<double, 4> before {};
        int ends = 0;
        for (int c = 0; c < chains; ++c)
        {
            before[(size_t) c] = r.state[(size_t) c];
            const double next = r.state[(size_t) c] + steps[(size_t) (i * stride + c)];
            ends |= (next >= 1.0 ? 1 : 0) << c;
            r.state[(size_t) c] = vorn::wrapPhase (next);
        }
        r.before.push_back (before);
        r.ends.push_back (ends);
    }
    return r;
}

bool sameBits (double a, double b) { return std::memcmp (&a, &b, sizeof (double)) == 0; }

// Every chain, in two and four lanes, with held and per-sub-sample steps, gives the scalar chain's
// phases, cycle ends (and the first chain's as bits) and last state bit for bit: steps that wrap,
// land on 1 or 0, go backwards, jump whole cycles, and are not numbers.
TEST (PhaseChainsTest, LanesStepAsTheScalarChainsDo)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        std::array<double, 4> start;
        std::array<double, 4> step; // the steps of sub-sample 0; later ones vary unless held
    };
    const Case cases[] {
        { "small steps", { 0.1, 0.9, 0.0, 0.5 }, { 0.003, 0.0071, 0.013, 0.0 } },
        { "lands on one and zero", { 0.75, 0.5, 0.25, 0.0 }, { 0.25, 0.5, -0.25, 0.125 } },
        { "backwards", { 0.01, 0.2, 0.5, 0.99 }, { -0.003, -0.3, -1.7, -0.011 } },
        { "whole cycles", { 0.3, 0.6, 0.9, 0.1 }, { 1.0, 2.5, 7.25, 3.0e15 } },
        { "not numbers", { 0.3, nan, 0.2, 0.4 }, { nan, 0.01, inf, -inf } },
    };
    constexpr int n = 37;
    for (const auto& c : cases)
        for (const bool held : { true, false })
            for (const int pairs : { 1, 2 })
            {
                const int chains = 2 * pairs;
                const int stride = held ? 0 : chains;
                std::vector<double> steps ((size_t) (n * chains));
                for (int i = 0; i < (held ? 1 : n); ++i)
                    for (int k = 0; k < chains; ++k)
                        steps[(size_t) (i * chains + k)] = c.step[(size_t) k] * (1.0 + 0.37 * (double) (i % 5));
                const auto expected = stepOneByOne (c.start, steps, stride, chains, n);

                std::array<double, 4> state = c.start;
                std::vector<double> before[4] { std::vector<double> (n), std::vector<double> (n), std::vector<double> (n),
                                                std::vector<double> (n) };
                double* const into[4] { before[0].data(), before[1].data(), before[2].data(), before[3].data() };
                std::vector<std::uint8_t> ends ((size_t) n);
                if (pairs == 1)
                    vorn::stepPhaseChains<1> (state.data(), steps.data(), stride, n, into, ends.data());
                else
                    vorn::stepPhaseChains<2> (state.data(), steps.data(), stride, n, into, ends.data());

                for (int k = 0; k < chains; ++k)
                {
                    for (int i = 0; i < n; ++i)
                        ASSERT_TRUE (sameBits (before[k][(size_t) i], expected.before[(size_t) i][(size_t) k]))
                            << c.name << " held " << held << " pairs " << pairs << " chain " << k << " at " << i;
                    EXPECT_TRUE (sameBits (state[(size_t) k], expected.state[(size_t) k])) << c.name << " chain " << k;
                }
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ (ends[(size_t) i], expected.ends[(size_t) i]) << c.name << " held " << held << " at " << i;
                // The first chain's ends as bits.
                const std::uint64_t mask = vorn::cycleEndMask (ends.data(), n);
                for (int i = 0; i < 64; ++i)
                    ASSERT_EQ ((mask >> i) & 1, i < n ? (std::uint64_t) (expected.ends[(size_t) i] & 1) : 0u) << c.name << " bit " << i;
            }
}

// A held step's phases worked out directly stay within 2^-46 of a cycle of the exact p + j step (taken
// in long double from the run's start), their cycle ends are where the phase falls back, and many runs
// drift from the exact phase by no more than their roundings add up to: ordinary and tiny steps, no
// step, almost half a cycle, starts at 0, tiny, and just below 1 and a binade's end, and runs of
// every length up to 64 (no cycle end beyond the run); without phases wanted, the same phase after
// the run.
TEST (PhaseChainsTest, HeldStepsWorkedOutDirectlyStayWithinTheirRounding)
{
    struct Case
    {
        const char* name;
        double start, step;
    };
    const Case cases[] {
        { "an ordinary step", 0.1, 261.6255653005986 / 192000.0 },
        { "a low note's step", 0.0, 27.5 / 192000.0 },
        { "a high step", 0.7, 0.3711 },
        { "rounds to nothing", 0.75, 0x1p-56 },
        { "no step", 0.3, 0.0 },
        { "almost half a cycle", 0.2, 0.4999999 },
        { "a tiny start", 1.0e-300, 0.001 },
        { "just below one", std::nextafter (1.0, 0.0), 0x1p-20 },
        { "just below a binade's end", std::nextafter (0.5, 0.0), 0x1p-20 },
    };
    const auto fraction = [] (long double x) { return x - std::floor (x); };
    constexpr int runs = 300;
    for (const auto& c : cases)
    {
        double phase = c.start;
        long double exact = c.start, drift = 0.0L;
        for (int run = 0; run < runs; ++run)
        {
            const int n = run % 7 == 3 ? 13 : 1 + (run * 37) % 64;
            double before[64];
            std::uint64_t ends = 0;
            const double start = phase;
            double alone = phase;
            vorn::heldPhaseRun (alone, c.step, n, nullptr, nullptr);
            vorn::heldPhaseRun (phase, c.step, n, before, &ends);
            ASSERT_TRUE (sameBits (alone, phase)) << c.name << " run " << run;
            for (int i = 0; i < n; ++i)
            {
                const long double expected = fraction ((long double) start + (long double) i * (long double) c.step);
                const long double error = std::abs ((long double) before[i] - expected);
                ASSERT_LE (std::min (error, 1.0L - error), 0x1p-46L) << c.name << " run " << run << " at " << i;
                ASSERT_TRUE (before[i] >= 0.0 && before[i] < 1.0) << c.name << " run " << run << " at " << i;
                const double next = i + 1 < n ? before[i + 1] : phase;
                ASSERT_EQ ((ends >> i) & 1, next < before[i] ? 1u : 0u) << c.name << " run " << run << " at " << i;
            }
            ASSERT_EQ (n == 64 ? 0 : ends >> n, 0u) << c.name << " run " << run;
            exact = fraction (exact + (long double) n * (long double) c.step);
            drift += 0x1p-46L;
        }
        const long double error = std::abs ((long double) phase - exact);
        EXPECT_LE (std::min (error, 1.0L - error), drift) << c.name;
    }
}

} // namespace
