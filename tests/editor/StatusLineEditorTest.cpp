// The status line in the real editor, on a clock the test moves: a load's or a refusal's message
// gives way on the editor's tick to the sound's description, and a knob's refused unit is told there.
#include "tests/editor/EditorTestSupport.h"

#include "editor/StatusLineModel.h"
#include "engine/sounddata/FactoryPreset.h"
#include "ui/ParameterControl.h"

namespace
{
using edittest::EditorTest;

TEST_F (EditorTest, FinishedActionsGiveWayToTheSoundsDescriptionOnTheTick)
{
    auto& e = openEditor();
    e.stopTicking(); // ticked by hand
    double now = 1000.0;
    e.page().footer().statusLine().setClock ([&now] { return now; });
    auto& footer = e.page().footer();
    const auto& browser = e.page().browser().model();

    // Entry 1 has no description: "Loaded ..." stands, also through an edit, then the hint.
    e.page().browser().loadEntry (1);
    const auto loaded = "Loaded " + browser.entries()[1].name;
    EXPECT_EQ (footer.statusText(), loaded);
    processor->parameterObjects[24]->setValueNotifyingHost (0.3f);
    now += 5000.0;
    e.tick();
    EXPECT_EQ (footer.statusText(), loaded);
    now += 1000.0;
    e.tick();
    EXPECT_EQ (footer.statusText(), vorn::page::StatusLineModel::hintText);

    // A factory sound with a description; a refusal minutes later is gone after its time.
    const auto& library = vorn::getFactoryLibrary();
    size_t record = 0;
    while (record < library.size() && juce::String (library[record].description).isEmpty())
        ++record;
    ASSERT_LT (record, library.size());
    const int described = vorn::factoryInitEntryCount + (int) record;
    const juce::String description (library[record].description);
    e.page().browser().loadEntry (described);
    EXPECT_EQ (footer.statusTooltip(), description);
    now += 120000.0;
    footer.post ("Invalid or incompatible patch.");
    e.tick();
    EXPECT_EQ (footer.statusText(), "Invalid or incompatible patch.");
    now += vorn::page::StatusLineModel::standingMs ("Invalid or incompatible patch.");
    e.tick();
    EXPECT_EQ (footer.statusText(), description.replace ("\r\n", "  ").replace ("\n", "  "));
    EXPECT_EQ (footer.statusTooltip(), description);
}

// A unit the knob's box does not take keeps the value and says so on the status line.
TEST_F (EditorTest, ARefusedUnitIsToldOnTheStatusLine)
{
    auto& e = openEditor();
    e.setSize (1380, 940);
    auto* release = dynamic_cast<ParameterControl*> (e.page().findShownParameterWidget (25));
    ASSERT_NE (release, nullptr);
    juce::Label* box = nullptr;
    for (auto* child : release->dial().getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;
    ASSERT_NE (box, nullptr);
    const float before = processor->rawParameters[25]->load();

    box->setText ("2 kHz", juce::sendNotificationSync);
    EXPECT_EQ (processor->rawParameters[25]->load(), before);
    EXPECT_EQ (e.page().footer().statusText(), "This box takes s or ms. The value was not changed.");
    auto& line = e.page().footer().statusLine();
    guitest::saveScreenshot (guitest::paintToImage (e).getClippedImage (e.getLocalArea (&line, line.getLocalBounds()).expanded (20, 6)),
                             "status-unit-refused");

    box->setText ("1,5 s", juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor->rawParameters[25]->load(), 1.5f);
}
} // namespace
