#include "engine/banks/Bank.h"

#include <JuceHeader.h>

#include <cmath>
#include <vector>

namespace vorn
{

namespace
{
constexpr int fftOrder = 10;
static_assert ((1 << fftOrder) == Bank::frameSize);

// Removes the mean (non-finite samples counted as 0 and then set to 0) and scales the frame down to
// a peak of 1 when it is louder. Done in double so that huge finite samples cannot overflow to
// infinity on the way.
void cleanFrame (Bank::Frame& frame) noexcept
{
    double mean = 0.0;
    for (float s : frame)
        if (std::isfinite (s))
            mean += (double) s * (1.0 / Bank::frameSize);

    std::array<double, Bank::frameSize> centred {};
    double peak = 0.0;
    for (size_t j = 0; j < frame.size(); ++j)
    {
        centred[j] = std::isfinite (frame[j]) ? (double) frame[j] - mean : 0.0;
        peak = std::max (peak, std::abs (centred[j]));
    }

    const double scale = peak > 1.0 ? 1.0 / peak : 1.0;
    for (size_t j = 0; j < frame.size(); ++j)
        frame[j] = (float) (peak > 1.0 ? centred[j] * scale : centred[j]);
}
} // namespace

void Bank::rebuildMipLevels (bool clean)
{
    using Complex = juce::dsp::Complex<float>;

    juce::dsp::FFT fft (fftOrder);
    std::vector<Complex> input ((size_t) frameSize), spectrum ((size_t) frameSize),
                         limited ((size_t) frameSize), output ((size_t) frameSize);

    const int count = framesInUse();
    for (int f = 0; f < count; ++f)
    {
        auto& frame = frames[(size_t) f];
        if (clean)
            cleanFrame (frame);

        // A non-finite sample (possible only without cleaning) would spread over every level.
        for (int j = 0; j < frameSize; ++j)
            input[(size_t) j] = Complex (std::isfinite (frame[(size_t) j]) ? frame[(size_t) j] : 0.0f, 0.0f);

        fft.perform (input.data(), spectrum.data(), false);

        for (int m = 0; m < numMipLevels; ++m)
        {
            const int k = harmonicLimit (m);
            limited = spectrum;
            for (int bin = k + 1; bin <= frameSize - 1 - k; ++bin)
                limited[(size_t) bin] = Complex (0.0f, 0.0f);
            limited[0] = Complex (0.0f, 0.0f);

            fft.perform (limited.data(), output.data(), true);

            auto& level = mipLevels[(size_t) f][(size_t) m];
            for (int j = 0; j < frameSize; ++j)
                level[(size_t) j] = output[(size_t) j].real();
        }
    }
}

} // namespace vorn
