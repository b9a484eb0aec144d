#include "engine/voice/VoiceFilterSection.h"

#include "engine/parameters/ParameterCode.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/voice/FilterRowsEnd.h"
#include "engine/voice/Voice.h"
#include "engine/voice/VoiceFilterKernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorn
{

namespace
{
using namespace filterRows;

bool prepareVoiceFilter (const VoiceFilterContext& context, VoiceFilter& filter, int firstIndex) noexcept
{
    const float* v = context.values + firstIndex;
    const float factor = filter.keyTrackingFactor (context.pitch, v[6]);
    return filter.prepare (v[0], truncatedCode (v[1]), v[2] * factor, v[3], v[4], v[5], context.rate,
                           context.coefficient);
}

// The section's values from filter1On on: filter 1's seven, filter 2's seven, then the routing.
constexpr int firstValues = 0;
constexpr int secondValues = param::filter2On - param::filter1On;
constexpr int routingValue = param::filterRouting - param::filter1On;
static_assert (FilterValueColumns::count == routingValue + 1 && secondValues == 7);

// The parallel filter 2's amount is always the serial one's (they are prepared alike).
bool sectionBypassedAt (const Voice& voice, const float* section) noexcept
{
    return ! (section[firstValues] > 0.0f || section[secondValues] > 0.0f || voice.filter1.amount > 0.0f
              || voice.filter2Serial.amount > 0.0f);
}

bool sectionBypassed (const Voice& voice, const float* values) noexcept
{
    return sectionBypassedAt (voice, values + param::filter1On);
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

float routingTargetAt (const float* section) noexcept
{
    const float routing = section[routingValue];
    return routing > 0.0f ? (routing < 1.0f ? routing : 1.0f) : 0.0f;
}

float routingTargetOf (const float* values) noexcept
{
    return routingTargetAt (values + param::filter1On);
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
// v is the filter's seven values.
[[gnu::always_inline]] inline FilterSectionRows::Step prepareFilterRowOf (const float* v, float pitch, double rate,
                                                                         float coefficient, VoiceFilter& filter,
                                                                         FilterSectionRows::FilterRows& rows, int i) noexcept
{
    const float factor = filter.keyTrackingFactor (pitch, v[6]);
    const int type = truncatedCode (v[1]);
    const float cutoffIn = v[2] * factor;
    if (filter.prepareCutoff (v[0], type, cutoffIn, v[3], v[4], v[5], rate, coefficient))
    {
        // Only the cutoff moved, so the mix is the filter's own as its last preparation left it.
        if (! rows.mixCurrent)
        {
            rows.mixes[rows.mixCount++] = filter.coefficients.mix;
            rows.mixCurrent = true;
        }
        rows.mixOf[i] = (unsigned char) (rows.mixCount - 1);
    }
    else
    {
        const auto p = filter.prepareSettings (v[0], type, cutoffIn, v[3], v[4], v[5], rate, coefficient, true);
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
    const auto found = lastSteppingRows (rows, steps, m);
    if (found.last < 0)
        return;
    double frequencies[FilterSectionRows::maxSubSamples];
    stageCoefficientRows (rows.warpArguments, rows.dampings, found.last + 1, frequencies, rows.mainStages,
                          rows.butterworthStages);
    filter.takeStageCoefficients (frequencies[found.last], rows.mainStages[found.last],
                                  found.second >= 0 ? &frequencies[found.second] : nullptr,
                                  found.second >= 0 ? &rows.butterworthStages[found.second] : nullptr);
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
        // Only a stepping row has a mix: the others' mixOf is not set.
        const VoiceFilterMix* c = steps[i] == FilterSectionRows::Step::step ? &rows.mixes[rows.mixOf[i]] : nullptr;
        drives[i] = c != nullptr && c->driven;
        gains[i] = drives[i] ? c->driveGain : 0.0f;
        scales[i] = drives[i] ? c->driveGainRootInverse : 0.0f;
        any = any || drives[i];
    }
    if (any)
        voiceFilterKernels.taken().driveRun (gains, scales, in, m, driven);
    for (int i = 0; i < m; ++i)
        if (! drives[i])
            driven[i] = in[i];
}

// The drive stage's outputs of m sub-samples with one filter's settled coefficients, a register at a time.
void driveBlock (const VoiceFilter& filter, const float* in, int m, float* driven) noexcept
{
    const auto& c = filter.coefficients.mix;
    if (! c.driven)
    {
        std::copy (in, in + m, driven);
        return;
    }
    voiceFilterKernels.taken().driveRunHeld (c.driveGain, c.driveGainRootInverse, in, m, driven);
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

    // Once a glide step leaves the routing unchanged, every later one does too: the rest take it as it is.
    float routingMix = voice.routingMix;
    int r = 0;
    for (bool resting = false; r < m && ! resting; ++r)
    {
        const float before = routingMix;
        parallelHeard[r] = on.parallel && (routingTarget > 0.0f || routingMix != 0.0f);
        routingMix += (routingTarget - routingMix) * coefficient;
        routing[r] = routingMix;
        resting = sameBits (routingMix, before);
    }
    for (; r < m; ++r)
    {
        parallelHeard[r] = on.parallel && (routingTarget > 0.0f || routingMix != 0.0f);
        routing[r] = routingMix;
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
    // Both step at every sub-sample: side by side in two lanes.
    const auto stepBoth = voiceFilterKernels.taken().stepFirstAndParallel;
    if (on.first && on.parallel && routingTarget > 0.0f && stepBoth != nullptr)
        stepBoth (voice.filter1, voice.filter2Parallel, in, driven, parallelDriven, m, first, parallelOut);
    else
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

namespace
{
// A bypassed row: every filter passes.
void bypassRow (FilterSectionRows& rows, int i) noexcept
{
    using Step = FilterSectionRows::Step;
    rows.bypassed[i] = true;
    rows.firstSteps[i] = rows.serialSteps[i] = rows.parallelSteps[i] = Step::pass;
    rows.routing[i] = 0.0f; // read in lanes beside stepping voices, its result let go
}

// Row i, which the filters have prepared, with the parallel filter heard or not: as runPreparedFilters,
// the parallel filter is cleared and skipped while the routing is wholly serial.
[[gnu::always_inline]] inline void parallelRowHeard (bool parallelHeard, FilterSectionRows& rows, int i) noexcept
{
    using Step = FilterSectionRows::Step;
    const Step second = rows.serialSteps[i];
    rows.parallelSteps[i] = second == Step::step && ! parallelHeard ? Step::clearThenPass : second;
}

// parallelRowHeard with the routing as it stands.
[[gnu::always_inline]] inline void parallelRow (const Voice& voice, float routingTarget, FilterSectionRows& rows,
                                                int i) noexcept
{
    parallelRowHeard (routingTarget > 0.0f || voice.routingMix != 0.0f, rows, i);
}

// parallelRow, then the routing glides.
[[gnu::always_inline]] inline void routeRow (Voice& voice, float routingTarget, float coefficient,
                                             FilterSectionRows& rows, int i) noexcept
{
    parallelRow (voice, routingTarget, rows, i);
    voice.routingMix += (routingTarget - voice.routingMix) * coefficient;
    rows.routing[i] = voice.routingMix;
}

// routeRow for rows i to end - 1, not bypassed, with the same routing target: once a glide step leaves
// the routing unchanged, every later one does too, and the rows take it as it is.
void routeRows (Voice& voice, float routingTarget, float coefficient, FilterSectionRows& rows, int i, int end) noexcept
{
    int r = i;
    for (bool resting = false; r < end && ! resting; ++r)
    {
        const float before = voice.routingMix;
        rows.bypassed[r] = false;
        routeRow (voice, routingTarget, coefficient, rows, r);
        resting = sameBits (voice.routingMix, before);
    }
    // The resting routing in locals, so that the stores to the rows do not make it be loaded again.
    const float routing = voice.routingMix;
    const bool parallelHeard = routingTarget > 0.0f || routing != 0.0f;
    for (; r < end; ++r)
    {
        rows.bypassed[r] = false;
        parallelRowHeard (parallelHeard, rows, r);
        rows.routing[r] = routing;
    }
}

// prepareFilterRow with the section's values from filter1On on.
[[gnu::always_inline]] inline void prepareSectionRow (Voice& voice, const float* section, float pitch, double rate,
                                                      float coefficient, FilterSectionRows& rows) noexcept
{
    const int i = rows.count++;
    if (sectionBypassedAt (voice, section))
    {
        bypassRow (rows, i);
        return;
    }
    rows.bypassed[i] = false;
    rows.firstSteps[i] = prepareFilterRowOf (section + firstValues, pitch, rate, coefficient, voice.filter1, rows.first, i);
    rows.serialSteps[i] = prepareFilterRowOf (section + secondValues, pitch, rate, coefficient, voice.filter2Serial,
                                              rows.second, i);
    routeRow (voice, routingTargetAt (section), coefficient, rows, i);
}

// How a filter prepared last with the seven values v, its row before prepared, would prepare every
// further row with the same values but for the cutoff: as prepareCutoff does (its settings glides at
// rest with the filter on), gliding its settings as prepareSettings does while the filter stays on (its
// amount's target is not off), or as a filter that stays off and passes; a filter that does none of
// these is prepared row by row.
enum class RowRepeat
{
    none,
    cutoff,
    settings,
    pass
};

RowRepeat rowRepeatOf (const VoiceFilter& filter, const FilterSectionRows::FilterRows& rows, FilterSectionRows::Step last,
                       const float* v, double rate) noexcept
{
    const float target = VoiceFilter::amountTarget (v[0], v[5]);
    const bool staysOff = VoiceFilter::isOff (target, filter.amount);
    if (last == FilterSectionRows::Step::step)
    {
        if (! (rows.mixCurrent && rate == filter.warpedRate))
            return RowRepeat::none;
        if (filter.settingsAtRest)
            return staysOff ? RowRepeat::none : RowRepeat::cutoff;
        return VoiceFilter::targetKeepsOn (target) ? RowRepeat::settings : RowRepeat::none;
    }
    return last == FilterSectionRows::Step::pass && staysOff && ! filter.initialized ? RowRepeat::pass : RowRepeat::none;
}

// The rows of a filter that repeats its last row (rowRepeatOf) but for its cutoff values, from row i
// on, row r's cutoff cutoffs[(r - i) x stride] x factor: prepareCutoff's glide with its checks of the
// other inputs done once, the glide's state in locals (the stores to the rows could otherwise reach it,
// so it would be loaded again every row). Rows step one at a time (row), then finish hands the glide
// back; two filters' glides stepped in one loop overlap their chains of dependent steps.
class CutoffGlideRows
{
public:
    [[gnu::always_inline]] CutoffGlideRows (VoiceFilter& f, const float* c, int s, float k, double rate, float smoothing,
                                            FilterSectionRows::FilterRows& r, FilterSectionRows::Step* st, int first) noexcept
        : filter (f), rows (r), steps (st), cutoffs (c), firstRow (first), stride (s), factor (k), coefficient (smoothing),
          highest (VoiceFilter::highestCutoff (rate)), mix ((unsigned char) (r.mixCount - 1)), damping (f.damping),
          piOverRate (f.piOverRate), cutoff (f.cutoff), restCutoff (f.restCutoff), restCoefficient (f.restCutoffCoefficient),
          atRest (f.cutoffAtRest)
    {
    }

    [[gnu::always_inline]] void row (int r) noexcept
    {
        cutoffIn = cutoffs[(r - firstRow) * stride] * factor;
        const float c = VoiceFilter::cutoffTarget (cutoffIn, highest);
        if (! (atRest && sameBits (c, restCutoff) && sameBits (coefficient, restCoefficient)))
            VoiceFilter::glideCutoff (cutoff, atRest, restCutoff, restCoefficient, c, coefficient);
        steps[r] = FilterSectionRows::Step::step;
        rows.mixOf[r] = mix;
        rows.warpArguments[r] = piOverRate * (double) cutoff;
        rows.dampings[r] = damping;
    }

    [[gnu::always_inline]] void finish() noexcept
    {
        filter.cutoff = cutoff;
        filter.cutoffAtRest = atRest;
        filter.restCutoff = restCutoff;
        filter.restCutoffCoefficient = restCoefficient;
        filter.lastInputs.cutoff = cutoffIn;
    }

private:
    VoiceFilter& filter;
    FilterSectionRows::FilterRows& rows;
    FilterSectionRows::Step* steps;
    const float* cutoffs; // row r's cutoff value at cutoffs[(r - firstRow) x stride]
    int firstRow;
    int stride;
    float factor, coefficient, highest;
    unsigned char mix;
    double damping, piOverRate;
    float cutoff, restCutoff, restCoefficient;
    bool atRest;
    float cutoffIn = 0.0f;
};

// Rows i to end - 1 of a filter whose settings glide (RowRepeat::settings) with the seven values v but
// for the cutoffs, row r's cutoffs[(r - i) x stride] x factor: each row a new mix, as prepareSettings
// gives them, until the glides come to rest. Returns the row after the last one prepared (end, or the
// row after the one where the settings came to rest: from there the cutoff glides alone).
int glideSettingsRows (VoiceFilter& filter, const float* v, const float* cutoffs, int stride, float factor, double rate,
                       float coefficient, FilterSectionRows::FilterRows& rows, FilterSectionRows::Step* steps, int i,
                       int end) noexcept
{
    // The targets that hold for the rows, worked out once.
    const int type = VoiceFilter::typeTarget (truncatedCode (v[1]));
    const float resonance = VoiceFilter::resonanceTarget (v[3]);
    const float drive = VoiceFilter::driveTarget (v[4]);
    const float target = VoiceFilter::amountTarget (v[0], v[5]);
    const float highest = VoiceFilter::highestCutoff (rate);
    int r = i;
    while (r < end && ! filter.settingsAtRest)
    {
        const float cutoffIn = cutoffs[(r - i) * stride] * factor;
        filter.lastInputs.cutoff = cutoffIn;
        filter.glideSettings (type, VoiceFilter::cutoffTarget (cutoffIn, highest), resonance, drive, target, coefficient);
        rows.mixes[rows.mixCount] = filter.coefficients.mix;
        rows.mixOf[r] = (unsigned char) rows.mixCount++;
        steps[r] = FilterSectionRows::Step::step;
        rows.warpArguments[r] = filter.stageWarpArgument();
        rows.dampings[r] = filter.damping;
        ++r;
    }
    return r;
}

// Rows i to end - 1 of a filter that repeats its last row (rowRepeatOf) but for its cutoff values,
// row r's cutoffs[(r - i) x stride] x factor: what prepareFilterRowOf gives row by row. v is the
// filter's seven values.
void repeatFilterRows (VoiceFilter& filter, RowRepeat repeat, const float* v, const float* cutoffs, int stride,
                       float factor, double rate, float coefficient, FilterSectionRows::FilterRows& rows,
                       FilterSectionRows::Step* steps, int i, int end) noexcept
{
    using Step = FilterSectionRows::Step;
    if (repeat == RowRepeat::pass)
    {
        for (int r = i; r < end; ++r)
        {
            steps[r] = Step::pass;
            rows.warpArguments[r] = 0.0;
            rows.dampings[r] = 0.0;
        }
        filter.lastInputs.cutoff = cutoffs[(end - 1 - i) * stride] * factor;
        return;
    }
    if (repeat == RowRepeat::settings)
    {
        const int rested = glideSettingsRows (filter, v, cutoffs, stride, factor, rate, coefficient, rows, steps, i, end);
        if (rested == end)
            return;
        cutoffs += (rested - i) * stride;
        i = rested;
    }
    CutoffGlideRows glide (filter, cutoffs, stride, factor, rate, coefficient, rows, steps, i);
    for (int r = i; r < end; ++r)
        glide.row (r);
    glide.finish();
}

// Sub-sample r's value j of the columns.
[[gnu::always_inline]] inline float columnValue (const FilterValueColumns& columns, int j, int r) noexcept
{
    return columns.values[j][r * columns.strides[j]];
}

// How many rows from i on (up to m) hold every value of the section but the cutoffs as row i - 1 has
// them, and its pitch.
int rowsRepeating (const FilterValueColumns& columns, const float* pitches, const float* section, int i, int m) noexcept
{
    int end = m;
    for (int j = 0; j < FilterValueColumns::count && end > i; ++j)
    {
        if (j == firstValues + 2 || j == secondValues + 2 || columns.strides[j] == 0)
            continue;
        int r = i;
        while (r < end && sameBits (columnValue (columns, j, r), section[j]))
            ++r;
        end = r;
    }
    int r = i;
    while (r < end && sameBits (pitches[r], pitches[i - 1]))
        ++r;
    return r;
}
} // namespace

void prepareFilterRow (Voice& voice, const VoiceFilterContext& context, FilterSectionRows& rows) noexcept
{
    prepareSectionRow (voice, context.values + param::filter1On, context.pitch, context.rate, context.coefficient, rows);
}

void prepareFilterRows (Voice& voice, const FilterValueColumns& columns, const float* pitches, int start, int m,
                        double rate, float coefficient, FilterSectionRows& rows) noexcept
{
    using Step = FilterSectionRows::Step;
    const FilterValueColumns at = [&]
    {
        FilterValueColumns shifted = columns;
        for (int j = 0; j < FilterValueColumns::count; ++j)
            shifted.values[j] += start * shifted.strides[j];
        return shifted;
    }();
    int i = 0;
    while (i < m)
    {
        // One row as prepareFilterRow prepares it, then as many rows after it as repeat it but for the
        // cutoffs, together.
        float section[FilterValueColumns::count];
        for (int j = 0; j < FilterValueColumns::count; ++j)
            section[j] = columnValue (at, j, i);
        const int row = rows.count;
        prepareSectionRow (voice, section, pitches[i], rate, coefficient, rows);
        ++i;
        if (i == m)
            break;
        // Whether the rows after it could repeat it is known from this row alone, so it is asked before
        // the values ahead are compared: a stretch that cannot repeat is prepared row by row, and would
        // otherwise compare the values ahead again at every row.
        const bool bypassed = rows.bypassed[row];
        const RowRepeat first = bypassed ? RowRepeat::pass
                                         : rowRepeatOf (voice.filter1, rows.first, rows.firstSteps[row],
                                                        section + firstValues, rate);
        const RowRepeat second = bypassed ? RowRepeat::pass
                                          : rowRepeatOf (voice.filter2Serial, rows.second, rows.serialSteps[row],
                                                         section + secondValues, rate);
        if (first == RowRepeat::none || second == RowRepeat::none)
            continue;
        const int end = rowsRepeating (at, pitches, section, i, m);
        if (end == i)
            continue;
        if (bypassed)
        {
            // Nothing was prepared, so the rows that follow with the same values pass too.
            for (int r = row + 1; r < row + 1 + end - i; ++r)
                bypassRow (rows, r);
            rows.count += end - i;
            i = end;
            continue;
        }
        // The key-tracking factors hold with the pitch and tracking (the filters remember them).
        const int from = row + 1, to = row + 1 + end - i;
        const auto cutoffsOf = [&] (int index) { return at.values[index + 2] + i * at.strides[index + 2]; };
        const auto strideOf = [&] (int index) { return at.strides[index + 2]; };
        const auto factorOf = [&] (VoiceFilter& filter, int index)
        { return filter.keyTrackingFactor (pitches[i - 1], section[index + 6]); };
        if (first == RowRepeat::cutoff && second == RowRepeat::cutoff)
        {
            // Both cutoffs glide: in one loop.
            CutoffGlideRows a (voice.filter1, cutoffsOf (firstValues), strideOf (firstValues),
                               factorOf (voice.filter1, firstValues), rate, coefficient, rows.first, rows.firstSteps, from);
            CutoffGlideRows b (voice.filter2Serial, cutoffsOf (secondValues), strideOf (secondValues),
                               factorOf (voice.filter2Serial, secondValues), rate, coefficient, rows.second, rows.serialSteps,
                               from);
            for (int r = from; r < to; ++r)
            {
                a.row (r);
                b.row (r);
            }
            a.finish();
            b.finish();
        }
        else
        {
            const auto repeatRows = [&] (VoiceFilter& filter, RowRepeat repeat, int index,
                                         FilterSectionRows::FilterRows& filterRows, Step* steps)
            {
                repeatFilterRows (filter, repeat, section + index, cutoffsOf (index), strideOf (index),
                                  factorOf (filter, index), rate, coefficient, filterRows, steps, from, to);
            };
            repeatRows (voice.filter1, first, firstValues, rows.first, rows.firstSteps);
            repeatRows (voice.filter2Serial, second, secondValues, rows.second, rows.serialSteps);
        }
        routeRows (voice, routingTargetAt (section), coefficient, rows, from, to);
        rows.count = to;
        i = end;
    }
}

namespace
{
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
    completeFilterRows (voice.filter1, rows.first, rows.firstSteps, m);
    completeFilterRows (voice.filter2Serial, rows.second, rows.serialSteps, m);
    endPreparedRows (voice, rows, m);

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
    const int m = a.count;
    if (m != b.count)
        return false;
    static_assert (sizeof (Step) == 1);
    if (std::memcmp (a.firstSteps, b.firstSteps, (size_t) m) != 0 || std::memcmp (a.serialSteps, b.serialSteps, (size_t) m) != 0
        || std::memcmp (a.parallelSteps, b.parallelSteps, (size_t) m) != 0)
        return false;
    // The second stages heard alike at every stepping row, each pair of mixes compared once while it lasts.
    const auto sameStages = [m] (const FilterSectionRows::FilterRows& x, const FilterSectionRows::FilterRows& y,
                                 const Step* steps)
    {
        const auto heardAlike = [] (const VoiceFilterMix& p, const VoiceFilterMix& q)
        { return p.secondLowpass == q.secondLowpass && p.secondHighpass == q.secondHighpass; };
        // One mix each: every stepping row has it.
        if (x.mixCount == 1 && y.mixCount == 1)
            return heardAlike (x.mixes[0], y.mixes[0]) || std::find (steps, steps + m, Step::step) == steps + m;
        int lastX = -1, lastY = -1;
        for (int i = 0; i < m; ++i)
        {
            if (steps[i] != Step::step || (x.mixOf[i] == lastX && y.mixOf[i] == lastY))
                continue;
            lastX = x.mixOf[i];
            lastY = y.mixOf[i];
            if (! heardAlike (x.mixes[lastX], y.mixes[lastY]))
                return false;
        }
        return true;
    };
    // Filter 2's parallel twin steps only where the serial one does.
    return sameStages (a.first, b.first, a.firstSteps) && sameStages (a.second, b.second, a.serialSteps);
}

int filterLaneCount() noexcept
{
    return voiceFilterKernels.taken().laneCount;
}

namespace
{
// Whether count voices (at most four) step side by side: two, or three or four where the level has four
// lanes or more, whose rows all step alike.
bool groupStepsAlike (FilterSectionRows* const* rows, int count) noexcept
{
    bool alike = count == 2 || ((count == 3 || count == 4) && filterLaneCount() >= 4);
    for (int k = 1; k < count && alike; ++k)
        alike = rowsStepAlike (*rows[0], *rows[k]);
    return alike;
}

// filterPreparedRowLanes for a group of count voices (at most four), alike as groupStepsAlike says.
void stepGroup (Voice* const* voices, FilterSectionRows* const* rows, const float* const* in, float* const* out,
                int count, bool alike) noexcept
{
    const auto& kernels = voiceFilterKernels.taken();
    if (alike && count == 2 && kernels.stepTwo != nullptr)
    {
        kernels.stepTwo (voices, rows, in, out);
        return;
    }
    if (alike && kernels.stepFour != nullptr)
    {
        // Three voices fill the fourth lane with the first again: that lane works out the first's very
        // steps from the same state and writes the same results to the same places.
        Voice* fourVoices[4] { voices[0], voices[1], voices[2], voices[count == 4 ? 3 : 0] };
        FilterSectionRows* fourRows[4] { rows[0], rows[1], rows[2], rows[count == 4 ? 3 : 0] };
        const float* fourIn[4] { in[0], in[1], in[2], in[count == 4 ? 3 : 0] };
        float* fourOut[4] { out[0], out[1], out[2], out[count == 4 ? 3 : 0] };
        kernels.stepFour (fourVoices, fourRows, fourIn, fourOut);
        return;
    }
    for (int k = 0; k < count; ++k)
        filterPreparedRows (*voices[k], *rows[k], in[k], out[k]);
}
} // namespace

void filterPreparedRowLanes (Voice* const* voices, FilterSectionRows* const* rows, const float* const* in,
                             float* const* out, int count) noexcept
{
    filterPreparedRowLaneGroups (voices, rows, in, out, std::min (count, 4), std::max (count - 4, 0));
}

void filterPreparedRowLaneGroups (Voice* const* voices, FilterSectionRows* const* rows, const float* const* in,
                                  float* const* out, int firstCount, int secondCount) noexcept
{
    const bool firstAlike = groupStepsAlike (rows, firstCount);
    const bool secondAlike = groupStepsAlike (rows + firstCount, secondCount);
    // Two groups of three or four voices stepping alike in the fused lanes, and alike with each other:
    // side by side in eight lanes, four for each group, the fourth repeating the group's first voice
    // where it has three. The lanes' operations are the four-voice lanes', so every voice's results are
    // the same.
    const auto stepEight = voiceFilterKernels.taken().stepEight;
    if (firstAlike && secondAlike && firstCount >= 3 && secondCount >= 3 && stepEight != nullptr
        && rowsStepAlike (*rows[0], *rows[firstCount]))
    {
        Voice* eightVoices[8];
        FilterSectionRows* eightRows[8];
        const float* eightIn[8];
        float* eightOut[8];
        for (int k = 0; k < 8; ++k)
        {
            const int group = k < 4 ? 0 : firstCount, count = k < 4 ? firstCount : secondCount;
            const int from = group + (k % 4 < count ? k % 4 : 0);
            eightVoices[k] = voices[from];
            eightRows[k] = rows[from];
            eightIn[k] = in[from];
            eightOut[k] = out[from];
        }
        stepEight (eightVoices, eightRows, eightIn, eightOut);
        return;
    }
    stepGroup (voices, rows, in, out, firstCount, firstAlike);
    stepGroup (voices + firstCount, rows + firstCount, in + firstCount, out + firstCount, secondCount, secondAlike);
}

bool filterSectionSettled (const Voice& voice) noexcept
{
    return filterSettled (voice.filter1) && filterSettled (voice.filter2Serial);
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
