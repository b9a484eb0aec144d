#include "library/FactoryLibrary.h"

#include <JuceHeader.h>

namespace vorn
{

namespace
{
using namespace param;

constexpr int baseCount = 60;
constexpr int firstBaseEntry = 6;

// Loudness trims in dB, one per base record in order, added to whatever gain the record holds.
constexpr std::array<float, baseCount> baseGainTrims {
    5.0347f, 8.0731f, 7.6135f, 2.3133f, 1.5385f, 1.3197f, 9.5096f, 3.7001f, 2.2695f, 12.727f,
    10.7759f, 3.8328f, 4.52f, 6.5114f, 8.4434f, 1.3101f, 4.0412f, 8.3096f, 1.3921f, 3.9427f,
    3.0728f, 5.4153f, 1.5994f, 3.0861f, 6.2081f, 8.3234f, 9.9136f, 3.4233f, 5.2746f, 1.6691f,
    10.3098f, 5.012f, 7.7152f, 11.7292f, 10.7438f, 10.9762f, 11.5352f, 11.7269f, 6.7515f, 11.7066f,
    7.1938f, 3.2077f, 4.9837f, 8.6507f, 16.1261f, 10.8476f, 13.6381f, 9.6004f, 1.8883f, 6.1859f,
    4.0104f, 1.9681f, 3.6128f, 7.1914f, 7.5776f, 6.9683f, 9.977f, 11.4585f, 7.4493f, 11.3441f
};

// The own gain of the base records that do not start at -20 dB, by factory entry (entry 47 is
// replaced later, so 19 of them survive).
struct BaseGain
{
    int entry;
    float gain;
};

constexpr std::array<BaseGain, 20> baseOwnGains {{
    { 32, -23.0f }, { 62, -23.0f }, { 63, -23.0f }, { 64, -23.0f }, { 65, -23.0f },
    { 46, -24.0f }, { 47, -24.0f }, { 48, -24.0f }, { 49, -24.0f }, { 50, -24.0f }, { 51, -24.0f }, { 52, -24.0f }, { 53, -24.0f },
    { 54, -25.0f }, { 55, -25.0f }, { 56, -25.0f }, { 60, -25.0f },
    { 57, -26.0f }, { 59, -26.0f }, { 61, -26.0f },
}};

// One base sound: banks, LFO 1 shape and the override list (gain excluded; baseOwnGains has it).
struct BaseSound
{
    int entry;
    int bankA, bankB, lfo1Shape;
    std::vector<ParamOverride> overrides;
};

// The base sounds whose values are decided. The others are stand-ins (factoryPlaceholderEntries).
std::vector<BaseSound> decidedBaseSounds()
{
    return {
        { 6, 0, 0, 0, { { aScan, 0.08f }, { sub, 0.18f }, { decay, 0.18f }, { sustain, 0.72f } } },
        { 11, 0, 0, 0, { { bTune, 12.0f }, { pm, 0.65f }, { sub, 0.16f }, { modDecay, 0.22f }, { dst2, 12.0f }, { depth2, 0.25f } } },
        { 21, 0, 1, 0, { { aTune, 12.0f }, { aLevel, 0.0f }, { bScan, 0.2f }, { bLevel, 0.8f }, { route, 1.0f }, { pm, 0.8f },
                         { lfoRate, 1.1f }, { dst1, 11.0f }, { depth1, 0.25f } } },
        { 54, 1, 0, 0, { { aScan, 0.15f }, { attack, 1.2f }, { sustain, 0.7f }, { release, 2.5f }, { lfoRate, 0.12f }, { depth1, 0.2f } } },
        { 64, 2, 3, 1, { { aTune, -12.0f }, { aLevel, 0.0f }, { bScan, 0.3f }, { bLevel, 0.7f }, { route, 1.0f }, { pm, 1.3f },
                         { lfoRate, 0.4f }, { dst1, 12.0f }, { depth1, 0.2f } } },
    };
}

// A plain valid stand-in for a base sound whose values are still open.
BaseSound standInBaseSound (int entry)
{
    const int k = entry - firstBaseEntry;
    return { entry, k % 6, 0, 0,
             { { aScan, 0.05f * (float) (k % 20) }, { sub, 0.1f }, { decay, 0.3f }, { sustain, 0.7f } } };
}

FactoryLibrary makeBaseFactoryPresets()
{
    const auto decided = decidedBaseSounds();

    FactoryLibrary records;
    records.reserve (baseCount);

    FactoryPreset record;
    for (int k = 0; k < baseCount; ++k)
    {
        const int entry = firstBaseEntry + k;
        auto sound = standInBaseSound (entry);
        for (const auto& d : decided)
            if (d.entry == entry)
                sound = d;

        record = FactoryPreset {};
        record.category = factoryPresetTags[(size_t) entry].category;
        record.name = factoryPresetTags[(size_t) entry].name;
        record.bankA = sound.bankA;
        record.bankB = sound.bankB;
        record.lfo1Shape = sound.lfo1Shape;
        record.params = makeParamValues (sound.overrides);
        for (const auto& own : baseOwnGains)
            if (own.entry == entry)
                record.params[(size_t) gain] = own.gain;
        records.push_back (record);
    }

    return records;
}
} // namespace

void appendBaseFactoryPresets (FactoryLibrary& library)
{
    // The base records are made once per process (thread-safe static) and copied into each build.
    static const FactoryLibrary baseFactoryPresets = makeBaseFactoryPresets();

    const auto first = library.size();
    library.insert (library.end(), baseFactoryPresets.begin(), baseFactoryPresets.end());

    for (int k = 0; k < baseCount; ++k)
        library[first + (size_t) k].params[(size_t) gain] += baseGainTrims[(size_t) k];
}

} // namespace vorn
