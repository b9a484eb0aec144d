/*
 * Renders single voices one sub-sample at a time and compares the output with sines computed
 * directly from the note, tuning and modulation settings. The fixture owns a layer, a sine bank
 * and a working copy of the parameters; startNote puts a voice at the start of a note, and the
 * render helpers advance it, so consecutive calls continue the same sound. Some settings are also
 * read from the layer itself, which is why tests of the extra oscillators may have to set a value
 * in both places. The last test runs two layers side by side to show that cached values change
 * nothing in the signal.
 */
#include "engine/layer/EngineLayer.h"
#include "engine/voice/VoiceOscillators.h"

#include "tests/engine/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
namespace param = vorn::param;
using soundtest::twoPi;

using soundtest::subSampleRate;
// Absolute error allowed for a plain oscillator; the phase modulation tests use a wider one.
constexpr double tolerance = 5.0e-5;

// Frequency ratio of an interval in semitones: 12 gives 2, 7 gives 1.498, -5 gives 0.749.
double semis (double s) { return std::pow (2.0, s / 12.0); }

// Each test starts with note 69 (440 Hz) on voice 0, A at full level and B silent. Changes to
// values reach the renderer directly, without passing through the layer's own parameters.
class VoiceOscillatorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        values = layer->currentValues;
        values[param::aLevel] = 1.0f;
        values[param::bLevel] = 0.0f;
        startNote (voice(), 69);
    }

    vorn::Voice& voice (int index = 0) { return layer->voices[(size_t) index]; }

    static void startNote (vorn::Voice& v, int note, int channel = 1)
    {
        // The reset comes first so that it cannot undo the fields set after it. Tests that play a
        // second sound call this again, because their formulas count n from phase 0. It restarts
        // the voice alone: the layer's noise stream and the fixture's values carry on.
        v.reset();
        v.note = note;
        v.pitch = note;
        v.channel = channel;
    }

    std::vector<float> render (int count, const vorn::Bank& bankA, const vorn::Bank& bankB, int voiceIndex = 0)
    {
        std::vector<float> out ((size_t) count);
        for (auto& x : out)
            x = vorn::renderVoiceOscillators (*layer, voice (voiceIndex), values.data(), bankA, bankB);
        return out;
    }

    std::vector<float> render (int count) { return render (count, *sine, *sine); }

    // Mean phase advance of A per sub-sample over `count` sub-samples after `skip`.
    double meanStepOfA (int skip, int count)
    {
        // The skipped stretch lets the modulator's mean be learned before counting begins.
        render (skip);
        double total = 0.0;
        for (int n = 0; n < count; ++n)
        {
            const double before = voice().phaseA;
            vorn::renderVoiceOscillators (*layer, voice(), values.data(), *sine, *sine);
            double step = voice().phaseA - before;
            // The phase wraps at 1, so going from 0.999 to 0.001 reads as -0.998 and becomes
            // 0.002. Small negative steps are kept, as frequency modulation could cause them.
            if (step < -0.5)
                step += 1.0;
            total += step;
        }
        return total / count;
    }

    std::unique_ptr<vorn::EngineLayer> layer = std::make_unique<vorn::EngineLayer>();
    std::shared_ptr<vorn::Bank> sine = soundtest::makeSineBank();
    std::array<float, vorn::parameterCount> values {};
};

TEST_F (VoiceOscillatorsTest, FrequenciesFollowPitchBendAndSemitones)
{
    struct Case { double pitch; float bend; int channel; float tuneA; float tuneB; };
    // Third case: pitch 57 bent by 2 on channel 3 is 440 x 2^(-10/12) = 246.9 Hz, before A adds
    // half a semitone and B two octaves.
    const Case cases[] = {
        { 69.0, 0.0f, 1, 0.0f, 0.0f }, { 69.0, 0.0f, 1, 12.0f, -7.0f }, { 57.0, 2.0f, 3, 0.5f, 24.0f },
        { 60.25, -1.5f, 16, -24.0f, 3.0f }, { 127.0, 0.0f, 1, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        // Both settings must give the same frequencies. As pitch, bend and tuning change between
        // the cases, a stale cached ratio would show here too.
        for (bool unison : { false, true })
        {
            layer->unisonActive = unison;
            // Bends are stored per channel, with channel 1 at index 0. Clearing the others first
            // means that a lookup on the wrong channel finds 0 in the bent cases.
            layer->bendSemitones = {};
            layer->bendSemitones[(size_t) c.channel - 1] = c.bend;
            voice().pitch = c.pitch;
            voice().channel = c.channel;
            values[param::aTune] = c.tuneA;
            values[param::bTune] = c.tuneB;

            const auto f = vorn::voiceFrequencies (*layer, voice(), values.data());
            const double base = 440.0 * semis (c.pitch + c.bend - 69.0);
            EXPECT_NEAR (f.base / base, 1.0, 1.0e-12) << c.pitch;
            // The base frequency includes the bend but not the oscillator's semitones, which are
            // applied separately to A and B.
            EXPECT_NEAR (f.a / (base * semis (c.tuneA)), 1.0, 1.0e-12) << c.pitch;
            EXPECT_NEAR (f.b / (base * semis (c.tuneB)), 1.0, 1.0e-12) << c.pitch;
        }
    }
}

TEST_F (VoiceOscillatorsTest, NeutralOscillatorPlaysItsFrequency)
{
    values[param::aTune] = 12.0f;
    const auto out = render (2000);
    for (size_t n = 0; n < out.size(); ++n)
        ASSERT_NEAR (out[n], std::sin (twoPi * 880.0 * (double) n / subSampleRate), tolerance) << n;
}

TEST_F (VoiceOscillatorsTest, HardSyncPlaysTwoCyclesPerOscillatorCycle)
{
    // With a whole ratio the forced restart falls where the sine has just finished a cycle, so
    // there is no jump and the result is simply an 880 Hz sine.
    values[param::aSync] = 2.0f;
    const auto out = render (2000);
    for (size_t n = 0; n < out.size(); ++n)
        ASSERT_NEAR (out[n], std::sin (twoPi * 2.0 * 440.0 * (double) n / subSampleRate), tolerance) << n;
}

TEST_F (VoiceOscillatorsTest, RingModulationScalesTheProductByTheCarrierLevel)
{
    struct Case { float route; float ring; float levelA; float levelB; };
    const Case cases[] = { { 0.0f, 1.0f, 0.5f, 1.0f }, { 1.0f, 1.0f, 0.5f, 0.8f }, { 0.0f, 0.25f, 0.7f, 0.3f } };
    for (const auto& c : cases)
    {
        // Needed in each pass, since the phases left by the previous case would shift the sines.
        startNote (voice(), 69);
        values[param::route] = c.route;
        values[param::ring] = c.ring;
        values[param::aLevel] = c.levelA;
        values[param::bLevel] = c.levelB;
        values[param::bTune] = 7.0f;
        const double fB = 440.0 * semis (7.0);
        // The route selects whose level scales the product: A's at 0, B's at 1. In the first case
        // the ring signal is 0.5ab, although B's own level is 1.
        const double carrier = c.route < 0.5f ? c.levelA : c.levelB;

        const auto out = render (1500);
        for (size_t n = 0; n < out.size(); ++n)
        {
            const double a = std::sin (twoPi * 440.0 * (double) n / subSampleRate);
            const double b = std::sin (twoPi * fB * (double) n / subSampleRate);
            // Ring also crossfades: at 0.25 with levels 0.7 and 0.3 the result is 0.175ab plus
            // 0.75 of the ordinary mix.
            const double expected = c.ring * a * b * carrier + (1.0 - c.ring) * (c.levelA * a + c.levelB * b);
            ASSERT_NEAR (out[n], expected, tolerance) << c.route << " " << n;
        }
    }
}

TEST_F (VoiceOscillatorsTest, SubSinePlaysAnOctaveBelowTheNote)
{
    values[param::aLevel] = 0.0f;
    values[param::aTune] = 12.0f; // the sub ignores the oscillator semitones
    values[param::sub] = 0.5f;
    const auto out = render (3000);
    // Both main oscillators are silent, so the sub is heard alone: half of 220 Hz, even though A
    // is tuned to 880 Hz.
    for (size_t n = 0; n < out.size(); ++n)
        ASSERT_NEAR (out[n], 0.5 * std::sin (twoPi * 220.0 * (double) n / subSampleRate), 1.0e-6) << n;
}

TEST_F (VoiceOscillatorsTest, NoiseIsOneSeededStreamSharedByTheLayersVoices)
{
    // The reference generator is checked first, so that a later mismatch points to the engine and
    // not to the test's own arithmetic.
    ASSERT_EQ (soundtest::referenceXorshift (2463534242u), 723471715u); // the published xorshift32 value

    values[param::aLevel] = 0.0f;
    values[param::noise] = 0.5f;
    startNote (voice (1), 64);

    // Voices 0 and 1 alternate, so they take alternate draws of the one stream seeded with 1234567.
    std::uint32_t x = 1234567u;
    for (int n = 0; n < 1000; ++n)
    {
        const int v = n % 2;
        const float out = vorn::renderVoiceOscillators (*layer, voice (v), values.data(), *sine, *sine);
        x = soundtest::referenceXorshift (x);
        // Maps a draw to the range -1 to 1: 1610612736 gives 0.75 - 1 = -0.25, and -0.125 after
        // the level. The comparison is exact, so the rounding to float has to happen before the
        // multiplication.
        ASSERT_EQ (out, (float) ((double) x / 2147483648.0 - 1.0) * 0.5f) << n;
    }

    // The stream advances when the noise is silent too, and prepare restarts it.
    values[param::noise] = 0.0f;
    // Ten sub-samples of one voice take ten draws, whether heard or not. Skipping silent draws
    // would make the noise depend on when its level was raised.
    render (10);
    for (int i = 0; i < 10; ++i)
        x = soundtest::referenceXorshift (x);
    EXPECT_EQ (layer->layerSeed, x);

    layer->prepare (48000.0);
    EXPECT_EQ (layer->layerSeed, 1234567u);
}

TEST_F (VoiceOscillatorsTest, PhaseModulationFollowsTheRoute)
{
    values[param::pm] = 0.25f;
    values[param::bTune] = 5.0f;
    const double fB = 440.0 * semis (5.0);

    // B modulates A.
    auto out = render (2000);
    for (size_t n = 0; n < out.size(); ++n)
    {
        const double b = std::sin (twoPi * fB * (double) n / subSampleRate);
        // Depth 0.25 is a peak shift of a quarter cycle. B has level 0 here, so its level does not
        // limit what it does to A. An error in B can reach the output up to 1.57 times larger (2
        // pi x 0.25), one reason for the wider tolerance.
        ASSERT_NEAR (out[n], std::sin (twoPi * (440.0 * (double) n / subSampleRate + 0.25 * b)), 2.0e-4) << n;
    }

    // A modulates B: B now carries the modulation, A is plain.
    startNote (voice(), 69);
    values[param::route] = 1.0f;
    values[param::aLevel] = 0.0f;
    values[param::bLevel] = 1.0f;
    out = render (2000);
    for (size_t n = 0; n < out.size(); ++n)
    {
        const double a = std::sin (twoPi * 440.0 * (double) n / subSampleRate);
        ASSERT_NEAR (out[n], std::sin (twoPi * (fB * (double) n / subSampleRate + 0.25 * a)), 2.0e-4) << n;
    }
}

TEST_F (VoiceOscillatorsTest, LinearFmDoesNotDetuneOnceTheModulatorMeanIsKnown)
{
    // B bent by 0.5 plays sin(2 pi p^2), whose mean over a cycle is far from 0.
    double mean = 0.0;
    // Midpoint sum over one cycle; the mean comes out near 0.17.
    for (int i = 0; i < 100000; ++i)
    {
        const double p = (i + 0.5) / 100000.0;
        mean += std::sin (twoPi * p * p) / 100000.0;
    }
    // Guards the test itself: if the mean were close to 0, the check below would pass without any
    // mean being removed.
    ASSERT_GT (std::abs (mean), 0.1);

    values[param::bBend] = 0.5f;
    values[param::fm] = 0.5f;
    const double nominal = 440.0 / subSampleRate;
    // A 440 Hz cycle lasts 436.4 sub-samples, so 600 skips more than one, and the average then
    // covers nearly 200 cycles, where a partial cycle hardly counts.
    const double step = meanStepOfA (600, 436 * 200);
    EXPECT_NEAR (step / nominal, 1.0, 2.0e-3); // an unremoved mean would shift it by fm x mean, over 5 %
}

TEST_F (VoiceOscillatorsTest, ExtraOscillatorJoinsTheMixFadedByItsEnable)
{
    // The layer takes a plain pointer, so the fixture's shared pointer has to keep the bank alive
    // while it is rendered.
    layer->extraBanks[0] = sine.get();
    layer->currentValues[param::cEnabled] = 1.0f;
    layer->currentValues[param::cTune] = 7.0f;
    // Computes the layer's tuning ratios from its own parameters, so it must run after they are
    // set. The voice's values below repeat the same tune of 7, which lets the stored ratio apply.
    vorn::updateExtraTuneRatios (*layer);

    values[param::aLevel] = 0.0f;
    values[param::cEnabled] = 0.5f; // half-way through its fade
    values[param::cTune] = 7.0f;
    values[param::cLevel] = 0.5f;
    values[param::cScan] = 0.0f;
    const double fC = 440.0 * semis (7.0);

    const auto out = render (2000);
    // The enable fade and the level multiply: 0.5 x 0.5 leaves a quarter of the sine.
    for (size_t n = 0; n < out.size(); ++n)
        ASSERT_NEAR (out[n], 0.5 * 0.5 * std::sin (twoPi * fC * (double) n / subSampleRate), tolerance) << n;

    // A modulated C tune does not use the layer's ratio.
    startNote (voice(), 69);
    // The layer still holds 7 semitones (659.3 Hz) while the voice asks for -5 (329.6 Hz); the
    // voice's own value has to win.
    values[param::cTune] = -5.0f;
    values[param::cEnabled] = 1.0f;
    const auto detuned = render (2000);
    for (size_t n = 0; n < detuned.size(); ++n)
        ASSERT_NEAR (detuned[n], 0.5 * std::sin (twoPi * 440.0 * semis (-5.0) * (double) n / subSampleRate), tolerance) << n;
}

TEST_F (VoiceOscillatorsTest, ExtraOscillatorModulatesAOnlyWhenItSounds)
{
    layer->extraBanks[0] = sine.get();
    layer->extraBanks[1] = sine.get();
    values[param::cEnabled] = 1.0f;
    // C is enabled but inaudible. The expected signal still contains its modulation, so the enable
    // decides whether C modulates, not its level.
    values[param::cLevel] = 0.0f;
    values[param::cScan] = 0.0f;
    values[param::cTune] = 12.0f;
    values[param::aModSource] = 1.0f; // C
    values[param::aExtraPM] = 0.25f;

    const auto out = render (2000);
    for (size_t n = 0; n < out.size(); ++n)
    {
        const double c = std::sin (twoPi * 880.0 * (double) n / subSampleRate);
        ASSERT_NEAR (out[n], std::sin (twoPi * (440.0 * (double) n / subSampleRate + 0.25 * c)), 2.0e-4) << n;
    }

    // D is disabled: choosing it as A's source changes nothing.
    startNote (voice(), 69);
    // D has a bank, so its enable of 0 is what keeps it out. The depths are left high so that any
    // leak would alter the output.
    values[param::aModSource] = 2.0f;
    values[param::dEnabled] = 0.0f;
    values[param::aExtraFM] = 3.0f;
    const auto withD = render (1000);
    startNote (voice(), 69);
    values[param::aModSource] = 0.0f;
    const auto without = render (1000);
    // Exact equality of the two runs: a disabled source must not even change the rounding.
    EXPECT_EQ (withD, without);

    // A missing bank silences the oscillator and freezes its state.
    startNote (voice(), 69);
    layer->extraBanks[0] = nullptr;
    values[param::aLevel] = 0.0f;
    values[param::cLevel] = 1.0f;
    for (float x : render (100))
        ASSERT_EQ (x, 0.0f);
    // Neither the phase nor the count may move while there is no bank, although C is enabled at
    // full level.
    EXPECT_EQ (voice().extraPhases[0], 0.0);
    EXPECT_EQ (voice().extraCounts[0], 0);
}

TEST_F (VoiceOscillatorsTest, ExtraFrequencyModulationRemovesTheMean)
{
    layer->extraBanks[2] = sine.get();
    values[param::eEnabled] = 1.0f;
    values[param::eLevel] = 0.0f;
    values[param::eScan] = 0.0f;
    values[param::eBend] = 0.5f; // non-zero mean
    // Source numbers are one above the bank index: 3 picks the bank at index 2. B's modulation
    // stays out of the way so that the drift measured is E's.
    values[param::aModSource] = 3.0f; // E
    values[param::aExtraFM] = 0.5f;
    values[param::pm] = 0.0f;

    const double step = meanStepOfA (600, 436 * 200);
    EXPECT_NEAR (step / (440.0 / subSampleRate), 1.0, 2.0e-3);
}

TEST_F (VoiceOscillatorsTest, GlideEndsExactlyOnTheNote)
{
    auto& v = voice();
    startNote (v, 72);
    v.pitch = 60.0;
    // 96000 steps of 0.000125 semitones cover the octave, so halfway the pitch is 66.
    v.glideRemaining = 96000; // 0.5 s at 48 kHz
    v.glideStep = 12.0 / 96000.0;
    render (48000);
    EXPECT_NEAR (v.pitch, 66.0, 1.0e-9);
    render (47999);
    // One step before the end the pitch is about 71.999875. The last step must land on the note
    // exactly, which the sum of 96000 rounded steps could not promise.
    EXPECT_NE (v.pitch, 72.0);
    render (1);
    EXPECT_EQ (v.pitch, 72.0);
    EXPECT_EQ (v.glideRemaining, 0);
}

// Everything that a cache serves must equal what the direct formula gives.
TEST_F (VoiceOscillatorsTest, CachesGiveTheSameSignalAsComputingAfresh)
{
    auto cached = std::make_unique<vorn::EngineLayer>();
    auto fresh = std::make_unique<vorn::EngineLayer>();
    // The upper harmonic is 3 + f, so a read from the wrong part of the bank changes the output.
    const auto saw = soundtest::makeBank (3, [] (int f, double x) { return std::sin (twoPi * x) + 0.3 * std::sin (twoPi * (3 + f) * x); });

    for (auto* l : { cached.get(), fresh.get() })
    {
        // The third slot is empty on purpose, to run the missing-bank path beside the sounding
        // ones.
        l->extraBanks = { saw.get(), saw.get(), nullptr, saw.get() };
        l->currentValues[param::cEnabled] = 1.0f;
        l->currentValues[param::dEnabled] = 1.0f;
        l->currentValues[param::fEnabled] = 0.5f;
        l->currentValues[param::aLevel] = 0.6f;
        l->currentValues[param::bLevel] = 0.4f;
        l->currentValues[param::fm] = 0.3f;
        l->currentValues[param::pm] = 0.2f;
        l->currentValues[param::aModSource] = 2.0f;
        l->currentValues[param::aExtraFM] = 0.4f;
        l->currentValues[param::bModSource] = 4.0f;
        l->currentValues[param::bExtraPM] = 0.3f;
        startNote (l->voices[0], 50, 2);
        startNote (l->voices[1], 67, 5);
        // Voice 1 glides for its first 3000 sub-samples, so its pitch differs at each step and a
        // cached pitch must be renewed; after that it holds still.
        l->voices[1].glideRemaining = 3000;
        l->voices[1].glideStep = 0.001;
    }
    // The two layers now differ in how they compute, and any difference in the signal must come
    // from that.
    cached->unisonActive = true; // pitch caches and fast table reads

    for (int outputSample = 0; outputSample < 3000; ++outputSample)
    {
        for (auto* l : { cached.get(), fresh.get() })
        {
            auto& v = l->currentValues;
            // The settings jump at different intervals (500, 200, 350 and 450 output samples), so
            // the caches have to be renewed in many combinations. The bend at index 1 belongs to
            // channel 2, that is to voice 0.
            v[param::cTune] = (float) ((outputSample / 500) % 5) - 2.0f;
            v[param::dTune] = 0.01f * (float) (outputSample / 200);
            v[param::aTune] = outputSample % 700 < 350 ? 0.0f : 7.0f;
            l->bendSemitones[1] = outputSample % 900 < 450 ? 0.0f : 0.37f;
        }
        // Runs after the tunes have changed and before the four sub-samples that use them; in the
        // reverse order the cached layer would play one output sample with old ratios.
        vorn::updateExtraTuneRatios (*cached);
        // No real tune equals 1e9, so the stored ratios never match.
        fresh->cachedTunes.fill (1.0e9f); // forces the direct formula for every voice

        for (int sub = 0; sub < 4; ++sub)
            for (int v = 0; v < 2; ++v)
            {
                // One working copy feeds both layers. Voice 1 gets a D tune half a semitone off
                // the layer's, so the cached layer has to use its ratio for voice 0 and compute
                // directly for voice 1.
                auto working = cached->currentValues;
                if (v == 1)
                    working[param::dTune] += 0.5f; // a voice whose tune a route moved
                const float a = vorn::renderVoiceOscillators (*cached, cached->voices[(size_t) v], working.data(), *saw, *sine);
                const float b = vorn::renderVoiceOscillators (*fresh, fresh->voices[(size_t) v], working.data(), *saw, *sine);
                // Exact, because a tiny difference in frequency would add up in the phases; the
                // first mismatch ends the test and names the moment and the voice.
                ASSERT_EQ (a, b) << outputSample << " " << sub << " " << v;
            }
    }
}

} // namespace
