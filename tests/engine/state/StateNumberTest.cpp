/*
 * Runs a table of texts through two decimal parsers and checks both the verdict and the number
 * stored. The table is used twice, under the locale the program starts with and under one whose
 * decimal point is a comma, so a parser that follows the process locale fails the second pass. The
 * other tests fix what the output holds after a refusal, and read numbers from tree properties of
 * several types.
 */
#include "engine/state/StateNumber.h"

#include "CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <string>

namespace
{
struct NumberCase
{
    const char* text;
    bool accepted; // as a whole number
    // Compared only where the flag of the parser at hand is true; in rows with both flags false it
    // is a filler.
    double value;
    bool leading;  // as a number that starts the text; the value is the same
};

// "0x10" is refused as a whole, but as a leading number it gives 0, because reading stops at the
// x. "1e" gives 1: an exponent without digits is not part of the number.
const NumberCase numberCases[] = {
    { "0", true, 0.0, true },
    { "1.0", true, 1.0, true },
    { "-0.25", true, -0.25, true },
    { "+0.5", true, 0.5, true },
    { " 0.5", true, 0.5, true },
    { "\t\n 2", true, 2.0, true },
    { ".5", true, 0.5, true },
    { "5.", true, 5.0, true },
    { "1e3", true, 1000.0, true },
    { "-2.5E-2", true, -0.025, true },
    { "0.1000000000000000055511151231257827", true, 0.1, true },
    { "1.7976931348623157e308", true, 1.7976931348623157e308, true },
    { "", false, 0.0, false },
    { " ", false, 0.0, false },
    { "0.5 ", false, 0.5, true },
    { "0.5abc", false, 0.5, true },
    { "1,5", false, 1.0, true },
    { "1e", false, 1.0, true },
    { "+", false, 0.0, false },
    { "-", false, 0.0, false },
    { "+-1", false, 0.0, false },
    { "-+1", false, 0.0, false },
    { "--1", false, 0.0, false },
    { "++1", false, 0.0, false },
    { "+ 1", false, 0.0, false },
    { "0x10", false, 0.0, true },
    { "0X1p3", false, 0.0, true },
    { "-0x1.8p1", false, -0.0, true },
    { "inf", false, 0.0, false },
    { "-infinity", false, 0.0, false },
    { "nan", false, 0.0, false },
    { "NaN(123)", false, 0.0, false },
    { "1e400", false, 0.0, false },
    { "true", false, 0.0, false },
    { "\xef\xbc\x91", false, 0.0, false }, // a full-width digit one
    { "abc", false, 0.0, false },
    { ".", false, 0.0, false },
    { "250ms", false, 250.0, true },
    { " -.5 %", false, -0.5, true },
};

void expectAllCases (const char* context)
{
    for (const auto& c : numberCases)
    {
        // No row expects this number, so a parser that returns true without storing anything
        // fails.
        double value = 12345.0;
        EXPECT_EQ (vorn::parseDecimalNumber (std::string_view (c.text), value), c.accepted) << context << ": \"" << c.text << "\"";
        if (c.accepted)
            EXPECT_EQ (value, c.value) << context << ": \"" << c.text << "\"";

        // Reset, because the first parser may already have stored the number expected from the
        // second.
        value = 12345.0;
        EXPECT_EQ (vorn::parseLeadingDecimalNumber (std::string_view (c.text), value), c.leading)
            << context << " (leading): \"" << c.text << "\"";
        if (c.leading)
            EXPECT_EQ (value, c.value) << context << " (leading): \"" << c.text << "\"";
    }
}

TEST (StateNumberTest, ParsesWholeFiniteDecimalNumbersOnly)
{
    expectAllCases ("C locale");
}

TEST (StateNumberTest, ValueIsStoredEvenWhenTheTextIsRefused)
{
    double value = 7.0;
    EXPECT_FALSE (vorn::parseDecimalNumber (std::string_view ("0.5abc"), value));
    EXPECT_EQ (value, 0.5);
    EXPECT_FALSE (vorn::parseDecimalNumber (std::string_view ("abc"), value));
    EXPECT_EQ (value, 0.0);
}

TEST (StateNumberTest, ReadsValueTreeProperties)
{
    juce::ValueTree tree ("T");
    tree.setProperty ("text", "0.75", nullptr);
    tree.setProperty ("number", 0.1f, nullptr);
    tree.setProperty ("integer", 3, nullptr);
    tree.setProperty ("junk", "0.75x", nullptr);

    double value = 0.0;
    EXPECT_TRUE (vorn::parseStateNumber (tree, "text", value));
    EXPECT_EQ (value, 0.75);
    EXPECT_TRUE (vorn::parseStateNumber (tree, "number", value));
    // 0.1f widened to double is not the double 0.1, so the comparison is made in float.
    EXPECT_EQ ((float) value, 0.1f);
    EXPECT_TRUE (vorn::parseStateNumber (tree, "integer", value));
    EXPECT_EQ (value, 3.0);
    EXPECT_FALSE (vorn::parseStateNumber (tree, "junk", value));

    value = 42.0;
    EXPECT_FALSE (vorn::parseStateNumber (tree, "missing", value));
    EXPECT_EQ (value, 42.0) << "a missing property leaves the value alone";
}

TEST (StateNumberTest, CommaDecimalLocaleChangesNothing)
{
    const auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getChildFile ("tindrel-locale-" + juce::Uuid().toString());
    ASSERT_TRUE (scratch.createDirectory().wasOk());

    {
        // Has its own block so that it is destroyed before the directory is removed at the end of
        // the test.
        statetest::CommaLocale locale (scratch);
        if (! locale.isActive())
        {
            // GTEST_SKIP returns from the test, so the removal after the block is not reached.
            scratch.deleteRecursively();
            GTEST_SKIP() << "no comma-decimal locale available";
        }

        // Without a comma here the table would merely repeat the first test.
        ASSERT_EQ (std::localeconv()->decimal_point[0], ',');
        expectAllCases ("comma locale");

        juce::ValueTree tree ("T");
        tree.setProperty ("value", 0.375, nullptr);
        double value = 0.0;
        EXPECT_TRUE (vorn::parseStateNumber (tree, "value", value));
        // 3/8 is exact in binary; a reading that stopped at the point would give 0.
        EXPECT_EQ (value, 0.375);
    }

    scratch.deleteRecursively();
}

} // namespace
