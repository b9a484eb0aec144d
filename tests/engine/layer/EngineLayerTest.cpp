/*
 * Pins down the engine layer as plain data and as a signal path. The tests write the layer's
 * fields directly instead of sending MIDI, then compare them with literal values or with closed
 * formulas. expectInitialVoice defines the silent voice that construction, prepare, reset and
 * Voice::reset must all reach. For sound there are two drivers, runOutputStage with a synthetic
 * signal and renderOutputSample with the active voices. Both push four sub-samples and then finish
 * one output sample, an order the delay and level checks count on.
 */
#include "engine/layer/EngineLayer.h"
#include "engine/modulation/EnvelopeParameters.h"
#include "engine/layer/LayerOutputStage.h"
#include "engine/voice/VoiceAmplifier.h"
#include "engine/layer/VoiceSound.h"
#include "engine/dsp/RandomSource.h"
#include "engine/parameters/ParameterSmoothing.h"

#include "tests/engine/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <type_traits>
#include <vector>

namespace
{
namespace param = vorn::param;
using soundtest::pi;
using soundtest::twoPi;
using vorn::EngineLayer;
using Complex = std::complex<double>;

// Stops the build when a member with its own copy or destructor, such as std::vector or
// std::shared_ptr, is added. Copying a layer in mid-sound, as the last test does, then stays a
// plain copy of its bytes.
static_assert (std::is_trivially_copyable_v<EngineLayer>);
static_assert (std::is_trivially_copyable_v<vorn::Voice>);

// Compares with literals, not with a fresh Voice, so a changed default shows up as well as an
// incomplete reset. It samples fields from the nested structures; a new field needs its own line
// here.
void expectInitialVoice (const vorn::Voice& v)
{
    EXPECT_EQ (v.note, -1);
    EXPECT_EQ (v.channel, 1);
    EXPECT_FALSE (v.gate);
    // The seed must not be zero: a xorshift generator that starts at zero stays there.
    EXPECT_EQ (v.randomState, 0x6d2b79f5u);
    EXPECT_EQ (v.lastStepCounter, std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE (v.stepFires);
    EXPECT_FALSE (v.tieContinues);
    EXPECT_EQ (v.ampEnvelope.stage, 0);
    EXPECT_EQ (v.modEnvelope.level, 0.0f);
    EXPECT_EQ (v.phaseA, 0.0);
    EXPECT_EQ (v.extraPhases[3], 0.0);
    EXPECT_EQ (v.declickRemaining, 0);
    EXPECT_EQ (v.routingMix, 0.0f);
    EXPECT_EQ (v.age, 0u);
    for (const auto* f : { &v.filter1, &v.filter2Serial, &v.filter2Parallel })
    {
        // The whole weight sits on the first filter type, so the weights sum to 1 from the start.
        EXPECT_EQ (f->typeWeights[0], 1.0f);
        EXPECT_EQ (f->typeWeights[1], 0.0f);
        EXPECT_EQ (f->cutoff, 1000.0f);
        EXPECT_EQ (f->amount, 0.0f);
        EXPECT_FALSE (f->initialized);
        EXPECT_EQ (f->stages[0].s1, 0.0);
    }
    for (const auto& c : v.mipCaches)
    {
        // No real frequency or sync is negative, so an unused entry cannot be mistaken for a
        // computed one. The 1.0e9 semitones of the pitch cache below serve in the same way.
        EXPECT_EQ (c.frequency, -1.0);
        EXPECT_EQ (c.sync, -1.0f);
        EXPECT_EQ (c.level, 0.0f);
    }
    EXPECT_EQ (v.pitchCache.pitchWithBend, 1.0e9);
    EXPECT_EQ (v.pitchCache.semitonesA, 1.0e9);
    EXPECT_EQ (v.pitchCache.frequencyB, 0.0);
}

TEST (EngineLayerTest, ConstructionTakesTheDefaults)
{
    auto layer = std::make_unique<EngineLayer>();
    for (int i = 0; i < vorn::parameterCount; ++i)
    {
        const float d = vorn::parameterTable[(size_t) i].defaultValue;
        // Target, smoothed and modulated value start out equal, so nothing ramps after
        // construction. The ASSERT stops at the first parameter that differs and prints its index.
        ASSERT_EQ (layer->currentValues[(size_t) i], d) << i;
        ASSERT_EQ (layer->targetValues[(size_t) i], d) << i;
        ASSERT_EQ (layer->modulatedValues[(size_t) i], d) << i;
    }
    for (const auto& v : layer->voices)
        expectInitialVoice (v);

    EXPECT_EQ (layer->sampleRate, 48000.0);
    EXPECT_EQ (layer->dcCoefficient, (float) std::exp (-2.0 * pi * 8.0 / 48000.0));
    // 240 samples are 5 ms at 48 kHz, the time in which the one-pole smoothing covers 1 - 1/e of
    // the way to its target.
    EXPECT_EQ (layer->smoothingCoefficient, (float) (1.0 - std::exp (-1.0 / 240.0)));
    // 48000 x 0.32 = 15360 steps, which is 80 ms counted in sub-samples (0.08 x 192000). This
    // coefficient belongs to the sub-sample rate, the one above to the output rate.
    EXPECT_EQ (layer->slowCoefficient, (float) (1.0 - std::exp (-1.0 / (48000.0 * 0.32))));
    // An impossible gain as the cache key: the first output sample finds a different value in the
    // parameter and computes the factor anew.
    EXPECT_EQ (layer->cachedGainDb, 1.0e9f);
    EXPECT_EQ (layer->cachedGain, 1.0f);
    EXPECT_EQ (layer->cachedTunes[2], 1.0e9f);
    EXPECT_EQ (layer->maxPolyphony, 8);
    EXPECT_EQ (layer->pitchBendRange, 2);
    EXPECT_EQ (layer->hostTempo, 120.0);
    EXPECT_EQ (layer->layerSeed, 1234567u);
    EXPECT_EQ (layer->sequenceRevision, 1);
    EXPECT_EQ (layer->voiceCounter, 0u);
    EXPECT_FALSE (layer->unisonActive);
    EXPECT_EQ (layer->extraBanks[0], nullptr);
    EXPECT_FALSE (layer->contours[1].enabled);
    EXPECT_EQ (layer->contours[1].count, 2);
    EXPECT_EQ (layer->contours[1].points[1].x, 1.0f);
    for (const auto& table : layer->lfoTables)
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ (table[(size_t) i], (float) std::sin (twoPi * i / 32.0));
    EXPECT_EQ (layer->sequenceTable[5], 0.0f);
    EXPECT_EQ (layer->decimationIndex, 0);
}

// Dirties one field of each kind of state, prepares at another rate and then checks three groups:
// coefficients derived from the rate, state that is cleared, and settings that survive.
TEST (EngineLayerTest, PrepareSetsTheRateAndStartsSilentAndSettled)
{
    auto layer = std::make_unique<EngineLayer>();
    // The values set here differ from the defaults, so both a forgotten reset and an unwanted one
    // would show.
    layer->maxPolyphony = 4;
    layer->sequenceRevision = 9;
    layer->cachedGain = 0.5f;
    layer->targetValues[param::voiceMode] = 2.0f;
    layer->targetValues[param::aLevel] = 0.3f;
    layer->voices[3].note = 60;
    // Starting the envelope is what makes a voice active; a note number alone does not.
    layer->voices[3].ampEnvelope.startFromZero();
    layer->noteStamps[2][64] = 5;
    layer->noteCounter = 7;
    layer->voiceCounter = 11;
    layer->bendAmount[4] = 0.5f;
    layer->sustainHeld[0] = true;
    layer->decimationHistory[17] = 1.0f;
    layer->decimationIndex = 40;
    layer->outputFilterState = { 0.2f, 0.1f };
    layer->layerSeed = 99u;
    layer->cachedTunes[1] = 3.0f;
    layer->lastOutput = 0.4f;
    layer->declickRemaining = 100;

    layer->prepare (96000.0);

    EXPECT_EQ (layer->sampleRate, 96000.0);
    EXPECT_EQ (layer->subSampleRate(), 384000.0);
    EXPECT_EQ (layer->dcCoefficient, (float) std::exp (-2.0 * pi * 8.0 / 96000.0));
    EXPECT_EQ (layer->smoothingCoefficient, (float) (1.0 - std::exp (-1.0 / 480.0)));
    // Checked against the written-out formula and against the shared helper, so neither can change
    // without the other.
    EXPECT_EQ (layer->smoothingCoefficient, vorn::parameterSmoothingCoefficient (96000.0));
    EXPECT_EQ (layer->slowCoefficient, (float) (1.0 - std::exp (-1.0 / (0.08 * 384000.0))));
    EXPECT_EQ (layer->slowCoefficient, vorn::randomSmoothCoefficient (96000.0));
    EXPECT_EQ (layer->cachedTunes[1], 1.0e9f);
    EXPECT_EQ (layer->cachedGainDb, 1.0e9f);
    expectInitialVoice (layer->voices[3]);
    EXPECT_EQ (layer->noteStamps[2][64], 0u);
    EXPECT_EQ (layer->noteCounter, 0u);
    EXPECT_EQ (layer->voiceCounter, 0u);
    EXPECT_EQ (layer->bendAmount[4], 0.0f);
    EXPECT_FALSE (layer->sustainHeld[0]);
    EXPECT_EQ (layer->decimationHistory[17], 0.0f);
    EXPECT_EQ (layer->decimationIndex, 0);
    EXPECT_EQ (layer->outputFilterState[1], 0.0f);
    // The seed returns to its default here, whereas reset() keeps it; the same holds for the note
    // and voice counters, which go back to zero.
    EXPECT_EQ (layer->layerSeed, 1234567u);
    // The targets are adopted at once: mode 2.0 becomes 2 and aLevel jumps to 0.3. Without this
    // the first rendered sample would see a voice-mode change and the levels would glide in from
    // their old values.
    EXPECT_EQ (layer->currentVoiceMode, 2);
    EXPECT_EQ (layer->currentValues[param::aLevel], 0.3f);
    EXPECT_EQ (layer->lastOutput, 0.0f);
    EXPECT_EQ (layer->declickRemaining, 0);

    // Left alone.
    EXPECT_EQ (layer->maxPolyphony, 4);
    EXPECT_EQ (layer->sequenceRevision, 9);
    // The old factor may stay because its key, cachedGainDb, has just been invalidated.
    EXPECT_EQ (layer->cachedGain, 0.5f);
    EXPECT_EQ (layer->targetValues[param::aLevel], 0.3f);
}

// reset() clears what sounds or is held: voices, keys, controllers, filter history and displays.
// Unlike prepare() it leaves the counters, the current voice mode, the smoothed values and the
// seed alone.
TEST (EngineLayerTest, ResetSilencesAtOnceAndKeepsCountersAndSettings)
{
    auto layer = std::make_unique<EngineLayer>();
    layer->voices[0].note = 60;
    layer->voices[0].ampEnvelope.startFromZero();
    layer->noteHeld[0][60] = true;
    layer->noteVelocities[0][60] = 0.5f;
    layer->modWheel[3] = 1.0f;
    layer->channelPressure[3] = 1.0f;
    layer->bendSemitones[3] = 2.0f;
    layer->decimationHistory[0] = 1.0f;
    layer->declickRemaining = 30;
    layer->lfo2Display = 0.7f;
    layer->envelope2Display = 0.7f;
    layer->noteCounter = 3;
    layer->voiceCounter = 4;
    layer->currentVoiceMode = 1;
    layer->currentValues[param::aLevel] = 0.1f;
    layer->layerSeed = 42u;

    layer->reset();

    expectInitialVoice (layer->voices[0]);
    EXPECT_FALSE (layer->noteHeld[0][60]);
    EXPECT_EQ (layer->noteVelocities[0][60], 0.0f);
    EXPECT_EQ (layer->modWheel[3], 0.0f);
    EXPECT_EQ (layer->channelPressure[3], 0.0f);
    EXPECT_EQ (layer->bendSemitones[3], 0.0f);
    EXPECT_EQ (layer->decimationHistory[0], 0.0f);
    EXPECT_EQ (layer->declickRemaining, 0);
    EXPECT_EQ (layer->lfo2Display, 0.0f);
    EXPECT_EQ (layer->envelope2Display, 0.0f);

    EXPECT_EQ (layer->noteCounter, 3u);
    EXPECT_EQ (layer->voiceCounter, 4u);
    EXPECT_EQ (layer->currentVoiceMode, 1);
    // The target still holds the default, so 0.1 surviving shows that reset() does not settle the
    // smoothed values.
    EXPECT_EQ (layer->currentValues[param::aLevel], 0.1f);
    EXPECT_EQ (layer->layerSeed, 42u);
}

// Changes the voice's own fields and one or more in the nested filter, cache and envelope
// structures, so a reset that skips one of these is caught.
TEST (EngineLayerTest, VoiceResetRestoresTheInitialState)
{
    vorn::Voice v;
    v.note = 12;
    v.channel = 9;
    v.filter1.cutoff = 5.0f;
    v.filter2Parallel.initialized = true;
    v.mipCaches[4].level = 3.0f;
    v.pitchCache.semitonesA = 2.0;
    v.ampEnvelope.startFromZero();
    v.randomState = 1u;
    v.lastStepCounter = 5;
    v.stepFires = false;
    v.age = 77;
    v.reset();
    expectInitialVoice (v);
}

TEST (EngineLayerTest, DecimationTapsAreAUnityGainLinearPhaseLowPass)
{
    auto layer = std::make_unique<EngineLayer>();
    const auto& taps = layer->decimationTaps;

    const double sum = std::accumulate (taps.begin(), taps.end(), 0.0);
    EXPECT_NEAR (sum, 1.0, 1.0e-6);

    // Mirrored taps give linear phase, and the centre of gravity is then the delay: (263 - 1) / 2
    // = 131 sub-samples for every frequency.
    double centroid = 0.0;
    for (int j = 0; j < 263; ++j)
    {
        EXPECT_NEAR (taps[(size_t) j], taps[(size_t) (262 - j)], 1.0e-8) << j;
        centroid += j * (double) taps[(size_t) j];
    }
    EXPECT_NEAR (centroid / sum, 131.0, 1.0e-4);
    EXPECT_EQ (vorn::DecimationFilter::groupDelay, 131);

    // Response over frequency, as a fraction of the sub-sample rate.
    const auto gain = [&] (double f)
    {
        // Sums the taps against a rotating phasor, which is the filter's frequency response at f
        // cycles per sub-sample.
        Complex h {};
        for (int j = 0; j < 263; ++j)
            h += (double) taps[(size_t) j] * std::polar (1.0, -twoPi * f * j);
        return std::abs (h);
    };
    for (double f = 0.0; f <= 0.0875; f += 0.0025) // up to 0.35 of the output rate
        EXPECT_NEAR (soundtest::decibels (gain (f)), 0.0, 0.01) << f;
    // At 48 kHz output this is 0.105 x 192000 = 20160 Hz, where the response has fallen to half,
    // about -6 dB.
    EXPECT_NEAR (gain (0.105), 0.5, 0.01); // the cutoff, 0.42 of the output rate
    // Keeping one sub-sample in four folds everything above 0.125 (24 kHz at 48 kHz output) back
    // into the audible range, so it has to be gone before that.
    for (double f = 0.125; f <= 0.5; f += 0.001) // above the output Nyquist frequency
        EXPECT_LT (soundtest::decibels (gain (f)), -70.0) << f;
}

// Feeds sub-samples through the layer output stage, four per output sample.
std::vector<float> runOutputStage (EngineLayer& layer, const std::function<float (int)>& subSample, int outputSamples)
{
    std::vector<float> out ((size_t) outputSamples);
    for (int k = 0; k < outputSamples; ++k)
    {
        // The index runs on across output samples, so a test can address one sub-sample by its
        // absolute number.
        for (int s = 0; s < 4; ++s)
            vorn::pushLayerSubSample (layer, subSample (4 * k + s));
        out[(size_t) k] = vorn::finishLayerOutputSample (layer);
    }
    return out;
}

// The high-pass (1 - z^-1) / (1 - a z^-1), evaluated on the unit circle: zero at DC, close to 1
// well above 8 Hz. It runs at the output rate, after the decimation.
Complex dcBlockerResponse (double frequency, double sampleRate)
{
    // Rounded to float first because the layer stores its coefficient as a float.
    const double a = (double) (float) std::exp (-2.0 * pi * 8.0 / sampleRate);
    const Complex z = std::polar (1.0, twoPi * frequency / sampleRate);
    return (1.0 - 1.0 / z) / (1.0 - a / z);
}

TEST (EngineLayerTest, OutputStageDelaysBy131SubSamplesAndRemovesDc)
{
    auto layer = std::make_unique<EngineLayer>();
    layer->currentValues[param::gain] = 0.0f;

    // A 1 kHz sine: the newest sub-sample of output sample k is 4k + 3, so a delay of 131 sub-samples
    // shows as 128 sub-samples against the output sample's start.
    const double f = 1000.0, subRate = 192000.0;
    auto out = runOutputStage (*layer, [&] (int m) { return (float) std::sin (twoPi * f * m / subRate); }, 9600);
    // Drops the first 0.1 s, about five time constants of the DC blocker, so that its start-up
    // transient does not disturb the measurement.
    out.erase (out.begin(), out.begin() + 4800);
    const Complex measured = soundtest::measureComponent (out, f, 48000.0);
    // The terms in turn: 19200 dropped sub-samples are 100 whole periods and add no net phase,
    // -pi/2 turns a cosine into the sine that was fed in, and 128 sub-samples of delay are two
    // thirds of a period.
    const Complex expected = dcBlockerResponse (f, 48000.0) * std::polar (1.0, twoPi * f * 4.0 * 4800 / subRate - pi / 2.0 - twoPi * f * 128.0 / subRate);
    EXPECT_LT (std::abs (measured - expected), 2.0e-4);

    // A constant decays with the 8 Hz high-pass: e^-1 after 1 / (2 pi 8) s.
    auto dcLayer = std::make_unique<EngineLayer>();
    dcLayer->currentValues[param::gain] = 0.0f;
    const auto dc = runOutputStage (*dcLayer, [] (int) { return 0.5f; }, 4800);
    const int timeConstant = (int) std::lround (48000.0 / (2.0 * pi * 8.0));
    // The time constant is 955 samples; the 33 added are the decimation delay, 131 / 4 rounded up.
    EXPECT_NEAR (dc[(size_t) timeConstant + 33], 0.5 * std::exp (-1.0), 0.01);
    // The last sample lies at 0.1 s; using 0.09 s in the bound leaves room for the decimation
    // delay.
    EXPECT_LT (std::abs (dc.back()), 0.5 * std::exp (-2.0 * pi * 8.0 * 0.09));
}

TEST (EngineLayerTest, OutputLevelFollowsTheGainInDecibels)
{
    const auto input = [] (int m) { return (float) std::sin (twoPi * 3000.0 * m / 192000.0); };
    auto unity = std::make_unique<EngineLayer>();
    auto quiet = std::make_unique<EngineLayer>();
    unity->currentValues[param::gain] = 0.0f;
    quiet->currentValues[param::gain] = -12.0f;
    const auto a = runOutputStage (*unity, input, 2000);
    const auto b = runOutputStage (*quiet, input, 2000);
    // Starts once the 263 taps are filled (66 output samples). The odd step of 37 visits different
    // phases of the 16-sample period instead of hitting the same one each time.
    for (size_t k = 100; k < a.size(); k += 37)
        EXPECT_NEAR (b[k], a[k] * std::pow (10.0, -0.6), 1.0e-6) << k;
    EXPECT_NEAR (quiet->cachedGain, 0.2512, 1.0e-4);
    EXPECT_EQ (quiet->cachedGainDb, -12.0f);
}

// A silent layer skips the decimation products; the first sound after the silence, even one below
// the normal float range, must still come through (with denormals kept, as outside an audio block).
TEST (EngineLayerTest, SoundAfterSilenceComesThroughTheDecimation)
{
    auto layer = std::make_unique<EngineLayer>();
    layer->currentValues[param::gain] = 0.0f;
    // 400 zeros are more than the 263 taps, so the whole history is silent.
    for (int m = 0; m < 400; ++m)
        vorn::pushLayerSubSample (*layer, 0.0f);
    EXPECT_EQ (vorn::finishLayerOutputSample (*layer), 0.0f);

    // 4096 steps of the smallest denormal: still below the normal range, yet large enough that the
    // product with the centre tap does not round to zero.
    const float tiny = std::numeric_limits<float>::denorm_min() * 4096.0f;
    vorn::pushLayerSubSample (*layer, tiny);
    for (int m = 0; m < vorn::DecimationFilter::groupDelay; ++m)
        vorn::pushLayerSubSample (*layer, 0.0f);
    // Only the centre tap meets a non-zero sub-sample.
    const float expected = layer->decimationTaps[(size_t) vorn::DecimationFilter::groupDelay] * tiny;
    // Guards the next check, which would otherwise pass with zero on both sides.
    EXPECT_NE (expected, 0.0f);
    // Exact equality is possible because 0 dB multiplies by 1 and the DC blocker, still at rest,
    // passes its first non-zero input unchanged.
    EXPECT_EQ (vorn::finishLayerOutputSample (*layer), expected);

    for (int m = 0; m < 400; ++m)
        vorn::pushLayerSubSample (*layer, 0.0f);
    // This time the sound stands at the very edge of the history, under an outermost tap, and must
    // already count.
    vorn::pushLayerSubSample (*layer, 0.5f);
    EXPECT_NE (vorn::finishLayerOutputSample (*layer), 0.0f);
}

TEST (EngineLayerTest, LayerDeclickCrossfadesFromTheLastOutput)
{
    auto layer = std::make_unique<EngineLayer>();
    // Makes 1.0 the layer's last output, the value the crossfade then starts from.
    vorn::pushLayerSubSample (*layer, 1.0f);
    vorn::startLayerDeclick (*layer);
    EXPECT_EQ (layer->declickRemaining, 576); // 3 ms at 192 kHz
    for (int m = 0; m < 576; ++m)
    {
        vorn::pushLayerSubSample (*layer, -0.5f);
        // The old share falls from 1 at m = 0 to 1/576 at m = 575, so the first faded value equals
        // the old output and there is no step. Half way, at m = 288, the result is 0.5 x 1.0 + 0.5
        // x -0.5 = 0.25.
        const double g = (576.0 - m) / 576.0;
        ASSERT_NEAR (layer->lastOutput, g * 1.0 + (1.0 - g) * -0.5, 1.0e-6) << m;
    }
    vorn::pushLayerSubSample (*layer, -0.5f);
    EXPECT_EQ (layer->lastOutput, -0.5f);
}

TEST (EngineLayerTest, NonFiniteSubSampleDoesNotSilenceTheLayerForGood)
{
    auto layer = std::make_unique<EngineLayer>();
    layer->currentValues[param::gain] = 0.0f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto out = runOutputStage (*layer, [&] (int m)
    {
        // Sub-sample 400 is the first of output sample 100. A NaN kept in the history would spoil
        // every sum that includes it, and in the recursive DC blocker it would never fade.
        if (m == 400) return nan;
        if (m == 401) return inf;
        return (float) std::sin (twoPi * 1000.0 * m / 192000.0);
    }, 4000);
    for (float y : out)
        ASSERT_TRUE (std::isfinite (y));
    // Two samples 11 apart, almost a quarter of the 48-sample period, cannot both be near a zero
    // crossing, so their sum shows that the sine is back.
    EXPECT_GT (std::abs (out.back()) + std::abs (out[out.size() - 12]), 0.1f);

    // A DC blocker state that was made non-finite elsewhere is cleared, not kept.
    layer->outputFilterState[1] = nan;
    EXPECT_EQ (vorn::finishLayerOutputSample (*layer), 0.0f);
    vorn::pushLayerSubSample (*layer, 0.3f);
    EXPECT_TRUE (std::isfinite (vorn::finishLayerOutputSample (*layer)));
}

TEST (EngineLayerTest, AmplifierAppliesEnvelopeVelocityAndTheStealCrossfade)
{
    vorn::Voice v;
    v.velocity = 0.5f;
    // Sample 0.5 x envelope 0.8 x velocity 0.5 = 0.2; the result is also kept as the voice's last
    // output, from which a steal would fade.
    EXPECT_FLOAT_EQ (vorn::amplifyVoice (v, 0.5f, 0.8f, 192000.0), 0.2f);
    EXPECT_FLOAT_EQ (v.lastOutput, 0.2f);

    v.declickFrom = 1.0f;
    v.declickRemaining = vorn::declickLength (192000.0);
    EXPECT_EQ (v.declickRemaining, 576);
    for (int m = 0; m < 576; ++m)
    {
        // The crossfade runs from the old voice's 1.0 to the new level, 0.4 x 1.0 x 0.5 = 0.2.
        const double g = (576.0 - m) / 576.0;
        ASSERT_NEAR (vorn::amplifyVoice (v, 0.4f, 1.0f, 192000.0), g + (1.0 - g) * 0.2, 1.0e-6) << m;
    }
    EXPECT_FLOAT_EQ (vorn::amplifyVoice (v, 0.4f, 1.0f, 192000.0), 0.2f);
    // 3 ms at a rate of 100 would be 0.3 sub-samples; the length stays at 1 or more, so a fade
    // never has length zero.
    EXPECT_EQ (vorn::declickLength (100.0), 1);
}

// A minimal per-sample driver: the amplitude envelope, the voice's sound, then the layer stage.
float renderOutputSample (EngineLayer& layer, const vorn::Bank& bank)
{
    for (int s = 0; s < 4; ++s)
    {
        float sum = 0.0f;
        for (auto& voice : layer.voices)
        {
            if (! voice.isActive())
                continue;
            // Advanced once per sub-sample, hence with the sub-sample rate; the output rate would
            // make every stage four times too fast. The smoothed values are passed straight in,
            // without modulation.
            const float amp = vorn::advanceEnvelope (voice.ampEnvelope, vorn::ampEnvelopeParameters, layer.currentValues.data(), layer.subSampleRate());
            sum += vorn::renderVoiceSound (layer, voice, layer.currentValues.data(), bank, bank, amp);
        }
        // Pushed even when no voice is active, so that the tail of the last sound leaves the
        // decimation history.
        vorn::pushLayerSubSample (layer, sum);
    }
    return vorn::finishLayerOutputSample (layer);
}

TEST (EngineLayerTest, VoicePlaysThroughFiltersAmplifierAndLayerStage)
{
    const auto sine = soundtest::makeSineBank();
    auto layer = std::make_unique<EngineLayer>();
    layer->currentValues[param::filter1On] = 1.0f;
    layer->currentValues[param::filter1Cutoff] = 1000.0f;

    auto& v = layer->voices[0];
    // Sets by hand what a note-on would: A4 at 440 Hz with full velocity and a running envelope.
    v.note = 69;
    v.pitch = 69.0;
    v.velocity = 1.0f;
    v.gate = true;
    v.ampEnvelope.startFromZero();

    std::vector<float> out;
    for (int k = 0; k < 48000; ++k)
        out.push_back (renderOutputSample (*layer, *sine));
    out.erase (out.begin(), out.begin() + 43200); // sustain reached long ago; 4800 samples = 44 periods

    // A level 0.8, sustain 0.8, gain -12 dB, the low-pass at 440 Hz, the DC blocker.
    const double g = std::tan (pi * 1000.0 / 192000.0);
    // Both frequencies go through the tangent of the bilinear transform, so w is the ratio as the
    // digital filter sees it, about 0.44. The two-pole Butterworth low-pass then has magnitude 1 /
    // sqrt(1 + w^4), about 0.98.
    const double w = std::tan (pi * 440.0 / 192000.0) / g;
    const double lowPass = 1.0 / std::abs (Complex (1.0 - w * w, std::sqrt (2.0) * w));
    // About 0.64 x 0.251 x 0.98 = 0.158. Only the magnitude is compared, so the delay of the chain
    // does not matter.
    const double expected = 0.8 * 0.8 * std::pow (10.0, -0.6) * lowPass * std::abs (dcBlockerResponse (440.0, 48000.0));
    EXPECT_NEAR (std::abs (soundtest::measureComponent (out, 440.0, 48000.0)), expected, 1.0e-3);

    // Release: silent and idle within the release time (0.15 s) plus the decimation delay.
    vorn::releaseEnvelope (v.ampEnvelope, vorn::ampEnvelopeParameters, layer->currentValues.data(), layer->subSampleRate());
    int samples = 0;
    // The limit of one second ends the loop even if the voice never becomes idle.
    while (v.isActive() && samples < 48000)
    {
        renderOutputSample (*layer, *sine);
        ++samples;
    }
    // The release is a straight line whose step is the present level divided by the release time,
    // so it takes 7200 samples from whatever level it starts.
    EXPECT_NEAR (samples, 0.15 * 48000.0, 2.0);
    // 400 further sub-samples flush the 263 taps; the DC blocker still decays, which is why the
    // bound below is small rather than zero.
    for (int k = 0; k < 100; ++k)
        renderOutputSample (*layer, *sine);
    EXPECT_LT (std::abs (renderOutputSample (*layer, *sine)), 1.0e-3f);
}

TEST (EngineLayerTest, ACopiedLayerPlaysOnIdentically)
{
    const auto sine = soundtest::makeSineBank();
    auto first = std::make_unique<EngineLayer>();
    first->currentValues[param::filter1On] = 1.0f;
    // Noise brings the voices' random state into the comparison, alongside phases, filters and
    // envelopes.
    first->currentValues[param::noise] = 0.2f;
    first->currentValues[param::sub] = 0.3f;
    for (int i = 0; i < 3; ++i)
    {
        auto& v = first->voices[(size_t) i];
        v.note = 50 + 7 * i;
        v.pitch = v.note;
        v.channel = 1;
        v.velocity = 0.8f;
        v.ampEnvelope.startFromZero();
    }
    // Copies in mid-sound, with histories filled and envelopes running, rather than from a fresh
    // state that would match anyway.
    for (int k = 0; k < 500; ++k)
        renderOutputSample (*first, *sine);

    auto second = std::make_unique<EngineLayer>();
    *second = *first;
    for (int k = 0; k < 2000; ++k)
    {
        // The two layers take turns, so state shared between them, such as a pointer from the copy
        // back into the original, would make them drift apart.
        const float a = renderOutputSample (*first, *sine);
        const float b = renderOutputSample (*second, *sine);
        // Compares bits, which is stricter than ==: 0.0 and -0.0 count as different.
        ASSERT_EQ (std::memcmp (&a, &b, sizeof (float)), 0) << k;
    }
}

} // namespace
