// The oscillator settings a run keeps while no route moves a value they take: every parameter whose
// value reaches the settings must be named by oscillatorSettingsTake, or a routed change would be
// missed for the rest of the run.
#include "engine/banks/DefaultBank.h"
#include "engine/layer/EngineLayer.h"
#include "engine/voice/VoiceOscillators.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
bool sameSettings (const vorn::OscillatorSettings& a, const vorn::OscillatorSettings& b)
{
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

    int taken = 0;
    for (int p = 0; p < vorn::parameterCount; ++p)
    {
        // The same array before and after, so that the group pointers compare equal.
        auto moved = values;
        vorn::OscillatorSettings before;
        vorn::makeOscillatorSettings (*layer, moved.data(), before);
        const auto& info = vorn::parameterTable[(size_t) p];
        moved[(size_t) p] = moved[(size_t) p] == info.max ? info.min : info.max;
        vorn::OscillatorSettings after;
        vorn::makeOscillatorSettings (*layer, moved.data(), after);
        if (! sameSettings (before, after))
        {
            EXPECT_TRUE (vorn::oscillatorSettingsTake (p)) << vorn::parameterTable[(size_t) p].id;
            ++taken;
        }
    }
    EXPECT_GT (taken, 20);
}

TEST (OscillatorSettingsTest, ShapingGroupBitNamesTheOscillatorOfEachShapingValue)
{
    namespace param = vorn::param;
    const std::pair<int, int> cases[] {
        { param::aScan, 1 }, { param::aPD, 1 }, { param::aTune, 0 }, { param::bScan, 2 }, { param::bFold, 2 }, { param::bPD, 2 },
        { param::bTune, 0 }, { param::cScan, 4 }, { param::cPD, 4 }, { param::cTune, 0 }, { param::cLevel, 0 }, { param::cEnabled, 0 },
        { param::dScan, 8 }, { param::eBend, 16 }, { param::fPD, 32 }, { param::fEnabled, 0 }, { param::pm, 0 }, { param::filter1Cutoff, 0 },
    };
    for (const auto& [parameter, bit] : cases)
        EXPECT_EQ (vorn::shapingGroupBit (parameter), bit) << vorn::parameterTable[(size_t) parameter].id;
}
} // namespace
