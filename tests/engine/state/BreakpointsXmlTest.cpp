/*
 * Covers the conversion of a contour to a Breakpoints element and back. The writer is checked on
 * the tree it builds; the reader is fed trees parsed from XML text, as a stored state would be.
 * Reading is all or nothing: it either fills the whole contour and returns true, or returns false
 * and changes nothing. The tests therefore pass in contours holding known values and compare them
 * afterwards.
 */
#include "engine/state/BreakpointsXml.h"
#include "engine/state/SafeXml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using vorn::Breakpoints;

// A failed parse is reported here and yields an invalid tree. Without that report a refusal test
// could pass because the XML parser rejected the text, before the contour reader had seen any of
// it.
juce::ValueTree treeFromXml (const juce::String& xml)
{
    const auto element = vorn::parseUntrustedXml (xml);
    EXPECT_NE (element, nullptr) << xml;
    return element != nullptr ? juce::ValueTree::fromXml (*element) : juce::ValueTree();
}

// A valid contour whose values are unlike those in the XML samples, so it serves both as data and
// as a sentinel for output that must stay untouched. Its fractions are exact in binary.
Breakpoints marker()
{
    Breakpoints b;
    b.enabled = true;
    b.count = 3;
    b.points[0] = { 0.0f, 0.25f, 0.0f };
    b.points[1] = { 0.5f, -0.75f, 2.0f };
    b.points[2] = { 1.0f, 0.125f, 0.0f };
    return b;
}

TEST (BreakpointsXmlTest, WriterProducesTheElement)
{
    auto b = marker();
    // 0.1f has no exact binary form: widened it is about 0.100000001, not the double 0.1, so the
    // check below tells widening from rewriting the number as short decimal text.
    b.points[1].y = 0.1f;
    const auto tree = vorn::writeBreakpointsXml (b);

    EXPECT_TRUE (tree.hasType ("Breakpoints"));
    EXPECT_EQ ((int) tree["enabled"], 1);
    ASSERT_EQ (tree.getNumChildren(), 3);
    for (const auto& child : tree)
        EXPECT_TRUE (child.hasType ("Point"));
    // The property holds a number, not text, until the tree is turned into XML.
    EXPECT_TRUE (tree.getChild (1)["y"].isDouble());
    EXPECT_EQ ((double) tree.getChild (1)["y"], (double) 0.1f) << "floats are widened to double";
    EXPECT_EQ ((int) vorn::writeBreakpointsXml (Breakpoints())["enabled"], 0);
}

// Writing a contour and reading the element back, through XML text, gives the same contour.
TEST (BreakpointsXmlTest, RoundTripThroughXmlTextKeepsEveryFloat)
{
    std::vector<Breakpoints> contours { Breakpoints(), marker() };

    // Fills every point with values that need all their float digits. The steps of 1/64 far exceed
    // the added 2e-7 at most, so x keeps rising. The last x is set to 1 because the formula would
    // give slightly more: for i = 64 it is 1 + 1e-7.
    Breakpoints awkward;
    awkward.count = Breakpoints::maxPoints;
    for (int i = 0; i < awkward.count; ++i)
    {
        const float x = i == awkward.count - 1 ? 1.0f : (float) i / 64.0f + 1e-7f * (float) (i % 3);
        awkward.points[(size_t) i] = { i == 0 ? 0.0f : x, std::sin ((float) i) * 0.999999f, i % 5 == 0 ? 2.0f : -1.0f / (float) (i + 3) };
    }
    // Very small magnitudes need an exponent in the text; a fixed number of decimals would turn
    // them into zero.
    awkward.points[7].y = 1e-30f;
    awkward.points[8].y = -3.4e-7f;
    // The reader refuses invalid contours, so a slip in this test data has to show here and not as
    // a failed round trip.
    ASSERT_TRUE (awkward.isValid());
    contours.push_back (awkward);

    for (const auto& original : contours)
    {
        const auto xml = vorn::writeBreakpointsXml (original).toXmlString();
        Breakpoints read;
        // A count no contour can have, which proves that the reader sets it.
        read.count = 99;
        ASSERT_TRUE (vorn::readBreakpointsXml (treeFromXml (xml), read)) << xml;
        EXPECT_EQ (read, original) << xml;
    }
}

TEST (BreakpointsXmlTest, AcceptedElements)
{
    // Number texts are compared by value, so "1.0" and " 1" both enable. A leading space, a plus
    // sign, an exponent and a bare leading or trailing point are all allowed, while a trailing
    // space is among the refusals below.
    const struct { const char* name; const char* xml; bool enabled; } cases[] = {
        { "enabled written as 1.0", R"(<Breakpoints enabled="1.0"><Point x="0" y="0" curve="0"/><Point x="1" y="0.5" curve="0"/></Breakpoints>)", true },
        { "enabled 0 with the state's index", R"(<Breakpoints enabled="0" index="2"><Point x="0" y="0" curve="0"/><Point x="1" y="0" curve="0"/></Breakpoints>)", false },
        { "any property order, unknown properties", R"(<Breakpoints colour="red" enabled="1"><Point curve="2" y="-1" x="0" extra="q"/><Point y="1" curve="0" x="1"/></Breakpoints>)", true },
        { "leading space and exponent", R"(<Breakpoints enabled=" 1"><Point x="0e0" y="-5E-1" curve="+0.5"/><Point x="1." y=".5" curve="0"/></Breakpoints>)", true },
    };

    for (const auto& c : cases)
    {
        Breakpoints read;
        ASSERT_TRUE (vorn::readBreakpointsXml (treeFromXml (c.xml), read)) << c.name;
        EXPECT_EQ (read.enabled, c.enabled) << c.name;
        EXPECT_EQ (read.count, 2) << c.name;
        EXPECT_EQ (read.points[1].x, 1.0f) << c.name;
    }
}

TEST (BreakpointsXmlTest, RefusedElementsLeaveTheOutputUntouched)
{
    const std::string p0 = R"(<Point x="0" y="0" curve="0"/>)";
    const std::string p1 = R"(<Point x="1" y="0" curve="0"/>)";
    std::string sixtySix;
    for (int i = 0; i < 65; ++i)
        sixtySix += p0;
    // 65 points at x = 0 and the closing one at x = 1 make 66, one over the limit.
    sixtySix += p1;

    // The elements are kept close to a valid one so that each name states the reason for refusal;
    // "one point", for instance, uses the point at x = 1 to satisfy the rule for the last x. C's
    // strtod would take hexadecimal, nan and inf, so those need refusing explicitly. 1e300 is
    // finite as a double but does not fit a float.
    const struct { const char* name; std::string xml; } cases[] = {
        { "wrong element type", "<Contour enabled=\"1\">" + p0 + p1 + "</Contour>" },
        { "enabled missing", "<Breakpoints>" + p0 + p1 + "</Breakpoints>" },
        { "enabled 2", "<Breakpoints enabled=\"2\">" + p0 + p1 + "</Breakpoints>" },
        { "enabled true", "<Breakpoints enabled=\"true\">" + p0 + p1 + "</Breakpoints>" },
        { "enabled 0.5", "<Breakpoints enabled=\"0.5\">" + p0 + p1 + "</Breakpoints>" },
        { "enabled with trailing space", "<Breakpoints enabled=\"1 \">" + p0 + p1 + "</Breakpoints>" },
        { "enabled empty", "<Breakpoints enabled=\"\">" + p0 + p1 + "</Breakpoints>" },
        { "one point", "<Breakpoints enabled=\"1\">" + p1 + "</Breakpoints>" },
        { "no points", "<Breakpoints enabled=\"1\"/>" },
        { "66 points", "<Breakpoints enabled=\"1\">" + sixtySix + "</Breakpoints>" },
        { "lower-case point", "<Breakpoints enabled=\"1\">" + p0 + R"(<point x="1" y="0" curve="0"/>)" + "</Breakpoints>" },
        { "foreign child", "<Breakpoints enabled=\"1\">" + p0 + "<Other/>" + p1 + "</Breakpoints>" },
        { "letters after x", "<Breakpoints enabled=\"1\">" + p0 + R"(<Point x="1abc" y="0" curve="0"/>)" + "</Breakpoints>" },
        { "hexadecimal x", "<Breakpoints enabled=\"1\">" + p0 + R"(<Point x="0x1" y="0" curve="0"/>)" + "</Breakpoints>" },
        { "hexadecimal float y", "<Breakpoints enabled=\"1\">" + p0 + R"(<Point x="1" y="0x0p0" curve="0"/>)" + "</Breakpoints>" },
        { "comma decimal", "<Breakpoints enabled=\"1\">" + p0 + R"(<Point x="1" y="0,5" curve="0"/>)" + "</Breakpoints>" },
        { "curve missing", "<Breakpoints enabled=\"1\">" + p0 + R"(<Point x="1" y="0"/>)" + "</Breakpoints>" },
        { "y NaN", "<Breakpoints enabled=\"1\">" + p0 + R"(<Point x="1" y="nan" curve="0"/>)" + "</Breakpoints>" },
        { "curve inf", "<Breakpoints enabled=\"1\">" + p0 + R"(<Point x="1" y="0" curve="inf"/>)" + "</Breakpoints>" },
        { "y beyond the float range", "<Breakpoints enabled=\"1\">" + p0 + R"(<Point x="1" y="1e300" curve="0"/>)" + "</Breakpoints>" },
        { "x decreasing", "<Breakpoints enabled=\"1\">" + p0 + R"(<Point x="0.6" y="0" curve="0"/><Point x="0.5" y="0" curve="0"/>)" + p1 + "</Breakpoints>" },
        { "last x below 1", "<Breakpoints enabled=\"1\">" + p0 + R"(<Point x="0.999" y="0" curve="0"/>)" + "</Breakpoints>" },
        { "curve 1.5", "<Breakpoints enabled=\"1\">" + p0 + R"(<Point x="1" y="0" curve="1.5"/>)" + "</Breakpoints>" },
    };

    for (const auto& c : cases)
    {
        const auto before = marker();
        // In many cases the first point is good and a later one is bad. A reader storing points as
        // it went would already have replaced the marker's first y of 0.25 with 0.
        auto out = before;
        EXPECT_FALSE (vorn::readBreakpointsXml (treeFromXml (c.xml), out)) << c.name;
        EXPECT_EQ (out, before) << c.name;
    }

    // A default-constructed tree has no type at all and cannot come from XML text, so it is tried
    // separately.
    auto out = marker();
    EXPECT_FALSE (vorn::readBreakpointsXml (juce::ValueTree(), out)) << "invalid tree";
    EXPECT_EQ (out, marker());
}

} // namespace
