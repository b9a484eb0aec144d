/*
 * Pins down the text side of the parameters without building any component: value to text, text to
 * value, the help text, and which indices count as percentages or route depths. The parameter's
 * index selects the rule in each function, so the tests are tables of indices with the result
 * expected for them. Values are in the parameter's stored unit, a fraction for percentages and
 * seconds for most times. Formatting rounds, so reading a shown text back need not give the exact
 * value.
 */
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "ui/ParameterText.h"
#include "engine/parameters/ParameterTable.h"

// One row per rule of the value text, with the examples that show rounding and the general form.
TEST (ParameterTextTest, FormatParameterValueFollowsItsRules)
{
    // The same number reads differently by index: 0.25 is "25%" at 330 and "0.25" at 283. The
    // number of places also belongs to the rule, so 0.8 gives "80.0%" at 7 but 0.35 gives "35%" at
    // 291. The ties matter because 1.125 and 12.25 are exact in binary: rounding half to even
    // would give 1.12 and 12.2, while the rule wants 1.13 and 12.3.
    const struct { int index; double value; const char* text; } cases[] = {
        { 290, 1000.0, "1000 Hz" },          // 1: general from 20 Hz up
        { 290, 19.5, "19.50 Hz" },           // 1: two places below 20
        { 290, 1234.567, "1234.57 Hz" },     // 1: six significant digits
        { 322, 20.0, "20 Hz" },
        { 310, 0.125, "0.13 Hz" },           // rounded half away from zero
        { 292, 6.0, "6.0 dB" },              // 2
        { 305, 12.25, "12.3 dB" },
        { 318, 0.375, "0.375 s" },           // 3
        { 326, 2.0, "2.000 s" },
        { 327, 20.0, "20 ms" },              // 4
        { 330, 0.25, "25%" },                // 5
        { 291, 0.35, "35%" },
        { 288, 1.0, "100%" },                // switches above 288 fall to the percent rule too
        { 95, 12.0, "12.0 ct" },             // 6
        { 7, 0.8, "80.0%" },                 // 7
        { 33, -0.5, "-50.0%" },
        { 22, 0.005, "5 ms" },               // 8: milliseconds below one second
        { 22, 1.5, "1.50 s" },
        { 22, 1.0, "1.00 s" },
        { 76, 0.0125, "12.5 ms" },
        { 43, -12.0, "-12.0 dB" },           // 9
        { 6, -12.0, "-12.0 st" },            // 10
        { 130, 7.0, "7.0 st" },
        { 30, 2.0, "2.00 Hz" },              // 11
        { 3, 1.0, "1.00x" },                 // 12
        { 127, 2.5, "2.50x" },
        { 17, 0.5, "0.50" },                 // 13
        { 16, 1.0, "1.00" },
        { 283, 0.25, "0.25" },
        // Exact binary ties round away from zero.
        { 3, 1.125, "1.13x" },
        { 22, 1.125, "1.13 s" },
        { 318, 0.0625, "0.063 s" },
        { 6, -0.25, "-0.3 st" },
        { 43, 0.05, "0.1 dB" },  // 0.05 lies just above the tie in binary
    };

    // The table is checked to its end even after a mismatch, and the index and value in the
    // message identify the row.
    for (const auto& c : cases)
        EXPECT_EQ (formatParameterValue (c.index, c.value), juce::String (c.text)) << "index " << c.index << " value " << c.value;
}

// The values that the knobs show come from floats: the amp attack default 0.005f still reads "5 ms".
TEST (ParameterTextTest, FloatParameterValuesFormatCleanly)
{
    // As a double, 0.005f is about 0.00499999989, or 4.99999989 ms. Rounding to six significant
    // digits brings back the 5; printing more digits would expose the float error.
    EXPECT_EQ (formatParameterValue (22, (double) 0.005f), "5 ms");
    EXPECT_EQ (formatParameterValue (24, (double) 0.8f), "80.0%");
    // 0.35f lies just below 0.35, so cutting off the decimals instead of rounding would show
    // "34%".
    EXPECT_EQ (formatParameterValue (291, (double) 0.35f), "35%");
}

// The result is in the stored unit, whatever unit was typed: "250ms" becomes 0.25 at index 22, but
// "20 ms" stays 20 at index 327, which is kept in milliseconds. Case and spaces around the number
// make no difference.
TEST (ParameterTextTest, ParseParameterTextReadsUnits)
{
    const struct { int index; const char* text; double value; } cases[] = {
        { 24, "50", 0.5 },
        { 24, " 50 %", 0.5 },
        { 22, "250ms", 0.25 },
        { 22, "250 MS", 0.25 },
        { 22, "0.25 s", 0.25 },
        { 22, "0.25", 0.25 },
        { 76, "40 Ms", 0.04 },
        { 291, "35", 0.35 },      // an effect percentage
        { 290, "440 Hz", 440.0 },
        { 327, "20 ms", 20.0 },   // pre-delay is kept in milliseconds
        { 43, "-6 dB", -6.0 },
        { 17, "1e-1", 0.1 },
        { 6, "-.5 st", -0.5 },
    };

    for (const auto& c : cases)
    {
        const auto value = parseParameterText (c.index, c.text);
        // Has to be an ASSERT, since the next line dereferences the optional, which is undefined
        // when it is empty.
        ASSERT_TRUE (value.has_value()) << c.index << " \"" << c.text << "\"";
        // Equal to within a few units in the last place of a double, so a reading that passed
        // through float would fail: 0.35f is off by about 6e-9.
        EXPECT_DOUBLE_EQ (*value, c.value) << c.index << " \"" << c.text << "\"";
    }
}

// Refusal is an empty optional rather than 0, so the caller can tell it from a typed zero and
// leave the parameter alone.
TEST (ParameterTextTest, ParseParameterTextRefusesTextsWithoutALeadingNumber)
{
    // The number has to come first, so "%50" and "dB -6" fail although they contain one. A lone
    // sign is no number. "inf" and "nan", which the C library's strtod would accept, are refused,
    // and so is "1e999", which is too large for a double.
    const struct { int index; const char* text; } cases[] = {
        { 1, "abc" }, { 7, "xyz" }, { 24, "" }, { 24, "  " }, { 22, "ms" }, { 24, "%50" }, { 43, "-" },
        { 43, "dB -6" }, { 290, "inf" }, { 290, "nan" }, { 17, "1e999" },
    };

    for (const auto& c : cases)
        EXPECT_FALSE (parseParameterText (c.index, c.text).has_value()) << c.index << " \"" << c.text << "\"";
}

// Counts the members of both sets over the whole table, then tests single indices. The totals
// catch a parameter that joins or leaves a set, but not a swap of two; a deliberate change to a
// set means updating its total.
TEST (ParameterTextTest, PercentAndRouteDepthSets)
{
    int percent = 0, depths = 0;
    for (int i = 0; i < vorn::parameterCount; ++i)
    {
        percent += isPercentParameter (i) ? 1 : 0;
        depths += isRouteDepthParameter (i) ? 1 : 0;
    }

    EXPECT_EQ (percent, 36);
    EXPECT_EQ (depths, 12);
    EXPECT_TRUE (isRouteDepthParameter (33));
    EXPECT_TRUE (isRouteDepthParameter (74));
    EXPECT_FALSE (isRouteDepthParameter (31));
    // A negative index must answer false without reaching into the table.
    EXPECT_FALSE (isRouteDepthParameter (-1));
    // Index 288 is a switch. It is formatted as "100%" by the fallback rule, yet it does not
    // belong to the percent set.
    EXPECT_FALSE (isPercentParameter (288));
}

// One row per rule of the help text.
TEST (ParameterTextTest, HelpTextFollowsItsRules)
{
    // Shared ending for effect parameters without a text of their own; the parameter's name goes
    // in front.
    const juce::String effectTail = ". Delay/reverb bypass retains tails. Right-click for MIDI Learn and modulation-route edits.";
    // Specific texts win over general ones: 288 has its own sentence, while 303 gets its name plus
    // the shared ending. That name is spelled out for 303 but taken from the table for 330, so
    // renaming 303 fails here. An empty text means that there is no help, and the index -1 must
    // give that too.
    const struct { int index; juce::String text; } cases[] = {
        { 288, "Enable this per-voice filter. Bypass fades smoothly and leaves its settings intact." },
        { 298, "Emphasizes the cutoff region with bounded resonance and output compensation." },
        { 301, "Zero fixes cutoff; 100% follows note pitch relative to middle C (MIDI 60)." },
        { 302, "Serial: Filter 1 into Filter 2. Parallel: equal average of two branches. Bypassed branches pass dry signal." },
        { 329, "Stereo width of the wet reverb. Zero gives a mono wet tail." },
        { 303, "Distortion enable" + effectTail },
        { 330, juce::String (vorn::parameterTable[330].name) + effectTail },
        { 0, "Moves through the wavetable's frames. Lower values select earlier shapes; higher values select later ones. A single-frame table stays the same." },
        { 130, "Tunes this oscillator in semitones. Turn up for a higher pitch or down for a lower pitch; zero follows the played note." },
        { 105, "" },  // C enabled
        { 59, "Sets how strongly this connection moves its destination. Zero has no effect; negative values reverse the movement." },
        { 24, "Shapes the sound's volume. Level held while the note is held, before release. Turn up for a higher held level." },
        { 29, "Shapes modulation sent through assigned connections. Time to fade to zero after the note is released. Turn up for a longer tail." },
        { 85, "Shapes modulation sent through assigned connections. Time to rise to the peak after a note starts. Turn up for a slower rise." },
        { 84, "Sets where the LFO starts in its cycle when restarted. Turn up to begin later in the shape." },
        { 208, "Sets how much of this step stays active. Turn up for a longer gate." },
        { 209, "Sets the chance that this step plays. Turn up for more frequent playback; 1 always plays." },
        { 281, "Bends this envelope segment's curve. Zero is linear; positive and negative values change how the movement is distributed over time." },
        { 44, "Sets LFO speed in Free Hz mode. Turn up for faster movement. When tempo sync is selected, Clock sets the speed instead." },
        { 287, "Sets where the modulation envelope loop ends. Turn up to include more of the envelope before repeating." },
        { 31, "" },   // route source
        { 94, "" },   // unison voices
        { 241, "" },  // sequence tie
        { 331, "" },  // route effect destination
        { -1, "" },
        { 343, "" },
    };

    // The expected texts are whole sentences, so any change of wording in the help has to be
    // repeated in the table above.
    for (const auto& c : cases)
        EXPECT_EQ (getParameterHelpText (c.index), c.text) << "index " << c.index;
}
