#include "engine/layer/VoiceSound.h"

#include "engine/layer/EngineLayer.h"
#include "engine/voice/VoiceAmplifier.h"
#include "engine/voice/VoiceFilterSection.h"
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

namespace
{
// Whether p[1..n) all equal p[0] (as ==: NaN never does), four comparisons per branch.
bool allEqualFirst (const float* p, int n) noexcept
{
    const float first = p[0];
    int i = 1;
    for (; i + 4 <= n; i += 4)
        if (! ((p[i] == first) & (p[i + 1] == first) & (p[i + 2] == first) & (p[i + 3] == first)))
            return false;
    for (; i < n; ++i)
        if (! (p[i] == first))
            return false;
    return true;
}
} // namespace

bool filtersRead (int parameter) noexcept
{
    return parameter >= param::filter1On && parameter <= param::filterRouting;
}

namespace
{
static_assert (std::is_trivially_copyable_v<OscillatorSettings> && std::is_trivially_destructible_v<OscillatorSettings>);

// The oscillators over a run whose settings move: each sub-sample's settings, shaping row and
// semitone values gathered, then one run where the settings all choose alike. False (nothing
// rendered, settings as they came) where they do not, or where they hold.
bool renderMovingSettingsRun (const EngineLayer& layer, Voice& voice, OscillatorSettings& settings, RunValues& values,
                              RunHolds holds, const Bank& bankA, const Bank& bankB, const float* noise, int n,
                              float* signal, float* pitches) noexcept
{
    constexpr int maxN = EngineLayer::maxRunSubSamples;
    if (! holds.settingsMove)
        return false;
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

void renderVoiceSoundRun (const EngineLayer& layer, Voice& voice, OscillatorSettings& settings, RunValues& values,
                          RunHolds holds, const Bank& bankA, const Bank& bankB, const float* ampEnvelopeOutputs,
                          const float* noise, int n, bool frequenciesHold, float* out) noexcept
{
    HeldVoiceRun held;
    renderVoiceSoundRun (layer, voice, settings, values, holds, bankA, bankB, ampEnvelopeOutputs, noise, n,
                         frequenciesHold, out, held);
    finishHeldVoiceRun (held);
}

void finishHeldVoiceRun (HeldVoiceRun& held) noexcept
{
    if (held.voice == nullptr)
        return;
    constexpr int chunk = FilterSectionRows::maxSubSamples;
    for (int start = 0, c = 0; start < held.n; start += chunk, ++c)
        filterPreparedRows (*held.voice, held.rows[c], held.signal + start, held.signal + start);
    amplifyVoiceRun (*held.voice, held.signal, held.ampEnvelopeOutputs, held.n, held.rate, held.out);
    held.voice = nullptr;
}

void renderVoiceSoundRun (const EngineLayer& layer, Voice& voice, OscillatorSettings& settings, RunValues& values,
                          RunHolds holds, const Bank& bankA, const Bank& bankB, const float* ampEnvelopeOutputs,
                          const float* noise, int n, bool frequenciesHold, float* out, HeldVoiceRun& held) noexcept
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
        for (int i = 0; i < n; ++i)
        {
            const float* v = values.at (i);
            gatherShapingRow (v, settings, shapingRows + i * shapingRowSize);
            semitones[2 * i] = v[param::aTune];
            semitones[2 * i + 1] = v[param::bTune];
        }
        renderVoiceOscillatorRun (layer, voice, settings, bankA, bankB, noise, n, frequenciesHold, signal, pitches,
                                  shapingRows, holds.semitones ? nullptr : semitones);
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

    const double rate = layer.subSampleRate();
    const float coefficient = layer.smoothingCoefficient * 0.25f;
    if (holds.filters && allEqualFirst (pitches, n))
    {
        const VoiceFilterContext context { values.at (0), pitches[0], rate, coefficient };
        filterVoiceRun (voice, context, signal, signal, n);
    }
    else
    {
        // Values that move: each stretch's sub-samples prepared one after another, then stepped. The
        // first such run waits for the next, whose stretches then step beside its own.
        if (held.voice == &voice)
            finishHeldVoiceRun (held);
        constexpr int chunk = FilterSectionRows::maxSubSamples;
        const auto prepareRows = [&] (FilterSectionRows& rows, int start)
        {
            for (int i = start; i < std::min (n, start + chunk); ++i)
                prepareFilterRow (voice, { values.at (i), pitches[i], rate, coefficient }, rows);
        };
        if (held.voice == nullptr)
        {
            for (int start = 0, c = 0; start < n; start += chunk, ++c)
                prepareRows (held.rows[c], start);
            std::copy (signal, signal + n, held.signal);
            held.voice = &voice;
            held.ampEnvelopeOutputs = ampEnvelopeOutputs;
            held.out = out;
            held.n = n;
            held.rate = rate;
            return;
        }
        FilterSectionRows rows;
        for (int start = 0, c = 0; start < n; start += chunk, ++c)
        {
            prepareRows (rows, start);
            if (start < held.n)
                filterPreparedRowPair (*held.voice, held.rows[c], held.signal + start, held.signal + start, voice,
                                       rows, signal + start, signal + start);
            else
                filterPreparedRows (voice, rows, signal + start, signal + start);
        }
        for (int start = n, c = (n + chunk - 1) / chunk; start < held.n; start += chunk, ++c)
            filterPreparedRows (*held.voice, held.rows[c], held.signal + start, held.signal + start);
        amplifyVoiceRun (*held.voice, held.signal, held.ampEnvelopeOutputs, held.n, held.rate, held.out);
        held.voice = nullptr;
    }

    amplifyVoiceRun (voice, signal, ampEnvelopeOutputs, n, rate, out);
}

} // namespace vorn
