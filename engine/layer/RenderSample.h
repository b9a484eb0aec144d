#pragma once

#include "engine/banks/Bank.h"

namespace vorn
{

struct EngineLayer;
struct GlidingRunRows;

/** One output sample of an engine layer: renderSamples for one sample. The tests' sample-by-sample
    reference (oracle) for runs, and RenderSampleBench's single step; the engine renders through
    renderSamples (mixUnisonLayerRun).

    sharedSource is null for layer 0 and layer 0 for the unison layers, which may take layer 0's
    modulation results when both layers allow sharing. bankA and bankB are the banks of oscillators
    A and B; with either missing the voices' modulation still runs but they make no sound.
    Audio thread; no allocation. */
float renderSample (EngineLayer& layer, const Bank* bankA, const Bank* bankB, const EngineLayer* sharedSource) noexcept;

/** Whether the layer's parameter values have settled on their targets, so that renderSamples can
    render more than one sample at once. Pure. */
bool layerCanRenderRun (const EngineLayer& layer) noexcept;

/** numSamples (1 to EngineLayer::maxRunSamples) output samples of an engine layer in a run without
    events, into out[0 .. numSamples-1]; returns how many it rendered. The same results and the same
    end state as that many calls of renderSample, sample after sample, each of four sub-samples.
    In stages, each once per run: a pending voice-mode change (applyVoiceModeChange), parameter
    smoothing where the values have not settled, the C-F tune cache; the plan (the active routes,
    and whether the layer takes layer 0's modulation and route results under unison); the control
    pass (every sounding voice's envelopes, LFOs, random sources and sequencer, and its route
    results, worked out first in the order of the calls); the voices' noise draws, the values the
    effects and displays read; the audio pass (each voice's sound over the whole run,
    renderVoiceSoundRun); then the layer's sum through decimation, DC blocker and output level.
    A layer whose values have not settled (layerCanRenderRun) renders one sample here, and so must
    every layer that takes its shared modulation: a unison layer takes the run of layer 0 rendered
    just before with the same numSamples (mixUnisonLayerRun renders such layers in gliding runs,
    below). Afterwards modulatedValues are those of the last sample; selectRunSample gives another's. */
int renderSamples (EngineLayer& layer, const Bank* bankA, const Bank* bankB, const EngineLayer* sharedSource,
                   int numSamples, float* out) noexcept;

/** renderSamples for a caller that has just asked layerCanRenderRun (its answer in settled), so that
    the values are not compared again. */
int renderSamples (EngineLayer& layer, const Bank* bankA, const Bank* bankB, const EngineLayer* sharedSource,
                   int numSamples, float* out, bool settled) noexcept;

/** A gliding run: a run over which the layer's values still glide. Each sample smooths the values and
    runs the control pass on its own (controlGlidingSample, in the stages and with the results of a
    run of one sample), then the audio pass renders the whole run at once, reading each sub-sample's
    values (finishGlidingRun): the same results as that many runs of one sample, but for the
    oscillators' rounding. Unison layers glide side by side, sample by sample (mixUnisonLayerRun),
    so that a layer taking layer 0's modulation takes it sample by sample as in runs of one.

    glidingRunLength: how many samples (1 to numSamples, at most EngineLayer::maxRunSamples) a gliding
    run may take: up to a sample whose smoothing would start or stop a route. Pure.
    startGlidingRun: a pending voice-mode change, then an empty run; smooths false for a layer whose
    values hold through the run (settled, or holding a glide's means); length the run's samples
    (glidingRunLength's answer), each of which controlGlidingSample then takes.
    controlGlidingSample: the run's next sample up to the audio pass; sharedSource as for
    renderSamples (layer 0, having taken the same sample just before), sharedRows layer 0's rows of
    the run (null with sharedSource), which the layer may read in place until its audio pass.
    finishGlidingRun: the audio pass and output of the samples gathered into out; returns how many.
    sharedSource as for controlGlidingSample, its audio pass of the run rendered just before.
    rows: what the run gathers, one per layer (mixUnisonLayerRun's caller holds them).
    Audio thread; no allocation. */
int glidingRunLength (const EngineLayer& layer, int numSamples) noexcept;
void startGlidingRun (EngineLayer& layer, GlidingRunRows& rows, bool smooths, int length) noexcept;
void controlGlidingSample (EngineLayer& layer, GlidingRunRows& rows, const Bank* bankA, const Bank* bankB,
                           const EngineLayer* sharedSource, const GlidingRunRows* sharedRows) noexcept;
int finishGlidingRun (EngineLayer& layer, const GlidingRunRows& rows, const Bank* bankA, const Bank* bankB,
                      const EngineLayer* sharedSource, float* out) noexcept;

/** Whether glidingRunLength gives the two layers the same answer for every numSamples: every route's
    source target, and its depth's and mute's values and targets, hold the same bits in both, at the
    same smoothing coefficient (unison layers differ only in their detuned parameters). */
bool routesGlideAlike (const EngineLayer& a, const EngineLayer& b) noexcept;

/** Whether the last run, whose rows these are, glided through more than one sample, so that its
    samples' smoothed values differ. */
bool glidedThroughRun (const GlidingRunRows& rows) noexcept;

/** Puts the modulated values of output sample `sample` of the last run into modulatedValues, as
    renderSample would have left them after that sample. glide: the rows of the layer's last run
    where it may have been a gliding run (mixUnisonLayerRun's), else null. */
void selectRunSample (EngineLayer& layer, int sample, const GlidingRunRows* glide = nullptr) noexcept;

/** Whether the layer can only render silence: no voice sounds, every parameter has settled on its
    target, no layer declick runs, and the decimation history and the DC blocker hold zeros. Call it
    after applyVoiceModeChange. Pure. */
bool layerIsSilent (const EngineLayer& layer) noexcept;

/** numSamples calls of renderSample on a silent layer (layerIsSilent) in a block without events, at
    the cost of one: the layer ends in exactly the state the calls would leave, its shared clocks
    (LFOs, sequencer, host position) advanced by every sub-sample, and each call would return the
    value returned here. sharedSource as for renderSample. Audio thread; no allocation. */
float renderSilentSamples (EngineLayer& layer, int numSamples, const EngineLayer* sharedSource) noexcept;

} // namespace vorn
