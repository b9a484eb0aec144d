#include "engine/voice/OscillatorMixWide512.h"
#include "engine/dsp/FloatLanes512.h"
#include "engine/voice/CycleMeanStretches.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

#if defined(__x86_64__) && defined(__GNUC__)
 #include <immintrin.h>

namespace vorn
{
namespace
{
namespace avx512Mix
{
// Lets these functions use AVX-512 whatever the rest of the program is built for, so the processor
// must be known to support it before any of them is called. The lambdas carry it too, each being a
// function of its own.
#define VORN_MIX512 __attribute__ ((target ("avx512f,avx512dq,avx512bw,avx512vl,avx2,fma")))
using Wide = __m512;
using Lanes = __mmask16;

using lanes512::lanesOf;
using lanes512::load;
using lanes512::store;

// A setting's sixteen values from i: its row's where Rows and it has one, else its first throughout.
template <bool Rows>
VORN_MIX512 inline Wide settingAt (const MixSetting& setting, int i, Lanes m) noexcept
{
    // With Rows false a row is not even looked at, so that instance is right only when every
    // setting's row is null; otherwise the row would be silently ignored.
    if constexpr (Rows)
        if (setting.row != nullptr)
            return load (setting.row + i, m);
    return _mm512_set1_ps (setting.first);
}

// The bits of a lane's value ORed into bits, only where the lane lies within the count.
VORN_MIX512 inline __m512i orBits (__m512i bits, Lanes m, Wide v) noexcept
{
    // Lanes outside the mask keep their earlier bits, so whatever lies past the count cannot make
    // a silent offer look nonzero.
    return _mm512_mask_or_epi32 (bits, m, bits, _mm512_castps_si512 (v));
}

VORN_MIX512 inline std::uint32_t foldBits (__m512i bits) noexcept
{
    // Lane by lane from memory (the header's 512-bit extracts warn of their undefined upper parts).
    alignas (64) std::uint32_t lanes[16];
    // This store needs a 64-byte aligned address, hence the alignas on the array.
    _mm512_store_si512 (lanes, bits);
    std::uint32_t folded = 0;
    for (const std::uint32_t lane : lanes)
        folded |= lane;
    return folded;
}

template <bool ToA, bool ToB, bool Rows>
VORN_MIX512 void offerAndMix (const float* x, const float* before, const MixSetting& on, const MixSetting& level, const ExtraOffer* toA,
                    const ExtraOffer* toB, bool first, float* mix, int n, std::uint32_t* bits) noexcept
{
    // One accumulator for each offer and kind of modulation, kept in registers through the loop
    // and folded to 32 bits only once at the end.
    __m512i pmA = _mm512_setzero_si512(), fmA = pmA, pmB = pmA, fmB = pmA;
    for (int i = 0; i < n; i += 16)
    {
        // For n = 40 the blocks start at 0, 16 and 32, and the last one works on 8 lanes.
        const Lanes m = lanesOf (n - i);
        const Wide v = load (x + i, m), enabled = settingAt<Rows> (on, i, m);
        // The product x on is the first step of both the phase offer and the mix in the scalar
        // form, so sharing it leaves the rounding unchanged.
        const Wide xOn = _mm512_mul_ps (v, enabled);
        Wide difference = _mm512_setzero_ps();
        // The means are read only when there is an offer to fill; without one, before is never
        // touched.
        if constexpr (ToA || ToB)
            difference = _mm512_mul_ps (_mm512_sub_ps (v, load (before + i, m)), enabled);
        // An offer's phase and frequency modulation, stored, their bits kept for the run's zero check.
        const auto offer = [&] (const ExtraOffer& to, __m512i& pmBits, __m512i& fmBits) VORN_MIX512
        {
            const Wide pm = _mm512_mul_ps (xOn, settingAt<Rows> (to.pm, i, m));
            const Wide fm = _mm512_mul_ps (difference, settingAt<Rows> (to.fm, i, m));
            store (to.pmInto + i, m, pm);
            store (to.fmInto + i, m, fm);
            pmBits = orBits (pmBits, m, pm);
            fmBits = orBits (fmBits, m, fm);
        };
        if constexpr (ToA)
            offer (*toA, pmA, fmA);
        if constexpr (ToB)
            offer (*toB, pmB, fmB);
        // The first oscillator starts from zero and does not read mix, which may hold old values.
        const Wide soFar = first ? _mm512_setzero_ps() : load (mix + i, m);
        store (mix + i, m, _mm512_add_ps (soFar, _mm512_mul_ps (xOn, settingAt<Rows> (level, i, m))));
    }
    if constexpr (ToA)
    {
        // ORed into what the caller already has there; the pair belonging to an offer that is not
        // given stays untouched.
        bits[0] |= foldBits (pmA);
        bits[1] |= foldBits (fmA);
    }
    if constexpr (ToB)
    {
        bits[2] |= foldBits (pmB);
        bits[3] |= foldBits (fmB);
    }
}

template <bool Rows>
VORN_MIX512 void mixOscillators (const OscillatorMixRun& run, int n, float* out) noexcept
{
    const Wide one = _mm512_set1_ps (1.0f);
    for (int i = 0; i < n; i += 16)
    {
        const Lanes m = lanesOf (n - i);
        const Wide va = load (run.vA + i, m), vb = load (run.vB + i, m);
        const Wide r = settingAt<Rows> (run.ring, i, m);
        const Wide ringProduct = _mm512_mul_ps (_mm512_mul_ps (va, vb), settingAt<Rows> (run.ringLevel, i, m));
        const Wide oscillatorMix = _mm512_add_ps (_mm512_mul_ps (settingAt<Rows> (run.levelA, i, m), va),
                                                  _mm512_mul_ps (settingAt<Rows> (run.levelB, i, m), vb));
        // The ring part and the plain mix are added first, then the sub, the noise and the extra
        // mix one after another. Float addition depends on its order, so these steps cannot be
        // swapped freely.
        Wide mixed = _mm512_add_ps (_mm512_mul_ps (r, ringProduct), _mm512_mul_ps (_mm512_sub_ps (one, r), oscillatorMix));
        mixed = _mm512_add_ps (mixed, load (run.sub + i, m));
        mixed = _mm512_add_ps (mixed, _mm512_mul_ps (load (run.noise + i, m), settingAt<Rows> (run.noiseLevel, i, m)));
        mixed = _mm512_add_ps (mixed, load (run.extraMix + i, m));
        store (out + i, m, mixed);
    }
}
// sumAsDoubles of x[0..n-1]: eight lanes over the whole eights (lane m takes x[8j + m] in turn), folded
// as its four two-lane accumulators are ((0, 1) + (2, 3)) + ((4, 5) + (6, 7)), the two lanes of that
// added, then the rest one by one.
VORN_MIX512 inline double sumAsDoublesEight (const float* x, int n) noexcept
{
    double sum = 0.0;
    int i = 0;
    if (n >= 8)
    {
        __m512d lanes = _mm512_setzero_pd();
        // For n = 20 this runs twice, leaving 4 values for the loop below; under 8 values
        // everything goes through that loop.
        for (; i + 8 <= n; i += 8)
            lanes = _mm512_add_pd (lanes, _mm512_cvtps_pd (_mm256_loadu_ps (x + i)));
        alignas (64) double l[8];
        _mm512_store_pd (l, lanes);
        // Even lanes are added together, then odd ones, then the two halves. The values 1 to 8
        // give (1 + 3) + (5 + 7) = 16 and (2 + 4) + (6 + 8) = 20, so 36.
        sum = ((l[0] + l[2]) + (l[4] + l[6])) + ((l[1] + l[3]) + (l[5] + l[7]));
    }
    for (; i < n; ++i)
        sum += (double) x[i];
    return sum;
}

VORN_MIX512 bool trackCycleMeans (const float* x, std::uint64_t ends, int n, double& sum, std::int32_t& count, float& mean,
                                  float* before, bool samplesBounded) noexcept
{
    // The shared stretch walker does the bookkeeping of sum, count and mean; the two lambdas only
    // supply the wide fill of before and the wide sum.
    bool bounded = trackCycleMeanStretches (
        x, ends, n, sum, count, mean,
        [before] (int first, int length, float held) VORN_MIX512
        {
            if (before != nullptr)
                for (int i = 0; i < length; i += 16)
                    store (before + first + i, lanesOf (length - i), _mm512_set1_ps (held));
        },
        [] (const float* stretch, int length) VORN_MIX512 { return sumAsDoublesEight (stretch, length); });
    if (samplesBounded)
    {
        // |x| < 1e30 in every lane (a value that is not a number is not).
        const Wide limit = _mm512_set1_ps (1.0e30f);
        Lanes outside = 0;
        for (int i = 0; i < n; i += 16)
        {
            const Lanes m = lanesOf (n - i);
            // The comparison is "not less than, or unordered", so 1e30 itself and a NaN both set
            // their lane's bit, while lanes past the count stay clear.
            outside |= _mm512_mask_cmp_ps_mask (m, _mm512_abs_ps (load (x + i, m)), limit, _CMP_NLT_UQ);
        }
        bounded = bounded && outside == 0;
    }
    return bounded;
}
#undef VORN_MIX512
} // namespace avx512Mix

bool mixSettingMoves (const MixSetting& s) noexcept { return s.row != nullptr; }
} // namespace

void offerAndMixSixteen (const float* x, const float* before, MixSetting on, MixSetting level, const ExtraOffer* toA,
                         const ExtraOffer* toB, bool first, float* mix, int n, std::uint32_t* bits) noexcept
{
    using namespace avx512Mix;
    // One moving setting is enough to choose the row-reading instance; the settings without a row
    // then still fall back to their first value inside settingAt.
    const bool rows = mixSettingMoves (on) || mixSettingMoves (level) || (toA != nullptr && (mixSettingMoves (toA->pm) || mixSettingMoves (toA->fm)))
                   || (toB != nullptr && (mixSettingMoves (toB->pm) || mixSettingMoves (toB->fm)));
    // The arguments carry their truth value in their type, so decltype can turn it into a template
    // argument, which a plain bool parameter could not become.
    const auto pass = [&] (auto a, auto b, auto r) noexcept
    {
        offerAndMix<decltype (a)::value, decltype (b)::value, decltype (r)::value> (x, before, on, level, toA, toB, first, mix, n, bits);
    };
    const auto withRows = [&] (auto a, auto b) noexcept
    {
        if (rows)
            pass (a, b, std::true_type {});
        else
            pass (a, b, std::false_type {});
    };
    // ToA and ToB are true only where the matching pointer is not null, which is what lets the
    // kernel dereference them unchecked.
    if (toA != nullptr && toB != nullptr)
        withRows (std::true_type {}, std::true_type {});
    else if (toA != nullptr)
        withRows (std::true_type {}, std::false_type {});
    else if (toB != nullptr)
        withRows (std::false_type {}, std::true_type {});
    else
        withRows (std::false_type {}, std::false_type {});
}

void mixOscillatorsSixteen (const OscillatorMixRun& run, int n, float* out) noexcept
{
    if (mixSettingMoves (run.levelA) || mixSettingMoves (run.levelB) || mixSettingMoves (run.ring) || mixSettingMoves (run.ringLevel) || mixSettingMoves (run.noiseLevel))
        avx512Mix::mixOscillators<true> (run, n, out);
    else
        avx512Mix::mixOscillators<false> (run, n, out);
}

bool trackCycleMeanRunSixteen (const float* x, std::uint64_t ends, int n, double& sum, std::int32_t& count, float& mean,
                               float* before, bool samplesBounded) noexcept
{
    return avx512Mix::trackCycleMeans (x, ends, n, sum, count, mean, before, samplesBounded);
}

} // namespace vorn
#else
namespace vorn
{
// Without AVX-512 support built in, these leave mix, out, the offers and bits as they were, so
// they cannot stand in for the scalar forms.
void offerAndMixSixteen (const float*, const float*, MixSetting, MixSetting, const ExtraOffer*, const ExtraOffer*, bool, float*, int,
                         std::uint32_t*) noexcept {}
void mixOscillatorsSixteen (const OscillatorMixRun&, int, float*) noexcept {}
bool trackCycleMeanRunSixteen (const float*, std::uint64_t, int, double&, std::int32_t&, float&, float*, bool) noexcept
{
    // Also the answer for a run out of bounds; here sum, count, mean and before are simply left
    // unchanged.
    return false;
}
} // namespace vorn
#endif
