#include "engine/voice/VoiceOscillators.h"

#include "engine/layer/EngineLayer.h"
#include "engine/dsp/CycleSine.h"
#include "engine/dsp/PhaseChains.h"
#include "engine/dsp/PhaseWrap.h"
#include "engine/dsp/lanes/Lanes.h"
#include "engine/voice/OscillatorShaping.h"
#include "engine/banks/WavetableReader.h"
#include "engine/dsp/RandomSource.h"
#include "engine/dsp/SameBits.h"
#include "engine/dsp/ApproximationRuns.h"
#include "engine/voice/OscillatorRun.h"
#include "engine/voice/HeldPhaseKernels.h"
#include "engine/voice/PhaseShapingKernels.h"
#include "engine/voice/OscillatorMixKernels.h"
#include "engine/voice/PhaseModulationKernels.h"
#include "engine/dsp/InstructionLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace vorn
{

namespace
{
constexpr int extraGroupSize = param::dScan - param::cScan; // scan .. level, enabled
constexpr int tuneOffset = param::cTune - param::cScan;
constexpr int levelOffset = param::cLevel - param::cScan;
constexpr int enabledOffset = param::cEnabled - param::cScan;
// Whether an extra oscillator's enabled value has it sound (a non-number does not).
constexpr float soundingEnabled = 1.0e-7f;
inline bool extraSounds (float enabled) noexcept
{
    return enabled >= soundingEnabled;
}

// A C-F selector (0 none, 1-4 C-F) as an index 0-3, or -1 for none; non-numbers give none.
inline int extraSourceIndex (float code) noexcept
{
    const int c = code > 0.0f ? (code < 4.0f ? (int) code : 4) : 0;
    return c - 1;
}

void advanceGlide (Voice& voice) noexcept
{
    if (voice.glideRemaining > 0)
    {
        voice.pitch += voice.glideStep;
        voice.glideRemaining -= 1;
        if (voice.glideRemaining == 0)
            voice.pitch = (double) voice.note;
    }
}

// One oscillator's sample at a read phase: every oscillator of the voice goes through here.
inline float oscillatorSample (const Bank& bank, const float* group, double phase, double frequency, double rate,
                               bool fastPath, MipCache* cache, BendExponentCache* bendCache) noexcept
{
    return shapeOscillator (bank, group, phase, frequency, rate, fastPath, cache, bendCache);
}

// Sums one sample of a modulator into its running mean; the mean is taken when the cycle ends.
inline void trackCycleMean (double& sum, std::int32_t& count, float& mean, float sample, bool cycleEnds) noexcept
{
    sum += (double) sample;
    count += 1;
    if (cycleEnds)
    {
        mean = (float) (sum / (double) count);
        sum = 0.0;
        count = 0;
    }
}
} // namespace

double semitoneRatio (float semitones) noexcept
{
    return std::exp2 ((double) semitones / 12.0);
}

double noteFrequency (double noteNumber) noexcept
{
    return 440.0 * std::exp2 ((noteNumber - 69.0) / 12.0);
}

VoiceFrequencies voiceFrequencies (const EngineLayer& layer, Voice& voice, const float* values) noexcept
{
    return voiceFrequencies (layer, voice, values[param::aTune], values[param::bTune]);
}

VoiceFrequencies voiceFrequencies (const EngineLayer& layer, Voice& voice, float semitonesA, float semitonesB) noexcept
{
    const int channel = std::clamp (voice.channel, 1, EngineLayer::numChannels) - 1;
    const double pitchWithBend = voice.pitch + (double) layer.bendSemitones[(size_t) channel];

    // Keyed by the exact inputs, so the cache gives the direct formula's result bit for bit.
    auto& cache = voice.pitchCache;
    const bool baseChanged = pitchWithBend != cache.pitchWithBend;
    if (baseChanged)
    {
        cache.pitchWithBend = pitchWithBend;
        cache.baseFrequency = noteFrequency (pitchWithBend);
    }
    if (baseChanged || (double) semitonesA != cache.semitonesA)
        cache.keepA (semitonesA, cache.baseFrequency * layer.semitoneRatios.ratioOf (semitonesA));
    if (baseChanged || (double) semitonesB != cache.semitonesB)
        cache.keepB (semitonesB, cache.baseFrequency * layer.semitoneRatios.ratioOf (semitonesB));
    return { cache.baseFrequency, cache.frequencyA, cache.frequencyB };
}

void updateExtraTuneRatios (EngineLayer& layer) noexcept
{
    for (int k = 0; k < 4; ++k)
    {
        const int base = param::cScan + k * extraGroupSize;
        const float enabled = layer.currentValues[(size_t) (base + enabledOffset)];
        const float semitones = layer.currentValues[(size_t) (base + tuneOffset)];
        if (extraSounds (enabled) && layer.extraBanks[(size_t) k] != nullptr && semitones != layer.cachedTunes[(size_t) k])
        {
            layer.cachedTunes[(size_t) k] = semitones;
            layer.cachedTuneRatios[(size_t) k] = semitoneRatio (semitones);
        }
    }
}

bool extraTuneRatiosRead (int parameter) noexcept
{
    if (parameter < param::cScan || parameter >= param::cScan + 4 * extraGroupSize)
        return false;
    const int offset = (parameter - param::cScan) % extraGroupSize;
    return offset == tuneOffset || offset == enabledOffset;
}

float drawLayerNoise (EngineLayer& layer) noexcept
{
    return drawNoise (layer.layerSeed);
}

float renderVoiceOscillators (EngineLayer& layer, Voice& voice, const float* values,
                              const Bank& bankA, const Bank& bankB) noexcept
{
    const float noise = drawLayerNoise (layer);
    return renderVoiceOscillators (layer, voice, values, bankA, bankB, noise);
}

float renderVoiceOscillators (const EngineLayer& layer, Voice& voice, const float* values,
                              const Bank& bankA, const Bank& bankB, float noise) noexcept
{
    OscillatorSettings settings;
    makeOscillatorSettings (layer, values, settings);
    return renderVoiceOscillators (layer, voice, settings, bankA, bankB, noise);
}

bool oscillatorSettingsTake (int parameter) noexcept
{
    if (parameter >= param::cScan && parameter < param::cScan + 4 * extraGroupSize)
    {
        const int offset = (parameter - param::cScan) % extraGroupSize;
        return offset == tuneOffset || offset == levelOffset || offset == enabledOffset;
    }
    switch (parameter)
    {
        case param::aModSource: case param::bModSource:
        case param::aExtraPM: case param::aExtraFM: case param::bExtraPM: case param::bExtraFM:
        case param::aTune: case param::bTune: case param::pm: case param::fm: case param::route:
        case param::sub: case param::noise: case param::aLevel: case param::bLevel: case param::ring:
            return true;
        default:
            return false;
    }
}

namespace
{
// One oscillator's shaping values, loaded value by value (they were just stored one by one, as a
// voice's route results, and a wider load over several would wait for all those stores) and stored
// as three 64-bit words.
inline void copyShapingGroup (const float* from, float* to) noexcept
{
    static_assert (shapingGroupSize == 6);
    for (int w = 0; w < 3; ++w)
    {
        std::uint32_t low, high;
        std::memcpy (&low, from + 2 * w, sizeof (low));
        std::memcpy (&high, from + 2 * w + 1, sizeof (high));
        // The empty statements keep the loads single values and the store one word from a register
        // (no wider load or store the compiler would otherwise merge them into).
        asm ("" : "+r" (low), "+r" (high));
        std::uint64_t word = (std::uint64_t) low | ((std::uint64_t) high << 32);
        asm ("" : "+r" (word));
        std::memcpy (to + 2 * w, &word, sizeof (word));
    }
}

// Whether the shaping values of one oscillator are the same bit for bit in all n sub-samples of
// columns (each moving column against its first value, stopping at the first that differs); settled
// gets the first sub-sample's six.
inline bool shapingColumnsHold (const ShapingColumns& columns, int n, float* settled) noexcept
{
    static_assert (shapingGroupSize == 6);
    for (int k = 0; k < shapingGroupSize; ++k)
    {
        const float* column = columns.values[k];
        settled[k] = column[0];
        const int stride = columns.strides[k];
        if (stride == 0)
            continue;
        std::uint32_t first;
        std::memcpy (&first, column, sizeof (first));
        for (int i = 1; i < n; ++i)
        {
            std::uint32_t value;
            std::memcpy (&value, column + i * stride, sizeof (value));
            if (value != first)
                return false;
        }
    }
    return true;
}

// n copies of value, four per store (a library fill of a short run costs more than this; the inner
// loop of exactly four is one the compiler turns into a single vector store).
inline void fillRun (float* into, int n, float value) noexcept
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k)
            into[i + k] = value;
    for (; i < n; ++i)
        into[i] = value;
}

// Whether a chain at a held step has its phases worked out directly (heldPhaseRun): a start in
// [0, 1) and a step in [0, 0.5).
inline bool directStep (double start, double step) noexcept
{
    return step >= 0.0 && step < 0.5 && start >= 0.0 && start < 1.0;
}

// heldPhaseRun with the phases four per instruction from the avx2 instruction level on (the same values),
// the cycle ends then taken from the lanes' whole parts in the same pass.
inline void stepHeldChain (double& phase, double step, int n, double* before, std::uint64_t* ends) noexcept
{
    if (takesAtLeast (InstructionLevel::avx2) && before != nullptr && ends != nullptr && n > 0)
    {
        *ends = heldPhaseKernels().taken().heldPhasesAndEnds (phase, step, n, before);
        phase = heldPhaseAt (phase, step, n);
        return;
    }
    heldPhaseRun (phase, step, n, before, ends);
}

// H phase chains over n sub-samples from state, stepped in one loop with the chains in registers
// (H fixed, so none goes through memory between sub-samples): chain h takes the step
// steps[h][i x stepStride] at sub-sample i (a stride of 0 holds it), phases[h][i] its phase before
// that step; bit i of ends[h] set where the step ends a cycle, state the phases after the run.
template <int H>
void stepChainsSideBySide (double* state, const double* const* steps, int stepStride, int n,
                           double (*phases)[EngineLayer::maxRunSubSamples], std::uint64_t* ends) noexcept
{
    static_assert (H >= 1 && H <= 4);
    double chains[4];
    for (int h = 0; h < H; ++h)
    {
        chains[h] = state[h];
        ends[h] = 0;
    }
    for (int i = 0; i < n; ++i)
    {
#pragma GCC unroll 4
        for (int h = 0; h < H; ++h)
        {
            phases[h][i] = chains[h];
            const double next = chains[h] + steps[h][i * stepStride];
            ends[h] |= (std::uint64_t) (next >= 1.0 ? 1 : 0) << i;
            chains[h] = wrapPhase (next);
        }
    }
    for (int h = 0; h < H; ++h)
        state[h] = chains[h];
}

// H phase chains at held steps over n sub-samples from state: phases[h][i] before each step, bit i
// of ends[h] set where the step ends a cycle, state the phases after the run. Chains that
// directStep allows go one by one through heldPhaseRun, others side by side (stepChainsSideBySide).
template <int H>
void stepHeldPhases (double* state, const double* step, int n, double (*phases)[EngineLayer::maxRunSubSamples],
                     std::uint64_t* ends) noexcept
{
    static_assert (H >= 1 && H <= 4);
    bool direct = true;
    for (int h = 0; h < H; ++h)
        direct = direct && directStep (state[h], step[h]);
    if (direct)
    {
        for (int h = 0; h < H; ++h)
            stepHeldChain (state[h], step[h], n, phases[h], ends + h);
        return;
    }
    const double* const steps[4] { step, step + 1, step + 2, step + 3 };
    stepChainsSideBySide<H> (state, steps, 0, n, phases, ends);
}

// f called with a chain count from 1 to 4 as a constant (std::integral_constant), so that the chains
// step in registers; nothing for other counts.
template <typename F>
void withChainCount (int count, F&& f) noexcept
{
    if (count == 1)
        f (std::integral_constant<int, 1> {});
    else if (count == 2)
        f (std::integral_constant<int, 2> {});
    else if (count == 3)
        f (std::integral_constant<int, 3> {});
    else if (count == 4)
        f (std::integral_constant<int, 4> {});
}

} // namespace

void gatherShapingRow (const float* values, const OscillatorSettings& settings, float* row) noexcept
{
    gatherShapingRow (values, settings, allShapingGroups, row);
}

void gatherShapingRow (const float* values, const OscillatorSettings& settings, std::uint8_t movingGroups, float* row) noexcept
{
    if ((movingGroups & 1) != 0)
        copyShapingGroup (values + param::aScan, row);
    if ((movingGroups & 2) != 0)
        copyShapingGroup (values + param::bScan, row + shapingGroupSize);
    for (int e = 0; e < settings.extraCount; ++e)
    {
        const int k = settings.extras[(size_t) e].index;
        if ((movingGroups & (4 << k)) != 0)
            copyShapingGroup (values + param::cScan + k * extraGroupSize, row + (2 + k) * shapingGroupSize);
    }
}

int shapingGroupParameter (int k) noexcept
{
    return k == 0 ? param::aScan : k == 1 ? param::bScan : param::cScan + (k - 2) * extraGroupSize;
}

std::uint8_t shapingGroupBit (int parameter) noexcept
{
    if (parameter >= param::aScan && parameter < param::aScan + shapingGroupSize)
        return 1;
    if (parameter >= param::bScan && parameter < param::bScan + shapingGroupSize)
        return 2;
    const int extra = parameter - param::cScan;
    if (extra >= 0 && extra < 4 * extraGroupSize && extra % extraGroupSize < shapingGroupSize)
        return (std::uint8_t) (4 << (extra / extraGroupSize));
    return 0;
}

bool oscillatorsRead (int parameter) noexcept
{
    return (parameter >= param::aScan && parameter <= param::bPD)
        || (parameter >= param::cScan && parameter < param::cScan + 4 * extraGroupSize)
        || oscillatorSettingsTake (parameter);
}

void makeOscillatorSettings (const EngineLayer& layer, const float* values, OscillatorSettings& s) noexcept
{
    s.extraCount = 0;
    for (int k = 0; k < 4; ++k)
    {
        const auto sk = (size_t) k;
        const int base = param::cScan + k * extraGroupSize;
        const float enabled = values[base + enabledOffset];
        const Bank* bank = layer.extraBanks[sk];
        if (! extraSounds (enabled) || bank == nullptr)
            continue;

        // The layer's ratio serves every voice whose semitone value is not modulated away from it.
        const float semitones = values[base + tuneOffset];
        auto& extra = s.extras[(size_t) s.extraCount++];
        extra.index = k;
        extra.bank = bank;
        extra.group = values + base;
        extra.enabled = enabled;
        extra.level = values[base + levelOffset];
        extra.ratio = semitones == layer.cachedTunes[sk] ? layer.cachedTuneRatios[sk] : semitoneRatio (semitones);
    }

    s.sourceA = extraSourceIndex (values[param::aModSource]);
    s.sourceB = extraSourceIndex (values[param::bModSource]);
    s.aExtraPM = values[param::aExtraPM];
    s.aExtraFM = values[param::aExtraFM];
    s.bExtraPM = values[param::bExtraPM];
    s.bExtraFM = values[param::bExtraFM];
    s.groupA = values + param::aScan;
    s.groupB = values + param::bScan;
    s.semitonesA = values[param::aTune];
    s.semitonesB = values[param::bTune];
    s.pm = values[param::pm];
    s.fm = values[param::fm];
    s.fastPath = layer.unisonActive;
    s.bModulatesA = values[param::route] < 0.5f;
    s.subLevel = values[param::sub];
    s.noiseLevel = values[param::noise];
    s.levelA = values[param::aLevel];
    s.levelB = values[param::bLevel];
    s.ring = values[param::ring];
    s.rate = layer.subSampleRate();
}

static_assert (OscillatorSettingRows::maxSubSamples == EngineLayer::maxRunSubSamples);

namespace
{
// Where each value sits in oscillatorSettingParameters: per extra oscillator C-F its enabled,
// semitone and level values, then the rest in a fixed order.
constexpr int extraColumn (int k, int offset) noexcept
{
    return 3 * k + (offset == enabledOffset ? 0 : offset == tuneOffset ? 1 : 2);
}
enum SettingColumn
{
    aModSourceColumn = 12, bModSourceColumn, aExtraPMColumn, aExtraFMColumn, bExtraPMColumn, bExtraFMColumn, pmColumn,
    fmColumn, routeColumn, subColumn, noiseColumn, aLevelColumn, bLevelColumn, ringColumn, aTuneColumn, bTuneColumn
};
static_assert (bTuneColumn + 1 == oscillatorSettingParameterCount);

// A column's n values as a row: null where it holds, the column itself where its values lie side by
// side (a gliding value's), else copied into the next of rows' float rows.
const float* rowOfColumn (const ValueColumn& column, int n, OscillatorSettingRows& rows, int& used) noexcept
{
    if (column.stride == 0)
        return nullptr;
    if (column.stride == 1)
        return column.values;
    float* row = rows.floatRows[used++];
    for (int i = 0; i < n; ++i)
        row[i] = column.values[(std::ptrdiff_t) i * column.stride];
    return row;
}

// Whether choice gives the same for each of a column's n values as for its first: four values a
// step, their answers joined without a branch each (a gliding run's columns mostly choose alike).
template <typename Choice>
bool choosesAlike (const ValueColumn& column, int n, Choice&& choice) noexcept
{
    if (column.stride == 0)
        return true;
    const float* const values = column.values;
    const std::ptrdiff_t stride = column.stride;
    const auto first = choice (values[0]);
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        bool alike = true;
        for (int k = 0; k < 4; ++k)
            alike &= choice (values[(i + k) * stride]) == first;
        if (! alike)
            return false;
    }
    for (; i < n; ++i)
        if (! (choice (values[i * stride]) == first))
            return false;
    return true;
}

// choosesAlike for an extra oscillator's enabled column (whether it sounds): four values an
// instruction where they lie side by side and the lanes are built (the same comparison, a non-number
// not sounding).
bool soundsAlike (const ValueColumn& column, int n) noexcept
{
#if VORN_LANES_BUILT
    if (column.stride == 1)
    {
        namespace w = lanes::w128;
        const float* const values = column.values;
        const bool first = extraSounds (values[0]);
        const int wanted = first ? 0xf : 0;
        const w::Floats threshold = w::broadcast (soundingEnabled);
        int differ = 0, i = 0;
        for (; i + 4 <= n; i += 4)
            differ |= w::laneBits (w::greaterOrEqual (w::load (values + i), threshold)) ^ wanted;
        for (; i < n; ++i)
            differ |= extraSounds (values[i]) != first ? 1 : 0;
        return differ == 0;
    }
#endif
    return choosesAlike (column, n, extraSounds);
}
} // namespace

const std::array<int, oscillatorSettingParameterCount>& oscillatorSettingParameters() noexcept
{
    static constexpr std::array<int, oscillatorSettingParameterCount> parameters = []
    {
        std::array<int, oscillatorSettingParameterCount> p {};
        for (int k = 0; k < 4; ++k)
            for (const int offset : { enabledOffset, tuneOffset, levelOffset })
                p[(size_t) extraColumn (k, offset)] = param::cScan + k * extraGroupSize + offset;
        p[aModSourceColumn] = param::aModSource;
        p[bModSourceColumn] = param::bModSource;
        p[aExtraPMColumn] = param::aExtraPM;
        p[aExtraFMColumn] = param::aExtraFM;
        p[bExtraPMColumn] = param::bExtraPM;
        p[bExtraFMColumn] = param::bExtraFM;
        p[pmColumn] = param::pm;
        p[fmColumn] = param::fm;
        p[routeColumn] = param::route;
        p[subColumn] = param::sub;
        p[noiseColumn] = param::noise;
        p[aLevelColumn] = param::aLevel;
        p[bLevelColumn] = param::bLevel;
        p[ringColumn] = param::ring;
        p[aTuneColumn] = param::aTune;
        p[bTuneColumn] = param::bTune;
        return p;
    }();
    return parameters;
}

bool makeOscillatorSettingRows (const EngineLayer& layer, const OscillatorSettings& first, const ValueColumn* columns, int n,
                                OscillatorSettingRows& rows) noexcept
{
    n = std::clamp (n, 0, OscillatorSettingRows::maxSubSamples);
    if (n == 0)
        return false;

    // What the settings choose: the extra oscillators that sound, the modulation sources and the routing.
    // An extra oscillator without a bank sounds at no value of its enabled column: nothing to look at.
    for (int k = 0; k < 4; ++k)
        if (layer.extraBanks[(size_t) k] != nullptr
            && ! soundsAlike (columns[extraColumn (k, enabledOffset)], n))
            return false;
    if (! choosesAlike (columns[aModSourceColumn], n, extraSourceIndex)
        || ! choosesAlike (columns[bModSourceColumn], n, extraSourceIndex)
        || ! choosesAlike (columns[routeColumn], n, [] (float route) { return route < 0.5f; }))
        return false;

    int used = 0;
    for (int e = 0; e < first.extraCount; ++e)
    {
        const int k = first.extras[(size_t) e].index;
        auto& extra = rows.extras[(size_t) e];
        extra.enabled = rowOfColumn (columns[extraColumn (k, enabledOffset)], n, rows, used);
        extra.level = rowOfColumn (columns[extraColumn (k, levelOffset)], n, rows, used);
        // Each sub-sample's ratio as the settings work it out (semitoneRatio's, whether from the layer's
        // cached one or not), read from the layer's row of them: worked out once for the voices whose
        // values are alike.
        const ValueColumn& tune = columns[extraColumn (k, tuneOffset)];
        extra.ratio = tune.stride == 0 ? nullptr : layer.semitoneRatios.ratioRow (1 + k, tune.values, tune.stride, n, rows.valuesStamp);
    }
    rows.aExtraPM = rowOfColumn (columns[aExtraPMColumn], n, rows, used);
    rows.aExtraFM = rowOfColumn (columns[aExtraFMColumn], n, rows, used);
    rows.bExtraPM = rowOfColumn (columns[bExtraPMColumn], n, rows, used);
    rows.bExtraFM = rowOfColumn (columns[bExtraFMColumn], n, rows, used);
    rows.pm = rowOfColumn (columns[pmColumn], n, rows, used);
    rows.fm = rowOfColumn (columns[fmColumn], n, rows, used);
    rows.subLevel = rowOfColumn (columns[subColumn], n, rows, used);
    rows.noiseLevel = rowOfColumn (columns[noiseColumn], n, rows, used);
    rows.levelA = rowOfColumn (columns[aLevelColumn], n, rows, used);
    rows.levelB = rowOfColumn (columns[bLevelColumn], n, rows, used);
    rows.ring = rowOfColumn (columns[ringColumn], n, rows, used);
    for (int i = 0; i < n; ++i)
    {
        rows.semitones[2 * i] = columns[aTuneColumn].values[(std::ptrdiff_t) i * columns[aTuneColumn].stride];
        rows.semitones[2 * i + 1] = columns[bTuneColumn].values[(std::ptrdiff_t) i * columns[bTuneColumn].stride];
    }
    return true;
}

float renderVoiceOscillators (const EngineLayer& layer, Voice& voice, const OscillatorSettings& s,
                              const Bank& bankA, const Bank& bankB, float noise, bool frequenciesHold) noexcept
{
    // Without glide the pitch stays, and with it (and the semitones) the frequencies in the cache.
    const bool gliding = voice.glideRemaining > 0;
    advanceGlide (voice);

    const double rate = s.rate;
    const auto& cache = voice.pitchCache;
    const VoiceFrequencies f = frequenciesHold && ! gliding
                                   ? VoiceFrequencies { cache.baseFrequency, cache.frequencyA, cache.frequencyB }
                                   : voiceFrequencies (layer, voice, s.semitonesA, s.semitonesB);

    // Extra oscillators C-F: their own signal, and what they offer A and B as phase modulation
    // (their output) and frequency modulation (their output less the last cycle's mean).
    float pmOut[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    float fmOut[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    float extraMix = 0.0f;
    for (int e = 0; e < s.extraCount; ++e)
    {
        const auto& extra = s.extras[(size_t) e];
        const int k = extra.index;
        const auto sk = (size_t) k;
        const double frequency = f.base * extra.ratio;

        const float x = oscillatorSample (*extra.bank, extra.group, voice.extraPhases[sk], frequency, rate, true,
                                          &voice.mipCaches[2 + sk], &voice.bendCaches[2 + sk]);
        pmOut[k] = x * extra.enabled;
        fmOut[k] = (x - voice.extraMeans[sk]) * extra.enabled;
        extraMix += x * extra.enabled * extra.level;

        const double next = voice.extraPhases[sk] + frequency / rate;
        trackCycleMean (voice.extraSums[sk], voice.extraCounts[sk], voice.extraMeans[sk], x, next >= 1.0);
        voice.extraPhases[sk] = wrapPhase (next);
    }

    const int sourceA = s.sourceA;
    const int sourceB = s.sourceB;
    const float aPM = sourceA >= 0 ? pmOut[sourceA] * s.aExtraPM : 0.0f;
    const float aFM = sourceA >= 0 ? fmOut[sourceA] * s.aExtraFM : 0.0f;
    const float bPM = sourceB >= 0 ? pmOut[sourceB] * s.bExtraPM : 0.0f;
    const float bFM = sourceB >= 0 ? fmOut[sourceB] * s.bExtraFM : 0.0f;

    const float pm = s.pm;
    const float fm = s.fm;
    const bool fastPath = s.fastPath;
    const bool bModulatesA = s.bModulatesA;
    float vA, vB;

    if (bModulatesA)
    {
        vB = oscillatorSample (bankB, s.groupB, voice.phaseB + (double) bPM, f.b, rate, fastPath, &voice.mipCaches[1], &voice.bendCaches[1]);
        vA = oscillatorSample (bankA, s.groupA, voice.phaseA + (double) (vB * pm) + (double) aPM,
                               f.a, rate, fastPath, &voice.mipCaches[0], &voice.bendCaches[0]);

        // Linear FM of A by B with B's mean over its last cycle removed, so that FM does not detune.
        voice.phaseA = wrapPhase (voice.phaseA + ((double) ((vB - voice.modulatorMean) * fm) + 1.0 + (double) aFM) * (f.a / rate));

        const double next = voice.phaseB + (1.0 + (double) bFM) * (f.b / rate);
        trackCycleMean (voice.modulatorSum, voice.modulatorCount, voice.modulatorMean, vB, next >= 1.0);
        voice.phaseB = wrapPhase (next);
    }
    else
    {
        vA = oscillatorSample (bankA, s.groupA, voice.phaseA + (double) aPM, f.a, rate, fastPath, &voice.mipCaches[0], &voice.bendCaches[0]);
        vB = oscillatorSample (bankB, s.groupB, voice.phaseB + (double) (vA * pm) + (double) bPM,
                               f.b, rate, fastPath, &voice.mipCaches[1], &voice.bendCaches[1]);

        const float meanBefore = voice.modulatorMean;
        const double next = voice.phaseA + (1.0 + (double) aFM) * (f.a / rate);
        trackCycleMean (voice.modulatorSum, voice.modulatorCount, voice.modulatorMean, vA, next >= 1.0);
        voice.phaseA = wrapPhase (next);

        voice.phaseB = wrapPhase (voice.phaseB + ((double) ((vA - meanBefore) * fm) + 1.0 + (double) bFM) * (f.b / rate));
    }

    const float subLevel = s.subLevel;
    const float subSignal = subLevel != 0.0f ? (float) cycleSine (voice.subPhase) * subLevel : 0.0f;

    const float noiseSignal = noise * s.noiseLevel;

    const float levelA = s.levelA;
    const float levelB = s.levelB;
    const float ringProduct = vA * vB * (bModulatesA ? levelA : levelB);
    const float oscillatorMix = levelA * vA + levelB * vB;
    const float ring = s.ring;
    const float signal = ring * ringProduct + (1.0f - ring) * oscillatorMix + subSignal + noiseSignal + extraMix;

    // The sub sine is one octave below the note, independent of the A and B semitones.
    voice.subPhase = wrapPhase (voice.subPhase + 0.5 * f.base / rate);
    return signal;
}

namespace
{
// One oscillator over a run of read phases: at one frequency when it holds (frequencies[0]), else at
// each sub-sample's.
// Shaping values that move (moving: the oscillator's six as columns over the run) are read with each
// sub-sample's own; columns that all hold serve as a settled run's.
void readOscillatorRun (const Bank& bank, const float* group, const ShapingColumns* moving, const double* phases,
                        const double* frequencies, bool frequencyHolds, int n, double rate, bool fastPath,
                        MipCache& cache, BendExponentCache& bendCache, float* out) noexcept
{
    float settled[shapingGroupSize];
    if (moving != nullptr)
    {
        if (! shapingColumnsHold (*moving, n, settled))
        {
            shapeOscillatorRunMoving (bank, *moving, phases, frequencies, frequencyHolds, n, rate, fastPath, cache, bendCache,
                                      out);
            return;
        }
        group = settled;
    }
    if (frequencyHolds)
        shapeOscillatorRun (bank, group, phases, n, frequencies[0], rate, fastPath, cache, bendCache, out);
    else
        shapeOscillatorRunAtFrequencies (bank, group, phases, frequencies, n, rate, fastPath, cache, bendCache, out);
}

// The six oscillators' columns of n rows of shapingRowSize floats.
std::array<ShapingColumns, 6> shapingColumnsOfRowSet (const float* rows) noexcept
{
    std::array<ShapingColumns, 6> columns;
    for (int k = 0; k < 6; ++k)
        columns[(size_t) k] = shapingColumnsOfRows (rows + k * shapingGroupSize, shapingRowSize);
    return columns;
}

bool allEqual (const double* x, int n) noexcept
{
    for (int i = 1; i < n; ++i)
        if (x[i] != x[0])
            return false;
    return true;
}
} // namespace

namespace
{
// Oscillator A or B in a run: its phase state, the extra phase and frequency modulation it takes,
// its frequencies, table and shaping values, its caches' index and its samples.
struct RunOscillator
{
    double& phase;
    const float* extraPM;
    const float* extraFM;
    bool extraPMZero, extraFMZero;
    const double* frequency;
    bool frequencyHolds;
    const Bank& bank;
    const float* group;
    int cacheIndex;
    float* v;
};

// The steps of four phase chains over a run (stepPhaseChains).
constexpr std::size_t fourChainRun = 4 * EngineLayer::maxRunSubSamples;

// A run of zeros, for what no source offers.
alignas (16) constexpr float zeroRun[EngineLayer::maxRunSubSamples] {};


// One amount or level over a run: each sub-sample's where the settings move (row), else the first's.
template <typename T>
struct RunSetting
{
    const T* row;
    T first;
    T operator[] (int i) const noexcept { return row != nullptr ? row[i] : first; }
};

// Whether a setting is zero (of either sign) through the run.
template <typename T>
bool zeroThroughout (const RunSetting<T>& setting, int n) noexcept
{
    if (setting.row == nullptr)
        return setting.first == T (0);
    for (int i = 0; i < n; ++i)
        if (setting.row[i] != T (0))
            return false;
    return true;
}


// renderVoiceOscillatorRun with settings where Moving (else s for all): what they choose (the extra
// oscillators and their banks, the modulation sources, the routing, the rate) taken from s, their
// amounts, levels and ratios from each sub-sample's in settings' rows.
template <bool Moving>
void renderOscillatorRun (const EngineLayer& layer, Voice& voice, const OscillatorSettings& s, const OscillatorSettingRows* settings,
                          const Bank& bankA, const Bank& bankB, const float* noise, int n, bool frequenciesHold, float* out,
                          float* pitches, const ShapingColumns* shapingColumns, const float* semitones,
                          std::uint8_t movingGroups) noexcept
{
    // The run's float passes at the instruction level taken, and a setting as they take it.
    const OscillatorMixKernels& mixKernels = oscillatorMixKernels.taken();
    const PhaseModulationKernels& phaseModulation = phaseModulationKernels().taken();
#if VORN_LANES_BUILT
    // The 128-bit lanes (every instruction level has them), through which the loops below take two
    // sub-samples' frequencies or steps per instruction.
    namespace pairLanes = lanes::w128;
    using Pair = pairLanes::Doubles;
#endif
    const auto mixSetting = [] (const RunSetting<float>& setting) noexcept { return MixSetting { Moving ? setting.row : nullptr, setting.first }; };
    // Oscillator k's columns (A 0, B 1, C-F 2-5), or null where its shaping values hold through the run.
    const auto movingColumns = [shapingColumns, movingGroups] (int k) noexcept -> const ShapingColumns*
    {
        return shapingColumns != nullptr && (movingGroups & (1 << k)) != 0 ? shapingColumns + k : nullptr;
    };
    // A setting's run: its row where it moves through the settings' rows (storage unused).
    const auto runOf = [&] (auto field, auto* storage) noexcept
    {
        using T = std::remove_pointer_t<decltype (storage)>;
        if constexpr (Moving)
        {
            const T* row = field (*settings);
            return RunSetting<T> { row, row != nullptr ? row[0] : field (s) };
        }
        else
        {
            return RunSetting<T> { nullptr, field (s) };
        }
    };
    constexpr int maxN = EngineLayer::maxRunSubSamples;
    n = std::clamp (n, 0, maxN);
    if (n == 0)
        return;

    const double rate = s.rate;

    // The glide steps and frequencies of every sub-sample, as the calls one by one take them. Without
    // glide the pitch stays, and the later sub-samples take the first one's frequencies from the cache.
    double base[maxN], frequencyA[maxN], frequencyB[maxN];
    bool baseHolds = true, aHolds = true, bHolds = true;
    if (voice.glideRemaining <= 0 && semitones == nullptr)
    {
        const auto& cache = voice.pitchCache;
        const VoiceFrequencies f = frequenciesHold ? VoiceFrequencies { cache.baseFrequency, cache.frequencyA, cache.frequencyB }
                                                   : voiceFrequencies (layer, voice, s.semitonesA, s.semitonesB);
        // Frequencies that hold are read at [0] only.
        base[0] = f.base;
        frequencyA[0] = f.a;
        frequencyB[0] = f.b;
        fillRun (pitches, n, (float) voice.pitch);
    }
    else if (voice.glideRemaining <= 0)
    {
        // The pitch holds and the semitone values move: the first sub-sample's call settles the base
        // frequency, and each sub-sample's frequencies are the base times its ratios, taken from the
        // layer's row (worked out once for the voices whose values are alike), as the pitch cache
        // would give them.
        const VoiceFrequencies f = voiceFrequencies (layer, voice, semitones[0], semitones[1]);
        // The rows' stamp vouches for their own semitone values only.
        const std::uint64_t stamp = settings != nullptr && semitones == settings->semitones ? settings->valuesStamp : 0;
        const double* const ratios = layer.semitoneRatios.ratioRow (0, semitones, 1, 2 * n, stamp);
        base[0] = f.base;
        int i = 0;
#if VORN_LANES_BUILT
        {
            // Two sub-samples per instruction where the lanes are: their A and B ratios apart, each
            // lane the same product.
            const Pair baseFrequency = pairLanes::broadcast (f.base);
            for (; i + 2 <= n; i += 2)
            {
                const Pair first = pairLanes::load (ratios + 2 * i), second = pairLanes::load (ratios + 2 * i + 2);
                pairLanes::store (frequencyA + i, pairLanes::mul (baseFrequency, pairLanes::interleaveLow (first, second)));
                pairLanes::store (frequencyB + i, pairLanes::mul (baseFrequency, pairLanes::interleaveHigh (first, second)));
            }
        }
#endif
        for (; i < n; ++i)
        {
            frequencyA[i] = f.base * ratios[2 * i];
            frequencyB[i] = f.base * ratios[2 * i + 1];
        }
        fillRun (pitches, n, (float) voice.pitch);
        // The cache keyed to the last sub-sample's values (those it would hold, or ones equal to them).
        voice.pitchCache.keepA (semitones[2 * n - 2], frequencyA[n - 1]);
        voice.pitchCache.keepB (semitones[2 * n - 1], frequencyB[n - 1]);
        aHolds = allEqual (frequencyA, n);
        bHolds = allEqual (frequencyB, n);
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            const bool gliding = voice.glideRemaining > 0;
            advanceGlide (voice);
            pitches[i] = (float) voice.pitch;
            // The pitch and semitone values of the sub-sample before (the values of a gliding run
            // change only from sample to sample): its frequencies, as the pitch cache would give them.
            if (semitones != nullptr && i > 0 && ! gliding && sameBits (semitones[2 * i], semitones[2 * i - 2])
                && sameBits (semitones[2 * i + 1], semitones[2 * i - 1]))
            {
                base[i] = base[i - 1];
                frequencyA[i] = frequencyA[i - 1];
                frequencyB[i] = frequencyB[i - 1];
                continue;
            }
            const auto& cache = voice.pitchCache;
            const VoiceFrequencies f = semitones != nullptr ? voiceFrequencies (layer, voice, semitones[2 * i], semitones[2 * i + 1])
                                       : (i > 0 || frequenciesHold) && ! gliding
                                           ? VoiceFrequencies { cache.baseFrequency, cache.frequencyA, cache.frequencyB }
                                           : voiceFrequencies (layer, voice, s.semitonesA, s.semitonesB);
            base[i] = f.base;
            frequencyA[i] = f.a;
            frequencyB[i] = f.b;
        }
        baseHolds = allEqual (base, n);
        aHolds = allEqual (frequencyA, n);
        bHolds = allEqual (frequencyB, n);
    }

    // Extra oscillators C-F over the run: their mix, and the phase and frequency modulation they
    // offer A and B (what a missing source offers: zero times the amount).
    float extraMix[maxN], aPM[maxN], aFM[maxN], bPM[maxN], bFM[maxN];
    float storage[11][maxN];
    const auto aExtraPM = runOf ([] (const auto& x) { return x.aExtraPM; }, storage[0]);
    const auto aExtraFM = runOf ([] (const auto& x) { return x.aExtraFM; }, storage[1]);
    const auto bExtraPM = runOf ([] (const auto& x) { return x.bExtraPM; }, storage[2]);
    const auto bExtraFM = runOf ([] (const auto& x) { return x.bExtraFM; }, storage[3]);
    const int sourceA = s.sourceA;
    const int sourceB = s.sourceB;
    // A source among the extra oscillators rendered writes every sub-sample's offer below.
    const auto rendered = [&s] (int source) noexcept
    {
        for (int e = 0; e < s.extraCount; ++e)
            if (s.extras[(size_t) e].index == source)
                return true;
        return false;
    };
    // The run of an offer: the zero run where there is no source.
    const auto offered = [n, &rendered] (int source, const auto& amount, float* into) noexcept -> const float*
    {
        if (source < 0)
            return zeroRun;
        if (rendered (source))
            return into;
        if (amount.row == nullptr)
            fillRun (into, n, 0.0f * amount.first);
        else
            for (int i = 0; i < n; ++i)
                into[i] = 0.0f * amount.row[i];
        return into;
    };
    const float* const aPMRun = offered (sourceA, aExtraPM, aPM);
    const float* const aFMRun = offered (sourceA, aExtraFM, aFM);
    const float* const bPMRun = offered (sourceB, bExtraPM, bPM);
    const float* const bFMRun = offered (sourceB, bExtraFM, bFM);

    double phases[maxN];

    // Where C-F step at held frequencies, their phases step first, together (stepHeldPhases).
    double heldPhases[4][maxN], heldState[4], heldStep[4];
    std::uint64_t heldEnds[4] {};
    int heldSlot[4] { -1, -1, -1, -1 };
    {
        int held = 0;
        for (int e = 0; e < s.extraCount && baseHolds; ++e)
        {
            bool ratioHolds = true;
            if constexpr (Moving)
                if (const double* ratio = settings->extras[(size_t) e].ratio; ratio != nullptr)
                    for (int i = 1; i < n && ratioHolds; ++i)
                        ratioHolds = ratio[i] == ratio[0];
            if (! ratioHolds)
                continue;
            heldSlot[e] = held;
            heldState[held] = voice.extraPhases[(size_t) s.extras[(size_t) e].index];
            heldStep[held] = base[0] * s.extras[(size_t) e].ratio / rate;
            ++held;
        }
        withChainCount (held, [&] (auto h) { stepHeldPhases<decltype (h)::value> (heldState, heldStep, n, heldPhases, heldEnds); });
    }

    // The others (their frequencies move with the base or the ratio) step side by side too, each
    // sub-sample's frequency and step worked out first.
    double movingFrequencies[4][maxN], movingSteps[4][maxN], movingPhases[4][maxN], movingState[4];
    std::uint64_t movingEnds[4] {};
    int movingSlot[4] { -1, -1, -1, -1 };
    {
        int moving = 0;
        for (int e = 0; e < s.extraCount; ++e)
        {
            if (heldSlot[e] >= 0)
                continue;
            const int m = moving++;
            movingSlot[e] = m;
            movingState[m] = voice.extraPhases[(size_t) s.extras[(size_t) e].index];
            double ratioStorage[maxN];
            const auto ratio = runOf ([e] (const auto& x) { return x.extras[(size_t) e].ratio; }, ratioStorage);
            // Two sub-samples' frequencies and steps per instruction where the lanes are (the same
            // product and quotient in each lane), the rest one by one.
            int i = 0;
#if VORN_LANES_BUILT
            {
                const Pair rates = pairLanes::broadcast (rate), heldBase = pairLanes::broadcast (base[0]);
                const Pair heldRatio = pairLanes::broadcast (ratio.first);
                for (; i + 2 <= n; i += 2)
                {
                    const Pair frequency = pairLanes::mul (baseHolds ? heldBase : pairLanes::load (base + i),
                                                           ratio.row != nullptr ? pairLanes::load (ratio.row + i) : heldRatio);
                    pairLanes::store (movingFrequencies[m] + i, frequency);
                    pairLanes::store (movingSteps[m] + i, pairLanes::div (frequency, rates));
                }
            }
#endif
            for (; i < n; ++i)
            {
                movingFrequencies[m][i] = base[baseHolds ? 0 : i] * ratio[i];
                movingSteps[m][i] = movingFrequencies[m][i] / rate;
            }
        }
        const double* const stepRows[4] { movingSteps[0], movingSteps[1], movingSteps[2], movingSteps[3] };
        withChainCount (moving, [&] (auto h)
                        { stepChainsSideBySide<decltype (h)::value> (movingState, stepRows, 1, n, movingPhases, movingEnds); });
    }

    // Each of C-F read over the run first (its samples, its cycle ends and its enabled and level
    // values kept), then their cycle means in one loop, then what they offer and mix.
    float extraSamples[4][maxN];
    std::uint64_t extraEnds[4] {};
    float extraStorage[4][2][maxN];
    RunSetting<float> extraEnabled[4] {}, extraLevel[4] {};
    for (int e = 0; e < s.extraCount; ++e)
    {
        const auto& extra = s.extras[(size_t) e];
        const int k = extra.index;
        const auto sk = (size_t) k;
        extraEnabled[e] = runOf ([e] (const auto& x) { return x.extras[(size_t) e].enabled; }, extraStorage[e][0]);
        extraLevel[e] = runOf ([e] (const auto& x) { return x.extras[(size_t) e].level; }, extraStorage[e][1]);
        // The frequency holds exactly where the phases stepped above (the base and the ratio hold).
        const bool frequencyHolds = heldSlot[e] >= 0;

        const double heldFrequency = base[0] * extra.ratio;
        const double* phaseRun = nullptr;
        const double* frequencyRun = &heldFrequency;
        if (frequencyHolds)
        {
            const int h = heldSlot[e];
            phaseRun = heldPhases[h];
            extraEnds[e] = heldEnds[h];
            voice.extraPhases[sk] = heldState[h];
        }
        else
        {
            const int m = movingSlot[e];
            phaseRun = movingPhases[m];
            frequencyRun = movingFrequencies[m];
            extraEnds[e] = movingEnds[m];
            voice.extraPhases[sk] = movingState[m];
        }
        readOscillatorRun (*extra.bank, extra.group, movingColumns (2 + k),
                           phaseRun, frequencyRun, frequencyHolds, n, rate, true,
                           voice.mipCaches[2 + sk], voice.bendCaches[2 + sk], extraSamples[e]);
    }

    // The cycle means, an offering oscillator's mean before each sub-sample kept for its frequency
    // modulation offer.
    float meansBefore[4][maxN];
    for (int e = 0; e < s.extraCount; ++e)
    {
        const int k = s.extras[(size_t) e].index;
        const auto sk = (size_t) k;
        float* const before = k == sourceA || k == sourceB ? meansBefore[e] : nullptr;
        mixKernels.trackCycleMeans (extraSamples[e], extraEnds[e], n, voice.extraSums[sk], voice.extraCounts[sk], voice.extraMeans[sk],
                                    before, false);
    }

    // Each of C-F's offers and its part of the mix in one pass (each lane the scalar expression's
    // operations in its order), noting the bits that each offer holds (so that no later pass looks for
    // zeros): A's PM and FM, B's PM and FM.
    std::uint32_t offerBits[4] {};
    const ExtraOffer offerA { mixSetting (aExtraPM), mixSetting (aExtraFM), aPM, aFM };
    const ExtraOffer offerB { mixSetting (bExtraPM), mixSetting (bExtraFM), bPM, bFM };
    for (int e = 0; e < s.extraCount; ++e)
    {
        const int k = s.extras[(size_t) e].index;
        mixKernels.offerAndMix (extraSamples[e], meansBefore[e], mixSetting (extraEnabled[e]), mixSetting (extraLevel[e]),
                                k == sourceA ? &offerA : nullptr, k == sourceB ? &offerB : nullptr, e == 0, extraMix, n, offerBits);
    }

    // The modulating oscillator over the run, then its cycle means, then the modulated one.
    const auto pm = runOf ([] (const auto& x) { return x.pm; }, storage[4]);
    const auto fm = runOf ([] (const auto& x) { return x.fm; }, storage[5]);
    const auto subLevel = runOf ([] (const auto& x) { return x.subLevel; }, storage[6]);
    const auto noiseLevel = runOf ([] (const auto& x) { return x.noiseLevel; }, storage[7]);
    const auto levelA = runOf ([] (const auto& x) { return x.levelA; }, storage[8]);
    const auto levelB = runOf ([] (const auto& x) { return x.levelB; }, storage[9]);
    const auto ring = runOf ([] (const auto& x) { return x.ring; }, storage[10]);
    const bool subHeard = ! zeroThroughout (subLevel, n);
    const bool fastPath = s.fastPath;
    const bool bModulatesA = s.bModulatesA;
    float vA[maxN], vB[maxN];

    // The phase chains step in lanes (stepPhaseChains): the modulating oscillator's, the sub sine's
    // (one octave below the note) and, where no linear FM moves it, the modulated oscillator's, all in
    // one loop. With linear FM the modulated one's steps wait for the modulator's samples and their
    // cycle means, so its chain steps in a second loop.
    double subPhases[maxN];
    const double subStep = 0.5 * base[0] / rate;
    // A phase step, factor x (frequency / rate) as a single sub-sample steps: at a held frequency the
    // run's one quotient, without a division per sub-sample.
    const auto stepper = [rate] (const double* frequency, bool frequencyHolds) noexcept
    {
        const double unitStep = frequency[0] / rate;
        return [=] (double factor, int i) noexcept
        {
            return factor * (frequencyHolds ? unitStep : frequency[i] / rate);
        };
    };
    const auto read = [&] (const RunOscillator& o, const double* readPhases) noexcept
    {
        const ShapingColumns* moving = movingColumns (o.cacheIndex);
        readOscillatorRun (o.bank, o.group, moving, readPhases, o.frequency, o.frequencyHolds, n, rate, fastPath,
                           voice.mipCaches[(size_t) o.cacheIndex], voice.bendCaches[(size_t) o.cacheIndex], o.v);
    };
    const auto runOscillators = [&] (const RunOscillator& modulator, const RunOscillator& modulated) noexcept
    {
        // Without linear FM the modulated oscillator's step is (0 + 1 + extra FM) x its unit step
        // wherever the modulator's samples less their means are numbers (checked below), so its chain
        // steps alongside the others. A zero row of extra modulation adds nothing (a phase is never -0).
        const bool fmSilent = zeroThroughout (fm, n);
        const auto modulatorStep = stepper (modulator.frequency, modulator.frequencyHolds);
        const auto modulatedStep = stepper (modulated.frequency, modulated.frequencyHolds);
        const bool stepsHold = modulator.frequencyHolds && modulator.extraFMZero && baseHolds
                            && (! fmSilent || (modulated.frequencyHolds && modulated.extraFMZero));
        double steps[fourChainRun];
        // The modulated oscillator's steps only where its chain steps here (without linear FM); the
        // steps two sub-samples per instruction, each lane the scalar expression's operations.
        const int stepsRun = stepsHold ? 1 : n;
        int stepped = 0;
#if VORN_LANES_BUILT
        {
            const Pair one = pairLanes::broadcast (1.0), rates = pairLanes::broadcast (rate), half = pairLanes::broadcast (0.5);
            const Pair modulatorUnit = pairLanes::broadcast (modulator.frequency[0] / rate), subUnit = pairLanes::broadcast (subStep);
            const Pair modulatedUnit = pairLanes::broadcast (modulated.frequency[0] / rate), zero = pairLanes::zeroDoubles();
            const double* const modulatorFrequency = modulator.frequency;
            const double* const modulatedFrequency = modulated.frequency;
            const float* const modulatorFM = modulator.extraFM;
            const float* const modulatedFM = modulated.extraFM;
            const bool modulatorHolds = modulator.frequencyHolds, modulatedHolds = modulated.frequencyHolds, subHolds = baseHolds;
            for (; stepped + 2 <= stepsRun; stepped += 2)
            {
                const Pair factor = pairLanes::add (one, pairLanes::widen (pairLanes::loadHalf (modulatorFM + stepped)));
                const Pair unit = modulatorHolds ? modulatorUnit : pairLanes::div (pairLanes::load (modulatorFrequency + stepped), rates);
                const Pair modulatorSteps = pairLanes::mul (factor, unit);
                const Pair subSteps = subHolds ? subUnit : pairLanes::div (pairLanes::mul (half, pairLanes::load (base + stepped)), rates);
                pairLanes::store (steps + 4 * stepped, pairLanes::interleaveLow (modulatorSteps, subSteps));
                pairLanes::store (steps + 4 * stepped + 4, pairLanes::interleaveHigh (modulatorSteps, subSteps));
                if (fmSilent)
                {
                    const Pair modulatedFactor = pairLanes::add (one, pairLanes::widen (pairLanes::loadHalf (modulatedFM + stepped)));
                    const Pair modulatedStepUnit = modulatedHolds ? modulatedUnit
                                                                  : pairLanes::div (pairLanes::load (modulatedFrequency + stepped), rates);
                    const Pair modulatedSteps = pairLanes::mul (modulatedFactor, modulatedStepUnit);
                    pairLanes::store (steps + 4 * stepped + 2, pairLanes::interleaveLow (modulatedSteps, zero));
                    pairLanes::store (steps + 4 * stepped + 6, pairLanes::interleaveHigh (modulatedSteps, zero));
                }
            }
        }
#endif
        for (int i = stepped; i < stepsRun; ++i)
        {
            steps[4 * i] = modulatorStep (1.0 + (double) modulator.extraFM[i], i);
            steps[4 * i + 1] = baseHolds ? subStep : 0.5 * base[i] / rate;
            if (fmSilent)
            {
                steps[4 * i + 2] = modulatedStep (1.0 + (double) modulated.extraFM[i], i);
                steps[4 * i + 3] = 0.0;
            }
        }
        double modulatedPhases[maxN], spare[maxN];
        std::uint8_t ends[maxN];
        double state[4] { modulator.phase, voice.subPhase, modulated.phase, 0.5 };
        double* const before[4] { phases, subPhases, modulatedPhases, spare };
        const int chains = fmSilent ? 3 : 2;
        bool stepsDirect = stepsHold;
        for (int c = 0; c < chains; ++c)
            stepsDirect = stepsDirect && directStep (state[c], steps[c]);
        std::uint64_t modulatorEnds = 0;
        // Where the lanes are, the modulator's extra phase modulation is added as its phases are worked
        // out, and a phase modulated oscillator's phases wait for the modulator's samples to be worked
        // out with its phase modulation in one pass (below).
        const bool addInLanes = stepsDirect && takesAtLeast (InstructionLevel::avx2);
        const bool pmSilent = zeroThroughout (pm, n) && modulated.extraPMZero;
        const bool modulatedWaits = addInLanes && fmSilent && ! pmSilent;
        const double modulatedStart = state[2], modulatedHeldStep = steps[2];
        if (stepsDirect)
        {
            // Only the modulator's cycle ends are read, and the sub sine's phases only where it is heard.
            for (int c = 0; c < chains; ++c)
                if (c == 0 && addInLanes && ! modulator.extraPMZero)
                {
                    modulatorEnds = heldPhaseKernels().taken().heldPhasesAndEndsAdded (state[0], steps[0], n, { nullptr, nullptr, 0.0f, modulator.extraPM }, phases);
                    state[0] = heldPhaseAt (state[0], steps[0], n);
                }
                else
                {
                    stepHeldChain (state[c], steps[c], n, (c == 1 && ! subHeard) || (c == 2 && modulatedWaits) ? nullptr : before[c],
                                   c == 0 ? &modulatorEnds : nullptr);
                }
        }
        else
        {
            if (fmSilent)
                stepPhaseChains<2> (state, steps, stepsHold ? 0 : 4, n, before, ends);
            else
                stepPhaseChains<1> (state, steps, stepsHold ? 0 : 4, n, before, ends);
            modulatorEnds = cycleEndMask (ends, n);
        }
        modulator.phase = state[0];
        voice.subPhase = state[1];
        if (! modulator.extraPMZero && ! addInLanes)
            phaseModulation.addPhaseOffsets (phases, modulator.extraPM, n);
        read (modulator, phases);

        // The modulator's cycle means, the mean before each sub-sample kept for the linear FM, and
        // whether its samples and means stay far enough from overflow for x - mean to be a number.
        const float* x = modulator.v;
        float meanBefore[maxN];
        const bool bounded = mixKernels.trackCycleMeans (x, modulatorEnds, n, voice.modulatorSum, voice.modulatorCount,
                                                         voice.modulatorMean, fmSilent ? nullptr : meanBefore, true);

        if (fmSilent && bounded)
        {
            modulated.phase = state[2];
        }
        else
        {
            // The steps in lanes (each lane the scalar expression's operations in its order), then the
            // one chain step by step: no lanes stepped for nothing.
            double* const fmSteps = steps;
            mixKernels.linearFMSteps (x, meanBefore, mixSetting (fm), modulated.extraFM, modulated.frequencyHolds ? nullptr : modulated.frequency,
                                      modulated.frequency[0] / rate, rate, n, fmSteps);
            double phase = modulated.phase;
            for (int i = 0; i < n; ++i)
            {
                modulatedPhases[i] = phase;
                phase = wrapPhase (phase + fmSteps[i]);
            }
            modulated.phase = phase;
        }
        if (modulatedWaits && bounded)
            heldPhaseKernels().taken().heldPhasesAdded (modulatedStart, modulatedHeldStep, n, { x, pm.row, pm.first, modulated.extraPM }, modulatedPhases);
        else if (! (bounded && pmSilent))
            phaseModulation.addPhaseModulation (modulatedPhases, x, pm.row, pm.first, modulated.extraPM, n);
        read (modulated, modulatedPhases);
    };

    // A zero row of extra modulation: known where no source offers it, noted above where one of C-F
    // does, else looked for.
    const auto zeroOffer = [&] (int source, const float* run, std::uint32_t bits) noexcept
    {
        return source < 0 || (rendered (source) ? (bits << 1) == 0 : phaseModulation.allZero (run, n));
    };
    const bool aPMZero = zeroOffer (sourceA, aPMRun, offerBits[0]), aFMZero = zeroOffer (sourceA, aFMRun, offerBits[1]);
    const bool bPMZero = zeroOffer (sourceB, bPMRun, offerBits[2]), bFMZero = zeroOffer (sourceB, bFMRun, offerBits[3]);
    const RunOscillator oscillatorA { voice.phaseA, aPMRun, aFMRun, aPMZero, aFMZero, frequencyA, aHolds, bankA, s.groupA, 0, vA };
    const RunOscillator oscillatorB { voice.phaseB, bPMRun, bFMRun, bPMZero, bFMZero, frequencyB, bHolds, bankB, s.groupB, 1, vB };
    if (bModulatesA)
        runOscillators (oscillatorB, oscillatorA);
    else
        runOscillators (oscillatorA, oscillatorB);

    // The sub sine, read over the run where it is heard.
    float sub[maxN];
    if (subHeard)
    {
        const int wide = takesAtLeast (InstructionLevel::avx2) ? n & ~3 : 0;
        phaseShapingKernels().taken().cycleSines (subPhases, wide, sub);
        cycleSineRun (subPhases + wide, n - wide, sub + wide);
        // Each sine at its level, a zero level giving +0.
        mixKernels.subAtLevel (sub, mixSetting (subLevel), n);
    }
    const float* const subRun = subHeard ? sub : zeroRun;
    const float* const extraMixRun = s.extraCount > 0 ? extraMix : zeroRun;

    // The output mix, each lane the scalar expression's operations in its order; the ring product's
    // level (the modulated oscillator's) chosen once.
    const RunSetting<float> ringLevel = bModulatesA ? levelA : levelB;
    const OscillatorMixRun mix { vA, vB, mixSetting (levelA), mixSetting (levelB), mixSetting (ring), mixSetting (ringLevel),
                                 mixSetting (noiseLevel), subRun, noise, extraMixRun };
    mixKernels.mixOscillators (mix, n, out);
}
} // namespace

void renderVoiceOscillatorRun (const EngineLayer& layer, Voice& voice, const OscillatorSettings& s,
                               const Bank& bankA, const Bank& bankB, const float* noise, int n,
                               bool frequenciesHold, float* out, float* pitches, const float* shapingRows,
                               const float* semitones, std::uint8_t movingGroups) noexcept
{
    if (shapingRows == nullptr)
    {
        renderOscillatorRun<false> (layer, voice, s, nullptr, bankA, bankB, noise, n, frequenciesHold, out, pitches, nullptr, semitones,
                                    movingGroups);
        return;
    }
    const auto columns = shapingColumnsOfRowSet (shapingRows);
    renderOscillatorRun<false> (layer, voice, s, nullptr, bankA, bankB, noise, n, frequenciesHold, out, pitches, columns.data(), semitones,
                                movingGroups);
}

void renderVoiceOscillatorColumnRun (const EngineLayer& layer, Voice& voice, const OscillatorSettings& s, const Bank& bankA,
                                     const Bank& bankB, const float* noise, int n, bool frequenciesHold, float* out,
                                     float* pitches, const ShapingColumns* shapingColumns, const float* semitones,
                                     std::uint8_t movingGroups) noexcept
{
    renderOscillatorRun<false> (layer, voice, s, nullptr, bankA, bankB, noise, n, frequenciesHold, out, pitches, shapingColumns,
                                semitones, movingGroups);
}

bool settingsChooseAlike (const OscillatorSettings& a, const OscillatorSettings& b) noexcept
{
    if (a.extraCount != b.extraCount || a.sourceA != b.sourceA || a.sourceB != b.sourceB || a.fastPath != b.fastPath
        || a.bModulatesA != b.bModulatesA || ! (a.rate == b.rate))
        return false;
    for (int e = 0; e < a.extraCount; ++e)
        if (a.extras[(size_t) e].index != b.extras[(size_t) e].index || a.extras[(size_t) e].bank != b.extras[(size_t) e].bank)
            return false;
    return true;
}

void renderVoiceOscillatorRun (const EngineLayer& layer, Voice& voice, const OscillatorSettings* settings,
                               const Bank& bankA, const Bank& bankB, const float* noise, int n, float* out,
                               float* pitches, const float* shapingRows, const float* semitones) noexcept
{
    n = std::clamp (n, 0, OscillatorSettingRows::maxSubSamples);
    if (n == 0)
        return;
    // Every setting's row, gathered from the records.
    OscillatorSettingRows rows;
    int used = 0;
    const auto gather = [&] (auto field) noexcept
    {
        float* row = rows.floatRows[used++];
        for (int i = 0; i < n; ++i)
            row[i] = field (settings[i]);
        return row;
    };
    for (int e = 0; e < settings[0].extraCount; ++e)
    {
        auto& extra = rows.extras[(size_t) e];
        extra.enabled = gather ([e] (const OscillatorSettings& x) { return x.extras[(size_t) e].enabled; });
        extra.level = gather ([e] (const OscillatorSettings& x) { return x.extras[(size_t) e].level; });
        for (int i = 0; i < n; ++i)
            rows.ratioRows[e][i] = settings[i].extras[(size_t) e].ratio;
        extra.ratio = rows.ratioRows[e];
    }
    rows.aExtraPM = gather ([] (const OscillatorSettings& x) { return x.aExtraPM; });
    rows.aExtraFM = gather ([] (const OscillatorSettings& x) { return x.aExtraFM; });
    rows.bExtraPM = gather ([] (const OscillatorSettings& x) { return x.bExtraPM; });
    rows.bExtraFM = gather ([] (const OscillatorSettings& x) { return x.bExtraFM; });
    rows.pm = gather ([] (const OscillatorSettings& x) { return x.pm; });
    rows.fm = gather ([] (const OscillatorSettings& x) { return x.fm; });
    rows.subLevel = gather ([] (const OscillatorSettings& x) { return x.subLevel; });
    rows.noiseLevel = gather ([] (const OscillatorSettings& x) { return x.noiseLevel; });
    rows.levelA = gather ([] (const OscillatorSettings& x) { return x.levelA; });
    rows.levelB = gather ([] (const OscillatorSettings& x) { return x.levelB; });
    rows.ring = gather ([] (const OscillatorSettings& x) { return x.ring; });
    const auto columns = shapingRows != nullptr ? shapingColumnsOfRowSet (shapingRows) : std::array<ShapingColumns, 6> {};
    renderOscillatorRun<true> (layer, voice, settings[0], &rows, bankA, bankB, noise, n, false, out, pitches,
                               shapingRows != nullptr ? columns.data() : nullptr, semitones, allShapingGroups);
}

void renderVoiceOscillatorRun (const EngineLayer& layer, Voice& voice, const OscillatorSettings& first,
                               const OscillatorSettingRows& rows, const Bank& bankA, const Bank& bankB, const float* noise,
                               int n, float* out, float* pitches, const ShapingColumns* shapingColumns,
                               const float* semitones) noexcept
{
    renderOscillatorRun<true> (layer, voice, first, &rows, bankA, bankB, noise, n, false, out, pitches, shapingColumns, semitones,
                               allShapingGroups);
}

} // namespace vorn
