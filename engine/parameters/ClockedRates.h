#pragma once

#include "engine/parameters/ParameterTable.h"

#include <array>

namespace vorn
{

/** A rate that a clock division can take over: its rate parameter and its clock parameter. */
struct ClockedRate
{
    int rate;
    int clock;
};

/** Every rate with a clock: LFO 1-3, the modulation effect and the delay. */
inline constexpr std::array<ClockedRate, 5> clockedRates { {
    { param::lfoRate, param::lfo1Clock },
    { param::lfo2Rate, param::lfo2Clock },
    { param::lfo3Rate, param::lfo3Clock },
    { param::modFxRate, param::modFxClock },
    { param::delayTime, param::delayClock },
} };

/** A rate is set by hand only while its clock is off ("Free"); while clocked, its knob is disabled and
    no route may target it. */
inline bool rateRunsFree (float clockValue) noexcept
{
    return clockValue < 0.5f;
}

} // namespace vorn
