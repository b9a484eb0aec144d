#include "engine/state/SafeXml.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{
// JUCE's parser skips a processing instruction inside an element like white space, rolls back to it
// to read the text after it, skips it again, and so on for ever (found by the contour fuzzer).
TEST (SafeXmlInstructionTest, AnInstructionFollowedByTextInsideAnElementIsRefused)
{
    const std::pair<std::string, bool> cases[] = {
        { "<Breakpoints d=\"\"><??>></Breakpoints>", false },
        { "<a><?p?>x</a>", false },
        { "<a><?p?> x</a>", false },
        { "<a><?p?><!-- c -->x</a>", false },
        { "<a><?p?><?q?>x</a>", false },
        { "<a><?p?>&amp;</a>", false },
        { "<a>x<?p?>y</a>", false },
        { "<a><b/><?p?>x<c/></a>", false },
        // Markup after the instruction is read correctly.
        { "<a><?p?></a>", true },
        { "<a><?p?> <b/></a>", true },
        { "<a><?p?><!-- c --><b/>x</a>", true },
        { "<a><?p?><![CDATA[x]]></a>", true },
        { "<a>x<?p?></a>", true },
        { "<?xml version=\"1.0\"?><a>x</a>", true },
    };

    for (const auto& [text, accepted] : cases)
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (vorn::isAcceptableUntrustedXml (text), accepted);
        EXPECT_EQ (vorn::parseUntrustedXml (text.data(), text.size()) != nullptr, accepted);
    }
}
} // namespace
