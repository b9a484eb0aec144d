// Guards the exact output of the heaviest patch (the one bench/FullPatchBench.cpp measures): seven
// unison layers, all six oscillators with bend, asymmetry, hard sync, wavefold and phase distortion,
// both filters with drive and key tracking on a 24 dB low-pass and a 24 dB high-pass, every route in
// use and every effect on. Eight notes are held, two released and one struck again, in blocks of
// changing size; a hash of every output bit is compared with a pinned value (pinned again only when
// a change means to alter the output), so a rewrite of the shaping or filter code keeps each bit, at every instruction level
// the processor offers (one recorded value for the fused levels, one for each other).
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/VornProcessor.h"
#include "engine/dsp/InstructionLevel.h"
#include "tests/engine/FullPatchSettings.h"
#include "tests/engine/OutputHash.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace fullPatchRender
{
constexpr double rate = 48000.0;
constexpr int renderSamples = 14400; // 0.3 seconds

TEST (FullPatchRenderTest, FullPatchRendersTheRecordedOutputBits)
{
    for (const auto level : vorn::offeredInstructionLevels())
    {
        SCOPED_TRACE (vorn::instructionLevelName (level));
        const vorn::InstructionLevelSetting setting (level);
        auto processor = std::make_unique<VornProcessor>();
        fullpatch::setFullPatch (*processor);
        processor->setPlayConfigDetails (0, 2, rate, 512);
        processor->prepareToPlay (rate, 512);

        constexpr int blockSizes[] { 512, 130, 512, 7, 256 };
        renderhash::OutputHash hash;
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
                    hash.add (x);
                    finite = finite && std::isfinite (x);
                    peak = std::max (peak, std::abs (x));
                }
            position += n;
        }

        EXPECT_TRUE (finite);
        EXPECT_GT (peak, 0.01f);
        // One recorded value for the fused multiply-adds (avx2Fma and avx512 give the same bits), and one
        // for each level that rounds every product and sum apart: those two differ in the held table
        // reads, whose AVX2 form takes its taps in fixed point (a weight a float step from SSE2's).
        const std::uint64_t recorded = level >= vorn::InstructionLevel::avx2Fma ? 0x301fb6646a96231bull
                                       : level == vorn::InstructionLevel::avx2   ? 0xf0279a58afd86677ull
                                                                                 : 0x448301d56667fc79ull;
        EXPECT_EQ (hash.value, recorded) << "output hash 0x" << std::hex << hash.value;
    }
}

} // namespace fullPatchRender
