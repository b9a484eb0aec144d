/*
 * Supplies absolute output levels for the listed factory entries from a table built on first use.
 * Each listed entry first receives a calibrated level, then the given levels overwrite theirs.
 * Lookups index the finished table by entry number, and an entry without a level gets back the
 * value its caller passed in.
 */
#include "library/FactoryLibrary.h"
#include "library/FactoryCalibratedGains.h"

#include <JuceHeader.h>

#include <algorithm>

namespace vorn
{

namespace
{
struct GainValue
{
    int entry;
    float gain;
};

// The levels the design documents give; every other entry of the level list has a calibrated level
// (FactoryCalibratedGains).
constexpr std::array<GainValue, 38> givenOutputGains {{
    { 7, -13.143069f }, { 8, -14.251809f }, { 15, -9.594199f }, { 91, -18.715578f }, { 160, -1.95111f },
    { 24, -15.669027f }, { 25, -7.4442f }, { 28, -17.07446f }, { 34, -13.18848f }, { 41, -11.517333f },
    { 47, -12.98445f }, { 58, -11.51435f }, { 112, -10.1165f }, { 119, -13.805021f }, { 128, -10.530184f },
    { 145, -13.196434f }, { 161, -4.465057f }, { 167, -13.687558f }, { 205, -10.8301f }, { 215, -9.998447f },
    { 218, -14.832696f }, { 225, -10.658f }, { 252, -11.200223f }, { 302, -6.4723f }, { 329, -8.686705f },
    { 330, -14.4227f }, { 333, -8.663904f }, { 359, -10.046843f }, { 360, -6.4923f }, { 365, -12.2479f },
    { 366, -6.324721f }, { 367, -10.175126f }, { 371, -4.6961f }, { 373, -12.630823f }, { 375, -15.103377f },
    { 376, -13.207551f }, { 377, -6.877393f }, { 385, -9.692764f },
}};

// These bounds are the lowest and highest numbers in outputGainEntries. Both table arrays are
// sized from the upper one, so listing an entry above 385 requires raising it first, or the fill
// would write past their end.
constexpr int firstEntryWithLevel = 7;
constexpr int lastEntryWithLevel = 385;

struct OutputGainTable
{
    std::array<bool, lastEntryWithLevel + 1> hasValue {};
    std::array<float, lastEntryWithLevel + 1> value {};
};

const std::array<int, 196> outputGainEntries {
    7, 8, 15, 16, 20, 24, 25, 26, 28, 32, 34, 36, 39, 41, 42, 43, 45, 47, 52, 58, 66, 67, 68, 69, 70, 72, 73, 74,
    76, 79, 80, 84, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 100, 101, 102, 103, 104, 105, 106, 107,
    108, 109, 110, 112, 113, 115, 116, 117, 118, 119, 125, 126, 128, 131, 133, 134, 135, 137, 140, 141, 143, 145,
    146, 159, 160, 161, 162, 164, 165, 167, 168, 169, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189,
    190, 191, 193, 194, 195, 197, 198, 200, 201, 202, 203, 204, 205, 206, 209, 210, 211, 212, 213, 215, 216, 217,
    218, 219, 220, 221, 222, 225, 229, 230, 233, 241, 252, 264, 265, 268, 275, 276, 277, 278, 279, 280, 281, 282,
    284, 285, 286, 288, 290, 292, 295, 296, 298, 300, 302, 305, 306, 307, 308, 310, 311, 313, 315, 318, 322, 324,
    325, 329, 330, 333, 334, 335, 336, 340, 347, 349, 350, 351, 352, 353, 355, 356, 357, 358, 359, 360, 365, 366,
    367, 371, 373, 375, 376, 377, 380, 381, 382, 383, 385
};

const OutputGainTable& outputGainTable()
{
    static const OutputGainTable table = []
    {
        OutputGainTable t;
        for (const int entry : outputGainEntries)
        {
            t.hasValue[(size_t) entry] = true;
            t.value[(size_t) entry] = calibratedGain (entry, -12.0f);
        }
        // Runs after the calibrated pass so that these values win: entry 7 ends at -13.143069
        // whatever calibratedGain returned for it.
        for (const auto& given : givenOutputGains)
        {
            // A given level must also be listed in outputGainEntries. Otherwise hasValue stays
            // false and factoryOutputGain ignores the level, while factoryOutputGainIsGiven still
            // answers true.
            jassert (t.hasValue[(size_t) given.entry]);
            t.value[(size_t) given.entry] = given.gain;
        }
        return t;
    }();
    return table;
}
} // namespace

float factoryOutputGain (int entry, float current) noexcept
{
    // Has to precede the lookup, because the arrays cover only 0 to 385; entry 400 or a negative
    // entry would index outside them.
    if (entry < firstEntryWithLevel || entry > lastEntryWithLevel)
        return current;
    const auto& table = outputGainTable();
    return table.hasValue[(size_t) entry] ? table.value[(size_t) entry] : current;
}

const std::vector<int>& factoryOutputGainEntries()
{
    static const std::vector<int> entries (outputGainEntries.begin(), outputGainEntries.end());
    return entries;
}

bool factoryOutputGainIsGiven (int entry) noexcept
{
    // The given levels are not sorted by entry (160 stands before 24), so this has to be a linear
    // scan; a binary search would miss some.
    return std::any_of (givenOutputGains.begin(), givenOutputGains.end(),
                        [entry] (const GainValue& v) { return v.entry == entry; });
}

} // namespace vorn
