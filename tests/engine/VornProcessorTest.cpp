/*
 * These tests drive the processor without ever running an audio block: they build one, write its
 * public atomics or call host callbacks, then read the state back. Construction must already leave
 * a usable snapshot and neutral counters, prepareToPlay must turn rate and live values into
 * checked ones, and releaseResources must return to the unprepared state. Tail length, bus
 * layouts, the single program and the plugin factory are checked without preparing at all.
 */
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/dsp/DeclickLength.h"
#include "engine/parameters/ParameterSmoothing.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/VornProcessor.h"

#include <limits>

namespace
{
// Writes straight to the live atomic, past the parameter object and its range, so a test can plant
// NaN or values far outside the table limits.
void setLive (VornProcessor& p, int index, float value)
{
    p.rawParameters[(size_t) index]->store (value);
}

TEST (VornProcessorTest, FreshConstructionValues)
{
    auto owner = std::make_unique<VornProcessor>();
    auto& p = *owner;
    EXPECT_EQ (p.getName(), "Tindrel");
    EXPECT_EQ (p.getLatencySamples(), 32);
    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_TRUE (p.hasEditor());

    EXPECT_EQ (p.loadRevision.load(), 0);
    EXPECT_EQ (p.currentSampleRate.load(), 0.0);
    EXPECT_EQ (p.uiScale.load(), 100);
    EXPECT_EQ (p.maxPolyphony.load(), 8);
    EXPECT_EQ (p.pitchBendRange.load(), 2);
    // Parameter indices start at 0, so -1 can stand for "no parameter" here, and likewise for "no
    // controller" in midiCcMap below.
    EXPECT_EQ (p.midiLearnArmed.load(), -1);
    EXPECT_EQ (p.lastLearnedParameter.load(), -1);
    EXPECT_EQ (p.compareStore.activeSlot(), 1);
    EXPECT_TRUE (p.compareStore.isStale()) << "the A/B store belongs to no load yet";
    EXPECT_EQ (p.getAnalyzerBuffer (0).size(), 16384u);

    // A wrong count has to end the test here, since the loop below uses one index for the table,
    // the maps and the host's parameter list.
    ASSERT_EQ (p.getParameters().size(), vorn::parameterCount);
    for (int i = 0; i < vorn::parameterCount; ++i)
    {
        const auto& info = vorn::parameterTable[(size_t) i];
        SCOPED_TRACE (info.id);
        EXPECT_EQ (p.midiCcMap[(size_t) i].load(), -1);
        EXPECT_EQ (p.paramSnapshot[(size_t) i], info.defaultValue);
        EXPECT_EQ (p.parameterObjects[(size_t) i]->getParameterID(), info.id);
        // The pointers must be identical, not just the IDs: a host parameter index is then also
        // valid as a table index.
        EXPECT_EQ (p.parameterObjects[(size_t) i], p.getParameters()[i]);
    }
}

TEST (VornProcessorTest, PrepareFallsBackTo48kForUnusableRates)
{
    // 8000 and 768000 are themselves accepted, while 4000 and 1.0e6 fall back. NaN needs its own
    // case because it compares false with both limits, so a plain "below or above" test would let
    // it through.
    const struct { double rate, expected; } cases[] = {
        { 0.0, 48000.0 }, { 4000.0, 48000.0 }, { 1.0e6, 48000.0 },
        { std::numeric_limits<double>::quiet_NaN(), 48000.0 },
        { std::numeric_limits<double>::infinity(), 48000.0 },
        { 44100.0, 44100.0 }, { 8000.0, 8000.0 }, { 768000.0, 768000.0 },
    };
    auto owner = std::make_unique<VornProcessor>();
    auto& p = *owner;
    for (const auto& c : cases)
    {
        p.prepareToPlay (c.rate, 512);
        // Expectations use c.expected rather than c.rate, so the derived values must come from the
        // rate after the fallback, never from the raw argument.
        EXPECT_EQ (p.currentSampleRate.load(), c.expected) << "rate " << c.rate;
        EXPECT_EQ (p.getLatencySamples(), 32);

        // The unison mix at the host rate: the 5 ms parameter smoothing for the spread, a 3 ms fade.
        EXPECT_EQ (p.unisonState.spreadCoefficient, vorn::parameterSmoothingCoefficient (c.expected)) << "rate " << c.rate;
        EXPECT_EQ (p.unisonState.fadeLength, vorn::declickLength (c.expected)) << "rate " << c.rate;
    }
}

TEST (VornProcessorTest, PrepareSnapshotsClampedValuesAndReleaseZeroes)
{
    auto owner = std::make_unique<VornProcessor>();
    auto& p = *owner;
    setLive (p, vorn::param::gain, std::numeric_limits<float>::quiet_NaN());
    setLive (p, vorn::param::filter1Cutoff, 1.0e9f);
    setLive (p, vorn::param::attack, -5.0f);
    p.prepareToPlay (48000.0, 256);

    // NaN has no nearest limit, so the table default replaces it. The other two go to the end they
    // overshoot: 1.0e9 becomes 20000 and -5 becomes 0.001.
    EXPECT_EQ (p.paramSnapshot[vorn::param::gain], vorn::parameterTable[vorn::param::gain].defaultValue);
    EXPECT_EQ (p.paramSnapshot[vorn::param::filter1Cutoff], 20000.0f);
    EXPECT_EQ (p.paramSnapshot[vorn::param::attack], 0.001f);

    // Non-zero values are planted first, so the zeros below can only come from releaseResources.
    p.lastBlockSize.store (512);
    p.cpuLoad.store (12.0f);
    p.activeVoiceCount.store (3);
    p.releaseResources();
    EXPECT_EQ (p.currentSampleRate.load(), 0.0);
    EXPECT_EQ (p.cpuLoad.load(), 0.0f);
    EXPECT_EQ (p.activeVoiceCount.load(), 0);
    EXPECT_EQ (p.lastBlockSize.load(), 0);
}

TEST (VornProcessorTest, PrepareTakesTheRevisionsAsSeen)
{
    auto owner = std::make_unique<VornProcessor>();
    auto& p = *owner;
    p.loadRevision.fetch_add (3);
    p.prepareToPlay (48000.0, 512);
    EXPECT_EQ (p.seenLoadRevision.load(), p.loadRevision.load());
    EXPECT_EQ (p.seenStateRevision.load(), p.stateRevision.load());
}

TEST (VornProcessorTest, TailLengthFollowsDelayAndReverb)
{
    auto owner = std::make_unique<VornProcessor>();
    auto& p = *owner;
    EXPECT_EQ (p.getTailLengthSeconds(), 4.5);

    setLive (p, vorn::param::verbOn, 1.0f);
    EXPECT_EQ (p.getTailLengthSeconds(), 20.0);

    setLive (p, vorn::param::delayOn, 1.0f);
    // The longer tail wins and the two are not added: with both effects on the result is 360, not
    // 380.
    EXPECT_EQ (p.getTailLengthSeconds(), 360.0);

    // Switched off, the delay still rings while its tail flag is set.
    setLive (p, vorn::param::delayOn, 0.0f);
    setLive (p, vorn::param::verbOn, 0.0f);
    p.delayTailActive.store (true);
    EXPECT_EQ (p.getTailLengthSeconds(), 360.0);
    // The delay flag has to drop before the reverb flag is tested, as its 360 seconds would hide
    // the 20.
    p.delayTailActive.store (false);
    p.reverbTailActive.store (true);
    EXPECT_EQ (p.getTailLengthSeconds(), 20.0);
}

TEST (VornProcessorTest, BusLayouts)
{
    using Set = juce::AudioChannelSet;
    const struct { Set input, output; bool supported; } cases[] = {
        { Set::disabled(), Set::stereo(), true },
        { Set::disabled(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), false },
        { Set::mono(), Set::mono(), false },
        { Set::disabled(), Set::create5point1(), false },
        { Set::disabled(), Set::disabled(), false },
    };
    auto owner = std::make_unique<VornProcessor>();
    auto& p = *owner;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // JUCE compares bus counts before it asks the processor, so "no input" has to be an empty
        // list; a disabled set added here would count as one bus.
        if (! c.input.isDisabled())
            layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

TEST (VornProcessorTest, OneFixedProgram)
{
    auto owner = std::make_unique<VornProcessor>();
    auto& p = *owner;
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (5), "Current");
    // Taken before the two calls, to prove that a host selecting or renaming programs does not
    // mark the state as changed.
    const int revision = p.stateRevision.load();
    p.setCurrentProgram (3);
    p.changeProgramName (0, "Other");
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Current");
    EXPECT_EQ (p.stateRevision.load(), revision);
}

TEST (VornProcessorTest, PluginEntryMakesAProcessor)
{
    // The factory returns a raw pointer that the caller owns, hence the immediate unique_ptr.
    std::unique_ptr<juce::AudioProcessor> p (createPluginFilter());
    ASSERT_NE (dynamic_cast<VornProcessor*> (p.get()), nullptr);
}
} // namespace
