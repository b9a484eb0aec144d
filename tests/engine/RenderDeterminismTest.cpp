// Guards the exact output of the render: a fixed scene (seven unison layers, held and released notes,
// routes from LFOs, envelopes, the random sources and the sequencer, both filters, every effect,
// parameter moves and a route change while notes sound, a silent gap and a new note) is rendered in
// blocks of changing size, and a hash of every output bit is compared with the value this scene has
// always produced, with the 512-bit paths taken and without. Any change of the sound, however small,
// fails here; a deliberate change of the sound must record the new value.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/VornProcessor.h"
#include "engine/dsp/InstructionLevel.h"
#include "tests/engine/OutputHash.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
namespace param = vorn::param;
using juce::MidiMessage;

constexpr double sampleRate = 48000.0;
constexpr int sceneSamples = 120000; // 2.5 seconds

using renderhash::OutputHash;

struct SceneEvent
{
    int sample;
    enum Kind { parameter, midi } kind;
    int index;
    float value;
    MidiMessage message;
};

struct Scene
{
    std::vector<SceneEvent> events;

    void set (double seconds, int index, float value)
    {
        events.push_back ({ (int) (seconds * sampleRate), SceneEvent::parameter, index, value, {} });
    }

    void send (double seconds, const MidiMessage& message)
    {
        events.push_back ({ (int) (seconds * sampleRate), SceneEvent::midi, 0, 0.0f, message });
    }

    // Route r (0-11) from source to a main, C-F, interaction or effects target; the source goes last.
    void route (double seconds, int r, int source, int mainTarget, float depth, int extraTarget = 0,
                int interactionTarget = 0, int fxTarget = 0)
    {
        const auto p = vorn::routeParameters (r);
        set (seconds, p.mainTarget, (float) mainTarget);
        set (seconds, p.depth, depth);
        set (seconds, p.extraTarget, (float) extraTarget);
        set (seconds, p.interactionTarget, (float) interactionTarget);
        set (seconds, p.fxTarget, (float) fxTarget);
        set (seconds, p.source, (float) source);
    }
};

Scene makeScene()
{
    Scene s;
    const std::pair<int, float> settings[] {
        { param::unisonVoices, 2.0f }, { param::unisonSpread, 0.6f }, { param::unisonDetune, 20.0f },
        { param::distOn, 1.0f }, { param::modFxOn, 1.0f }, { param::delayOn, 1.0f }, { param::verbOn, 1.0f },
        { param::filter1On, 1.0f }, { param::filter1Type, 1.0f }, { param::filter1Cutoff, 2500.0f },
        { param::filter1Res, 0.4f }, { param::filter2On, 1.0f }, { param::filter2Type, 2.0f },
        { param::filterRouting, 1.0f }, { param::bLevel, 0.5f }, { param::seqQuant, 1.0f }, { param::seqClock, 4.0f },
        { param::cEnabled, 1.0f }, { param::aModSource, 1.0f }, { param::aExtraPM, 0.3f },
    };
    for (const auto& [index, value] : settings)
        s.set (0.0, index, value);

    s.route (0.0, 0, 1, 0, 0.2f, 0, 0, 1);   // LFO 1 -> filter 1 cutoff
    s.route (0.0, 1, 2, 0, 0.5f);            // mod envelope -> A position
    s.route (0.0, 2, 7, 0, 0.3f, 0, 0, 9);   // random / hold -> distortion drive (layers still share)
    s.route (0.0, 3, 13, 15, 0.1f);          // sequencer -> A pitch, quantised
    s.route (0.0, 4, 14, 6, 0.4f);           // mod envelope 2 -> B position
    s.route (0.0, 5, 5, 0, 0.3f, 2);         // LFO 2 -> C bend

    for (int k = 0; k < 4; ++k)
        s.send (0.01 + 0.003 * k, MidiMessage::noteOn (1, 48 + 5 * k, (juce::uint8) (90 + 5 * k)));
    s.send (0.7, MidiMessage::noteOff (1, 53));
    s.set (0.8, param::filter1Cutoff, 800.0f);
    s.set (0.9, param::gain, -6.0f);
    s.send (1.0, MidiMessage::noteOn (1, 67, (juce::uint8) 110));
    s.route (1.2, 6, 8, 1, 0.5f);            // random / smooth -> A bend: a structural change, no sharing
    s.set (1.4, param::mute3, 1.0f);
    for (const int note : { 48, 58, 63, 67 })
        s.send (1.6, MidiMessage::noteOff (1, note));
    s.send (2.25, MidiMessage::noteOn (1, 60, (juce::uint8) 100));

    std::stable_sort (s.events.begin(), s.events.end(),
                      [] (const SceneEvent& a, const SceneEvent& b) { return a.sample < b.sample; });
    return s;
}

TEST (RenderDeterminismTest, FixedSceneRendersTheRecordedOutputBits)
{
    const auto scene = makeScene();
    for (const auto level : vorn::offeredInstructionLevels())
    {
        SCOPED_TRACE (vorn::instructionLevelName (level));
        const vorn::InstructionLevelSetting setting (level);
        auto processor = std::make_unique<VornProcessor>();

        vorn::StepTable sequence {};
        for (int i = 0; i < 32; ++i)
            sequence[(size_t) i] = (float) ((i * 7) % 11 - 5) / 10.0f;
        processor->installTable (sequence, 3);
        processor->setPlayConfigDetails (0, 2, sampleRate, 512);
        processor->prepareToPlay (sampleRate, 512);

        constexpr int blockSizes[] { 512, 130, 512, 7, 256 };
        OutputHash hash;
        float peak = 0.0f;
        bool finite = true;
        size_t next = 0;
        for (int position = 0, b = 0; position < sceneSamples; ++b)
        {
            const int n = std::min (blockSizes[b % 5], sceneSamples - position);
            juce::AudioBuffer<float> buffer (2, n);
            juce::MidiBuffer midi;
            for (; next < scene.events.size() && scene.events[next].sample < position + n; ++next)
            {
                const auto& e = scene.events[next];
                if (e.kind == SceneEvent::parameter)
                    processor->rawParameters[(size_t) e.index]->store (e.value);
                else
                    midi.addEvent (e.message, std::max (0, e.sample - position));
            }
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
        const std::uint64_t recorded = level >= vorn::InstructionLevel::avx2Fma ? 0x73e94eb457012c61ull
                                       : level == vorn::InstructionLevel::avx2   ? 0x5dd742d4ceb28294ull
                                                                                 : 0x755bb2c8ff13f852ull;
        EXPECT_EQ (hash.value, recorded) << "output hash 0x" << std::hex << hash.value;
    }
}

} // namespace
