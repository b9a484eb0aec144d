// The modulation section on its own page: what each of its widgets asks the listener and writes, and
// what the wiring buttons show.
#include <gtest/gtest.h>

#include "editor/ModulationSection.h"
#include "tests/editor/GuiTestSupport.h"
#include "ui/RouteRow.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/routes/RouteCodes.h"

#include <functional>
#include <vector>

namespace
{
struct ModulationRequests : ModulationSection::Listener
{
    juce::StringArray asked;

    void modulationRoutePageAsked (int page) override { asked.add ("page " + juce::String (page)); }
    void modulationStatus (const juce::String& text) override { asked.add ("status " + text); }
    void modulationRouteEditStarting() override { asked.add ("edit starting"); }
    void modulationRoutesChanged() override { asked.add ("routes changed"); }
    void modulationWiringChanged (bool dropSelection) override { asked.add (dropSelection ? "wiring, drop selection" : "wiring"); }
};

struct SectionOnAPage
{
    SectionOnAPage()
    {
        for (int r = 0; r < vorn::routeCount; ++r)
            processor.setParameterViaHost (vorn::routeParameters (r).source, 0.0f);
        route = processor.connectRoute ((int) vorn::ModSource::macro1, vorn::param::aBend);
        page.setSize (vorn::page::canvasWidth, vorn::page::canvasHeight);
        section.addSourcesAndAmounts();
        section.addRows();
        section.addButtons();
        section.place (vorn::page::computePageLayout ({}));
        section.tick();
    }

    VornProcessor processor;
    juce::Component page;
    ModulationRequests requests;
    ModulationSection section { processor, page, requests };
    int route = -1;
};
} // namespace

TEST (ModulationSectionTest, EachWidgetAsksTheListenerWhatMustFollow)
{
    struct Case
    {
        const char* what;
        std::function<void (ModulationSection&, int route)> act;
        juce::StringArray asked;
    };
    const Case cases[] {
        { "the page box", [] (ModulationSection& s, int) { s.routePageBox().setSelectedId (3, juce::sendNotificationSync); }, { "page 2" } },
        { "Show wiring on keeps the selection", [] (ModulationSection& s, int) { guitest::clickAndSettle (s.wiringButton()); }, { "wiring" } },
        { "a source in the filter", [] (ModulationSection& s, int) { s.sourceFilterBox().setSelectedId ((int) vorn::ModSource::macro1 + 1, juce::sendNotificationSync); },
          { "wiring, drop selection" } },
        { "a mute", [] (ModulationSection& s, int r) { guitest::clickAndSettle (s.muteButton (r)); }, { "routes changed" } },
        { "routing undo", [] (ModulationSection& s, int) { guitest::clickAndSettle (s.undoButton()); }, { "edit starting", "routes changed" } },
        { "a target choice is a route edit of its own", [] (ModulationSection& s, int r) { s.routeTargetBox (r).setSelectedId (25, juce::sendNotificationSync); },
          {} },
        { "the amount dialog closes any open route gesture first", [] (ModulationSection& s, int r) { s.openAmountDialog (r); },
          { "edit starting" } },
        { "a parameter menu's learn", [] (ModulationSection& s, int) { s.parameterMenuCallback (vorn::param::aBend, {}) (1); },
          { "status MIDI Learn: move a controller knob or fader." } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SectionOnAPage on;
        on.processor.syncRouteHistory();
        on.processor.connectRoute ((int) vorn::ModSource::macro2, vorn::param::aFold); // something to undo
        on.section.tick();
        on.requests.asked.clear();
        c.act (on.section, on.route);
        EXPECT_EQ (on.requests.asked, c.asked);
    }
}

TEST (ModulationSectionTest, TheWiringButtonsSayWhatShows)
{
    SectionOnAPage on;
    const int macro1 = (int) vorn::ModSource::macro1;
    EXPECT_FALSE (on.section.wiringShown());
    EXPECT_EQ (on.section.wiringButton().getButtonText(), "Show wiring");

    struct Step { std::function<void()> act; bool shown; int source; const char* text; };
    auto& s = on.section;
    const Step steps[] {
        { [&] { s.showSourceWires (macro1); }, true, macro1, "Hide wiring" },
        { [&] { guitest::clickAndSettle (s.wiringButton()); }, false, macro1, "Show wiring" },
        { [&] { s.sourceFilterBox().setSelectedId (1, juce::sendNotificationSync); }, true, 0, "Hide wiring" },
        { [&] { s.showSourceWires (99); }, true, vorn::modSourceCount - 1, "Hide wiring" },
    };
    for (const auto& step : steps)
    {
        step.act();
        EXPECT_EQ (s.wiringShown(), step.shown);
        EXPECT_EQ (s.wiringSource(), step.source);
        EXPECT_EQ (s.wiringButton().getButtonText(), step.text);
    }
}

TEST (ModulationSectionTest, ATargetChoiceIsOneRouteEditTheRowsFollow)
{
    SectionOnAPage on;
    on.section.routeTargetBox (on.route).setSelectedId (25, juce::sendNotificationSync); // C / position
    auto route = vorn::routerow::readRouteValues (on.processor, on.route);
    EXPECT_EQ (vorn::routerow::targetItemId (route), 25);

    // One undo brings the whole old target back, and the row follows on the tick.
    on.processor.undoRouteEdit();
    on.section.tick();
    EXPECT_EQ (on.section.routeTargetBox (on.route).getSelectedId(), 2); // A / bend
    EXPECT_EQ (vorn::routerow::targetOf (vorn::routerow::readRouteValues (on.processor, on.route)), vorn::param::aBend);
    EXPECT_TRUE (on.section.redoButton().isEnabled());
}
