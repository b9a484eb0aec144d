#pragma once

#include "engine/banks/WavetableReader.h"

namespace vorn
{

/** The last mip level computed for one oscillator of one voice, keyed by frequency and hard sync.
    A frequency of -1 means nothing is cached yet. Also the oscillator's last wavetable read plan
    (keyed by its own inputs; storing a new level leaves it unset). */
struct MipCache
{
    double frequency = -1.0;
    float sync = -1.0f;
    float level = 0.0f;
    WavetableReadPlan plan {};
};

} // namespace vorn
