#include "engine/layer/UnisonLayers.h"

#include "engine/layer/EngineLayerMidi.h"
#include "engine/layer/HeldGlideRun.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/layer/RenderSample.h"

#include <cmath>

namespace vorn
{

namespace
{
constexpr int middleOfSeven = 3;
constexpr float middleWeight = 1.4f;
} // namespace

int unisonLayerCount (float unisonVoices) noexcept
{
    if (unisonVoices < 0.5f)
        return 1;
    if (unisonVoices < 1.5f)
        return 2;
    return maxUnisonLayers;
}

float unisonDetuneFactor (int count, int layer) noexcept
{
    if (count == 2)
        return layer == 0 ? -1.0f : 1.0f;
    if (count == maxUnisonLayers && layer >= 0 && layer < maxUnisonLayers)
        return unisonDetuneOffsets[(size_t) layer];
    return 0.0f;
}

float unisonPan (int count, int layer) noexcept
{
    if (count <= 1 || layer < 0)
        return 0.0f;
    if (layer == 0)
        return -1.0f;
    if (count == 2)
        return 1.0f;
    return (float) layer / 3.0f - 1.0f;
}

float unisonWeight (int count, int layer) noexcept
{
    return (count == maxUnisonLayers && layer == middleOfSeven) ? middleWeight : 1.0f;
}

void setUnisonLayerCount (UnisonLayers& layers, UnisonMixState& mix, int count) noexcept
{
    count = count < 1 ? 1 : (count > maxUnisonLayers ? maxUnisonLayers : count);
    if (count == mix.layerCount)
        return;

    // Plain assignment of a trivially copyable record: voices, notes, parameters, filters, declick
    // and decimation state all carry on in the new layer exactly as in layer 0.
    for (int i = mix.layerCount; i < count; ++i)
        layers[(size_t) i] = layers[0];

    mix.layerCount = count;
    mix.startFade();
}

void applyUnisonDetune (EngineLayer& layer, int index, int count, const float* snapshot) noexcept
{
    if (count <= 1)
        return;

    const float cents = snapshot[param::unisonDetune];
    const float factor = unisonDetuneFactor (count, index);
    for (const int p : unisonDetunedParameters)
    {
        const auto& info = parameterTable[(size_t) p];
        const float v = snapshot[p] + factor * cents / 100.0f;
        // Through the normalised range, as a host-side parameter value would be.
        const float clamped = v < info.min ? info.min : (v > info.max ? info.max : v);
        float t = (clamped - info.min) / (info.max - info.min);
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        layer.targetValues[(size_t) p] = info.min + (info.max - info.min) * t;
    }
}

void shareBlockState (EngineLayer& layer, const EngineLayer& layer0) noexcept
{
    layer.contours = layer0.contours;
    layer.lfoTables = layer0.lfoTables;
    layer.sequenceTable = layer0.sequenceTable;
    configure (layer, layer0.maxPolyphony, layer0.pitchBendRange);
    layer.extraBanks = layer0.extraBanks;
    layer.hostTempo = layer0.hostTempo;
    layer.ppqPosition = layer0.ppqPosition;
    layer.ppqValid = layer0.ppqValid;
    layer.hostPlaying = layer0.hostPlaying;
}

int mixUnisonLayerRun (UnisonLayers& layers, UnisonMixState& mix, UnisonGlidingRuns& glides, const Bank* bankA,
                       const Bank* bankB, float spread, int numSamples, StereoSample* out,
                       UnisonModulation modulation) noexcept
{
    const int count = mix.layerCount < maxUnisonLayers ? mix.layerCount : maxUnisonLayers;
    int n = numSamples < 1 ? 1 : (numSamples > EngineLayer::maxRunSamples ? EngineLayer::maxRunSamples : numSamples);
    // Each layer's settledness is tested once, here, and handed to its render. A layer whose values
    // have nearly arrived renders the run on held values (HeldGlideRun); one still far from its
    // targets glides through the run sample by sample (a gliding run), and then all layers do, side
    // by side, so that those taking layer 0's modulation take each of its samples.
    const int used = count > 1 ? count : 1;
    bool settled[maxUnisonLayers] {};
    bool holdsGlide[maxUnisonLayers] {};
    bool gliding = false;
    // The layer whose routes set the run's length last: a layer whose routes glide alike ends no
    // earlier (its answer would be that length), so it is not asked again.
    const EngineLayer* lengthSetBy = nullptr;
    for (int i = 0; i < used; ++i)
    {
        settled[i] = layerCanRenderRun (layers[(size_t) i]);
        holdsGlide[i] = ! settled[i] && layerCanHoldGlide (layers[(size_t) i]);
        if (! settled[i] && ! holdsGlide[i])
        {
            gliding = true;
            if (lengthSetBy != nullptr && routesGlideAlike (*lengthSetBy, layers[(size_t) i]))
                continue;
            n = glidingRunLength (layers[(size_t) i], n);
            lengthSetBy = &layers[(size_t) i];
        }
    }
    // A run of one sample smooths as usual (its mean would be its value).
    const bool holding = n > 1;
    for (int i = 0; i < used; ++i)
        if (holding && holdsGlide[i])
        {
            holdGlideForRun (layers[(size_t) i], n);
            settled[i] = true;
        }

    float outputs[maxUnisonLayers][EngineLayer::maxRunSamples] {};
    auto& layer0 = layers[0];
    const EngineLayer* shared = modulation == UnisonModulation::shareWithLayer0 ? &layer0 : nullptr;
    if (gliding)
    {
        for (int i = 0; i < used; ++i)
            startGlidingRun (layers[(size_t) i], glides[(size_t) i], ! settled[i], n);
        for (int s = 0; s < n; ++s)
            for (int i = 0; i < used; ++i)
                controlGlidingSample (layers[(size_t) i], glides[(size_t) i], bankA, bankB, i == 0 ? nullptr : shared,
                                      i == 0 || shared == nullptr ? nullptr : &glides[0]);
        for (int i = 0; i < used; ++i)
            finishGlidingRun (layers[(size_t) i], glides[(size_t) i], bankA, bankB, i == 0 ? nullptr : shared, outputs[i]);
    }
    else
    {
        for (int i = 0; i < used; ++i)
            glides[(size_t) i].gathered = 0; // the run did not glide
        renderSamples (layer0, bankA, bankB, nullptr, n, outputs[0], settled[0]);
        for (int i = 1; i < count; ++i)
            renderSamples (layers[(size_t) i], bankA, bankB, shared, n, outputs[i], settled[i]);
    }
    // Only now: the layers after layer 0 compare their values with its values of the run.
    for (int i = 0; i < used; ++i)
        if (holding && holdsGlide[i])
            finishHeldGlideRun (layers[(size_t) i]);

    for (int k = 0; k < n; ++k)
    {
        float sample[maxUnisonLayers] {};
        for (int i = 0; i < count; ++i)
            sample[i] = outputs[i][k];
        out[k] = combineUnisonLayers (mix, sample, spread);
    }
    return n;
}

StereoSample combineUnisonLayers (UnisonMixState& mix, const float* outputs, float spread) noexcept
{
    mix.smoothedSpread += (spread - mix.smoothedSpread) * mix.spreadCoefficient;

    const float x0 = outputs[0];
    float left = x0;
    float right = x0;

    const int count = mix.layerCount < maxUnisonLayers ? mix.layerCount : maxUnisonLayers;
    if (count > 1)
    {
        // Layer 0 sits at the left end of the field, panned by -spread.
        const float e = mix.smoothedSpread;
        left = x0 * (1.0f + e);
        right = x0 * (1.0f - e);
        float totalWeight = 1.0f;

        for (int i = 1; i < count; ++i)
        {
            const float xi = outputs[i];
            const float w = unisonWeight (count, i);
            totalWeight += w;
            const float l = unisonPan (count, i) * e;
            left += xi * w * (1.0f - l);
            right += xi * w * (1.0f + l);
        }
        left /= totalWeight;
        right /= totalWeight;
    }

    // A change of the layer count or a panic fades from the last mixed sample.
    if (mix.fadeRemaining > 0)
    {
        const float g = (float) mix.fadeRemaining / (float) mix.fadeLength;
        mix.fadeRemaining -= 1;
        left = g * mix.fadeFromLeft + (1.0f - g) * left;
        right = g * mix.fadeFromRight + (1.0f - g) * right;
    }

    mix.lastLeft = left;
    mix.lastRight = right;
    return { left, right };
}

bool unisonMixSettled (const UnisonMixState& mix, float spread) noexcept
{
    // The spread glide then adds (+0) x coefficient, which leaves it as it is.
    return mix.fadeRemaining <= 0 && spread == mix.smoothedSpread && std::isfinite (spread)
        && std::isfinite (mix.spreadCoefficient);
}

} // namespace vorn
