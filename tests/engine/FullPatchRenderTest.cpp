// Guards the exact output of the heaviest patch (the one bench/FullPatchBench.cpp measures): seven
// unison layers, all six oscillators with bend, asymmetry, hard sync, wavefold and phase distortion,
// both filters with drive and key tracking on a 24 dB low-pass and a 24 dB high-pass, every route in
// use and every effect on. Eight notes are held, two released and one struck again, in blocks of
// changing size; a hash of every output bit is compared with the value recorded before the speed work
// on the shaping and filter code, so any rewrite of them must keep each bit (with the 512-bit paths
// taken and without).
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/VornProcessor.h"
#include "tests/engine/Avx512PathsSetting.h"
#include "tests/engine/FullPatchSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace fullPatchRender
{
constexpr double rate = 48000.0;
constexpr int renderSamples = 14400; // 0.3 seconds

TEST (FullPatchRenderTest, FullPatchRendersTheRecordedOutputBits)
{
    for (const bool avx512 : enginetest::avx512SettingsToTry())
    {
        SCOPED_TRACE (avx512 ? "512-bit paths taken" : "512-bit paths not taken");
        const enginetest::Avx512PathsSetting setting (avx512);
        auto processor = std::make_unique<VornProcessor>();
        fullpatch::setFullPatch (*processor);
        processor->setPlayConfigDetails (0, 2, rate, 512);
        processor->prepareToPlay (rate, 512);

        constexpr int blockSizes[] { 512, 130, 512, 7, 256 };
        std::uint64_t hash = 14695981039346656037ull; // FNV-1a over the bit patterns of the samples
        float peak = 0.0f;
        bool finite = true;
        for (int position = 0, b = 0; position < renderSamples; ++b)
        {
            const int n = std::min (blockSizes[b % 5], renderSamples - position);
            juce::AudioBuffer<float> buffer (2, n);
            juce::MidiBuffer midi;
            if (position == 0)
                for (int note = 0; note < 8; ++note)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 48 + note * 3, (juce::uint8) (80 + 5 * note)), note);
            if (position <= 7200 && 7200 < position + n)
            {
                midi.addEvent (juce::MidiMessage::noteOff (1, 51), 7200 - position);
                midi.addEvent (juce::MidiMessage::noteOff (1, 60), 7200 - position);
            }
            if (position <= 10000 && 10000 < position + n)
                midi.addEvent (juce::MidiMessage::noteOn (1, 51, (juce::uint8) 120), 10000 - position);
            processor->processBlock (buffer, midi);

            for (int c = 0; c < 2; ++c)
                for (int j = 0; j < n; ++j)
                {
                    const float x = buffer.getSample (c, j);
                    std::uint32_t bits = 0;
                    std::memcpy (&bits, &x, sizeof (bits));
                    for (int k = 0; k < 4; ++k)
                    {
                        hash ^= (bits >> (8 * k)) & 0xffu;
                        hash *= 1099511628211ull;
                    }
                    finite = finite && std::isfinite (x);
                    peak = std::max (peak, std::abs (x));
                }
            position += n;
        }

        EXPECT_TRUE (finite);
        EXPECT_GT (peak, 0.01f);
        EXPECT_EQ (hash, 0x301fb6646a96231bull) << "output hash 0x" << std::hex << hash;
    }
}

} // namespace fullPatchRender
