#pragma once

namespace vorn
{

/** The voices and the layer run at this many sub-samples per host sample (4x oversampling); the
    layer's decimation filter brings the sum back to the host rate. */
inline constexpr int subSamplesPerSample = 4;

/** The sub-sample rate that belongs to a host sample rate. */
constexpr double subSampleRateOf (double sampleRate) noexcept
{
    return sampleRate * (double) subSamplesPerSample;
}

} // namespace vorn
