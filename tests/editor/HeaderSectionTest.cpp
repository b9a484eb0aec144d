// The header section on its own: what each of its buttons asks the listener, what it shows of the
// preset session and the update check, and where the page layout puts its widgets.
#include <gtest/gtest.h>

#include "editor/HeaderSection.h"
#include "tests/editor/GuiTestSupport.h"

#include <functional>
#include <vector>

namespace
{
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
    HeaderRequests requests;
    HeaderSection header (requests);

    const std::vector<std::pair<std::function<juce::Button&()>, const char*>> cases {
        { [&]() -> juce::Button& { return header.previousButton(); }, "previous" },
        { [&]() -> juce::Button& { return header.nextButton(); }, "next" },
        { [&]() -> juce::Button& { return header.compareAButton(); }, "compare 0" },
        { [&]() -> juce::Button& { return header.compareBButton(); }, "compare 1" },
        { [&]() -> juce::Button& { return header.copyAToBButton(); }, "copy A to B" },
        { [&]() -> juce::Button& { return header.saveButton(); }, "save" },
        { [&]() -> juce::Button& { return header.openButton(); }, "open" },
        { [&]() -> juce::Button& { return header.settingsButton(); }, "settings" },
    };
    for (const auto& [button, expected] : cases)
    {
        requests.asked.clear();
        guitest::clickAndSettle (button());
        EXPECT_EQ (requests.asked, juce::StringArray (expected)) << expected;
    }
}

TEST (HeaderSectionTest, ShowsTheSessionsTitleSlotAndTheUpdateBadge)
{
    HeaderRequests requests;
    HeaderSection header (requests);

    header.showTitle ({ "Glass Keys  *", "KEYS  /  EDITED", "Bright keys" });
    EXPECT_EQ (header.titleLabel().getText(), "Glass Keys  *");
    EXPECT_EQ (header.titleLabel().getTooltip(), "Bright keys");
    EXPECT_EQ (header.categoryLabel().getText(), "KEYS  /  EDITED");

    const struct { int slot; bool a, b; } slots[] { { 0, true, false }, { 1, false, true }, { 0, true, false } };
    for (const auto& s : slots)
    {
        header.showCompareSlot (s.slot);
        EXPECT_EQ (header.compareAButton().getToggleState(), s.a) << s.slot;
        EXPECT_EQ (header.compareBButton().getToggleState(), s.b) << s.slot;
    }

    const struct { bool available; const char* text; } badges[] { { true, "Update!" }, { false, "Settings" } };
    for (const auto& b : badges)
    {
        header.showUpdateAvailable (b.available);
        EXPECT_EQ (header.settingsButton().getButtonText(), b.text);
    }

    for (const bool open : { true, false })
    {
        header.showSettingsOpen (open);
        EXPECT_EQ (header.settingsButton().getToggleState(), open);
    }
    EXPECT_TRUE (requests.asked.isEmpty()); // showing asks nothing
}

TEST (HeaderSectionTest, KeepsItsWidgetsAtTheirPagePositions)
{
    HeaderRequests requests;
    HeaderSection header (requests);
    const auto layout = vorn::page::computePageLayout (vorn::page::PageState {});
    header.place (layout);

    using W = vorn::page::Widget;
    EXPECT_EQ (header.getPosition(), juce::Point<int> (0, 0));
    EXPECT_EQ (header.previousButton().getBounds(), layout[W::previousPresetButton].bounds);
    EXPECT_EQ (header.openButton().getBounds(), layout[W::openPatch].bounds);
    EXPECT_EQ (header.categoryLabel().getBounds(), layout[W::patchCategoryLabel].bounds);
    EXPECT_EQ (header.getWidth(), layout[W::openPatch].bounds.getRight());
}
