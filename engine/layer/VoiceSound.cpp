#include "engine/layer/VoiceSound.h"
#include "engine/layer/UnmadeStorage.h"

#include "engine/dsp/AllEqualFirst.h"
#include "engine/layer/EngineLayer.h"
#include "engine/voice/VoiceAmplifier.h"
#include "engine/voice/VoiceFilterSection.h"
#include "engine/voice/OscillatorRun.h"
#include "engine/voice/VoiceOscillators.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace vorn
{

float renderVoiceSound (EngineLayer& layer, Voice& voice, const float* values,
                        const Bank& bankA, const Bank& bankB, float ampEnvelopeOutput) noexcept
{
    const float noise = drawLayerNoise (layer);
    return renderVoiceSound (layer, voice, values, bankA, bankB, ampEnvelopeOutput, noise);
}

float renderVoiceSound (const EngineLayer& layer, Voice& voice, const float* values,
                        const Bank& bankA, const Bank& bankB, float ampEnvelopeOutput, float noise) noexcept
{
    OscillatorSettings settings;
    makeOscillatorSettings (layer, values, settings);
    return renderVoiceSound (layer, voice, settings, values, bankA, bankB, ampEnvelopeOutput, noise);
}

float renderVoiceSound (const EngineLayer& layer, Voice& voice, const OscillatorSettings& settings, const float* values,
                        const Bank& bankA, const Bank& bankB, float ampEnvelopeOutput, float noise,
                        bool frequenciesHold) noexcept
{
    const float voiceSignal = renderVoiceOscillators (layer, voice, settings, bankA, bankB, noise, frequenciesHold);

    const double rate = layer.subSampleRate();
    const VoiceFilterContext context { values, (float) voice.pitch, rate, layer.smoothingCoefficient * 0.25f };
    const float filtered = filterVoiceSignal (voice, context, voiceSignal);

    return amplifyVoice (voice, filtered, ampEnvelopeOutput, rate);
}

bool filtersRead (int parameter) noexcept
{
    return parameter >= param::filter1On && parameter <= param::filterRouting;
}

namespace
{
// The shaping values of the oscillators in movingGroups as the values' columns (values the control
// pass wrote before this pass, read in place). False where the values offer no columns. columns is
// storage for six; only the moving groups' are made (the rest are not read), so that a run does not
// clear all six first.
bool takeShapingColumns (RunValues& values, std::uint8_t movingGroups, ShapingColumns* columns) noexcept
{
    MovingChunk* const kept = values.keptMovingChunks();
    const std::uint64_t stamp = kept != nullptr ? values.valuesStamp() : 0;
    for (int k = 0; k < 6; ++k)
        if ((movingGroups & (1 << k)) != 0)
        {
            new (columns + k) ShapingColumns;
            if (! values.columns (shapingGroupParameter (k), shapingGroupSize, columns[k].values, columns[k].strides))
                return false;
            columns[k].kept = kept != nullptr ? kept + k : nullptr;
            columns[k].stamp = stamp;
        }
    return true;
}

static_assert (std::is_trivially_copyable_v<OscillatorSettings> && std::is_trivially_destructible_v<OscillatorSettings>);

// The columns of the values the oscillator settings take (oscillatorSettingParameters), read in
// place. False where the values offer no columns.
bool takeSettingColumns (RunValues& values, ValueColumn* columns) noexcept
{
    return values.valueColumns (oscillatorSettingParameters().data(), oscillatorSettingParameterCount, columns);
}

// The oscillators over a run whose settings move, then one run where the settings all choose alike:
// where the values offer columns, the settings' rows and the shaping values taken from them; else
// each sub-sample's settings, shaping row and semitone values gathered. False (nothing rendered,
// settings as they came) where the settings do not choose alike, or where they hold.
bool renderMovingSettingsRun (const EngineLayer& layer, Voice& voice, OscillatorSettings& settings, RunValues& values,
                              const RunHolds& holds, const Bank& bankA, const Bank& bankB, const float* noise, int n,
                              float* signal, float* pitches) noexcept
{
    constexpr int maxN = EngineLayer::maxRunSubSamples;
    if (! holds.settingsMove)
        return false;
    {
        Unmade<ShapingColumns, 6> columnStorage;
        ShapingColumns* const shapingColumns = columnStorage.data();
        ValueColumn settingColumns[oscillatorSettingParameterCount];
        if (takeShapingColumns (values, allShapingGroups, shapingColumns) && takeSettingColumns (values, settingColumns))
        {
            OscillatorSettingRows rows;
            rows.valuesStamp = values.valuesStamp();
            if (! makeOscillatorSettingRows (layer, settings, settingColumns, n, rows))
                return false;
            renderVoiceOscillatorRun (layer, voice, settings, rows, bankA, bankB, noise, n, signal, pitches, shapingColumns,
                                      holds.semitones ? nullptr : rows.semitones);
            makeOscillatorSettings (layer, values.at (n - 1), settings);
            return true;
        }
    }
    // Storage for n settings, each a copy of the first remade from its sub-sample's values (left
    // unconstructed beyond n: no setting up of records the run does not use).
    alignas (OscillatorSettings) unsigned char storage[maxN * sizeof (OscillatorSettings)];
    auto* moving = reinterpret_cast<OscillatorSettings*> (storage);
    float shapingRows[maxN * shapingRowSize];
    float semitones[2 * maxN];
    for (int i = 0; i < n; ++i)
    {
        const float* v = values.at (i);
        new (moving + i) OscillatorSettings (settings);
        if (i > 0)
            makeOscillatorSettings (layer, v, moving[i]);
        if (! settingsChooseAlike (moving[i], moving[0]))
            return false;
        gatherShapingRow (v, moving[i], shapingRows + i * shapingRowSize);
        semitones[2 * i] = moving[i].semitonesA;
        semitones[2 * i + 1] = moving[i].semitonesB;
    }
    renderVoiceOscillatorRun (layer, voice, moving, bankA, bankB, noise, n, signal, pitches, shapingRows, semitones);
    settings = moving[n - 1];
    return true;
}
} // namespace

namespace
{
// The filter sections of the held runs, and of voice's run of n sub-samples if voice is given (its rows
// prepared chunk by chunk into rows by prepareChunk (rows, start)), chunk by chunk side by side where
// their rows step alike; then the held runs' sounds. No run is held after. The runs step in groups of
// four in the order they came, each group as its four lanes would step it alone (two groups side by side
// where filterPreparedRowLaneGroups can). held may be null: no runs held.
template <typename PrepareChunk>
void stepRuns (HeldVoiceRun* heldRuns, Voice* voice, int n, float* signal, FilterSectionRows* rows,
               PrepareChunk&& prepareChunk) noexcept
{
    const int heldCount = heldRuns != nullptr ? heldRuns->count : 0;
    constexpr int chunk = FilterSectionRows::maxSubSamples;
    int longest = voice != nullptr ? n : 0;
    for (int k = 0; k < heldCount; ++k)
        longest = std::max (longest, heldRuns->run (k).n);
    for (int start = 0, c = 0; start < longest; start += chunk, ++c)
    {
        constexpr int most = HeldVoiceRun::maxRuns + 1;
        Voice* voices[most];
        FilterSectionRows* rowSets[most];
        const float* ins[most];
        float* outs[most];
        int count = 0, firstCount = 0;
        // Run k of those that came (the voice's last) in group k / 4.
        const auto add = [&] (Voice& v, FilterSectionRows& r, float* s, int k)
        {
            voices[count] = &v;
            rowSets[count] = &r;
            ins[count] = s;
            outs[count] = s;
            ++count;
            firstCount += k < 4 ? 1 : 0;
        };
        for (int k = 0; k < heldCount; ++k)
            if (auto& run = heldRuns->run (k); start < run.n)
                add (*run.voice, run.rows[c], run.signal + start, k);
        if (voice != nullptr && start < n)
        {
            prepareChunk (*rows, start);
            add (*voice, *rows, signal + start, heldCount);
        }
        filterPreparedRowLaneGroups (voices, rowSets, ins, outs, firstCount, count - firstCount);
    }
    for (int k = 0; k < heldCount; ++k)
    {
        auto& run = heldRuns->run (k);
        amplifyVoiceRun (*run.voice, run.signal, run.ampEnvelopeOutputs, run.n, run.rate, run.out);
    }
    if (heldRuns != nullptr)
        heldRuns->count = 0;
}
} // namespace

void finishHeldVoiceRun (HeldVoiceRun& held) noexcept
{
    stepRuns (&held, nullptr, 0, nullptr, nullptr, [] (FilterSectionRows&, int) {});
}

namespace
{
// renderVoiceSoundRun, holding runs in held where it is given; else the voice's run steps alone.
void renderSound (const EngineLayer& layer, Voice& voice, OscillatorSettings& settings, RunValues& values,
                  const RunHolds& holds, const Bank& bankA, const Bank& bankB, const float* ampEnvelopeOutputs,
                  const float* noise, int n, bool frequenciesHold, float* out, HeldVoiceRun* heldRuns) noexcept
{
    constexpr int maxN = EngineLayer::maxRunSubSamples;
    n = std::clamp (n, 0, maxN);
    if (n == 0)
        return;

    float signal[maxN];
    float pitches[maxN];
    if (holds.oscillators)
    {
        values.at (0);
        renderVoiceOscillatorRun (layer, voice, settings, bankA, bankB, noise, n, frequenciesHold, signal, pitches);
    }
    else if (holds.oscillatorSettings)
    {
        float shapingRows[maxN * shapingRowSize];
        float semitones[2 * maxN];
        Unmade<ShapingColumns, 6> columnStorage;
        ShapingColumns* const shapingColumns = columnStorage.data();
        const bool columns = takeShapingColumns (values, holds.shapingGroups, shapingColumns);
        // The values of the first sub-sample, for the oscillators whose shaping values hold.
        values.at (0);
        if (! columns || ! holds.semitones)
            for (int i = 0; i < n; ++i)
            {
                const float* v = values.at (i);
                if (! columns)
                    gatherShapingRow (v, settings, holds.shapingGroups, shapingRows + i * shapingRowSize);
                semitones[2 * i] = v[param::aTune];
                semitones[2 * i + 1] = v[param::bTune];
            }
        const float* semitoneRun = holds.semitones ? nullptr : semitones;
        if (columns)
            renderVoiceOscillatorColumnRun (layer, voice, settings, bankA, bankB, noise, n, frequenciesHold, signal, pitches,
                                            shapingColumns, semitoneRun, holds.shapingGroups);
        else
            renderVoiceOscillatorRun (layer, voice, settings, bankA, bankB, noise, n, frequenciesHold, signal, pitches,
                                      shapingRows, semitoneRun, holds.shapingGroups);
    }
    else if (! renderMovingSettingsRun (layer, voice, settings, values, holds, bankA, bankB, noise, n, signal, pitches))
    {
        for (int i = 0; i < n; ++i)
        {
            const float* v = values.at (i);
            if (holds.settingsMove && i > 0)
                makeOscillatorSettings (layer, v, settings);
            const bool hold = i == 0 ? frequenciesHold : ! holds.settingsMove;
            signal[i] = renderVoiceOscillators (layer, voice, settings, bankA, bankB, noise[i], hold);
            pitches[i] = (float) voice.pitch;
        }
    }

    // Past the oscillators only the filter section reads the values.
    values.narrowTo (filtersRead);
    const double rate = layer.subSampleRate();
    const float coefficient = layer.smoothingCoefficient * 0.25f;
    if (holds.filters && allEqualFirst (pitches, n) && filterSectionSettled (voice))
    {
        const VoiceFilterContext context { values.at (0), pitches[0], rate, coefficient };
        filterVoiceRun (voice, context, signal, signal, n);
    }
    else
    {
        // Values that move, or glides that have not come to rest: each stretch's sub-samples prepared
        // one after another, then stepped. Such runs are held until there are as many as the filter
        // lanes, then step side by side.
        for (int k = 0; heldRuns != nullptr && k < heldRuns->count; ++k)
            if (heldRuns->run (k).voice == &voice)
                finishHeldVoiceRun (*heldRuns);
        // Where the values offer columns, each chunk's rows are prepared from them together; else sub-sample
        // by sub-sample, the first sub-sample's values serving every row where the filter values hold but
        // their glides have not come to rest.
        constexpr int chunk = FilterSectionRows::maxSubSamples;
        FilterValueColumns columns;
        const bool haveColumns
            = values.columns (param::filter1On, FilterValueColumns::count, columns.values, columns.strides);
        const auto prepareChunk = [&] (FilterSectionRows& rows, int start)
        {
            const int end = std::min (n, start + chunk);
            if (haveColumns)
            {
                prepareFilterRows (voice, columns, pitches + start, start, end - start, rate, coefficient, rows);
                return;
            }
            const float* heldValues = holds.filters ? values.at (0) : nullptr;
            for (int i = start; i < end; ++i)
                prepareFilterRow (voice, { holds.filters ? heldValues : values.at (i), pitches[i], rate, coefficient }, rows);
        };
        if (heldRuns != nullptr && heldRuns->count + 1 < filterLaneCount())
        {
            auto& run = heldRuns->hold();
            for (int start = 0, c = 0; start < n; start += chunk, ++c)
                prepareChunk (run.rows[c], start);
            std::copy (signal, signal + n, run.signal);
            run.voice = &voice;
            run.ampEnvelopeOutputs = ampEnvelopeOutputs;
            run.out = out;
            run.n = n;
            run.rate = rate;
            return;
        }
        FilterSectionRows rows;
        stepRuns (heldRuns, &voice, n, signal, &rows, prepareChunk);
    }

    amplifyVoiceRun (voice, signal, ampEnvelopeOutputs, n, rate, out);
}
} // namespace

void renderVoiceSoundRun (const EngineLayer& layer, Voice& voice, OscillatorSettings& settings, RunValues& values,
                          const RunHolds& holds, const Bank& bankA, const Bank& bankB, const float* ampEnvelopeOutputs,
                          const float* noise, int n, bool frequenciesHold, float* out, HeldVoiceRun& held) noexcept
{
    renderSound (layer, voice, settings, values, holds, bankA, bankB, ampEnvelopeOutputs, noise, n, frequenciesHold, out,
                 &held);
}

void renderVoiceSoundRun (const EngineLayer& layer, Voice& voice, OscillatorSettings& settings, RunValues& values,
                          const RunHolds& holds, const Bank& bankA, const Bank& bankB, const float* ampEnvelopeOutputs,
                          const float* noise, int n, bool frequenciesHold, float* out) noexcept
{
    renderSound (layer, voice, settings, values, holds, bankA, bankB, ampEnvelopeOutputs, noise, n, frequenciesHold, out,
                 nullptr);
}

} // namespace vorn
