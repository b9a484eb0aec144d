#pragma once

// A load of wave edits against a playing processor, shared by the allocation check and the block
// time benchmark: an audio thread renders 512-sample blocks at 48 kHz with an 8-note chord at seven
// unison layers while the calling (message) thread makes one edit through wave views per 1,600
// rendered samples (30 a second of audio): drawn frame commits, shape loads, morph inserts, frame
// deletes, undo and redo on oscillators, an LFO and the sequencer. The audio thread waits, outside
// any measurement, while the edits fall behind the audio.
#include <JuceHeader.h>

#include "engine/VornProcessor.h"
#include "tests/engine/SetPlainParameter.h"
#include "engine/parameters/ParameterTable.h"
#include "workshops/FrameEdits.h"
#include "workshops/WaveView.h"

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace waveload
{

using vorn::testing::setPlain;

/** The edits, one per call, in a fixed cycle. */
struct WaveEdits
{
    explicit WaveEdits (VornProcessor& processor) : p (processor), oscA (processor, 0), oscC (processor, 2),
                                                     lfo (processor, -2), seq (processor, -4) {}

    void next()
    {
        WaveView& osc = (step / 9) % 2 == 0 ? oscA : oscC;
        switch (step++ % 9)
        {
            case 0:
            {
                // What a committed stroke installs: the selected frame redrawn and cleaned.
                const auto bank = std::atomic_load (&p.banks[(size_t) osc.layer()]);
                std::array<float, 1024> drawn {};
                for (size_t i = 0; i < drawn.size(); ++i)
                    drawn[i] = (float) std::sin (0.01 * (double) (i * (size_t) (step % 7 + 1)));
                osc.editSession (osc.layer()).install (vorn::withCleanedFrame (*bank, osc.getSelectedFrame(), drawn.data()));
                break;
            }
            case 1: osc.loadShape (step % 10); break;
            case 2: if (! osc.insertMorphFrames (2, step % 4, step % 2 == 0)) osc.deleteFrame(); break;
            case 3: osc.undoWaveEdit(); break;
            case 4: osc.redoWaveEdit(); break;
            case 5: lfo.loadShape (step % 10); break;
            case 6: seq.loadShape (step % 10); break;
            case 7: osc.insertFrame (true); break;
            case 8: osc.deleteFrame(); osc.deleteFrame(); break;
        }
    }

    VornProcessor& p;
    WaveView oscA, oscC, lfo, seq;
    int step = 0;
};

/** Renders `blocks` blocks; processBlock is called inside aroundBlock (audio thread), which may arm
    a counter or time the call. Returns the number of edits made. */
template <typename AroundBlock>
int run (VornProcessor& p, int blocks, bool withEdits, AroundBlock&& aroundBlock)
{
    constexpr int blockSize = 512, samplesPerEdit = 1600;
    p.prepareToPlay (48000.0, blockSize);
    setPlain (p, vorn::param::unisonVoices, 2.0f); // seven layers
    std::unique_ptr<WaveEdits> edits = withEdits ? std::make_unique<WaveEdits> (p) : nullptr;

    std::atomic<long> rendered { 0 };
    std::atomic<int> editsDone { 0 };
    std::atomic<bool> finished { false };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        for (int b = 0; b < blocks; ++b)
        {
            while (withEdits && editsDone.load() < rendered.load() / samplesPerEdit)
                std::this_thread::yield();
            midi.clear();
            if (b % 200 == 0)
                for (int n = 0; n < 8; ++n)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 48 + 3 * n, (juce::uint8) 100), n);
            if (b % 200 == 190)
                for (int n = 0; n < 8; ++n)
                    midi.addEvent (juce::MidiMessage::noteOff (1, 48 + 3 * n), n);
            aroundBlock ([&] { p.processBlock (buffer, midi); });
            rendered.fetch_add (blockSize);
        }
        finished = true;
    });

    while (! finished.load())
    {
        if (withEdits && editsDone.load() < rendered.load() / samplesPerEdit)
        {
            edits->next();
            editsDone.fetch_add (1);
        }
        else
            std::this_thread::yield();
    }
    audio.join();
    return editsDone.load();
}

} // namespace waveload
