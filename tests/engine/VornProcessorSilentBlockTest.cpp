// The layers of a block in which none can sound are rendered at once (the effects then run on their
// constant output). That must leave the processor exactly where running every sample leaves it: the
// same output bits, the same clocks of every layer (free LFOs, the free sequencer position), and so
// the same sound when the next note comes. The twin that runs every sample gets a MIDI message that
// changes nothing in each block (a block with an event always runs sample by sample).
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/VornProcessor.h"

#include <cstring>
#include <memory>

namespace
{
namespace param = vorn::param;

constexpr double silentBlockRate = 48000.0;

std::unique_ptr<VornProcessor> makeProcessor (float unisonVoices, bool randomIntoVoice, bool effects)
{
    auto p = std::make_unique<VornProcessor>();
    const auto set = [&p] (int index, float value) { p->rawParameters[(size_t) index]->store (value); };
    set (param::unisonVoices, unisonVoices);
    set (param::unisonSpread, 0.7f);
    set (param::lfoRate, 3.7f);
    set (param::lfo1Mode, 1.0f);  // free-running: the layer's clock
    set (param::lfo2Mode, 1.0f);
    set (param::lfo2Clock, 5.0f); // synced to the tempo
    set (param::seqMode, 1.0f);   // transport: the free sequencer position without a host position
    const auto route = [&set] (int r, int source, int mainTarget, float depth)
    {
        const auto slots = vorn::routeParameters (r);
        set (slots.mainTarget, (float) mainTarget);
        set (slots.depth, depth);
        set (slots.source, (float) source);
    };
    route (0, 1, 0, 0.8f);   // LFO 1 -> A position
    route (1, 5, 6, 0.5f);   // LFO 2 -> B position
    route (2, 13, 15, 0.2f); // sequencer -> A pitch
    if (randomIntoVoice)
        route (3, 7, 17, 0.3f); // random / hold -> A level: the layers do not share
    set (param::bLevel, 0.5f);
    for (const int enable : { param::distOn, param::modFxOn, param::delayOn, param::verbOn })
        set (enable, effects ? 1.0f : 0.0f);
    p->setPlayConfigDetails (0, 2, silentBlockRate, 512);
    p->prepareToPlay (silentBlockRate, 512);
    return p;
}

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

TEST (VornProcessorSilentBlockTest, SilentBlocksLeaveTheStateWhereEverySampleWould)
{
    struct Case
    {
        float unisonVoices;
        bool randomIntoVoice, effects;
    };
    for (const auto c : { Case { 0.0f, false, false }, Case { 2.0f, false, false }, Case { 2.0f, true, false },
                          Case { 1.0f, true, true }, Case { 2.0f, false, true } })
    {
        SCOPED_TRACE (testing::Message() << "unison " << c.unisonVoices << ", random into voice " << c.randomIntoVoice
                                         << ", effects " << c.effects);
        auto fast = makeProcessor (c.unisonVoices, c.randomIntoVoice, c.effects);
        auto full = makeProcessor (c.unisonVoices, c.randomIntoVoice, c.effects);

        constexpr int blockSizes[] { 512, 333, 64, 1, 480, 7 };
        int position = 0;
        bool allEqual = true;
        for (int b = 0; position < (int) (5.5 * silentBlockRate); ++b)
        {
            const int n = blockSizes[b % 6];
            juce::AudioBuffer<float> bufferFast (2, n), bufferFull (2, n);
            juce::MidiBuffer midiFast, midiFull;
            const auto note = [&] (const juce::MidiMessage& m)
            {
                midiFast.addEvent (m, 0);
                midiFull.addEvent (m, 0);
            };
            if (b == 2)
                note (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100));
            if (b == 200)
                note (juce::MidiMessage::noteOff (1, 57));
            if (position >= (int) (5.0 * silentBlockRate) && midiFast.isEmpty() && fast->activeVoiceCount.load() == 0)
                note (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90)); // the next note reads the clocks
            midiFull.addEvent (juce::MidiMessage::channelPressureChange (1, 0), 0); // changes nothing

            fast->processBlock (bufferFast, midiFast);
            full->processBlock (bufferFull, midiFull);
            for (int ch = 0; ch < 2; ++ch)
                for (int j = 0; j < n; ++j)
                    allEqual = allEqual && sameBits (bufferFast.getSample (ch, j), bufferFull.getSample (ch, j));
            position += n;
        }

        EXPECT_TRUE (allEqual);
        EXPECT_GT (fast->silentBlocksRendered, 100); // the silent stretch took the fast path
        EXPECT_EQ (full->silentBlocksRendered, 0);
        for (size_t i = 0; i < fast->engineLayers.size(); ++i)
        {
            const auto& a = fast->engineLayers[i];
            const auto& b = full->engineLayers[i];
            for (size_t k = 0; k < 3; ++k)
                EXPECT_EQ (a.lfoClockPositions[k], b.lfoClockPositions[k]) << "layer " << i << ", LFO " << k + 1;
            EXPECT_EQ (a.freeSequencePosition, b.freeSequencePosition) << "layer " << i;
            EXPECT_EQ (a.layerSeed, b.layerSeed) << "layer " << i;
            EXPECT_EQ (a.decimationIndex, b.decimationIndex) << "layer " << i;
            EXPECT_EQ (std::memcmp (a.decimationHistory.data(), b.decimationHistory.data(), sizeof (a.decimationHistory)), 0)
                << "layer " << i;
            EXPECT_TRUE (a.modulatedValues == b.modulatedValues) << "layer " << i;
        }
        EXPECT_TRUE (sameBits (fast->unisonState.lastLeft, full->unisonState.lastLeft));
        EXPECT_TRUE (sameBits (fast->unisonState.lastRight, full->unisonState.lastRight));
        EXPECT_EQ (fast->fxChain.modPhase, full->fxChain.modPhase);
        EXPECT_EQ (fast->fxChain.reverbActive, full->fxChain.reverbActive);
    }
}

} // namespace
