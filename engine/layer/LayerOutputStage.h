#pragma once

namespace vorn
{

struct EngineLayer;

/** Starts the layer's 3 ms crossfade from its last sub-sample output (structural changes, voice-mode
    and polyphony changes, content changes). */
void startLayerDeclick (EngineLayer& layer) noexcept;

/** After all voices of a sub-sample: the layer declick blends the sum from the crossfade's start
    value, then the sub-sample becomes the layer's last output and enters the decimation history.
    A sum that is not finite enters as 0, so that one bad sub-sample cannot stay in the decimation
    and DC-blocker state. */
void pushLayerSubSample (EngineLayer& layer, float sum) noexcept;

/** Once per output sample, after its four sub-samples: the 263-tap decimation, the 8 Hz DC blocker
    and the output level (the smoothed `gain`, in dB). Returns the layer's output sample. */
float finishLayerOutputSample (EngineLayer& layer) noexcept;

/** numSamples (up to EngineLayer::maxRunSamples) output samples from their sub-samples' sums
    (four per sample, in order) into out: what pushLayerSubSample four times and
    finishLayerOutputSample give per sample, bit for bit, with the decimations side by side. */
void finishLayerOutputRun (EngineLayer& layer, const float* subSampleSums, int numSamples, float* out) noexcept;

/** The same with each output sample's own level (gainDbs[k] for sample k, in dB), for a run whose
    smoothed values glide. */
void finishLayerOutputRun (EngineLayer& layer, const float* subSampleSums, int numSamples, const float* gainDbs,
                           float* out) noexcept;

/** The decimation's output for a history read newest first (newestFirst[j], j < 263, meets taps[j]):
    the wide path (eight sums in fused multiply-adds) where the instruction level fuses them, else the
    portable one (SSE2). Each path sums in one fixed order. For the tests, which compare the two
    paths through it; finishLayerOutputRun decimates its samples four at a time. */
float decimateNewestFirst (const float* taps, const float* newestFirst) noexcept;

} // namespace vorn
