// A voice's sound rendered stage by stage over a run of sub-samples must give what rendering it
// sub-sample after sub-sample gives: the outputs and everything the voice keeps, within the rounding
// a run's directly worked out phases and cycle means summed in lanes allow.
#include "engine/layer/EngineLayer.h"
#include "engine/layer/VoiceSound.h"
#include "engine/voice/VoiceOscillators.h"

#include "tests/engine/SoundTestSupport.h"
#include "tests/engine/VoiceStateDifference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <array>
#include <memory>

namespace
{
namespace param = vorn::param;

// Both layers get the same case, so whatever a case sets is common to the two ways of rendering. A
// parameter that a case leaves out keeps the value a new EngineLayer gives it.
struct VoiceSoundRunCase
{
    const char* name;
    // Pairs of parameter index and value. The list only refers to elements that live as long as
    // the array of cases it is written in, so a copy of a case must not outlive that array.
    std::initializer_list<std::pair<int, float>> values;
    bool unison = false;  // the unison layers' fast table reads
    bool glide = false;   // voice 1 glides through the runs: the filter follows its pitch sub-sample by sub-sample
    bool declick = false; // voice 0 crossfades from a stolen note
    int moving = -1;      // a parameter that moves every sub-sample (as a route moves it)
};

// A voice's values at each sub-sample: one parameter moving by a step per sub-sample from `from`,
// offered as columns too where offersColumns.
struct MovingValues final : vorn::RunValues
{
    // All parameter values. A held parameter's column points straight into this array, and at()
    // writes the moving one over its entry.
    std::array<float, vorn::parameterCount> working {};
    // The moving parameter's column, one value per sub-sample of the longest run.
    std::array<float, vorn::EngineLayer::maxRunSubSamples> moved {};
    int parameter = -1;
    float start = 0.0f;
    // Position of the run's first sub-sample in the whole rendering. It has to be set before each
    // run, or the movement would start over with it.
    int from = 0;
    bool offersColumns = false;

    // Depends on the absolute position only, so the split into runs cannot change it. It climbs
    // 0.49 above start in 50 steps and then drops back: with from = 64, sub-sample 3 is at 67, 67
    // % 50 = 17, and the value is start + 0.17.
    float valueAt (int subSample) const noexcept { return start + 0.01f * (float) ((from + subSample) % 50); }

    // Each call returns the same array with one entry overwritten, so a caller has to finish with
    // one sub-sample's values before asking for the next.
    const float* at (int subSample) noexcept override
    {
        if (parameter >= 0)
            working[(size_t) parameter] = valueAt (subSample);
        return working.data();
    }

    // Column j is parameter first + j, read with a step of strides[j] per sub-sample. Returning
    // false leaves the outputs untouched and sends the caller back to at().
    bool columns (int first, int count, const float** columns, int* strides) noexcept override
    {
        if (! offersColumns)
            return false;
        // The call does not tell the run's length, so the column is filled for the longest one.
        // Entries past the end of a shorter run go unused.
        for (int i = 0; i < (int) moved.size(); ++i)
            moved[(size_t) i] = valueAt (i);
        for (int j = 0; j < count; ++j)
        {
            const bool moves = first + j == parameter;
            // A stride of 0 repeats one value for the whole run. With first = 10, count = 3 and
            // parameter 11 moving, column 1 is moved with stride 1, while columns 0 and 2 point at
            // working[10] and working[12] with stride 0.
            columns[j] = moves ? moved.data() : working.data() + first + j;
            strides[j] = moves ? 1 : 0;
        }
        return true;
    }
};

// Two layers start in the same state; one renders single sub-samples, the other whole runs.
// Neither is reset between rounds, so a small difference in a phase or filter carries on into
// later runs and has to stay within the bounds there too.
TEST (VoiceSoundRunTest, RunsRenderWhatSubSampleAfterSubSampleRenders)
{
    const auto bank = soundtest::makeBank (4, [] (int f, double x)
    {
        // The second partial's number depends on f, so the tables differ in shape and a read from
        // the wrong one changes the output.
        return std::sin (soundtest::twoPi * x) + 0.4 * std::sin (soundtest::twoPi * (2 + f) * x);
    });
    const auto sine = soundtest::makeSineBank();

    const VoiceSoundRunCase cases[] = {
        { "plain A", { { param::aLevel, 0.8f } } },
        { "B modulates A: PM, FM, ring, sub, noise",
          { { param::bLevel, 0.5f }, { param::pm, 0.7f }, { param::fm, 1.5f }, { param::ring, 0.3f },
            { param::sub, 0.4f }, { param::noise, 0.2f }, { param::bTune, 7.0f } } },
        { "A modulates B with shaping",
          { { param::route, 1.0f }, { param::bLevel, 0.6f }, { param::pm, 0.4f }, { param::fm, 2.0f }, { param::ring, 0.5f },
            { param::aScan, 0.6f }, { param::aBend, 0.3f }, { param::aAsym, -0.4f }, { param::aSync, 2.5f },
            { param::aFold, 1.5f }, { param::bBend, -0.5f }, { param::bTune, -5.0f } } },
        { "C-F modulating A and B, filters on",
          { { param::cEnabled, 1.0f }, { param::dEnabled, 0.5f }, { param::fEnabled, 1.0f }, { param::cLevel, 0.3f },
            { param::cTune, 12.0f }, { param::dTune, -7.0f }, { param::aModSource, 2.0f }, { param::aExtraPM, 0.5f },
            { param::aExtraFM, 0.8f }, { param::bModSource, 4.0f }, { param::bExtraPM, 0.3f }, { param::bExtraFM, 1.2f },
            { param::bLevel, 0.4f }, { param::filter1On, 1.0f }, { param::filter1Res, 0.7f }, { param::filter1Drive, 12.0f },
            { param::filter1Key, 0.5f }, { param::filter2On, 1.0f }, { param::filter2Type, 2.0f },
            { param::filterRouting, 0.4f } } },
        { "a missing modulation source with negative amounts",
          { { param::aModSource, 3.0f }, { param::aExtraPM, -0.5f }, { param::aExtraFM, -1.0f }, { param::bLevel, 0.5f } } },
        { "unison fast reads, filter and glide",
          { { param::bLevel, 0.5f }, { param::pm, 0.3f }, { param::filter1On, 1.0f }, { param::filter1Key, 1.0f },
            { param::cEnabled, 1.0f }, { param::aModSource, 1.0f }, { param::aExtraFM, 0.5f } },
          true, true, true },
        { "shaping moving", { { param::bLevel, 0.5f }, { param::pm, 0.5f }, { param::filter1On, 1.0f } }, false, false, false,
          param::aScan },
        { "C's bend moving, C modulating A", { { param::cEnabled, 1.0f }, { param::aModSource, 1.0f }, { param::aExtraPM, 0.4f },
          { param::cLevel, 0.5f }, { param::bLevel, 0.3f } }, false, false, false, param::cBend },
        { "cutoff moving", { { param::bLevel, 0.5f }, { param::filter1On, 1.0f }, { param::filter1Res, 0.5f } }, false, true,
          false, param::filter1Cutoff },
        { "level moving", { { param::bLevel, 0.5f }, { param::ring, 0.2f } }, false, false, false, param::aLevel },
        { "phase modulation moving", { { param::bLevel, 0.5f }, { param::fm, 0.5f }, { param::aBend, 0.3f } }, false, true, false,
          param::pm },
        { "frequency modulation moving, A modulating B", { { param::route, 1.0f }, { param::bLevel, 0.5f }, { param::pm, 0.3f } },
          false, false, false, param::fm },
        { "ring moving", { { param::bLevel, 0.5f }, { param::ring, 0.2f } }, false, false, false, param::ring },
        { "sub moving", { { param::bLevel, 0.5f } }, false, false, false, param::sub },
        { "noise moving", { { param::bLevel, 0.5f }, { param::sub, 0.2f } }, true, false, false, param::noise },
        { "C's semitones moving, C modulating A", { { param::cEnabled, 1.0f }, { param::aModSource, 1.0f }, { param::aExtraFM, 0.4f },
          { param::cLevel, 0.5f }, { param::cBend, 0.2f } }, false, true, false, param::cTune },
        { "C's level moving", { { param::cEnabled, 1.0f }, { param::bModSource, 1.0f }, { param::bExtraPM, 0.4f } }, false, false,
          false, param::cLevel },
        { "extra modulation amount moving", { { param::dEnabled, 1.0f }, { param::aModSource, 2.0f }, { param::aExtraFM, 0.3f },
          { param::bLevel, 0.2f } }, false, false, false, param::aExtraPM },
        { "routing flipping inside runs", { { param::bLevel, 0.5f }, { param::pm, 0.4f }, { param::fm, 0.6f } }, false, false,
          false, param::route },
        { "semitones moving", { { param::bLevel, 0.5f }, { param::fm, 1.0f }, { param::filter1On, 1.0f } }, true, true, true,
          param::aTune },
        { "C and D modulating A and B", { { param::cEnabled, 1.0f }, { param::dEnabled, 0.7f }, { param::dTune, 5.0f },
          { param::aModSource, 1.0f }, { param::aExtraFM, 0.6f }, { param::bModSource, 2.0f }, { param::bExtraPM, 0.5f },
          { param::bLevel, 0.4f } } },
        { "all of C-F", { { param::cEnabled, 1.0f }, { param::dEnabled, 1.0f }, { param::eEnabled, 0.6f },
          { param::fEnabled, 0.8f }, { param::eTune, -12.0f }, { param::fTune, 3.0f }, { param::aModSource, 3.0f },
          { param::aExtraFM, 0.4f }, { param::bModSource, 4.0f }, { param::bExtraFM, 0.7f }, { param::bLevel, 0.3f } } },
        { "all of C-F, D's semitones moving", { { param::cEnabled, 1.0f }, { param::dEnabled, 1.0f }, { param::eEnabled, 1.0f },
          { param::fEnabled, 1.0f }, { param::aModSource, 2.0f }, { param::aExtraPM, 0.3f }, { param::aExtraFM, 0.5f },
          { param::bLevel, 0.3f } }, false, false, false, param::dTune },
    };

    // A phase rounds once to within 2^-46 of a cycle of the one-by-one sum's, cycle means summed in
    // another order differ in their last bits, and a wide table read lies within two float steps of
    // the scalar one (its weight rounded from fixed point, the four tables weighed at once); the
    // linear FM (up to 2 here) carries those last bits into the modulated phase's steps, which add
    // them up over the 30 runs: outputs and states stay this close.
    constexpr float outputBound = 0x1p-21f;
    // The phase bound is about 2^-25 of a cycle, far wider than one rounding, because it has to
    // cover what the modulated steps add up.
    constexpr double phaseBound = 3.0e-8, valueBound = 0x1p-22;
    // Each case runs twice: first with columns refused, so that the run has to ask for values
    // through at(), then with columns offered.
    for (const bool columns : { false, true })
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.name << (columns ? ", values as columns" : ""));
        auto subs = std::make_unique<vorn::EngineLayer>();
        auto runs = std::make_unique<vorn::EngineLayer>();
        // Any setup has to reach both layers in this loop; a difference here would show up as a
        // rendering difference.
        for (auto* l : { subs.get(), runs.get() })
        {
            l->extraBanks = { bank.get(), sine.get(), sine.get(), bank.get() };
            for (const auto& [index, value] : c.values)
                l->currentValues[(size_t) index] = value;
            l->unisonActive = c.unison;
            // Works from the layer alone, so the case's values have to be in place before it.
            vorn::updateExtraTuneRatios (*l);
            for (int v = 0; v < 2; ++v)
            {
                auto& voice = l->voices[(size_t) v];
                // Comes before the note, glide and declick are set, as a reset after them would
                // clear them again.
                voice.reset();
                voice.note = v == 0 ? 45 : 64;
                voice.pitch = voice.note;
                voice.channel = 1;
                voice.velocity = 0.8f;
            }
            if (c.glide)
            {
                // At one step per sub-sample the glide covers 150 * 0.02 = 3 semitones. The first
                // four runs take 134 sub-samples, so it ends inside the fifth, which covers both
                // gliding and settled pitch in one run.
                l->voices[1].glideRemaining = 150;
                l->voices[1].glideStep = 0.02;
            }
            if (c.declick)
            {
                // 100 sub-samples end inside the fourth run, which spans 70 to 133, so the
                // crossfade also stops partway through a run.
                l->voices[0].declickRemaining = 100;
                l->voices[0].declickFrom = 0.6f;
            }
        }
        MovingValues subValues, runValues;
        subValues.working = runValues.working = runs->currentValues;
        subValues.parameter = runValues.parameter = c.moving;
        // Only the run is offered columns; the reference reads its values through at() in both
        // passes.
        runValues.offersColumns = columns;
        // The cutoff moves from 300 to 300.49, any other parameter from 0.2 to 0.69.
        if (c.moving >= 0)
            subValues.start = runValues.start = c.moving == param::filter1Cutoff ? 300.0f : 0.2f;
        // Tells the run what it may work out once and keep. A hold set wrongly to true would let
        // it use stale values, so each follows from the moving parameter; -1 is no parameter and
        // is tested before any lookup.
        vorn::RunHolds holds;
        holds.settingsMove = c.moving >= 0 && vorn::oscillatorSettingsTake (c.moving);
        holds.oscillators = c.moving < 0 || ! vorn::oscillatorsRead (c.moving);
        holds.semitones = c.moving != param::aTune && c.moving != param::bTune;
        // Stays true when the settings move only through A's or B's semitones, since
        // holds.semitones already reports that. It therefore has to be set after holds.semitones.
        holds.oscillatorSettings = c.moving < 0 || ! vorn::oscillatorSettingsTake (c.moving) || ! holds.semitones;
        holds.filters = c.moving < 0 || ! vorn::filtersRead (c.moving);
        holds.shapingGroups = c.moving >= 0 ? vorn::shapingGroupBit (c.moving) : 0; // as the layer's control pass finds them
        vorn::OscillatorSettings subSettings, runSettings;
        // When no setting moves, these settings serve the reference for all rounds and both
        // voices.
        vorn::makeOscillatorSettings (*subs, subValues.at (0), subSettings);

        // Runs of every length up to the longest.
        const int lengths[] { 64, 1, 5, 64, 17, 4, 64, 2, 33, 64 };
        float draw = 0.0f;
        int from = 0;
        for (int round = 0; round < 30; ++round)
        {
            // The divisor has to match the number of lengths. One pass is 318 sub-samples, so 30
            // rounds render 954 per voice.
            const int n = lengths[round % 10];
            float envelope[vorn::EngineLayer::maxRunSubSamples];
            float noise[vorn::EngineLayer::maxRunSubSamples];
            for (int i = 0; i < n; ++i)
            {
                // Stays within 0 to 1. Counting 64 per round makes it jump after a shorter run,
                // which is harmless as both ways read the same array.
                envelope[i] = 0.5f + 0.5f * std::sin (0.01f * (float) (round * 64 + i));
                draw = draw > 0.9f ? -0.95f : draw + 0.137f;
                noise[i] = draw;
            }
            for (int v = 0; v < 2; ++v)
            {
                SCOPED_TRACE (testing::Message() << "round " << round << ", voice " << v);
                float expected[vorn::EngineLayer::maxRunSubSamples];
                float rendered[vorn::EngineLayer::maxRunSubSamples];
                // Both voices render the same stretch, so the position is set for each and
                // advances only after the second.
                subValues.from = runValues.from = from;
                for (int i = 0; i < n; ++i)
                {
                    const float* values = subValues.at (i);
                    if (holds.settingsMove)
                        vorn::makeOscillatorSettings (*subs, values, subSettings);
                    // The very first sub-sample of each voice has no earlier frequencies to keep,
                    // and moving settings change them every time.
                    const bool frequenciesHold = ! holds.settingsMove && (round > 0 || i > 0);
                    expected[i] = vorn::renderVoiceSound (*subs, subs->voices[(size_t) v], subSettings, values, *bank, *sine,
                                                          envelope[i], noise[i], frequenciesHold);
                }
                // Made from the run's first sub-sample; later values reach the run through
                // runValues.
                vorn::makeOscillatorSettings (*runs, runValues.at (0), runSettings);
                // The flag speaks for the run's first sub-sample, so unlike the reference's it
                // depends on the round alone.
                vorn::renderVoiceSoundRun (*runs, runs->voices[(size_t) v], runSettings, runValues, holds, *bank, *sine,
                                           envelope, noise, n, ! holds.settingsMove && round > 0, rendered);
                // A NaN fails this comparison too. The first failure ends the whole test, and the
                // traces name its case, round and voice.
                for (int i = 0; i < n; ++i)
                    ASSERT_LE (std::abs (expected[i] - rendered[i]), outputBound) << "at " << i;
                // Compared after every run, so a state that drifts is caught in the round where it
                // starts, even if the output does not show it yet.
                const auto d = vorn::testing::voiceStateDifference (subs->voices[(size_t) v], runs->voices[(size_t) v]);
                ASSERT_LE (d.phases, phaseBound);
                ASSERT_LE (d.values, valueBound);
            }
            from += n;
        }
    }
}

} // namespace
