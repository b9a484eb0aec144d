/*
 * Builds the real parameter layout on a stub processor and checks the parameters a host would see.
 * One test walks the table and compares each row with the parameter at the same index; the others
 * check skews, the mapping between normalised and real values, and snapping to whole steps. Tests
 * reach parameters by index or id through the fixture, which googletest constructs anew for each
 * test, so values set in one do not reach another.
 */
#include "engine/parameters/ParameterLayout.h"
#include "engine/parameters/ParameterPredicates.h"
#include "engine/parameters/ParameterTable.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
using namespace vorn;

// The smallest processor that can own a parameter tree.
struct BareProcessor : juce::AudioProcessor
{
    const juce::String getName() const override { return "Bare"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

class ParameterLayoutTest : public ::testing::Test
{
protected:
    // Declared before the tree, because the tree is constructed with a reference to it and adds
    // its parameters there. Members are destroyed in reverse, so the processor outlives the tree.
    BareProcessor processor;
    juce::AudioProcessorValueTreeState tree { processor, nullptr, "Tindrel", createParameterLayout() };

    juce::AudioParameterFloat& parameter (int index)
    {
        // The host list holds base-class pointers, hence the cast. The check is an EXPECT because
        // ASSERT needs a function returning void; callers must pass the index of an existing float
        // parameter.
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (processor.getParameters()[index]);
        EXPECT_NE (p, nullptr) << index;
        return *p;
    }

    juce::AudioParameterFloat& parameter (const char* id) { return parameter (findParameterIndex (id)); }
};

TEST_F (ParameterLayoutTest, OneFloatParameterPerRowInTableOrder)
{
    ASSERT_EQ (processor.getParameters().size(), parameterCount);

    for (int i = 0; i < parameterCount; ++i)
    {
        const auto& row = parameterTable[static_cast<size_t> (i)];
        auto& p = parameter (i);
        SCOPED_TRACE (row.id);

        EXPECT_EQ (p.getParameterIndex(), i);
        EXPECT_EQ (p.getParameterID(), row.id);
        EXPECT_EQ (p.getVersionHint(), 1);
        EXPECT_EQ (p.getName (100), row.name);
        EXPECT_EQ (tree.getParameter (row.id), &p);

        EXPECT_EQ (p.range.start, row.min);
        EXPECT_EQ (p.range.end, row.max);
        // An interval of 1 makes JUCE snap to whole steps from the range start; 0 leaves the value
        // continuous.
        EXPECT_EQ (p.range.interval, isSteppedParameter (i) ? 1.0f : 0.0f);
        EXPECT_FALSE (p.range.symmetricSkew);
        EXPECT_EQ (p.get(), row.defaultValue);
        // The tree starts its raw value from the normalised default, so a skewed or oddly sized range
        // may come back a rounding step away from the table default.
        EXPECT_NEAR (tree.getRawParameterValue (row.id)->load(), row.defaultValue, 1e-6f * (row.max - row.min));
        // Goes through the base class because AudioParameterFloat keeps its getDefaultValue
        // override private. The tolerance scales with the span: a range of 20 to 20000 allows
        // about 2.
        EXPECT_NEAR (p.convertFrom0to1 (static_cast<juce::AudioProcessorParameter&> (p).getDefaultValue()), row.defaultValue, 1e-4f * (row.max - row.min));

        EXPECT_TRUE (p.getLabel().isEmpty());
        EXPECT_EQ (p.getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_TRUE (p.isAutomatable());
        EXPECT_FALSE (p.isMetaParameter());
        EXPECT_FALSE (p.isOrientationInverted());
    }
}

TEST_F (ParameterLayoutTest, SkewsOfTheCentredRangesAndNoOthers)
{
    // JUCE puts a centre value at 0.5 with a skew of log(0.5) / log((centre - start) / (end -
    // start)). For 20 to 20000 centred on 2000 that is log(0.5) / log(1980 / 19980) = 0.299851, as
    // expected at 290 and 297.
    struct Case { int index; double skew; };
    const Case skewed[] = {
        { 22, 0.300441 }, { 23, 0.253742 }, { 25, 0.229534 }, { 26, 0.300441 }, { 27, 0.253742 },
        { 29, 0.229534 }, { 30, 0.298077 }, { 44, 0.298077 }, { 45, 0.298077 }, { 290, 0.299851 },
        { 297, 0.299851 }, { 306, 0.302498 }, { 310, 0.295099 }, { 321, 0.289065 }, { 322, 0.235409 },
    };

    std::set<int> skewedIndices;
    for (const auto& c : skewed)
    {
        skewedIndices.insert (c.index);
        EXPECT_NEAR (parameter (c.index).range.skew, c.skew, 5e-7) << parameterTable[static_cast<size_t> (c.index)].id;
    }

    // Covers the rest of the table, so a skew added to another row fails here; 1 means a linear
    // mapping.
    for (int i = 0; i < parameterCount; ++i)
        if (skewedIndices.count (i) == 0)
            EXPECT_EQ (parameter (i).range.skew, 1.0f) << parameterTable[static_cast<size_t> (i)].id;
}

TEST_F (ParameterLayoutTest, NormalisedValuesMapToRealUnits)
{
    // Skewed ranges give their centre at 0.5, linear ones their midpoint: mod2Attack runs from
    // 0.001 to 2, hence 1.0005.
    struct Case { const char* id; float normalised; float value; };
    const Case cases[] = {
        { "filter1Cutoff", 0.0f, 20.0f }, { "filter1Cutoff", 0.5f, 2000.0f }, { "filter1Cutoff", 1.0f, 20000.0f },
        { "filter2Cutoff", 0.5f, 2000.0f }, { "lfoRate", 0.5f, 2.0f }, { "lfo3Rate", 0.5f, 2.0f },
        { "delayLow", 0.5f, 200.0f }, { "delayHigh", 0.5f, 2000.0f }, { "distTone", 0.5f, 2000.0f },
        { "modFxRate", 0.5f, 1.0f }, { "attack", 0.5f, 0.2f }, { "release", 0.5f, 0.2f },
        { "mod2Attack", 0.5f, 1.0005f }, { "glide", 0.5f, 1.0f }, { "delayTime", 0.5f, 2.0005f },
        { "gain", 0.5f, -18.0f },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (c.id);
        EXPECT_NEAR (p.convertFrom0to1 (c.normalised), c.value, 1e-5f * std::abs (c.value) + 1e-6f) << c.id << " " << c.normalised;
        EXPECT_NEAR (p.convertTo0to1 (c.value), c.normalised, 1e-5f) << c.id << " " << c.value;
    }

    // The two first-envelope attacks share one mapping; the second modulation envelope's does not.
    for (float x = 0.0f; x <= 1.0f; x += 0.0625f)
    {
        // The loop step of 1/16 is exact in binary, so x reaches 1.0 without drift.
        EXPECT_EQ (parameter ("attack").convertFrom0to1 (x), parameter ("modAttack").convertFrom0to1 (x)) << x;
        EXPECT_NEAR (parameter ("mod2Attack").convertFrom0to1 (x), 0.001f + 1.999f * x, 1e-6f) << x;
    }
}

TEST_F (ParameterLayoutTest, SteppedParametersTakeOnlyWholeValuesFromTheHost)
{
    auto& voiceMode = parameter ("voiceMode");
    auto& seqSteps = parameter ("seqSteps");
    std::set<float> modes, steps;

    // These 1001 host positions are fine enough to hit each step: the 31 gaps of seqSteps are
    // about 32 positions wide.
    for (int k = 0; k <= 1000; ++k)
    {
        const float normalised = static_cast<float> (k) / 1000.0f;

        voiceMode.setValueNotifyingHost (normalised);
        modes.insert (voiceMode.get());

        seqSteps.setValueNotifyingHost (normalised);
        steps.insert (seqSteps.get());
    }

    EXPECT_EQ (modes, (std::set<float> { 0.0f, 1.0f, 2.0f }));

    // Fatal, since the next lines dereference begin and rbegin. Thirty-two distinct whole values
    // from 1 to 32 leave no step out.
    ASSERT_EQ (steps.size(), 32u);
    EXPECT_EQ (*steps.begin(), 1.0f);
    EXPECT_EQ (*steps.rbegin(), 32.0f);
    for (float s : steps)
        EXPECT_EQ (std::floor (s), s);

    // A continuous parameter keeps fractional values.
    auto& cutoff = parameter ("filter1Cutoff");
    // With a range of 20 to 20000 centred on 2000, 0.3 maps to about 380.4, well away from a whole
    // number.
    cutoff.setValueNotifyingHost (0.3f);
    EXPECT_NE (std::floor (cutoff.get()), cutoff.get());
}

} // namespace
