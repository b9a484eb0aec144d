#include "engine/voice/VoiceFilterSection.h"

#include "engine/dsp/SvfStagePair.h"
#include "engine/parameters/ParameterCode.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/voice/Voice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorn
{

float runVoiceFilter (const VoiceFilterContext& context, VoiceFilter& filter, float input, int firstIndex) noexcept
{
    const float* v = context.values + firstIndex;
    const float factor = filter.keyTrackingFactor (context.pitch, v[6]);
    return filter.process (input, v[0], truncatedCode (v[1]), v[2] * factor, v[3], v[4], v[5],
                           context.rate, context.coefficient);
}

namespace
{
bool prepareVoiceFilter (const VoiceFilterContext& context, VoiceFilter& filter, int firstIndex) noexcept
{
    const float* v = context.values + firstIndex;
    const float factor = filter.keyTrackingFactor (context.pitch, v[6]);
    return filter.prepare (v[0], truncatedCode (v[1]), v[2] * factor, v[3], v[4], v[5], context.rate,
                           context.coefficient);
}

// The parallel filter 2's amount is always the serial one's (they are prepared alike).
bool sectionBypassed (const Voice& voice, const float* values) noexcept
{
    return ! (values[param::filter1On] > 0.0f || values[param::filter2On] > 0.0f || voice.filter1.amount > 0.0f
              || voice.filter2Serial.amount > 0.0f);
}

// Which of the three filters run in this sub-sample, after their settings were prepared.
struct FiltersOn
{
    bool first;
    bool serial;
    bool parallel;
};

FiltersOn prepareVoiceFilters (Voice& voice, const VoiceFilterContext& context) noexcept
{
    return { prepareVoiceFilter (context, voice.filter1, param::filter1On),
             prepareVoiceFilter (context, voice.filter2Serial, param::filter2On),
             prepareVoiceFilter (context, voice.filter2Parallel, param::filter2On) };
}

float routingTargetOf (const float* values) noexcept
{
    const float routing = values[param::filterRouting];
    return routing > 0.0f ? (routing < 1.0f ? routing : 1.0f) : 0.0f;
}

// The signal through the prepared filters, blended from serial to parallel by the routing glide.
// While the routing is wholly serial (glide and target at 0) the parallel filter's output is weighed
// by 0: its stages do not run and start from rest when the routing opens (its settings keep gliding).
[[gnu::always_inline]] inline float runPreparedFilters (VoiceFilter& first, VoiceFilter& serial, VoiceFilter& parallel,
                                                       float& routingMix, FiltersOn on, float routingTarget,
                                                       float coefficient, float voiceSignal) noexcept
{
    const bool parallelHeard = on.parallel && (routingTarget > 0.0f || routingMix != 0.0f);
    if (on.parallel && ! parallelHeard)
        parallel.stages = {};

    // Filter 1 and the parallel filter 2 both read the voice signal and share no state: both drives,
    // then both stage chains, so that the two chains of dependent steps overlap.
    const float drive1 = on.first ? first.driveStage (voiceSignal) : voiceSignal;
    const float driveParallel = parallelHeard ? parallel.driveStage (voiceSignal) : voiceSignal;
    const float y1 = on.first ? first.finish (voiceSignal, drive1) : voiceSignal;
    const float y2p = parallelHeard ? parallel.finish (voiceSignal, driveParallel) : voiceSignal;
    const float y2s = on.serial ? serial.finish (y1, serial.driveStage (y1)) : y1;

    routingMix += (routingTarget - routingMix) * coefficient;
    return y2s + ((y1 + y2p) * 0.5f - y2s) * routingMix;
}

// One filter's row at sub-sample i: its preparation with the stage constants deferred, the cutoff's
// glide alone where nothing else moves.
FilterSectionRows::Step prepareFilterRowOf (const VoiceFilterContext& context, VoiceFilter& filter, int firstIndex,
                                            FilterSectionRows::FilterRows& rows, int i) noexcept
{
    const float* v = context.values + firstIndex;
    const float factor = filter.keyTrackingFactor (context.pitch, v[6]);
    const int type = truncatedCode (v[1]);
    const float cutoffIn = v[2] * factor;
    if (rows.mixCurrent && filter.prepareCutoff (v[0], type, cutoffIn, v[3], v[4], v[5], context.rate, context.coefficient))
    {
        rows.mixOf[i] = (unsigned char) (rows.mixCount - 1);
    }
    else
    {
        const auto p = filter.prepareSettings (v[0], type, cutoffIn, v[3], v[4], v[5], context.rate, context.coefficient, true);
        if (p != VoiceFilter::Preparation::on)
        {
            rows.warpArguments[i] = 0.0;
            rows.dampings[i] = 0.0;
            rows.mixCurrent = false;
            return p == VoiceFilter::Preparation::switchedOff ? FilterSectionRows::Step::clearThenPass
                                                              : FilterSectionRows::Step::pass;
        }
        rows.mixes[rows.mixCount] = filter.coefficients.mix;
        rows.mixOf[i] = (unsigned char) rows.mixCount++;
        rows.mixCurrent = true;
    }
    rows.warpArguments[i] = filter.stageWarpArgument();
    rows.dampings[i] = filter.damping;
    return FilterSectionRows::Step::step;
}

// The stage constants of m rows of a filter; the filter takes those of its last stepping row.
void completeFilterRows (VoiceFilter& filter, FilterSectionRows::FilterRows& rows, const FilterSectionRows::Step* steps,
                         int m) noexcept
{
    int last = -1, lastSecond = -1;
    for (int i = 0; i < m; ++i)
        if (steps[i] == FilterSectionRows::Step::step)
        {
            last = i;
            const auto& mix = rows.mixes[rows.mixOf[i]];
            lastSecond = mix.secondLowpass || mix.secondHighpass ? i : lastSecond;
        }
    rows.mixCount = 0;
    rows.mixCurrent = false;
    if (last < 0)
        return;
    double frequencies[FilterSectionRows::maxSubSamples];
    stageCoefficientRows (rows.warpArguments, rows.dampings, last + 1, frequencies, rows.mainStages,
                          rows.butterworthStages);
    filter.takeStageCoefficients (frequencies[last], rows.mainStages[last],
                                  lastSecond >= 0 ? &frequencies[lastSecond] : nullptr,
                                  lastSecond >= 0 ? &rows.butterworthStages[lastSecond] : nullptr);
}

// A filter's stages and flush count in locals while a stretch of sub-samples steps (kept in registers
// between the steps instead of stored and loaded again), handed back when it ends.
struct LocalStages
{
    VoiceFilter& filter;
    std::array<SvfStage, 3> stages;
    int stepsSinceFlush;

    explicit LocalStages (VoiceFilter& f) noexcept : filter (f), stages (f.stages), stepsSinceFlush (f.stepsSinceFlush) {}
    ~LocalStages()
    {
        filter.stages = stages;
        filter.stepsSinceFlush = stepsSinceFlush;
    }
    LocalStages (const LocalStages&) = delete;
    LocalStages& operator= (const LocalStages&) = delete;

    [[gnu::always_inline]] float finish (const VoiceFilterCoefficients& c, float input, float stageInput) noexcept
    {
        return VoiceFilter::finish (stages, stepsSinceFlush, c.mainStage, c.butterworthStage, c.mix, input, stageInput);
    }
};

// One filter's output at sub-sample i of the rows, its drive stage's output for the input given.
[[gnu::always_inline]] inline float stepRow (LocalStages& filter, const FilterSectionRows::FilterRows& rows,
                                             const FilterSectionRows::Step* steps, int i, float input,
                                             float driven) noexcept
{
    switch (steps[i])
    {
        case FilterSectionRows::Step::step:
            return VoiceFilter::finish (filter.stages, filter.stepsSinceFlush, rows.mainStages[i], rows.butterworthStages[i],
                                        rows.mixes[rows.mixOf[i]], input, driven);
        case FilterSectionRows::Step::clearThenPass:
            filter.stages = {};
            return input;
        case FilterSectionRows::Step::pass:
            break;
    }
    return input;
}

// The drive stage's outputs of a filter's stepping rows (the input elsewhere): they do not depend on
// the stages, so they are worked out apart from the recursions, four rows per instruction.
void driveRows (const FilterSectionRows::FilterRows& rows, const FilterSectionRows::Step* steps, const float* in,
                int m, float* driven) noexcept
{
    constexpr int size = FilterSectionRows::maxSubSamples;
    float gains[size], scales[size];
    bool drives[size];
    bool any = false;
    for (int i = 0; i < m; ++i)
    {
        const auto& c = rows.mixes[rows.mixOf[i]];
        drives[i] = steps[i] == FilterSectionRows::Step::step && c.driven;
        gains[i] = drives[i] ? c.driveGain : 0.0f;
        scales[i] = drives[i] ? c.driveGainRootInverse : 0.0f;
        any = any || drives[i];
    }
    if (any)
        driveTanhRun (gains, scales, in, m, driven);
    for (int i = 0; i < m; ++i)
        if (! drives[i])
            driven[i] = in[i];
}

// The drive stage's outputs of m sub-samples with one filter's settled coefficients.
void driveBlock (const VoiceFilter& filter, const float* in, int m, float* driven) noexcept
{
    const auto& c = filter.coefficients.mix;
    if (! c.driven)
    {
        std::copy (in, in + m, driven);
        return;
    }
    driveTanhRun (c.driveGain, c.driveGainRootInverse, in, m, driven);
}

// A filter whose next preparation with the same inputs would change nothing and return the same:
// off and faded out, or on with every setting glide at rest.
bool filterSettled (const VoiceFilter& filter) noexcept
{
    return filter.initialized ? (filter.settingsAtRest && filter.cutoffAtRest) : filter.amount == 0.0f;
}

constexpr int runBlock = 64;

// m <= runBlock sub-samples through filters whose settings stay as prepared: what runPreparedFilters
// gives sub-sample by sub-sample, step by step over the block. The drives do not depend on earlier
// sub-samples, so they are worked out for the whole block apart from the stage recursions; each
// filter's own steps keep their order, so every result is the same. in and out may be the same.
void filterSettledBlock (Voice& voice, FiltersOn on, float routingTarget, float coefficient, const float* in,
                         float* out, int m) noexcept
{
    float routing[runBlock], first[runBlock], parallelOut[runBlock], driven[runBlock];
    bool parallelHeard[runBlock];

    float routingMix = voice.routingMix;
    for (int i = 0; i < m; ++i)
    {
        parallelHeard[i] = on.parallel && (routingTarget > 0.0f || routingMix != 0.0f);
        routingMix += (routingTarget - routingMix) * coefficient;
        routing[i] = routingMix;
    }
    voice.routingMix = routingMix;

    // Filter 1 and the parallel filter 2 share no state: their recursions run side by side.
    const auto& filter1 = voice.filter1;
    const auto& parallel = voice.filter2Parallel;
    float parallelDriven[runBlock];
    if (on.first)
        driveBlock (filter1, in, m, driven);
    else
        std::copy (in, in + m, driven);
    if (on.parallel)
        driveBlock (parallel, in, m, parallelDriven);
    else
        std::copy (in, in + m, parallelDriven);
    {
        LocalStages firstStages (voice.filter1), parallelStages (voice.filter2Parallel);
        for (int i = 0; i < m; ++i)
        {
            first[i] = on.first ? firstStages.finish (filter1.coefficients, in[i], driven[i]) : in[i];
            if (parallelHeard[i])
            {
                parallelOut[i] = parallelStages.finish (parallel.coefficients, in[i], parallelDriven[i]);
            }
            else
            {
                if (on.parallel)
                    parallelStages.stages = {};
                parallelOut[i] = in[i];
            }
        }
    }

    if (on.serial)
    {
        const auto& filter = voice.filter2Serial;
        driveBlock (filter, first, m, driven);
        LocalStages serialStages (voice.filter2Serial);
        for (int i = 0; i < m; ++i)
        {
            const float serial = serialStages.finish (filter.coefficients, first[i], driven[i]);
            out[i] = serial + ((first[i] + parallelOut[i]) * 0.5f - serial) * routing[i];
        }
    }
    else
    {
        for (int i = 0; i < m; ++i)
            out[i] = first[i] + ((first[i] + parallelOut[i]) * 0.5f - first[i]) * routing[i];
    }
}
} // namespace

float filterVoiceSignal (Voice& voice, const VoiceFilterContext& context, float voiceSignal) noexcept
{
    if (sectionBypassed (voice, context.values))
        return voiceSignal;

    const FiltersOn on = prepareVoiceFilters (voice, context);
    return runPreparedFilters (voice.filter1, voice.filter2Serial, voice.filter2Parallel, voice.routingMix, on,
                               routingTargetOf (context.values), context.coefficient, voiceSignal);
}

void prepareFilterRow (Voice& voice, const VoiceFilterContext& context, FilterSectionRows& rows) noexcept
{
    using Step = FilterSectionRows::Step;
    const int i = rows.count++;
    if (sectionBypassed (voice, context.values))
    {
        rows.bypassed[i] = true;
        rows.firstSteps[i] = rows.serialSteps[i] = rows.parallelSteps[i] = Step::pass;
        return;
    }
    rows.bypassed[i] = false;
    rows.firstSteps[i] = prepareFilterRowOf (context, voice.filter1, param::filter1On, rows.first, i);
    const Step second = prepareFilterRowOf (context, voice.filter2Serial, param::filter2On, rows.second, i);
    rows.serialSteps[i] = second;

    // As runPreparedFilters: the parallel filter is cleared and skipped while the routing is wholly serial.
    const float routingTarget = routingTargetOf (context.values);
    const bool parallelHeard = routingTarget > 0.0f || voice.routingMix != 0.0f;
    rows.parallelSteps[i] = second == Step::step && ! parallelHeard ? Step::clearThenPass : second;
    voice.routingMix += (routingTarget - voice.routingMix) * context.coefficient;
    rows.routing[i] = voice.routingMix;
}

namespace
{
// The stage constants of a voice's m prepared rows worked out, filter 2's settings handed to its
// parallel twin; then rows.count is 0.
void completePreparedRows (Voice& voice, FilterSectionRows& rows, int m) noexcept
{
    rows.count = 0;
    completeFilterRows (voice.filter1, rows.first, rows.firstSteps, m);
    completeFilterRows (voice.filter2Serial, rows.second, rows.serialSteps, m);
    if (std::find (rows.bypassed, rows.bypassed + m, false) != rows.bypassed + m)
        voice.filter2Parallel.takeSettingsOf (voice.filter2Serial);
}

// A row's output: its input where the section is bypassed, else the serial output blended toward the
// parallel one by the routing.
[[gnu::always_inline]] inline float routedRow (const FilterSectionRows& rows, int i, float in, float first,
                                               float parallel, float serial) noexcept
{
    return rows.bypassed[i] ? in : serial + ((first + parallel) * 0.5f - serial) * rows.routing[i];
}
} // namespace

void filterPreparedRows (Voice& voice, FilterSectionRows& rows, const float* in, float* out) noexcept
{
    const int m = rows.count;
    completePreparedRows (voice, rows, m);

    // Filter 1 and the parallel filter 2 share no state: their recursions run side by side.
    constexpr int size = FilterSectionRows::maxSubSamples;
    float first[size], parallelOut[size], driven[size], parallelDriven[size];
    driveRows (rows.first, rows.firstSteps, in, m, driven);
    driveRows (rows.second, rows.parallelSteps, in, m, parallelDriven);
    {
        LocalStages firstStages (voice.filter1), parallelStages (voice.filter2Parallel);
        for (int i = 0; i < m; ++i)
        {
            first[i] = stepRow (firstStages, rows.first, rows.firstSteps, i, in[i], driven[i]);
            parallelOut[i] = stepRow (parallelStages, rows.second, rows.parallelSteps, i, in[i], parallelDriven[i]);
        }
    }
    driveRows (rows.second, rows.serialSteps, first, m, driven);
    LocalStages serialStages (voice.filter2Serial);
    for (int i = 0; i < m; ++i)
    {
        const float serial = stepRow (serialStages, rows.second, rows.serialSteps, i, first[i], driven[i]);
        out[i] = routedRow (rows, i, in[i], first[i], parallelOut[i], serial);
    }
}

bool rowsStepAlike (const FilterSectionRows& a, const FilterSectionRows& b) noexcept
{
    using Step = FilterSectionRows::Step;
    if (a.count != b.count)
        return false;
    const auto sameStages = [] (const FilterSectionRows::FilterRows& x, const FilterSectionRows::FilterRows& y, int i)
    {
        const auto& p = x.mixes[x.mixOf[i]];
        const auto& q = y.mixes[y.mixOf[i]];
        return p.secondLowpass == q.secondLowpass && p.secondHighpass == q.secondHighpass;
    };
    for (int i = 0; i < a.count; ++i)
    {
        if (a.firstSteps[i] != b.firstSteps[i] || a.serialSteps[i] != b.serialSteps[i]
            || a.parallelSteps[i] != b.parallelSteps[i])
            return false;
        if (a.firstSteps[i] == Step::step && ! sameStages (a.first, b.first, i))
            return false;
        if ((a.serialSteps[i] == Step::step || a.parallelSteps[i] == Step::step) && ! sameStages (a.second, b.second, i))
            return false;
    }
    return true;
}

#if VORN_SVF_PAIR_SSE2
namespace
{
// Voice a's value in the low lane, voice b's in the next.
[[gnu::always_inline]] inline __m128 lanesOf (float a, float b) noexcept
{
    return _mm_unpacklo_ps (_mm_set_ss (a), _mm_set_ss (b));
}

[[gnu::always_inline]] inline void storeLanes (__m128 v, float& a, float& b) noexcept
{
    _mm_store_ss (&a, v);
    _mm_store_ss (&b, _mm_shuffle_ps (v, v, 1));
}

// The same filter of two voices (filter 1 of both, say) with their stages in lanes while a stretch of
// rows steps, handed back when it ends. finish is VoiceFilter::finish in each lane, bit for bit.
struct StagePairs
{
    VoiceFilter& a;
    VoiceFilter& b;
    std::array<SvfStagePair, 3> stages;
    int stepsA, stepsB;

    // The mix in lanes, kept for the pair of mixes it was made of.
    const VoiceFilterMix* mixA = nullptr;
    const VoiceFilterMix* mixB = nullptr;
    __m128d weights[VoiceFilter::numTypes];
    __m128 amount;
    __m128 driveGain, driveScale, driven; // driven: all bits set in the lanes whose drive is on

    StagePairs (VoiceFilter& fa, VoiceFilter& fb) noexcept
        : a (fa), b (fb), stepsA (fa.stepsSinceFlush), stepsB (fb.stepsSinceFlush)
    {
        for (size_t s = 0; s < stages.size(); ++s)
            stages[s] = SvfStagePair::of (fa.stages[s], fb.stages[s]);
    }
    ~StagePairs()
    {
        for (size_t s = 0; s < stages.size(); ++s)
            stages[s].storeTo (a.stages[s], b.stages[s]);
        a.stepsSinceFlush = stepsA;
        b.stepsSinceFlush = stepsB;
    }
    StagePairs (const StagePairs&) = delete;
    StagePairs& operator= (const StagePairs&) = delete;

    void clear() noexcept
    {
        for (auto& s : stages)
            s = { _mm_setzero_pd(), _mm_setzero_pd() };
    }

    void takeMix (const VoiceFilterMix& ma, const VoiceFilterMix& mb) noexcept
    {
        if (&ma == mixA && &mb == mixB)
            return;
        mixA = &ma;
        mixB = &mb;
        for (size_t t = 0; t < (size_t) VoiceFilter::numTypes; ++t)
            weights[t] = _mm_set_pd (mb.scaledWeights[t], ma.scaledWeights[t]);
        amount = lanesOf (ma.amount, mb.amount);
        driveGain = lanesOf (ma.driveGain, mb.driveGain);
        driveScale = lanesOf (ma.driveGainRootInverse, mb.driveGainRootInverse);
        driven = _mm_castsi128_ps (_mm_set_epi32 (0, 0, mb.driven ? -1 : 0, ma.driven ? -1 : 0));
    }

    // driveStage in each lane with the mix taken last.
    [[gnu::always_inline]] __m128 drive (__m128 input) const noexcept
    {
        const __m128 shaped = _mm_mul_ps (driveTanhLanes (_mm_mul_ps (driveGain, input)), driveScale);
        return _mm_or_ps (_mm_and_ps (driven, shaped), _mm_andnot_ps (driven, input));
    }

    // One step of both filters with the mix taken last; the second stages as the mix of voice a says
    // (alike in both).
    [[gnu::always_inline]] __m128 finish (const SvfCoefficientPair& main, const SvfCoefficientPair& second,
                                          __m128 input, __m128 stageInput) noexcept
    {
        const bool flushA = ++stepsA == 64, flushB = ++stepsB == 64;
        if (flushA || flushB)
        {
            stepsA = flushA ? 0 : stepsA;
            stepsB = flushB ? 0 : stepsB;
            const __m128d lanes = _mm_castsi128_pd (_mm_set_epi64x (flushB ? -1 : 0, flushA ? -1 : 0));
            for (auto& s : stages)
                s.flushTiny (lanes);
        }
        const SvfSignalPair o1 = stages[0].step (_mm_cvtps_pd (stageInput), main);
        const __m128d zero = _mm_setzero_pd();
        const __m128d lp2 = mixA->secondLowpass ? stages[1].step (o1.lowpass, second).lowpass : zero;
        const __m128d hp3 = mixA->secondHighpass ? stages[2].step (o1.highpass, second).highpass : zero;

        const auto* w = weights;
        __m128d mixed = _mm_add_pd (_mm_mul_pd (w[0], o1.lowpass), _mm_mul_pd (w[1], lp2));
        mixed = _mm_add_pd (mixed, _mm_mul_pd (w[2], o1.highpass));
        mixed = _mm_add_pd (mixed, _mm_mul_pd (w[3], hp3));
        mixed = _mm_add_pd (mixed, _mm_mul_pd (w[4], o1.bandpass));
        mixed = _mm_add_pd (mixed, _mm_mul_pd (w[5], _mm_add_pd (o1.lowpass, o1.highpass)));

        // std::clamp (y, -16, 16) as its two comparisons select.
        __m128 y = _mm_cvtpd_ps (mixed);
        const __m128 low = _mm_set1_ps (-16.0f), high = _mm_set1_ps (16.0f);
        const __m128 below = _mm_cmplt_ps (y, low);
        y = _mm_or_ps (_mm_and_ps (below, low), _mm_andnot_ps (below, y));
        const __m128 above = _mm_cmplt_ps (high, y);
        y = _mm_or_ps (_mm_and_ps (above, high), _mm_andnot_ps (above, y));
        return _mm_add_ps (input, _mm_mul_ps (_mm_sub_ps (y, input), amount));
    }
};

// stepRow for the same filter of two voices whose rows step alike; with driveHere, the drive stage's
// outputs are worked out here from the input (driven is not read).
template <bool driveHere>
[[gnu::always_inline]] inline __m128 stepRowPair (StagePairs& filters, const FilterSectionRows::FilterRows& a,
                                                  const FilterSectionRows::FilterRows& b, FilterSectionRows::Step step,
                                                  int i, __m128 input, __m128 driven) noexcept
{
    switch (step)
    {
        case FilterSectionRows::Step::step:
            filters.takeMix (a.mixes[a.mixOf[i]], b.mixes[b.mixOf[i]]);
            return filters.finish (SvfCoefficientPair::of (a.mainStages[i], b.mainStages[i]),
                                   SvfCoefficientPair::of (a.butterworthStages[i], b.butterworthStages[i]), input,
                                   driveHere ? filters.drive (input) : driven);
        case FilterSectionRows::Step::clearThenPass:
            filters.clear();
            return input;
        case FilterSectionRows::Step::pass:
            break;
    }
    return input;
}
} // namespace
#endif

void filterPreparedRowPair (Voice& a, FilterSectionRows& rowsA, const float* inA, float* outA, Voice& b,
                            FilterSectionRows& rowsB, const float* inB, float* outB) noexcept
{
#if VORN_SVF_PAIR_SSE2
    if (rowsStepAlike (rowsA, rowsB))
    {
        const int m = rowsA.count;
        completePreparedRows (a, rowsA, m);
        completePreparedRows (b, rowsB, m);

        constexpr int size = FilterSectionRows::maxSubSamples;
        float driven[2][size], parallelDriven[2][size];
        driveRows (rowsA.first, rowsA.firstSteps, inA, m, driven[0]);
        driveRows (rowsB.first, rowsB.firstSteps, inB, m, driven[1]);
        driveRows (rowsA.second, rowsA.parallelSteps, inA, m, parallelDriven[0]);
        driveRows (rowsB.second, rowsB.parallelSteps, inB, m, parallelDriven[1]);
        // Filter 1 of both voices in one pair of lanes, the parallel filter 2 of both in another and the
        // serial filter 2 of both in a third: three chains of dependent steps that overlap.
        StagePairs firstStages (a.filter1, b.filter1), parallelStages (a.filter2Parallel, b.filter2Parallel);
        StagePairs serialStages (a.filter2Serial, b.filter2Serial);
        for (int i = 0; i < m; ++i)
        {
            const __m128 input = lanesOf (inA[i], inB[i]);
            const __m128 first = stepRowPair<false> (firstStages, rowsA.first, rowsB.first, rowsA.firstSteps[i], i,
                                                     input, lanesOf (driven[0][i], driven[1][i]));
            const __m128 parallel = stepRowPair<false> (parallelStages, rowsA.second, rowsB.second, rowsA.parallelSteps[i],
                                                        i, input, lanesOf (parallelDriven[0][i], parallelDriven[1][i]));
            const __m128 serial = stepRowPair<true> (serialStages, rowsA.second, rowsB.second, rowsA.serialSteps[i], i,
                                                     first, first);
            float y[3][2];
            storeLanes (first, y[0][0], y[0][1]);
            storeLanes (parallel, y[1][0], y[1][1]);
            storeLanes (serial, y[2][0], y[2][1]);
            outA[i] = routedRow (rowsA, i, inA[i], y[0][0], y[1][0], y[2][0]);
            outB[i] = routedRow (rowsB, i, inB[i], y[0][1], y[1][1], y[2][1]);
        }
        return;
    }
#endif
    filterPreparedRows (a, rowsA, inA, outA);
    filterPreparedRows (b, rowsB, inB, outB);
}

void filterVoiceRun (Voice& voice, const VoiceFilterContext& context, const float* in, float* out, int n) noexcept
{
    // Both filters off and faded out: every sub-sample passes unchanged.
    if (sectionBypassed (voice, context.values) && filterSettled (voice.filter1) && filterSettled (voice.filter2Serial))
    {
        if (out != in)
            std::copy (in, in + n, out);
        return;
    }

    // Prepared sub-sample by sub-sample until the settings glides of all three filters have come to
    // rest (filter 2's two alike), stepped in stretches.
    int i = 0;
    bool settled = false;
    FilterSectionRows rows;
    while (i < n && ! settled)
    {
        const int end = std::min (n, i + FilterSectionRows::maxSubSamples);
        const int start = i;
        while (i < end && ! settled)
        {
            prepareFilterRow (voice, context, rows);
            ++i;
            settled = filterSettled (voice.filter1) && filterSettled (voice.filter2Serial);
        }
        filterPreparedRows (voice, rows, in + start, out + start);
    }
    if (i == n)
        return;

    // From here on every preparation would repeat the last one unchanged.
    if (sectionBypassed (voice, context.values))
    {
        for (; i < n; ++i)
            out[i] = in[i];
        return;
    }
    const FiltersOn on { voice.filter1.initialized, voice.filter2Serial.initialized, voice.filter2Parallel.initialized };
    const float routingTarget = routingTargetOf (context.values);
    while (i < n)
    {
        const int m = std::min (n - i, runBlock);
        filterSettledBlock (voice, on, routingTarget, context.coefficient, in + i, out + i, m);
        i += m;
    }
}

} // namespace vorn
