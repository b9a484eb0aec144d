#pragma once

#include "engine/voice/VoiceFilter.h"

namespace vorn
{

struct Voice;

/** What a voice's filters read besides their own state: the voice's modulated parameter values, its
    gliding pitch (note number without pitch bend), the sub-sample rate and the smoothing coefficient
    of the filter settings (the layer's smoothing coefficient x 0.25). */
struct VoiceFilterContext
{
    const float* values;
    float pitch;
    double rate;
    float coefficient;
};

/** The voice's filter section for one sub-sample: filter 1, filter 2 after filter 1 and filter 2 on
    the oscillator signal, blended from serial to parallel by the smoothed routing. Skipped (the
    signal passes unchanged) while both filters are off and faded out. The tests' reference (oracle)
    for filterVoiceRun and the prepared rows below, which the block path takes; VoiceFilterRunBench
    times it against them. */
float filterVoiceSignal (Voice& voice, const VoiceFilterContext& context, float voiceSignal) noexcept;

/** n sub-samples through the filter section with the same context (the voice's values and pitch held
    for the run): out[i] is what filterVoiceSignal gives for in[i], bit for bit, sub-sample after
    sub-sample. Once the filters' settings glides rest, their settings are no longer prepared anew.
    in and out may be the same array. */
void filterVoiceRun (Voice& voice, const VoiceFilterContext& context, const float* in, float* out, int n) noexcept;

/** Whether both filters' settings glides have come to rest (or the filters are off and faded out): a run
    whose values hold then steps best one voice alone (filterVoiceRun), the rest in filter lanes. */
bool filterSectionSettled (const Voice& voice) noexcept;

/** The filter section's preparations for up to maxSubSamples sub-samples whose values or pitch may
    move from one to the next, kept as one row of coefficients per filter and sub-sample:
    prepareFilterRow prepares the next sub-sample as filterVoiceSignal does before its steps (the
    settings glides, the routing glide, which filters step), then filterPreparedRows runs the steps
    of every prepared sub-sample. Together they give what filterVoiceSignal gives sub-sample after
    sub-sample, bit for bit: the settings never depend on the stages, so they can run ahead.
    Filter 2 after filter 1 and filter 2 on the oscillator signal are prepared alike from the same
    values, so their settings are always the same: the serial one is prepared, and the parallel one
    takes its settings when the rows are stepped. */
struct FilterSectionRows
{
    static constexpr int maxSubSamples = 32;

    // What one filter does at a sub-sample: passes its input, clears its stages and passes its input,
    // or steps with that sub-sample's coefficients.
    enum class Step : unsigned char
    {
        pass,
        clearThenPass,
        step
    };

    // One filter's rows; the stage constants of its cutoff and damping are worked out for all rows
    // together when they are stepped (0 arguments and dampings where it does not step). The mix is
    // kept once for each stretch of stepping rows where only the cutoff moved: row i reads
    // mixes[mixOf[i]].
    struct FilterRows
    {
        VoiceFilterMix mixes[maxSubSamples];
        SvfCoefficients mainStages[maxSubSamples];
        SvfCoefficients butterworthStages[maxSubSamples];
        double warpArguments[maxSubSamples];
        double dampings[maxSubSamples];
        unsigned char mixOf[maxSubSamples];
        int mixCount = 0;
        bool mixCurrent = false; // mixes[mixCount - 1] is the filter's own mix
    };

    FilterRows first;  // filter 1
    FilterRows second; // filter 2, serial and parallel
    Step firstSteps[maxSubSamples], serialSteps[maxSubSamples], parallelSteps[maxSubSamples];
    float routing[maxSubSamples];
    bool bypassed[maxSubSamples];
    int count = 0;
};

/** Prepares the next sub-sample of rows (at most maxSubSamples before filterPreparedRows). */
void prepareFilterRow (Voice& voice, const VoiceFilterContext& context, FilterSectionRows& rows) noexcept;

/** The values the filter section reads through a run, as columns: from filter 1's enable on, filter 1's
    seven values, filter 2's seven and the routing, sub-sample i's value j at values[j][i x strides[j]]
    (stride 0 where it holds). */
struct FilterValueColumns
{
    static constexpr int count = 15;
    const float* values[count];
    int strides[count];
};

/** prepareFilterRow for sub-samples start to start + m - 1 of the columns, pitches[i] the pitch of
    sub-sample start + i: what m calls give, bit for bit. Rows that repeat the row before them but for
    the cutoffs (the other values and the pitch the same, the settings glides at rest or the filters
    off) are prepared together, their cutoff glides in one loop. rows.count + m is at most maxSubSamples. */
void prepareFilterRows (Voice& voice, const FilterValueColumns& columns, const float* pitches, int start, int m,
                        double rate, float coefficient, FilterSectionRows& rows) noexcept;

/** The steps of the rows.count prepared sub-samples: out[i] for in[i]; then rows.count is 0. in and
    out may be the same array. Prepared rows are stepped before the voice's filters serve anything else. */
void filterPreparedRows (Voice& voice, FilterSectionRows& rows, const float* in, float* out) noexcept;

/** Whether two voices' prepared rows step alike: as many rows, each filter passing, clearing or stepping
    at the same rows, with the same second stages heard where it steps. */
bool rowsStepAlike (const FilterSectionRows& a, const FilterSectionRows& b) noexcept;

/** How many voices' filter sections filterPreparedRowLanes steps side by side at the instruction level
    taken: eight at avx512, four at avx2Fma, else two. */
int filterLaneCount() noexcept;

/** filterPreparedRows for count voices (1 to filterLaneCount()): what it gives for each. Where two or
    more voices' rows all step alike (rowsStepAlike), the recursions of the voices run side by side, one
    voice per lane of an SSE2 (two voices: bit for bit) or AVX2 (three or four) register; the AVX2 lanes
    fuse multiplies with adds, so their states differ from the scalar steps' by a few roundings. More
    than four voices go as filterPreparedRowLaneGroups with the first four and the rest. */
void filterPreparedRowLanes (Voice* const* voices, FilterSectionRows* const* rows, const float* const* in,
                             float* const* out, int count) noexcept;

/** filterPreparedRowLanes for two groups of voices, firstCount and then secondCount of them (each at most
    four), each group stepping as filterPreparedRowLanes steps it alone: what that gives, bit for bit.
    Where both groups step in fused lanes and alike with each other, and the 512-bit paths are taken,
    the two step side by side in the eight lanes of AVX-512 registers. */
void filterPreparedRowLaneGroups (Voice* const* voices, FilterSectionRows* const* rows, const float* const* in,
                                  float* const* out, int firstCount, int secondCount) noexcept;

} // namespace vorn
