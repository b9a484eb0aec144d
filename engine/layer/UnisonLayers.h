#pragma once

#include "engine/banks/Bank.h"
#include "engine/layer/EngineLayer.h"
#include "engine/layer/GlidingRunRows.h"
#include "engine/layer/OutputFrame.h"
#include "engine/layer/UnisonMixState.h"

#include <array>

namespace vorn
{

// Unison: one, two or seven copies of the whole engine play at once, detuned against each other,
// placed in the stereo field and mixed. Layer 0 is the main engine; the others are preallocated and
// become plain copies of layer 0 when they join. Audio thread (and prepareToPlay), no allocation.

inline constexpr int maxUnisonLayers = 7;
using UnisonLayers = std::array<EngineLayer, maxUnisonLayers>;
/** What each layer's gliding run gathers (scratch between a run's samples and its audio pass, read
    by selectRunSample after it). Large: held on the heap, beside the layers. */
using UnisonGlidingRuns = std::array<GlidingRunRows, maxUnisonLayers>;

/** Detune factor of the seven layers, times the detune in cents (layer 3 stays in tune). */
inline constexpr std::array<float, maxUnisonLayers> unisonDetuneOffsets {
    -1.0f, -13.0f / 21.0f, -1.0f / 3.0f, 0.0f, 1.0f / 3.0f, 13.0f / 21.0f, 1.0f
};

/** The parameters that the unison detune moves per layer: the six oscillators' semitones, in index order. */
inline constexpr std::array<int, 6> unisonDetunedParameters {
    param::aTune, param::bTune, param::cTune, param::dTune, param::eTune, param::fTune
};

/** The number of layers that a `unisonVoices` value selects: 1 below 0.5, 2 below 1.5, else 7. */
int unisonLayerCount (float unisonVoices) noexcept;

/** Layer i's place among count layers: its detune factor, its pan (-1 left .. +1 right) and its
    weight in the mix. One layer: no detune, centre, weight 1. */
float unisonDetuneFactor (int count, int layer) noexcept;
float unisonPan (int count, int layer) noexcept;
float unisonWeight (int count, int layer) noexcept;

/** Follows a new layer count: layers that join become copies of layer 0 (held notes play on in
    them), layers that leave simply stop, and the mix fades from its last sample. Nothing when count
    is the count in use. */
void setUnisonLayerCount (UnisonLayers& layers, UnisonMixState& mix, int count) noexcept;

/** Layer i's targets with the unison detune: with more than one layer each of the six semitone
    parameters moves by the layer's factor times `unisonDetune` cents, kept within its range. The
    snapshot holds the block's 343 parameter values. */
void applyUnisonDetune (EngineLayer& layer, int index, int count, const float* snapshot) noexcept;

/** What a unison layer takes over from layer 0 every block and before every MIDI event: contours,
    LFO and sequence tables, polyphony and bend range, the C-F banks, tempo and host position. */
void shareBlockState (EngineLayer& layer, const EngineLayer& layer0) noexcept;

/** How the unison layers come by their envelopes, LFOs and sequencer. The engine always shares:
    layers that may share take layer 0's results. computeInEveryLayer is a test seam only: it computes
    them in every layer, which the unison tests compare with sharing to show the result is the same. */
enum class UnisonModulation
{
    shareWithLayer0,
    computeInEveryLayer // test seam
};

/** Up to numSamples (at most EngineLayer::maxRunSamples) output samples of the layers in use, mixed
    to stereo, into out, as rendering and mixing them sample after sample (renderSample,
    combineUnisonLayers) would give them: layer 0 and then the others each render the run
    (renderSamples), and combineUnisonLayers mixes each sample. Returns how many were rendered (at
    least 1): a run needs every layer's values settled (layerCanRenderRun) or nearly settled
    (layerCanHoldGlide: such a layer's run holds each gliding value at its mean over the run, within
    2^-24 of its range of the sample-by-sample glide); where a layer's values still glide, all layers
    render a gliding run (startGlidingRun), sample by sample side by side up to the audio pass, into
    glides. Each layer then holds the modulated values of the last sample; selectRunSample, given
    glides[0], gives layer 0 those of another. */
int mixUnisonLayerRun (UnisonLayers& layers, UnisonMixState& mix, UnisonGlidingRuns& glides, const Bank* bankA,
                       const Bank* bankB, float spread, int numSamples, StereoSample* out,
                       UnisonModulation modulation = UnisonModulation::shareWithLayer0) noexcept;

/** The mix of one output sample of the layers in use (outputs holds one value per layer in use):
    the spread glide, panning and weighting, and the running fade. */
StereoSample combineUnisonLayers (UnisonMixState& mix, const float* outputs, float spread) noexcept;

/** Whether the mix stands still: no fade runs and the smoothed spread has reached spread. Then
    every output sample of the same layer outputs mixes to the same stereo sample. */
bool unisonMixSettled (const UnisonMixState& mix, float spread) noexcept;

} // namespace vorn
