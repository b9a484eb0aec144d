// The oscillator settings a run keeps while no route moves a value they take: every parameter whose
// value reaches the settings must be named by oscillatorSettingsTake, or a routed change would be
// missed for the rest of the run.
#include "engine/banks/DefaultBank.h"
#include "engine/layer/EngineLayer.h"
#include "engine/voice/VoiceOscillators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Compares two settings field by field with ==, so 0.0 and -0.0 count as equal and a NaN differs
// even from itself. Groups are compared by address, not by the values they point to.
bool sameSettings (const vorn::OscillatorSettings& a, const vorn::OscillatorSettings& b)
{
    // The count comes first because the loop indexes both arrays by a.extraCount; with different
    // counts it would read entries that only one side has filled.
    if (a.extraCount != b.extraCount)
        return false;
    for (int e = 0; e < a.extraCount; ++e)
    {
        const auto& x = a.extras[(size_t) e];
        const auto& y = b.extras[(size_t) e];
        if (x.index != y.index || x.bank != y.bank || x.group != y.group || x.enabled != y.enabled
            || x.level != y.level || x.ratio != y.ratio)
            return false;
    }
    return a.sourceA == b.sourceA && a.sourceB == b.sourceB && a.aExtraPM == b.aExtraPM && a.aExtraFM == b.aExtraFM
        && a.bExtraPM == b.bExtraPM && a.bExtraFM == b.bExtraFM && a.groupA == b.groupA && a.groupB == b.groupB
        && a.semitonesA == b.semitonesA && a.semitonesB == b.semitonesB && a.pm == b.pm && a.fm == b.fm
        && a.fastPath == b.fastPath && a.bModulatesA == b.bModulatesA && a.subLevel == b.subLevel
        && a.noiseLevel == b.noiseLevel && a.levelA == b.levelA && a.levelB == b.levelB && a.ring == b.ring
        && a.rate == b.rate;
}

TEST (OscillatorSettingsTest, EveryValueTheSettingsTakeIsNamed)
{
    // Each extra slot needs a bank before settings are made: an oscillator without one never
    // sounds, and the values of C to F would then change nothing that the comparison can see.
    auto layer = std::make_unique<vorn::EngineLayer>();
    const auto bank = vorn::makeDefaultBank();
    for (auto& extra : layer->extraBanks)
        extra = bank.get();
    layer->prepare (48000.0);

    // Every extra oscillator on, modulating A and B, so that each taken value shows.
    auto values = layer->currentValues;
    for (const int enabled : { vorn::param::cEnabled, vorn::param::dEnabled, vorn::param::eEnabled, vorn::param::fEnabled })
        values[(size_t) enabled] = 1.0f;
    values[vorn::param::aModSource] = 1.0f;
    values[vorn::param::bModSource] = 2.0f;

    // Counts the parameters whose move showed in the settings, for the guard after the loop.
    int taken = 0;
    for (int p = 0; p < vorn::parameterCount; ++p)
    {
        // The same array before and after, so that the group pointers compare equal.
        auto moved = values;
        vorn::OscillatorSettings before;
        vorn::makeOscillatorSettings (*layer, moved.data(), before);
        const auto& info = vorn::parameterTable[(size_t) p];
        // Moves the value to the far end of its range: from max to min, and from anywhere else to
        // max. A value already at max, such as a switch that is on, would not change if it were
        // simply set to max.
        moved[(size_t) p] = moved[(size_t) p] == info.max ? info.min : info.max;
        vorn::OscillatorSettings after;
        vorn::makeOscillatorSettings (*layer, moved.data(), after);
        // The check runs one way. A parameter that changes the settings must be named, but a named
        // one that happens to change nothing with these values is not reported.
        if (! sameSettings (before, after))
        {
            EXPECT_TRUE (vorn::oscillatorSettingsTake (p)) << vorn::parameterTable[(size_t) p].id;
            ++taken;
        }
    }
    // Without this the test would pass with no expectation run if the settings stopped reacting to
    // the array, for example because the extras no longer sounded.
    EXPECT_GT (taken, 20);
}

TEST (OscillatorSettingsTest, ShapingGroupBitNamesTheOscillatorOfEachShapingValue)
{
    namespace param = vorn::param;
    // The bits are powers of two in oscillator order, A 1, B 2, C 4, D 8, E 16 and F 32, so
    // several oscillators can share one mask. Tune, level and enabled give 0 although they belong
    // to an oscillator, as do values outside the oscillators such as the filter cutoff.
    const std::pair<int, int> cases[] {
        { param::aScan, 1 }, { param::aPD, 1 }, { param::aTune, 0 }, { param::bScan, 2 }, { param::bFold, 2 }, { param::bPD, 2 },
        { param::bTune, 0 }, { param::cScan, 4 }, { param::cPD, 4 }, { param::cTune, 0 }, { param::cLevel, 0 }, { param::cEnabled, 0 },
        { param::dScan, 8 }, { param::eBend, 16 }, { param::fPD, 32 }, { param::fEnabled, 0 }, { param::pm, 0 }, { param::filter1Cutoff, 0 },
    };
    for (const auto& [parameter, bit] : cases)
        EXPECT_EQ (vorn::shapingGroupBit (parameter), bit) << vorn::parameterTable[(size_t) parameter].id;
}

TEST (OscillatorSettingsTest, TheSettingColumnsAreTheValuesTheSettingsTake)
{
    // Counting instead of searching catches both kinds of mismatch: a taken parameter missing from
    // the list gives 0, and one listed twice gives 2.
    const auto& parameters = vorn::oscillatorSettingParameters();
    for (int p = 0; p < vorn::parameterCount; ++p)
        EXPECT_EQ (std::count (parameters.begin(), parameters.end(), p), vorn::oscillatorSettingsTake (p) ? 1 : 0)
            << vorn::parameterTable[(size_t) p].id;
}

// The rows hold bit for bit what settings made from each sub-sample's values hold, and they are made
// exactly where every sub-sample's settings choose alike with the first's.
TEST (OscillatorSettingsTest, SettingRowsHoldWhatEachSubSamplesSettingsHold)
{
    namespace param = vorn::param;
    auto layer = std::make_unique<vorn::EngineLayer>();
    const auto bank = vorn::makeDefaultBank();
    layer->extraBanks = { bank.get(), bank.get(), nullptr, bank.get() }; // E has no bank
    layer->prepare (48000.0);
    auto values = layer->currentValues;
    for (const int enabled : { param::cEnabled, param::dEnabled, param::fEnabled })
        values[(size_t) enabled] = 1.0f;
    // A tune other than 0 gives D a ratio that is not 1, so a row that fell back to a neutral
    // ratio would show.
    values[param::dTune] = 7.0f;
    values[param::aModSource] = 1.0f;
    values[param::bModSource] = 2.0f;
    // updateExtraTuneRatios is handed only the layer and can't see the local array, so the values
    // have to be stored in currentValues before the call.
    layer->currentValues = values;
    vorn::updateExtraTuneRatios (*layer);

    struct Case
    {
        // One parameter is moved per case while the others stay at the base values. The field
        // alike says whether the sub-samples' settings choose alike, and so whether rows are
        // expected at all.
        int parameter;
        std::vector<float> moves; // sub-sample i's value: moves[i % size]
        bool alike;
    };
    // The longest run the rows can hold, so that their last place is tested too.
    constexpr int n = vorn::OscillatorSettingRows::maxSubSamples;
    // A run whose last sub-sample alone takes another value.
    const auto lastOnly = [] (float before, float last)
    {
        // The list is as long as the run, so it is not repeated and the change sits at the last
        // sub-sample only. A check that stopped one short would miss it.
        std::vector<float> moves ((size_t) n, before);
        moves.back() = last;
        return moves;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Several cases sit on a threshold. An enabled value of 1.0e-7 still sounds and the next float
    // below it does not, so 1.0, 0.5 and 1.0e-7 choose alike although the rows must keep their
    // different values. A modulation source of 1.9 chooses as 1.0 does, while route changes its
    // choice between 0.49 and 0.5.
    const Case cases[] {
        { param::pm, { 0.1f, 0.5f, -0.0f, 0.0f }, true },
        { param::ring, { 0.0f, 1.0f }, true },
        { param::cLevel, { 0.2f, 0.9f }, true },
        { param::fEnabled, { 1.0f, 0.5f, 1.0e-7f }, true },
        { param::fEnabled, { 1.0f, 0.0f }, false },
        { param::fEnabled, { 1.0e-7f, std::nextafter (1.0e-7f, 0.0f) }, false },
        { param::fEnabled, { 0.0f, nan, -1.0f }, true }, // a non-number does not sound
        { param::fEnabled, { 1.0f, nan }, false },
        { param::cEnabled, lastOnly (1.0f, 0.0f), false },
        { param::cEnabled, lastOnly (0.0f, 2.0f), false },
        { param::dEnabled, { 0.0f, 0.0f }, true },
        { param::dEnabled, { 0.0f, 1.0f }, false },
        { param::eEnabled, { 0.0f, 1.0f }, true },   // no bank: never sounds
        { param::cTune, { 0.0f, 0.0f, 12.0f, 12.0f, -0.0f, 3.5f }, true },
        { param::dTune, { 7.0f, -7.0f, 7.0f }, true },
        { param::aTune, { 0.0f, 5.0f }, true },
        { param::bExtraFM, { 0.3f, -0.3f }, true },
        { param::aModSource, { 1.0f, 1.9f }, true },
        { param::aModSource, { 1.0f, 2.0f }, false },
        { param::bModSource, { 2.0f, 0.0f }, false },
        { param::route, { 0.0f, 0.49f }, true },
        { param::route, { 0.0f, 0.5f }, false },
        { param::noise, { 0.1f, 0.2f, 0.3f }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << vorn::parameterTable[(size_t) c.parameter].id << " from " << c.moves[0]);
        float moved[n];
        // Short lists repeat over the run: with two moves, even sub-samples take the first and odd
        // ones the second.
        for (int i = 0; i < n; ++i)
            moved[i] = c.moves[(size_t) i % c.moves.size()];
        // One array serves the whole run and only the moved entry is rewritten, so the
        // sub-samples' settings are built from the same addresses.
        auto at = values;
        std::vector<vorn::OscillatorSettings> settings ((size_t) n);
        bool alike = true;
        for (int i = 0; i < n; ++i)
        {
            at[(size_t) c.parameter] = moved[i];
            vorn::makeOscillatorSettings (*layer, at.data(), settings[(size_t) i]);
            // Comparing with the first is what the rows require, since they are made from
            // settings[0].
            alike = alike && vorn::settingsChooseAlike (settings[(size_t) i], settings[0]);
        }
        // Checks the table's own expectation against settings made one by one, before the row
        // builder is held to the same answer.
        ASSERT_EQ (alike, c.alike);

        const auto& parameters = vorn::oscillatorSettingParameters();
        // Columns follow the order of oscillatorSettingParameters(). The moved parameter gets step
        // 1 through its n values; the rest point at a single base value with step 0, so each
        // sub-sample reads that same value.
        vorn::ValueColumn columns[vorn::oscillatorSettingParameterCount];
        for (int k = 0; k < vorn::oscillatorSettingParameterCount; ++k)
            columns[k] = parameters[(size_t) k] == c.parameter ? vorn::ValueColumn { moved, 1 }
                                                                 : vorn::ValueColumn { values.data() + parameters[(size_t) k], 0 };
        auto rows = std::make_unique<vorn::OscillatorSettingRows>();
        ASSERT_EQ (vorn::makeOscillatorSettingRows (*layer, settings[0], columns, n, *rows), c.alike);
        // When the builder refuses, there are no rows to compare.
        if (! c.alike)
            continue;
        const auto& s0 = settings[0];
        for (int i = 0; i < n; ++i)
        {
            const auto& s = settings[(size_t) i];
            // A row's value at i (the first settings' where the row is null) against sub-sample i's, as bits.
            const auto matches = [i] (auto row, auto first, auto expected)
            {
                const auto v = row != nullptr ? row[i] : first;
                // Comparing bytes tells -0.0 from 0.0, which == would not; the pm case moves
                // between the two.
                return std::memcmp (&v, &expected, sizeof (v)) == 0;
            };
            for (int e = 0; e < s.extraCount; ++e)
            {
                const auto& extra = rows->extras[(size_t) e];
                const auto& x = s.extras[(size_t) e];
                const auto& x0 = s0.extras[(size_t) e];
                EXPECT_TRUE (matches (extra.enabled, x0.enabled, x.enabled) && matches (extra.level, x0.level, x.level)
                             && matches (extra.ratio, x0.ratio, x.ratio)) << "extra " << e << " at " << i;
            }
            // The semitones have no fallback to the first settings and are read directly, A and B
            // side by side: sub-sample 3 has A at index 6 and B at index 7.
            EXPECT_TRUE (matches (rows->aExtraPM, s0.aExtraPM, s.aExtraPM) && matches (rows->aExtraFM, s0.aExtraFM, s.aExtraFM)
                         && matches (rows->bExtraPM, s0.bExtraPM, s.bExtraPM) && matches (rows->bExtraFM, s0.bExtraFM, s.bExtraFM)
                         && matches (rows->pm, s0.pm, s.pm) && matches (rows->fm, s0.fm, s.fm)
                         && matches (rows->subLevel, s0.subLevel, s.subLevel) && matches (rows->noiseLevel, s0.noiseLevel, s.noiseLevel)
                         && matches (rows->levelA, s0.levelA, s.levelA) && matches (rows->levelB, s0.levelB, s.levelB)
                         && matches (rows->ring, s0.ring, s.ring)
                         && std::memcmp (&rows->semitones[2 * i], &s.semitonesA, sizeof (float)) == 0
                         && std::memcmp (&rows->semitones[2 * i + 1], &s.semitonesB, sizeof (float)) == 0)
                << "at " << i;
        }
    }
}
} // namespace
