#pragma once

// A preset switch with a chord held, shared by the test that pins its output bits and the benchmark
// that times it: the entry before plays an eight-note chord (MIDI 48, 52, 55, 59, 60, 64, 67, 72,
// velocity 100) at 48 kHz in 512-sample blocks, then the entry is loaded between two blocks with the
// notes still down, and the parameters glide to its values over the blocks after.
#include "engine/VornProcessor.h"

#include <JuceHeader.h>

#include <memory>

namespace factoryswitch
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// A processor that has played the chord on entry - 1 for blocksBefore blocks into buffer (two
// channels of blockSize samples) and has then loaded entry.
inline std::unique_ptr<VornProcessor> switchWithChordHeld (int entry, int blocksBefore, juce::AudioBuffer<float>& buffer)
{
    constexpr int chord[] { 48, 52, 55, 59, 60, 64, 67, 72 };
    auto processor = std::make_unique<VornProcessor>();
    processor->setPlayConfigDetails (0, 2, sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    processor->loadFactoryPreset (entry - 1);
    juce::MidiBuffer midi, empty;
    for (const int note : chord)
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    for (int b = 0; b < blocksBefore; ++b)
        processor->processBlock (buffer, b == 0 ? midi : empty);
    processor->loadFactoryPreset (entry);
    return processor;
}
} // namespace factoryswitch
