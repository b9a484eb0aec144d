// Typed route amounts: what the amount dialog accepts and refuses, also under a decimal-comma locale.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "editor/RouteAmountText.h"

#include <clocale>
#include <locale>
#include <optional>
#include <string>

namespace
{
struct AmountCase
{
    const char* text;
    // The expected fraction for a text typed in percent, so "42.5" gives 0.425; nullopt means the
    // text must be refused.
    std::optional<float> amount;
};

// Both ends of the range are accepted, while values just past them are refused rather than
// clamped: "1e2" is 100 % and passes, "100.5" does not.
const AmountCase amountCases[] = {
    { "15%", 0.15f },
    { " 15 ", 0.15f },
    { "15 %", 0.15f },
    { "\t15%  ", 0.15f },
    { "1e2", 1.0f },
    { "+15", 0.15f },
    { "+.5", 0.005f },
    { "-100", -1.0f },
    { "100", 1.0f },
    { "-0", 0.0f },
    { "42.5", 0.425f },
    { "1E1%", 0.1f },
    { "100.5", std::nullopt },
    { "-100.001", std::nullopt },
    { "abc", std::nullopt },
    { "", std::nullopt },
    { "   ", std::nullopt },
    { "%", std::nullopt },
    { "15%%", std::nullopt },
    { "--5", std::nullopt },
    { "+-5", std::nullopt },
    { "++5", std::nullopt },
    { "+", std::nullopt },
    { "1e400", std::nullopt },
    { "1,5", std::nullopt },
    { "1 5", std::nullopt },
    { "1e", std::nullopt },
    { ".", std::nullopt },
    { "inf", std::nullopt },
    { "nan", std::nullopt },
    { "0x10", std::nullopt },
    { "5-", std::nullopt },
};

void expectAllCases (const std::string& where)
{
    for (const auto& c : amountCases)
    {
        const auto parsed = vorn::parseRouteAmountText (juce::String::fromUTF8 (c.text));
        // ASSERT returns from this helper alone, so a mismatch skips the rest of the table while
        // the calling test goes on to restore its locale. It also guards the dereference below.
        ASSERT_EQ (parsed.has_value(), c.amount.has_value()) << where << ": \"" << c.text << "\"";
        if (c.amount.has_value())
            EXPECT_FLOAT_EQ (*parsed, *c.amount) << where << ": \"" << c.text << "\"";
    }
}

// The locale this facet is installed in takes ownership of it, so the test never deletes it.
struct CommaDecimal : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits, so 1234567 would be written as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};
} // namespace

TEST (RouteAmountText, AcceptsAndRefusesTypedAmounts)
{
    expectAllCases ("C locale");
}

TEST (RouteAmountText, ReadsTheSameUnderADecimalCommaLocale)
{
    // The C++ global locale with a decimal comma is always available; a C locale with one only where
    // such a locale is installed.
    const auto previous = std::locale::global (std::locale (std::locale::classic(), new CommaDecimal));
    expectAllCases ("C++ decimal-comma locale");
    // Put the global locale back before the second half, which changes the C locale instead.
    std::locale::global (previous);

    // Copied into a string because later setlocale calls may overwrite the returned buffer.
    const std::string saved = std::setlocale (LC_ALL, nullptr);
    const char* found = nullptr;
    for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8", "ru_RU.UTF-8" })
        if (std::setlocale (LC_ALL, name) != nullptr)
        {
            // A failed setlocale leaves the locale as it was, so the first name that succeeds is
            // the one in force.
            found = name;
            break;
        }
    if (found == nullptr)
    {
        // Restored before the skip, since GTEST_SKIP returns from the test.
        std::setlocale (LC_ALL, saved.c_str());
        GTEST_SKIP() << "No decimal-comma C locale is installed on this machine (locale -a); "
                        "the C++ decimal-comma locale above was checked.";
    }
    ASSERT_STREQ (std::localeconv()->decimal_point, ",");
    expectAllCases (found);
    std::setlocale (LC_ALL, saved.c_str());
}
