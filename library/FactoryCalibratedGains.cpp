#include "library/FactoryCalibratedGains.h"

#include "library/FactoryLibrary.h"

#include <algorithm>

namespace vorn
{

namespace
{
struct CalibratedGain
{
    int entry;
    float gain;
};

// Output levels in dB, printed by the audition tool's calibrate mode (tools/), which renders each entry
// as the audition plays it and moves its level until the integrated loudness meets the target, the
// median of the reference entries. Frozen: a change of a sound calls for a new calibration run.
constexpr CalibratedGain calibratedGains[] {
#include "library/FactoryCalibratedGainValues.inc"
};

bool inLevelTable (int entry)
{
    const auto& entries = factoryOutputGainEntries();
    return std::binary_search (entries.begin(), entries.end(), entry);
}

bool heavyOrExtendedFixed (int entry)
{
    switch (entry)
    {
        case 392: case 408: case 418:                                                         // given in full
        case 419: case 421: case 422: case 426: case 427: case 431: case 439: case 442: case 445: // 0 dB
        case 446: case 447:
            return true;
        default:
            return false;
    }
}
} // namespace

std::optional<GainRange> calibratedGainRange (int entry)
{
    if (entry >= 7 && entry <= 385 && inLevelTable (entry))
    {
        if (factoryOutputGainIsGiven (entry))
            return std::nullopt;
        return GainRange { -18.715578f, -1.95111f };
    }
    if (entry >= 86 && entry <= 301)
        return entry == 255 ? std::nullopt : std::optional<GainRange> { GainRange { -18.74f, 0.0f } };
    if (entry >= 302 && entry <= 349)
    {
        // 308, 340, 341 and 345 have given trims; the others lie between the smallest and largest trim.
        if (entry == 308 || entry == 340 || entry == 341 || entry == 345)
            return std::nullopt;
        return GainRange { -20.0f + 4.397034f, -20.0f + 12.928967f };
    }
    if (entry >= 392 && entry <= 417)
        return heavyOrExtendedFixed (entry) ? std::nullopt : std::optional<GainRange> { GainRange { -18.98f, -5.18f } };
    if (entry >= 418 && entry <= 447)
        return heavyOrExtendedFixed (entry) ? std::nullopt : std::optional<GainRange> { GainRange { -12.67f, 0.0f } };
    return std::nullopt;
}

const std::vector<int>& calibratedGainEntries()
{
    static const std::vector<int> entries = []
    {
        std::vector<int> list;
        for (int entry = 0; entry < factoryEntryCount; ++entry)
            if (calibratedGainRange (entry).has_value())
                list.push_back (entry);
        return list;
    }();
    return entries;
}

float calibratedGain (int entry, float fallback) noexcept
{
    for (const auto& c : calibratedGains)
        if (c.entry == entry)
            return c.gain;
    return fallback;
}

} // namespace vorn
