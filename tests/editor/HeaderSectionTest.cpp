// The header section on its own: what each of its buttons asks the listener, what it shows of the
// preset session and the update check, and where the page layout puts its widgets.
#include <gtest/gtest.h>

#include "editor/HeaderSection.h"
#include "tests/editor/GuiTestSupport.h"

#include <functional>
#include <vector>

namespace
{
// Writes each request down as a word, with its argument where it has one, so a single list shows
// which request came, with what value and how often.
struct HeaderRequests : HeaderSection::Listener
{
    juce::StringArray asked;

    void headerNeighbourAsked (bool forward) override { asked.add (forward ? "next" : "previous"); }
    void headerCompareAsked (int slot) override { asked.add ("compare " + juce::String (slot)); }
    void headerCopyAToBAsked() override { asked.add ("copy A to B"); }
    void headerSaveAsked() override { asked.add ("save"); }
    void headerOpenAsked() override { asked.add ("open"); }
    void headerSettingsAsked() override { asked.add ("settings"); }
};
} // namespace

TEST (HeaderSectionTest, EachButtonAsksTheListenerOneThing)
{
    // Declared before the header, which is given it as its listener, and so destroyed after it.
    HeaderRequests requests;
    HeaderSection header (requests);

    // Each case finds its button only when it is run, and a missing ID fails the test by throwing.
    // The lambdas spell out their return type because a deduced one would drop the reference and
    // try to copy the button. Compare slots count from 0: A is 0 and B is 1.
    const std::vector<std::pair<std::function<juce::Button&()>, const char*>> cases {
        { [&]() -> juce::Button& { return guitest::widgetById<juce::Button> (header, "previousPreset"); }, "previous" },
        { [&]() -> juce::Button& { return guitest::widgetById<juce::Button> (header, "nextPreset"); }, "next" },
        { [&]() -> juce::Button& { return guitest::widgetById<juce::Button> (header, "compareA"); }, "compare 0" },
        { [&]() -> juce::Button& { return guitest::widgetById<juce::Button> (header, "compareB"); }, "compare 1" },
        { [&]() -> juce::Button& { return guitest::widgetById<juce::Button> (header, "copyAtoB"); }, "copy A to B" },
        { [&]() -> juce::Button& { return guitest::widgetById<juce::Button> (header, "savePatch"); }, "save" },
        { [&]() -> juce::Button& { return guitest::widgetById<juce::Button> (header, "openPatch"); }, "open" },
        { [&]() -> juce::Button& { return guitest::widgetById<juce::Button> (header, "settingsButton"); }, "settings" },
    };
    for (const auto& [button, expected] : cases)
    {
        requests.asked.clear();
        // A triggered click is posted as a message, not run at once. This helper pumps the queue,
        // so the request has arrived by the next line.
        guitest::clickAndSettle (button());
        // Comparing with a list of one string also fails when a button asks twice or asks
        // something else besides.
        EXPECT_EQ (requests.asked, juce::StringArray (expected)) << expected;
    }
}

TEST (HeaderSectionTest, ShowsTheSessionsTitleSlotAndTheUpdateBadge)
{
    HeaderRequests requests;
    HeaderSection header (requests);

    // The three strings are the title, the category line and the title's tooltip, in that order.
    // The title is shown as given, with its spaces and star.
    header.showTitle ({ "Glass Keys  *", "KEYS  /  EDITED", "Bright keys" });
    EXPECT_EQ (guitest::widgetById<juce::Label> (header, "patchTitle").getText(), "Glass Keys  *");
    EXPECT_EQ (guitest::widgetById<juce::Label> (header, "patchTitle").getTooltip(), "Bright keys");
    EXPECT_EQ (guitest::widgetById<juce::Label> (header, "patchCategoryLabel").getText(), "KEYS  /  EDITED");

    // Slot 0 comes back after slot 1, so the switch is tried in both directions, and both buttons
    // are read each time to show that exactly one is on.
    const struct { int slot; bool a, b; } slots[] { { 0, true, false }, { 1, false, true }, { 0, true, false } };
    for (const auto& s : slots)
    {
        header.showCompareSlot (s.slot);
        EXPECT_EQ (guitest::widgetById<juce::Button> (header, "compareA").getToggleState(), s.a) << s.slot;
        EXPECT_EQ (guitest::widgetById<juce::Button> (header, "compareB").getToggleState(), s.b) << s.slot;
    }

    // The badge is switched on first and then off, which proves that the button's usual text
    // returns.
    const struct { bool available; const char* text; } badges[] { { true, "Update!" }, { false, "Settings" } };
    for (const auto& b : badges)
    {
        header.showUpdateAvailable (b.available);
        EXPECT_EQ (guitest::widgetById<juce::Button> (header, "settingsButton").getButtonText(), b.text);
    }

    for (const bool open : { true, false })
    {
        header.showSettingsOpen (open);
        EXPECT_EQ (guitest::widgetById<juce::Button> (header, "settingsButton").getToggleState(), open);
    }
    // The calls above change the toggle states of buttons that also send requests. Showing slot 1,
    // for example, must not come back to the listener as "compare 1", or showing a state would set
    // off the action it reports.
    EXPECT_TRUE (requests.asked.isEmpty()); // showing asks nothing
}

TEST (HeaderSectionTest, KeepsItsWidgetsAtTheirPagePositions)
{
    HeaderRequests requests;
    HeaderSection header (requests);
    // The layout comes from a default page state, and the expected bounds are read from the same
    // object that the header is given, so the test holds no pixel numbers of its own.
    const auto layout = vorn::page::computePageLayout (vorn::page::PageState {});
    header.place (layout);

    using W = vorn::page::Widget;
    // The widgets' bounds are relative to the header. With the header at the page's origin they
    // equal page coordinates, which the comparisons below rely on.
    EXPECT_EQ (header.getPosition(), juce::Point<int> (0, 0));
    EXPECT_EQ (guitest::widgetById<juce::Button> (header, "previousPreset").getBounds(), layout[W::previousPresetButton].bounds);
    EXPECT_EQ (guitest::widgetById<juce::Button> (header, "openPatch").getBounds(), layout[W::openPatch].bounds);
    EXPECT_EQ (guitest::widgetById<juce::Label> (header, "patchCategoryLabel").getBounds(), layout[W::patchCategoryLabel].bounds);
    // The header ends where the open button ends; as it starts at x = 0, its width equals that
    // button's right edge.
    EXPECT_EQ (header.getWidth(), layout[W::openPatch].bounds.getRight());
}
