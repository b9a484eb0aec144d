#pragma once

#include "engine/layer/RenderSample.h"
#include "engine/layer/UnisonLayers.h"

namespace vorn::testing
{
// One output sample of the unison layers in use, mixed to stereo: layer 0 and then the others each
// render one sample (renderSample), which combineUnisonLayers pans, weights and fades. The tests'
// sample-by-sample reference for mixUnisonLayerRun, which the engine renders through.
inline StereoSample mixUnisonLayers (UnisonLayers& layers, UnisonMixState& mix, const Bank* bankA, const Bank* bankB,
                                     float spread, UnisonModulation modulation = UnisonModulation::shareWithLayer0) noexcept
{
    auto& layer0 = layers[0];
    float outputs[maxUnisonLayers] {};
    outputs[0] = renderSample (layer0, bankA, bankB, nullptr);

    const int count = mix.layerCount < maxUnisonLayers ? mix.layerCount : maxUnisonLayers;
    const EngineLayer* shared = modulation == UnisonModulation::shareWithLayer0 ? &layer0 : nullptr;
    for (int i = 1; i < count; ++i)
        outputs[i] = renderSample (layers[(size_t) i], bankA, bankB, shared);

    return combineUnisonLayers (mix, outputs, spread);
}
} // namespace vorn::testing
