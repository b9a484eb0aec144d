#pragma once

#include "engine/banks/Bank.h"
#include "engine/dsp/RandomSource.h"
#include "engine/voice/SemitoneRatioMemo.h"

#include <array>
#include <cstdint>

namespace vorn
{

struct EngineLayer;
struct ShapingColumns;
struct Voice;

/** The base frequency of a note number (with bend): 440 x 2^((noteNumber - 69) / 12). */
double noteFrequency (double noteNumber) noexcept;

/** A voice's frequencies: f0 of its pitch with pitch bend, and oscillators A and B with their
    semitone values. */
struct VoiceFrequencies
{
    double base;
    double a;
    double b;
};

/** The frequencies of a voice for its modulated values. They are remembered in the voice's pitch
    cache and recomputed only when pitch + bend or a semitone value changes; the result is that of
    the direct formula either way. */
VoiceFrequencies voiceFrequencies (const EngineLayer& layer, Voice& voice, const float* values) noexcept;

/** The same for the semitone values of A and B. */
VoiceFrequencies voiceFrequencies (const EngineLayer& layer, Voice& voice, float semitonesA, float semitonesB) noexcept;

/** Once per output sample, after smoothing: the C-F semitone ratios are recomputed for each enabled
    extra oscillator that has a bank and whose smoothed semitone value changed. */
void updateExtraTuneRatios (EngineLayer& layer) noexcept;

/** Whether updateExtraTuneRatios reads this parameter's smoothed value (a C-F semitone or enabled value). */
bool extraTuneRatiosRead (int parameter) noexcept;

/** One sub-sample of a voice's sound source: the glide step, the frequencies, oscillators C-F, A and
    B in the order of the routing (with phase modulation, linear FM and the extra modulation from
    C-F), ring modulation, sub sine and the layer's noise, mixed into the signal for the filters.
    values are the voice's modulated parameter values; bankA and bankB the banks of A and B (C-F
    come from the layer's extraBanks). Advances all phases, the modulator means and the layer's noise
    generator (drawLayerNoise). With the next form, the tests' reference (oracle) for the oscillator
    runs: no block render calls them. */
float renderVoiceOscillators (EngineLayer& layer, Voice& voice, const float* values,
                              const Bank& bankA, const Bank& bankB) noexcept;

/** The same with the layer's noise draw for this voice and sub-sample already taken (drawLayerNoise),
    so that a caller rendering voice after voice over several sub-samples can draw the shared stream
    in the order sub-sample after sub-sample, voice after voice. Leaves the layer alone. The tests'
    reference (oracle), as the last. */
float renderVoiceOscillators (const EngineLayer& layer, Voice& voice, const float* values,
                              const Bank& bankA, const Bank& bankB, float noise) noexcept;

/** What the oscillator section reads from a voice's parameter values and the layer, worked out once
    for as long as the values stay as they are: the enabled extra oscillators C-F with a bank (their
    semitone ratios), the modulation selectors and amounts, the levels. The group pointers point into
    the values, which must outlive the settings. */
struct OscillatorSettings
{
    struct Extra
    {
        int index = 0;
        const Bank* bank = nullptr;
        const float* group = nullptr;
        float enabled = 0.0f;
        float level = 0.0f;
        double ratio = 1.0;
    };
    std::array<Extra, 4> extras {};
    int extraCount = 0;
    int sourceA = -1;
    int sourceB = -1;
    float aExtraPM = 0.0f, aExtraFM = 0.0f, bExtraPM = 0.0f, bExtraFM = 0.0f;
    const float* groupA = nullptr;
    const float* groupB = nullptr;
    float semitonesA = 0.0f, semitonesB = 0.0f;
    float pm = 0.0f, fm = 0.0f;
    bool fastPath = false;
    bool bModulatesA = true;
    float subLevel = 0.0f, noiseLevel = 0.0f, levelA = 0.0f, levelB = 0.0f, ring = 0.0f;
    double rate = 0.0;
};

/** The shaping values of one oscillator (scan, bend, asymmetry, sync, fold, phase distortion), and a
    row of them for all six (A, B, C, D, E, F). */
inline constexpr int shapingGroupSize = 6;
inline constexpr int shapingRowSize = 6 * shapingGroupSize;

/** Every oscillator's bit in a set of shaping groups (A 1, B 2, C-F 4 to 32). */
inline constexpr std::uint8_t allShapingGroups = 0x3f;

/** Fills settings from values (written in place: a settings record is made for every sub-sample
    when routes move its values). */
void makeOscillatorSettings (const EngineLayer& layer, const float* values, OscillatorSettings& settings) noexcept;

/** Whether makeOscillatorSettings takes the parameter's value into the settings; the oscillators'
    shaping values (scan to phase distortion) it does not take: they are read through the group
    pointers at every sub-sample. Settings stay valid while none of the values they take change. */
bool oscillatorSettingsTake (int parameter) noexcept;

/** Whether the oscillator section reads the parameter: what the settings take and the shaping
    values of A, B and C-F. */
bool oscillatorsRead (int parameter) noexcept;

/** renderVoiceOscillators with the settings of the voice's values (makeOscillatorSettings): the
    sub-sample step of a run whose settings move and do not choose alike (renderVoiceSoundRun).
    frequenciesHold says that the last call for this voice had the same pitch bend and semitone
    values: unless the voice glides, its frequencies are then taken from its pitch cache as they stand. */
float renderVoiceOscillators (const EngineLayer& layer, Voice& voice, const OscillatorSettings& settings,
                              const Bank& bankA, const Bank& bankB, float noise, bool frequenciesHold = false) noexcept;

/** renderVoiceOscillators over n sub-samples (at most EngineLayer::maxRunSubSamples) whose settings
    hold: out[i] is what the i-th of n calls gives, and pitches[i] the voice's pitch after that call's
    glide step, bit for bit but for the rounding of phases at held steps (worked out directly, not
    step by step) and of cycle-mean sums (taken in lanes). Stage by stage over the run: C-F, then the oscillator that modulates the
    other, then the other with the first's run as its phase and frequency modulation, each oscillator
    read through shapeOscillatorRun; then the sub sine and the mix. noise holds the n draws;
    frequenciesHold is for the first sub-sample (the later ones hold by the settings). shapingRows,
    where the shaping values move through the run, holds n rows (gatherShapingRow) of each
    sub-sample's: an oscillator whose values move is then read with each sub-sample's
    (shapeOscillatorRunMoving). semitones,
    where the semitone values of A and B move through the run, holds each sub-sample's two (A, B), the
    frequencies then worked out at every sub-sample as the calls do when their settings move.
    movingGroups (shapingGroupBit) names the oscillators whose rows are read: the others' shaping
    values hold through the run, read through their group pointers, their rows left unread. */
void renderVoiceOscillatorRun (const EngineLayer& layer, Voice& voice, const OscillatorSettings& settings,
                               const Bank& bankA, const Bank& bankB, const float* noise, int n,
                               bool frequenciesHold, float* out, float* pitches, const float* shapingRows = nullptr,
                               const float* semitones = nullptr, std::uint8_t movingGroups = allShapingGroups) noexcept;

/** renderVoiceOscillatorRun with the moving shaping values as each oscillator's columns
    (shapingColumns: six, A, B, C-F, of which those of movingGroups are read) instead of rows. */
void renderVoiceOscillatorColumnRun (const EngineLayer& layer, Voice& voice, const OscillatorSettings& settings,
                                     const Bank& bankA, const Bank& bankB, const float* noise, int n, bool frequenciesHold,
                                     float* out, float* pitches, const ShapingColumns* shapingColumns, const float* semitones,
                                     std::uint8_t movingGroups) noexcept;

/** Whether two settings choose alike: the same extra oscillators with the same banks, modulation
    sources, routing, fast path and rate (their amounts, levels and ratios may differ). */
bool settingsChooseAlike (const OscillatorSettings& a, const OscillatorSettings& b) noexcept;

/** renderVoiceOscillatorRun for a run whose settings move: settings[i] is sub-sample i's (all
    choosing alike, settingsChooseAlike), shapingRows and semitones hold every sub-sample's, and the
    frequencies are worked out at every sub-sample as calls whose settings move do. out[i] is what the
    i-th of n renderVoiceOscillators calls with settings[i] gives, bit for bit but for the rounding
    of held phases and cycle-mean sums (as above). */
void renderVoiceOscillatorRun (const EngineLayer& layer, Voice& voice, const OscillatorSettings* settings,
                               const Bank& bankA, const Bank& bankB, const float* noise, int n, float* out,
                               float* pitches, const float* shapingRows, const float* semitones) noexcept;

/** One value's column over a run: sub-sample i's at values[i x stride] (stride 0 where it holds). */
struct ValueColumn
{
    const float* values = nullptr;
    int stride = 0;
};

/** The parameters whose values makeOscillatorSettings takes, in the order makeOscillatorSettingRows
    reads their columns. */
inline constexpr int oscillatorSettingParameterCount = 28;
const std::array<int, oscillatorSettingParameterCount>& oscillatorSettingParameters() noexcept;

/** What settings made at every sub-sample of a run give the oscillators, as rows over the run: their
    amounts, levels and extra oscillators' ratios (extras[e] for the first settings' extras[e]), each
    null where it holds (the first settings' value throughout), and the semitone values of A and B
    side by side (A, B). The rows that move are the columns themselves where their values lie side by
    side (stride 1: the record then reads them where they lie, so they must outlive it), else kept in
    the record's own storage. */
struct OscillatorSettingRows
{
    static constexpr int maxSubSamples = 64;
    struct Extra
    {
        const float* enabled = nullptr;
        const float* level = nullptr;
        const double* ratio = nullptr;
    };
    std::array<Extra, 4> extras {};
    const float* aExtraPM = nullptr;
    const float* aExtraFM = nullptr;
    const float* bExtraPM = nullptr;
    const float* bExtraFM = nullptr;
    const float* pm = nullptr;
    const float* fm = nullptr;
    const float* subLevel = nullptr;
    const float* noiseLevel = nullptr;
    const float* levelA = nullptr;
    const float* levelB = nullptr;
    const float* ring = nullptr;
    float semitones[2 * maxSubSamples];
    // The stamp of the values the rows are made from (RunValues::valuesStamp; 0: none), set before
    // they are made: the layer's kept ratio rows stamped alike serve them without a comparison.
    std::uint64_t valuesStamp = 0;

    // Where the rows that move are kept.
    static constexpr int floatRowCount = 19;
    float floatRows[floatRowCount][maxSubSamples];
    double ratioRows[4][maxSubSamples];
};

/** The rows of the settings that makeOscillatorSettings would make from each of n sub-samples'
    values, given by columns (one per oscillatorSettingParameters, in its order), with first made from
    sub-sample 0's. Sub-sample i's rows hold exactly what that settings record would. False (the rows
    partly written) where some sub-sample's settings would not choose alike with first
    (settingsChooseAlike). */
bool makeOscillatorSettingRows (const EngineLayer& layer, const OscillatorSettings& first, const ValueColumn* columns, int n,
                                OscillatorSettingRows& rows) noexcept;

/** renderVoiceOscillatorRun for a run whose settings move, their values in rows
    (makeOscillatorSettingRows, first the settings of sub-sample 0) and the shaping values of all six
    oscillators as columns (A, B, C-F); semitones as for renderVoiceOscillatorRun (null where A's and
    B's hold). What the run with each sub-sample's settings gives, bit for bit. */
void renderVoiceOscillatorRun (const EngineLayer& layer, Voice& voice, const OscillatorSettings& first,
                               const OscillatorSettingRows& rows, const Bank& bankA, const Bank& bankB, const float* noise,
                               int n, float* out, float* pitches, const ShapingColumns* shapingColumns,
                               const float* semitones) noexcept;

/** The shaping values in values of A, B and the extra oscillators of settings, as one row (the
    places of the others are left as they are); with movingGroups, only those of the oscillators it
    names (shapingGroupBit). */
void gatherShapingRow (const float* values, const OscillatorSettings& settings, float* row) noexcept;
void gatherShapingRow (const float* values, const OscillatorSettings& settings, std::uint8_t movingGroups, float* row) noexcept;

/** The first shaping value (the scan) of oscillator k: A 0, B 1, C-F 2-5. */
int shapingGroupParameter (int k) noexcept;

/** The bit of the oscillator (A 1, B 2, C-F 4 to 32) whose shaping values include parameter, or 0
    where it is none of them. */
std::uint8_t shapingGroupBit (int parameter) noexcept;

/** The next value of the layer's noise stream, -1..1: one draw per rendering voice and sub-sample,
    whether or not the noise is heard, so that all voices share one stream. For the per-sub-sample
    references (renderVoiceOscillators, renderVoiceSound); a run draws its voices' noise at once
    (drawNoise). */
float drawLayerNoise (EngineLayer& layer) noexcept;

/** One step of a noise stream held in seed (drawLayerNoise on the layer's). */
inline float drawNoise (std::uint32_t& seed) noexcept
{
    seed = xorshift32 (seed);
    return randomSourceValue (seed);
}

} // namespace vorn
