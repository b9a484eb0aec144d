/*
 * Turns the host's play head report into engine-ready values, setting defaults first so that an
 * early return or a missing field leaves usable ones.
 */
#include "engine/exchange/HostPosition.h"

#include <algorithm>
#include <cmath>

namespace vorn
{

void readHostPosition (const juce::Optional<juce::AudioPlayHead::PositionInfo>& report, HostPosition& position) noexcept
{
    position.tempo = 120.0;
    position.ppqValid = false;
    position.playing = false;

    if (! report.hasValue())
        return;

    // A tempo of 0.5 becomes 1, while 0 or a negative one stays at 120.
    if (const auto bpm = report->getBpm(); bpm.hasValue() && std::isfinite (*bpm) && *bpm > 0.0)
        position.tempo = std::clamp (*bpm, 1.0, 999.0);

    if (const auto ppq = report->getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
    {
        position.ppqPosition = *ppq;
        position.ppqValid = true;
    }

    position.playing = report->getIsPlaying();
}

} // namespace vorn
