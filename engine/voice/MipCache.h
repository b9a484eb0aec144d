#pragma once

namespace vorn
{

/** The last mip level computed for one oscillator of one voice, keyed by frequency and hard sync.
    A frequency of -1 means nothing is cached yet. */
struct MipCache
{
    double frequency = -1.0;
    float sync = -1.0f;
    float level = 0.0f;
};

} // namespace vorn
