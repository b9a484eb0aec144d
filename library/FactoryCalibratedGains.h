#pragma once

#include <optional>
#include <vector>

namespace vorn
{

/** The stated range of an entry's output level when the level is calibrated by the audition tool
    rather than given: the level table's range for its open values, the table records', the workshop
    trims' (as absolute levels) and the two bass sets'. Nothing for any other entry. */
struct GainRange
{
    float low, high;
};
std::optional<GainRange> calibratedGainRange (int entry);

/** The entries whose output level the audition tool calibrates, ascending. */
const std::vector<int>& calibratedGainEntries();

/** The frozen calibrated level of the entry (dB), or the fallback when it has none yet. */
float calibratedGain (int entry, float fallback) noexcept;

} // namespace vorn
