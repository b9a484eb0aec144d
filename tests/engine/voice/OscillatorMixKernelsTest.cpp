// The mix kernels of an oscillator run (the extra oscillators' offers and mix, the output mix, the
// cycle means) at every level the processor offers, against the scalar expressions, bit for bit:
// counts with and without a partial end, held and moving settings, the first oscillator's mix and a later one's,
// values that are not numbers, infinities and signed zeros; then whole runs with the paths taken and
// not.
#include "engine/dsp/FloatRunSum.h"
#include "engine/dsp/InstructionLevel.h"
#include "engine/layer/EngineLayer.h"
#include "engine/voice/OscillatorMixKernels.h"
#include "engine/voice/VoiceOscillators.h"
#include "tests/engine/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{
namespace param = vorn::param;
using vorn::MixSetting;

// Counts at, just below and just above multiples of 4 and 16, so runs both with and without a
// remainder occur. None may pass 64, the size of the buffers in these tests.
constexpr int counts[] { 1, 4, 5, 15, 16, 17, 33, 48, 63, 64 };
const float inf = std::numeric_limits<float>::infinity();
const float nan = std::numeric_limits<float>::quiet_NaN();

// Comparing the bits instead of the floats lets a NaN match itself and keeps -0.0 (0x80000000)
// apart from 0.0, which == would treat as equal.
std::uint32_t bitsOf (float x)
{
    std::uint32_t b;
    std::memcpy (&b, &x, sizeof (b));
    return b;
}

// Compares the first n values. count is only printed on failure, so callers can check a whole
// buffer while naming the run length. The assertion ends this helper at the first difference, not
// the test that called it.
void expectSameBits (const float* wide, const float* reference, int n, const char* what, int count)
{
    for (int i = 0; i < n; ++i)
        ASSERT_EQ (bitsOf (wide[i]), bitsOf (reference[i])) << what << " n " << count << " i " << i << ": " << wide[i] << " vs " << reference[i];
}

// Sample i of pattern p: smooth values, then ones with the edges the arithmetic keeps (signed zeros,
// infinities, values that are not numbers, sizes far apart).
float sample (int p, int i)
{
    // p is 0 here, so the phase term adds nothing and the pattern is a plain sine within 0.8,
    // starting at exactly 0.
    if (p == 0)
        return 0.8f * (float) std::sin (0.37 * i + 0.1 * p);
    const float edges[] { -0.0f, 0.0f, inf, -inf, nan, 1.0e30f, -3.0e-39f, 0.25f, -1.5f, 7.0e20f, 1.0e-20f };
    // Every third sample is an edge, since i * 7 + p leaves the same remainder by 3 as i + p. For
    // p 1, i 2 gives 15, a multiple of 3, and index 11 % 11 = 0, so -0.0; i 0 gives the ordinary
    // -1.1. Successive edge samples move four places through the eleven edges, so 33 samples in a
    // row meet them all.
    return (i * 7 + p) % 3 == 0 ? edges[(size_t) (i * 5 + p) % std::size (edges)] : 0.3f * (float) (i % 9) - 1.1f;
}

// A setting held at first, or moving (its row from a pattern) where moving.
struct SettingSource
{
    // Backs the pointer that a moving setting returns, so the source must outlive the setting's
    // use. The tests keep one source per setting for this reason.
    std::vector<float> row;
    MixSetting setting (bool moving, float first, int p)
    {
        // A null row marks a held setting; at() then gives first for each sub-sample.
        if (! moving)
            return { nullptr, first };
        row.resize (64);
        // Samples 3, 14, 25 and so on take the pattern's values, edges included; the others climb
        // by 0.01 a sample. At i 0 the ramp adds 0, so the row starts at first, except that a
        // first of -0.0 becomes 0.0.
        for (int i = 0; i < 64; ++i)
            row[(size_t) i] = i % 11 == 3 ? sample (p, i) : first + 0.01f * (float) i;
        return { row.data(), row[0] };
    }
};

// The row takes precedence over first whenever there is one, as the scalar expressions need for
// held and moving settings alike.
float at (const MixSetting& s, int i) { return s.row != nullptr ? s.row[i] : s.first; }

// The instruction levels this processor runs.
std::vector<vorn::InstructionLevel> levelsHere()
{
    // Counts up from level 0 to the processor's own, inclusive, which relies on the levels being
    // consecutive integers ordered from the least capable. Level 0 is therefore tested on every
    // processor.
    std::vector<vorn::InstructionLevel> levels;
    for (int l = 0; l <= (int) vorn::processorInstructionLevel; ++l)
        levels.push_back ((vorn::InstructionLevel) l);
    return levels;
}

TEST (OscillatorMixKernelsTest, OffersAndMixGiveTheScalarExpressionsBits)
{
    for (const vorn::InstructionLevel taken : levelsHere())
    {
        const vorn::OscillatorMixKernels& kernels = vorn::oscillatorMixKernels[taken];
        SCOPED_TRACE (::testing::Message() << "level " << (int) taken);
        struct Case
        {
            // Entries 0 and 1 of amounts belong to A, 2 and 3 to B. The even one scales the sample
            // itself, the odd one its difference from the value before.
            bool toA, toB, moving, first;
            int pattern;
            float on, level, amounts[4];
        };
        // The cases cover offers to A alone, B alone, both and neither, where only the mix is left
        // to compute. Later ones add infinite and NaN settings and an on value of -0.0.
        const Case cases[] {
            { true, false, false, true, 0, 1.0f, 0.7f, { 0.3f, 0.5f, 0, 0 } },
            { false, true, false, false, 0, 0.5f, -0.2f, { 0, 0, 1.5f, -0.25f } },
            { true, true, false, false, 1, 1.0f, 0.7f, { 0.3f, -0.0f, 2.0f, 0.0f } },
            { false, false, false, true, 1, 0.9f, 0.3f, { 0, 0, 0, 0 } },
            { true, true, true, false, 2, 0.8f, 0.4f, { 0.1f, 0.2f, 0.3f, 0.4f } },
            { true, false, true, true, 3, 1.0f, inf, { nan, 0.5f, 0, 0 } },
            { false, true, true, false, 4, -0.0f, 1.0f, { 0, 0, inf, 1.0e30f } },
        };
        for (const auto& c : cases)
            for (const int n : counts)
            {
                // All 64 entries are filled whatever n is, so input past the count is real data
                // and a kernel that went on too far would write results that differ from the
                // untouched ones.
                std::vector<float> x (64), before (64), startMix (64);
                for (int i = 0; i < 64; ++i)
                {
                    x[(size_t) i] = sample (c.pattern, i);
                    before[(size_t) i] = sample (c.pattern + 1, i + 3) * 0.5f;
                    startMix[(size_t) i] = sample (c.pattern + 2, i + 1);
                }
                SettingSource sources[6];
                const MixSetting on = sources[0].setting (c.moving, c.on, c.pattern + 3);
                const MixSetting level = sources[1].setting (c.moving, c.level, c.pattern + 4);
                MixSetting amounts[4];
                // Only the even amounts ever move, so in a moving case each offer pair joins a row
                // with a held value, and a kernel can't treat the two alike.
                for (int k = 0; k < 4; ++k)
                    amounts[k] = sources[2 + k].setting (c.moving && k % 2 == 0, c.amounts[k], c.pattern + 5 + k);

                // The scalar expressions, one sub-sample at a time.
                std::vector<float> offers[4], mix = startMix;
                std::uint32_t bits[4] { 1u << 31, 0, 0, 0 }; // a sign bit already noted stays
                // The value 12345 marks entries nobody should write: those past n, and whole rows
                // of a target that gets no offers.
                for (auto& o : offers)
                    o.assign (64, 12345.0f);
                for (int i = 0; i < n; ++i)
                {
                    for (int to = 0; to < 2; ++to)
                        if (to == 0 ? c.toA : c.toB)
                        {
                            // Products are taken from left to right, the sample times on and then
                            // times the amount. Float multiplication rounds at each step, so
                            // another grouping could give other bits.
                            offers[2 * to][(size_t) i] = x[(size_t) i] * at (on, i) * at (amounts[2 * to], i);
                            offers[2 * to + 1][(size_t) i] = (x[(size_t) i] - before[(size_t) i]) * at (on, i) * at (amounts[2 * to + 1], i);
                            // Gathers the OR of all offers' bits. It stays 0 only if each offer is
                            // 0.0; a single -0.0 already sets the top bit.
                            bits[2 * to] |= bitsOf (offers[2 * to][(size_t) i]);
                            bits[2 * to + 1] |= bitsOf (offers[2 * to + 1][(size_t) i]);
                        }
                    // The first oscillator adds to 0.0 instead of storing its product, so a
                    // product of -0.0 comes out as 0.0. It must also ignore the old mix, whose
                    // pattern can hold NaN and infinities that would show in the result.
                    mix[(size_t) i] = (c.first ? 0.0f : mix[(size_t) i]) + x[(size_t) i] * at (on, i) * at (level, i);
                }

                // Both forms start from the same mix, as a later oscillator accumulates onto it.
                std::vector<float> wideOffers[4], wideMix = startMix;
                for (auto& o : wideOffers)
                    o.assign (64, 12345.0f);
                // Starts with the same noted sign bit as the reference, so a kernel that overwrote
                // the bits instead of adding to them would fail.
                std::uint32_t wideBits[4] { 1u << 31, 0, 0, 0 };
                const vorn::ExtraOffer toA { amounts[0], amounts[1], wideOffers[0].data(), wideOffers[1].data() };
                const vorn::ExtraOffer toB { amounts[2], amounts[3], wideOffers[2].data(), wideOffers[3].data() };
                // A null offer pointer stands for a target without offers. Its two rows and its
                // bits must then be left as they were.
                kernels.offerAndMix (x.data(), before.data(), on, level, c.toA ? &toA : nullptr, c.toB ? &toB : nullptr, c.first,
                                          wideMix.data(), n, wideBits);

                // c is a reference into cases, so its distance from the array's start is the case
                // number.
                const int caseIndex = (int) (&c - cases);
                SCOPED_TRACE (caseIndex);
                for (int k = 0; k < 4; ++k)
                {
                    expectSameBits (wideOffers[k].data(), offers[k].data(), 64, "offer", n); // nothing past n written
                    EXPECT_EQ (wideBits[k], bits[k]) << "offer " << k << " n " << n;
                }
                expectSameBits (wideMix.data(), mix.data(), 64, "mix", n);
            }
    }
}

TEST (OscillatorMixKernelsTest, OutputMixGivesTheScalarExpressionsBits)
{
    for (const vorn::InstructionLevel taken : levelsHere())
    {
        const vorn::OscillatorMixKernels& kernels = vorn::oscillatorMixKernels[taken];
        SCOPED_TRACE (::testing::Message() << "level " << (int) taken);
        for (const bool moving : { false, true })
            for (int pattern = 0; pattern < 3; ++pattern)
                for (const int n : counts)
                {
                    // These buffers and the setting sources below are only pointed to by run, so
                    // they have to live until the kernel has returned.
                    std::vector<float> vA (64), vB (64), sub (64), noise (64), extra (64);
                    for (int i = 0; i < 64; ++i)
                    {
                        vA[(size_t) i] = sample (pattern, i);
                        vB[(size_t) i] = sample (pattern + 1, i + 2);
                        // Pattern 1 has a silent sub of exact zeros; the others bring a scaled
                        // pattern with edges of its own.
                        sub[(size_t) i] = pattern == 1 ? 0.0f : sample (pattern + 2, i) * 0.1f;
                        noise[(size_t) i] = sample (0, i + pattern);
                        extra[(size_t) i] = sample (pattern + 3, i + 5);
                    }
                    SettingSource sources[5];
                    vorn::OscillatorMixRun run;
                    run.vA = vA.data();
                    run.vB = vB.data();
                    run.levelA = sources[0].setting (moving, 0.6f, pattern + 1);
                    // Level B is held even when the others move, so rows and held values meet in
                    // one run. Pattern 2 makes it infinite, which gives NaN wherever vB is zero.
                    run.levelB = sources[1].setting (false, pattern == 2 ? inf : 0.4f, pattern);
                    // A ring of 0 doesn't make its term vanish: where vB is infinite the ring
                    // product is too, and 0 times infinity is NaN. Leaving the term out would give
                    // infinity there.
                    run.ring = sources[2].setting (moving, pattern == 0 ? 0.0f : 0.35f, pattern + 2);
                    run.ringLevel = sources[3].setting (moving, 0.6f, pattern + 1);
                    run.noiseLevel = sources[4].setting (moving && pattern == 1, -0.0f, pattern + 3);
                    run.sub = sub.data();
                    run.noise = noise.data();
                    run.extraMix = extra.data();

                    std::vector<float> reference (64, 12345.0f), wide (64, 12345.0f);
                    for (int i = 0; i < n; ++i)
                    {
                        const float ringProduct = vA[(size_t) i] * vB[(size_t) i] * at (run.ringLevel, i);
                        const float oscillatorMix = at (run.levelA, i) * vA[(size_t) i] + at (run.levelB, i) * vB[(size_t) i];
                        // The ring fades between the product and the level mix: a ring of 0.35
                        // takes 0.35 of the one and 0.65 of the other. Sub, noise and extra mix
                        // are then added in this order, which fixes the rounding.
                        reference[(size_t) i] = at (run.ring, i) * ringProduct + (1.0f - at (run.ring, i)) * oscillatorMix + sub[(size_t) i]
                                              + noise[(size_t) i] * at (run.noiseLevel, i) + extra[(size_t) i];
                    }
                    kernels.mixOscillators (run, n, wide.data());
                    SCOPED_TRACE (pattern);
                    // Checks all 64 entries, so those past n must still hold 12345.
                    expectSameBits (wide.data(), reference.data(), 64, moving ? "moving mix" : "held mix", n);
                }
    }
}

// The cycle means of a run as the two-lane sums and the one-by-one fill take them: stretches of every
// length between cycle ends (none, at the first and the last sub-sample, close together), sums carried
// over from before the run, means and samples at and past the bound, values that are not numbers.
TEST (OscillatorMixKernelsTest, CycleMeansGiveTheTwoLaneSumsBits)
{
    for (const vorn::InstructionLevel taken : levelsHere())
    {
        const vorn::OscillatorMixKernels& kernels = vorn::oscillatorMixKernels[taken];
        SCOPED_TRACE (::testing::Message() << "level " << (int) taken);
        // Bit i set means that a cycle ends with sub-sample i. The fifth set has ends at 20 and
        // 40, the sixth at every other sub-sample from 48 to 62. Bits at or past n have no effect.
        const std::uint64_t endSets[] { 0, 1, 1ull << 63, 0x8000000000000001ull, 0x0000010000100000ull, 0x5555000000000000ull,
                                        0x0101010101010101ull, 0x0000000000f00008ull };
        struct Start
        {
            double sum;
            std::int32_t count;
            float mean;
        };
        // The third start has a mean already past the 1e30 bound and the last a NaN mean, so both
        // must report unbounded whatever the samples are.
        const Start starts[] { { 0.0, 0, 0.0f }, { 12.375, 37, -0.25f }, { -1.0e31, 3, 2.0e30f }, { 0.1, 1, nan } };
        for (int pattern = 0; pattern < 4; ++pattern)
            for (const auto ends : endSets)
                for (const auto& start : starts)
                    for (const int n : counts)
                        for (const bool withBefore : { false, true })
                        {
                            std::vector<float> x (64);
                            // Pattern 3 puts exactly 1e30 at sample 40, which only runs of 48 and
                            // more reach, among values of -1 and about 1e20 and 2e20.
                            for (int i = 0; i < 64; ++i)
                                x[(size_t) i] = pattern == 3 ? (i == 40 ? 1.0e30f : 1.0e20f * (float) (i % 3) - 1.0f) : sample (pattern, i);

                            // The two-lane form: a stretch at a time, each summed by sumAsDoubles and filled one by one.
                            Start reference = start;
                            std::vector<float> before (64, 12345.0f), wideBefore = before;
                            // The mean carried in counts towards the bound as well. A NaN fails
                            // the comparison and so counts as unbounded.
                            bool bounded = std::abs (reference.mean) < 1.0e30f;
                            for (int first = 0; first < n;)
                            {
                                // A stretch runs up to and including the next cycle end, or to n -
                                // 1. With ends at 20 and 40 and n 48 the stretches are 0 to 20, 21
                                // to 40 and 41 to 47.
                                int last = first;
                                while (last < n - 1 && ((ends >> last) & 1) == 0)
                                    ++last;
                                const bool cycleEnds = ((ends >> last) & 1) != 0;
                                // The sub-sample that ends a cycle still gets the old mean; the
                                // new one applies from the next sub-sample on.
                                for (int i = first; i <= last; ++i)
                                    before[(size_t) i] = reference.mean;
                                // The stretch is summed by itself and then added to the carried
                                // sum. Adding its samples to the carried sum one at a time could
                                // round differently.
                                const double total = reference.sum + vorn::sumAsDoubles (x.data() + first, last - first + 1);
                                reference.count += last - first + 1;
                                if (cycleEnds)
                                {
                                    // Divides in double and rounds to float once. From a sum of
                                    // 12.375 over 37 samples, a cycle ending at a first sample of
                                    // 0 gives 12.375 / 38, about 0.3257.
                                    reference.mean = (float) (total / (double) reference.count);
                                    // Once a mean has failed the bound the run stays unbounded,
                                    // even if later means are small.
                                    bounded = bounded && std::abs (reference.mean) < 1.0e30f;
                                    reference.sum = 0.0;
                                    reference.count = 0;
                                }
                                else
                                {
                                    // Reached only by the last stretch, as earlier ones stop at a
                                    // cycle end. Sum and count are left for the next run and the
                                    // mean stays as it was.
                                    reference.sum = total;
                                }
                                first = last + 1;
                            }

                            for (const bool samples : { false, true })
                            {
                                // The kernel updates sum, count and mean in place, so each call
                                // needs a fresh copy of the start.
                                Start wide = start;
                                const bool wideBounded = kernels.trackCycleMeans (x.data(), ends, n, wide.sum, wide.count, wide.mean,
                                                                                         withBefore ? wideBefore.data() : nullptr, samples);
                                SCOPED_TRACE (::testing::Message() << "pattern " << pattern << " ends " << ends << " start " << (&start - starts)
                                                                   << " n " << n << " samples " << samples);
                                // The samples affect the answer only when the flag asks for them;
                                // otherwise it speaks for the means alone.
                                EXPECT_EQ (wideBounded, bounded && (! samples || vorn::allBelowMagnitude (x.data(), n, 1.0e30f)));
                                // A sum that met a NaN and infinities of both signs is a NaN whose sign depends on
                                // which addition met which first, which the compiler may order either way.
                                if (! (std::isnan (wide.sum) && std::isnan (reference.sum)))
                                    EXPECT_EQ (std::memcmp (&wide.sum, &reference.sum, sizeof (double)), 0) << wide.sum << " vs " << reference.sum;
                                EXPECT_EQ (wide.count, reference.count);
                                // A mean inherits the NaN of its sum, so here too two NaNs count
                                // as equal. If just one is NaN the bits are compared and the test
                                // fails.
                                if (! (std::isnan (wide.mean) && std::isnan (reference.mean)))
                                    EXPECT_EQ (bitsOf (wide.mean), bitsOf (reference.mean));
                                if (withBefore)
                                    expectSameBits (wideBefore.data(), before.data(), 64, "mean before", n);
                            }
                        }
    }
}

// Whole runs of a voice whose extra oscillators offer to A and B (and one only to the mix), with the
// paths taken and not: the same samples, phases and means, run after run.
TEST (OscillatorMixKernelsTest, RunsGiveTheSameBitsWithTheWidePathsAndWithout)
{
    if (vorn::processorInstructionLevel < vorn::InstructionLevel::avx512)
        GTEST_SKIP() << "no AVX-512 here";
    // The second partial's frequency depends on f, so the bank's waves differ from one f to the
    // next.
    const auto bank = soundtest::makeBank (3, [] (int f, double x) { return std::sin (soundtest::twoPi * x) + 0.3 * std::sin (soundtest::twoPi * (2 + f) * x); });
    const auto render = [&] (bool wide, bool moving)
    {
        // Kept in a local for the whole render, so all runs of one rendering are made at the same
        // level.
        const vorn::InstructionLevelSetting taken (wide ? vorn::InstructionLevel::avx512 : vorn::InstructionLevel::avx2Fma);
        auto layer = std::make_unique<vorn::EngineLayer>();
        layer->extraBanks = { bank.get(), bank.get(), bank.get(), nullptr };
        auto& v = layer->currentValues;
        v[param::cEnabled] = 1.0f;
        v[param::dEnabled] = 0.7f;
        v[param::eEnabled] = 1.0f;
        v[param::cLevel] = 0.3f;
        v[param::dLevel] = 0.2f;
        v[param::eLevel] = 0.5f;
        v[param::aModSource] = 1.0f;
        v[param::aExtraPM] = 0.3f;
        v[param::aExtraFM] = 0.2f;
        v[param::bModSource] = 2.0f;
        v[param::bExtraPM] = 0.25f;
        v[param::bExtraFM] = 0.1f;
        v[param::aLevel] = 0.6f;
        v[param::bLevel] = 0.4f;
        v[param::ring] = 0.3f;
        v[param::sub] = 0.2f;
        v[param::noise] = 0.1f;
        v[param::pm] = 0.2f;
        v[param::fm] = 0.15f;
        auto& voice = layer->voices[0];
        voice.reset();
        voice.note = 45;
        voice.pitch = 45.0;
        voice.channel = 1;
        vorn::updateExtraTuneRatios (*layer);
        std::vector<float> out;
        int run = 0;
        // The voice carries its state from one run to the next, so a difference in phase or mean
        // also spreads into later output. The lengths mix full runs of 64 with odd ones, down to a
        // single sub-sample.
        for (const int n : { 64, 17, 64, 5, 33, 64, 1, 48, 63 })
        {
            float noise[64], signal[64], pitches[64];
            // Shifting by run gives each run other noise, yet the same noise in both renderings.
            for (int i = 0; i < 64; ++i)
                noise[i] = 0.5f * (float) std::sin (0.9 * (i + run));
            if (moving)
            {
                std::vector<vorn::OscillatorSettings> settings ((size_t) n);
                std::vector<std::array<float, vorn::parameterCount>> values ((size_t) n, v);
                for (int i = 0; i < n; ++i)
                {
                    // Each sub-sample gets its own copy of the values, changed before its settings
                    // are made from them. Level A falls from 0.6 to 0.348 over 64 sub-samples,
                    // while the FM amount steps through 0, 0.1 and 0.2.
                    values[(size_t) i][param::aLevel] = 0.6f - 0.004f * (float) i;
                    values[(size_t) i][param::ring] = 0.3f + 0.002f * (float) i;
                    values[(size_t) i][param::cLevel] = 0.3f + 0.001f * (float) (i + run);
                    values[(size_t) i][param::bExtraFM] = 0.1f * (float) (i % 3);
                    vorn::makeOscillatorSettings (*layer, values[(size_t) i].data(), settings[(size_t) i]);
                }
                std::vector<float> rows ((size_t) n * vorn::shapingRowSize);
                // Needs the finished settings as well as the values, hence a second loop. Row i
                // starts at i times shapingRowSize.
                for (int i = 0; i < n; ++i)
                    vorn::gatherShapingRow (values[(size_t) i].data(), settings[(size_t) i], rows.data() + i * vorn::shapingRowSize);
                float semitones[128];
                // Two entries per sub-sample, which is why the array has 128. Zeros leave the
                // pitch movement to the other inputs.
                for (int i = 0; i < n; ++i)
                    semitones[2 * i] = semitones[2 * i + 1] = 0.0f;
                vorn::renderVoiceOscillatorRun (*layer, voice, settings.data(), *bank, *bank, noise, n, signal, pitches, rows.data(), semitones);
            }
            else
            {
                vorn::OscillatorSettings settings;
                vorn::makeOscillatorSettings (*layer, v.data(), settings);
                // The flag is false for the first run only, when the voice has just been reset.
                vorn::renderVoiceOscillatorRun (*layer, voice, settings, *bank, *bank, noise, n, run > 0, signal, pitches);
            }
            out.insert (out.end(), signal, signal + n);
            // Three state values follow each run's samples. The first run fills 0 to 63, its state
            // 64 to 66, and the second run starts at 67, which helps to place a reported index.
            out.push_back ((float) voice.phaseA);
            out.push_back (voice.modulatorMean);
            out.push_back (voice.extraMeans[0]);
            ++run;
        }
        return out;
    };
    for (const bool moving : { false, true })
    {
        const auto with = render (true, moving), without = render (false, moving);
        // The sizes must agree first, because the comparison reads as many values from both.
        ASSERT_EQ (with.size(), without.size());
        // The count printed is 0 because the output joins runs of several lengths; the index
        // reported is a position in the joined output.
        expectSameBits (with.data(), without.data(), (int) with.size(), moving ? "moving run" : "held run", 0);
    }
}
} // namespace
