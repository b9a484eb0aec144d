// What a text typed into a parameter's value box sets: the units that fit the parameter, a bare
// number in the box's own unit, a decimal comma, and the units that are refused with a message.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "ui/ParameterEntry.h"

#include <clocale>
#include <cmath>
#include <optional>

namespace
{
constexpr int attack = 22, sustain = 24, release = 25, modSustain = 28, lfoRate = 30, outputGain = 43;
constexpr int aTune = 6, aLevel = 7, aSync = 3, aBend = 1, ring = 19, detune = 95;
constexpr int cutoff = 290, filterDrive = 292, filterMix = 293, delayTime = 318, preDelay = 327;

struct Case
{
    int index;
    const char* typed;
    std::optional<double> value; // nothing: refused
    const char* units;           // the units a refusal names; nullptr: refused without a message
};

void expectReads (const Case& c)
{
    const auto read = ParameterEntry (c.index).read (c.typed);
    const auto where = ::testing::Message() << c.index << " \"" << c.typed << "\"";

    if (c.value.has_value())
    {
        ASSERT_TRUE (read.value.has_value()) << where << ": " << read.refusal;
        EXPECT_NEAR (*read.value, *c.value, std::abs (*c.value) * 1.0e-12) << where;
        EXPECT_TRUE (read.refusal.isEmpty()) << where;
        return;
    }

    EXPECT_FALSE (read.value.has_value()) << where;
    if (c.units == nullptr)
        EXPECT_TRUE (read.refusal.isEmpty()) << where;
    else
        EXPECT_EQ (read.refusal, "This box takes " + juce::String (c.units) + ". The value was not changed.") << where;
}

const Case cases[] = {
    // Frequencies: Hz, kHz and a "k" suffix, in any case.
    { cutoff, "2k", 2000.0, nullptr },
    { cutoff, "1.5 kHz", 1500.0, nullptr },
    { cutoff, "3 kHz", 3000.0, nullptr },
    { cutoff, "440 Hz", 440.0, nullptr },
    { cutoff, "440", 440.0, nullptr },
    { cutoff, "0.5KHZ", 500.0, nullptr },
    { cutoff, "2 K", 2000.0, nullptr },
    { lfoRate, "2 kHz", 2000.0, nullptr },            // fits; the slider clamps it to 20 Hz
    { cutoff, "250 ms", std::nullopt, "Hz or kHz (as in 2k)" },
    { cutoff, "50%", std::nullopt, "Hz or kHz (as in 2k)" },
    { cutoff, "2 MHz", std::nullopt, "Hz or kHz (as in 2k)" },

    // Times: a bare number is seconds; ms and s.
    { attack, "20", 20.0, nullptr },                   // the slider clamps it to the 2 s maximum
    { attack, "250 ms", 0.25, nullptr },
    { attack, "250ms", 0.25, nullptr },
    { attack, "250 MS", 0.25, nullptr },
    { attack, "2 s", 2.0, nullptr },
    { release, "1,5 s", 1.5, nullptr },                // a decimal comma
    { release, "2 kHz", std::nullopt, "s or ms" },
    { release, "1 min", std::nullopt, "s or ms" },
    { release, "2k", std::nullopt, "s or ms" },
    { release, "5 %", std::nullopt, "s or ms" },
    { delayTime, "375 ms", 0.375, nullptr },
    { preDelay, "20", 20.0, nullptr },                 // the pre-delay's own unit is milliseconds
    { preDelay, "0.05 s", 50.0, nullptr },

    // Percentages: a bare number is percent; dB only where the parameter is a level.
    { sustain, "70,5", 0.705, nullptr },
    { sustain, "50 %", 0.5, nullptr },
    { sustain, "-6 dB", std::pow (10.0, -6.0 / 20.0), nullptr },  // 50.1 %
    { sustain, "0 dB", 1.0, nullptr },
    { modSustain, "-20 db", 0.1, nullptr },
    { aLevel, "-12 dB", std::pow (10.0, -12.0 / 20.0), nullptr },
    { sustain, "50 Hz", std::nullopt, "% or dB" },
    { filterMix, "-6 dB", std::nullopt, "%" },          // a mix is no level
    { ring, "-6 dB", std::nullopt, "%" },
    { 291, "35", 0.35, nullptr },                      // an effect percentage

    // Decibel values, tunings, hard sync and plain numbers.
    { outputGain, "-6 dB", -6.0, nullptr },
    { outputGain, "-6", -6.0, nullptr },
    { filterDrive, "6 %", std::nullopt, "dB" },
    { aTune, "+7 st", 7.0, nullptr },
    { aTune, "+7", 7.0, nullptr },
    { aTune, "50 ct", 0.5, nullptr },
    { aTune, "-.5 st", -0.5, nullptr },
    { detune, "12 ct", 12.0, nullptr },
    { detune, "0.25 st", 25.0, nullptr },
    { aTune, "2 s", std::nullopt, "st or ct" },
    { aSync, "2x", 2.0, nullptr },
    { aSync, "2 X", 2.0, nullptr },
    { aBend, "-0,25", -0.25, nullptr },
    { aBend, "1e-1", 0.1, nullptr },
    { aBend, "-.5 st", std::nullopt, "a plain number without a unit" },

    // No number: refused as before, without a message.
    { cutoff, "kHz", std::nullopt, nullptr },
    { sustain, "", std::nullopt, nullptr },
    { sustain, "%50", std::nullopt, nullptr },
    { outputGain, "dB -6", std::nullopt, nullptr },
    { outputGain, "+-6", std::nullopt, nullptr },
    { cutoff, "inf", std::nullopt, nullptr },
    { cutoff, "nan Hz", std::nullopt, nullptr },
    { aBend, "1e999", std::nullopt, nullptr },
    // A conversion that overflows is refused like a unit that does not fit.
    { cutoff, "1e307 kHz", std::nullopt, "Hz or kHz (as in 2k)" },
};

TEST (ParameterEntryTest, TypedUnitsAreHonouredWhereTheyFitAndRefusedWhereNot)
{
    for (const auto& c : cases)
        expectReads (c);
}

// The number is read the same way whatever the process's locale says about decimal separators.
TEST (ParameterEntryTest, TheProcessLocaleDoesNotChangeTheReading)
{
    const std::string previous = std::setlocale (LC_NUMERIC, nullptr);
    const bool german = std::setlocale (LC_NUMERIC, "de_DE.UTF-8") != nullptr;

    for (const auto& c : cases)
        expectReads (c);

    std::setlocale (LC_NUMERIC, previous.c_str());
    if (! german)
        GTEST_SKIP() << "no German locale here; read in the C locale only";
}
} // namespace
