#pragma once

#include "engine/voice/Voice.h"
#include "engine/voice/VoiceFilterSection.h"

#include <algorithm>

// Shared by the filter section's rows stepped one voice at a time (VoiceFilterSection.cpp) and in lanes
// (VoiceFilterKernels.inc).
namespace vorn::filterRows
{

// The last of m rows of a filter that steps, and the last that steps with its second stages heard
// (-1 where none does).
struct LastSteppingRows
{
    int last = -1;
    int second = -1;
};

inline LastSteppingRows lastSteppingRows (const FilterSectionRows::FilterRows& rows, const FilterSectionRows::Step* steps,
                                          int m) noexcept
{
    LastSteppingRows found;
    for (int i = 0; i < m; ++i)
        if (steps[i] == FilterSectionRows::Step::step)
        {
            found.last = i;
            const auto& mix = rows.mixes[rows.mixOf[i]];
            found.second = mix.secondLowpass || mix.secondHighpass ? i : found.second;
        }
    return found;
}

// The end of a voice's m prepared rows, once its filters have taken their stage constants: rows.count
// is 0, the rows' mixes are let go and filter 2's settings are handed to its parallel twin.
inline void endPreparedRows (Voice& voice, FilterSectionRows& rows, int m) noexcept
{
    rows.count = 0;
    for (auto* filterRows : { &rows.first, &rows.second })
    {
        filterRows->mixCount = 0;
        filterRows->mixCurrent = false;
    }
    if (std::find (rows.bypassed, rows.bypassed + m, false) != rows.bypassed + m)
        voice.filter2Parallel.takeSettingsOf (voice.filter2Serial);
}

} // namespace vorn::filterRows
