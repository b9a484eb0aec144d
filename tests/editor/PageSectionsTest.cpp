// The oscillator, motion and envelope sections on their own: what each button and selector tells the
// listener, the + and - writes, and the import's slot and frame size.
#include "tests/editor/GuiTestSupport.h"
#include "tests/engine/SetPlainParameter.h"

#include "editor/AmpEnvelopeSection.h"
#include "editor/InteractionSection.h"
#include "editor/ModEnvelopeSection.h"
#include "editor/MotionSection.h"
#include "editor/OscillatorPages.h"
#include "editor/OscillatorSection.h"
#include "engine/VornProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
namespace param = vorn::param;

// Records what the sections ask for, one line per call.
struct SectionRequests final : OscillatorSection::Listener,
                               MotionSection::Listener,
                               AmpEnvelopeSection::Listener,
                               ModEnvelopeSection::Listener,
                               InteractionSection::Listener
{
    // All five listeners write to one list, so a test sees the order of calls across sections as
    // well as any call it did not expect.
    void oscillatorPageAsked (int page) override { add ("page " + juce::String (page)); }
    void oscillatorImportAsked (int slot, int frameSize) override { add ("import " + juce::String (slot) + " " + juce::String (frameSize)); }
    // The view is recorded by its layer, which tells the halves apart: the upper one gives 0, the
    // lower one the number of the page it shows.
    void oscillatorWorkshopAsked (WaveView& view) override { add ("workshop " + juce::String (view.layer())); }
    void oscillatorMorphAsked (WaveView& view) override { add ("morph " + juce::String (view.layer())); }
    void oscillatorWaveEdited (const juce::String& status) override { add ("edited " + status); }
    void oscillatorStatus (const juce::String& text) override { add ("status " + text); }
    void motionPageAsked (int page) override { add ("motion page " + juce::String (page)); }
    void motionWorkshopAsked() override { add ("motion workshop"); }
    void motionWaveEdited (const juce::String& status) override { add ("motion edited " + status); }
    void ampEnvelopeWorkshopAsked() override { add ("amp workshop"); }
    void modEnvelopePageAsked (int page) override { add ("envelope page " + juce::String (page)); }
    void modEnvelopeWorkshopAsked() override { add ("envelope workshop"); }
    void interactionsViewToggleAsked() override { add ("interactions view"); }

    void add (const juce::String& line) { lines.add (line); }
    // Hands over the lines and empties the list, so a case sees only its own calls. Tests also
    // call it and ignore the result, to drop whatever the setup caused.
    juce::StringArray take() { auto taken = lines; lines.clear(); return taken; }
    juce::StringArray lines;
};

class PageSectionsTest : public guitest::GuiTest
{
protected:
    // Only these two sections are looked up by widget ID. The envelope sections are reached
    // through their accessors, and the interaction section is added to a canvas by the test that
    // needs it.
    PageSectionsTest()
    {
        oscillators.addTo (sectionCanvas); // where the tests find the sections' widgets by ID
        motion.addTo (sectionCanvas);
    }

    // Brings the selector, the page state and the section into line, as no window is there to do
    // it. The enables must be written before the call: the state takes the section's active mask
    // and falls back to page 1 when the page asked for is not in it, and showPage() then works
    // from that state.
    void showOscillatorPage (int page)
    {
        oscillators.refreshSelector();
        state.showOscillator (page, oscillators.activeMask());
        oscillators.showPage (state);
    }

    // The order of these members matters. The sections are built from the processor, the listener
    // and the menu opener, so those three come first and are destroyed after the sections.
    VornProcessor processor;
    SectionRequests requests;
    // Stands in for the window's parameter menu and does nothing, because no test here opens one.
    ParameterWidgets::MenuOpener noMenu = [] (int, juce::Component&) {};
    OscillatorSection oscillators { processor, requests, noMenu };
    MotionSection motion { processor, requests, noMenu };
    AmpEnvelopeSection ampEnvelope { processor, requests, noMenu };
    ModEnvelopeSection modEnvelope { processor, requests, noMenu };
    InteractionSection interaction { processor, requests, noMenu };
    vorn::page::PageState state;
    juce::Component sectionCanvas;
};
} // namespace

TEST_F (PageSectionsTest, AddAndRemoveWriteTheEnablesAndAskForThePage)
{
    const auto added = [] (int page) { return "status " + vorn::page::oscillatorAddedText (page); };
    const juce::String removed = juce::String ("status ") + vorn::page::oscillatorRemovedText;
    // A press should both write the enables and tell the listener; an empty list in asked means
    // that no call at all may arrive.
    struct Case
    {
        const char* name;
        std::vector<int> enabled; // oscillator pages 2-5 that play before the press
        int shownPage;
        bool add;                 // + or -
        std::vector<int> enabledAfter;
        juce::StringArray asked;
    };
    // With C and E playing, + fills the gap at page 3 instead of going on to 5. The - on page 3
    // turns D off and then asks for page 3 again: PageState finds that oscillator inactive and
    // returns to B, so the section need not choose the next page. B itself cannot be removed, and
    // a fifth extra oscillator cannot be added; both presses leave everything as it was.
    const Case cases[] = {
        { "+ takes the first free slot", { 2, 4 }, 1, true, { 2, 3, 4 }, { "page 3", added (3) } },
        { "+ with all four playing", { 2, 3, 4, 5 }, 1, true, { 2, 3, 4, 5 }, {} },
        { "- on the page shown", { 2, 3 }, 3, false, { 2 }, { "page 3", removed } },
        { "- on page B", { 2 }, 1, false, { 2 }, {} },
    };
    for (const auto& c : cases)
    {
        // The processor is shared by all the cases, so all four enables are written, off as well
        // as on; otherwise one case would inherit the oscillators of the last.
        for (int page = 2; page <= 5; ++page)
            vorn::testing::setPlain (processor, vorn::page::oscillatorEnableParameter (page),
                                     std::count (c.enabled.begin(), c.enabled.end(), page) > 0 ? 1.0f : 0.0f);
        showOscillatorPage (c.shownPage);
        requests.take();

        (c.add ? guitest::widgetById<juce::Button> (sectionCanvas, "addOscillator") : guitest::widgetById<juce::Button> (sectionCanvas, "removeOscillator")).triggerClick();
        // triggerClick() only posts a message, so the button's handler has not run until the queue
        // is pumped.
        guitest::pumpMessages();

        // The raw value is a float and counts as on above 0.5. All four pages are compared, so a
        // press that also changed a neighbour would fail.
        for (int page = 2; page <= 5; ++page)
            EXPECT_EQ (processor.rawParameters[(size_t) vorn::page::oscillatorEnableParameter (page)]->load() > 0.5f,
                       std::count (c.enabledAfter.begin(), c.enabledAfter.end(), page) > 0)
                << c.name << ", page " << page;
        EXPECT_EQ (requests.take(), c.asked) << c.name;
        // The + button is usable only while a slot is free: with three playing after the press it
        // stays enabled, with four it must be disabled.
        EXPECT_EQ (guitest::widgetById<juce::Button> (sectionCanvas, "addOscillator").isEnabled(), c.enabledAfter.size() < 4) << c.name;
    }
}

TEST_F (PageSectionsTest, ButtonsAndSelectorsTellTheListenerWhatWasAsked)
{
    // E has to be on before its page is shown, or the lower half would show B and the cases below
    // would report 1 instead of 4.
    vorn::testing::setPlain (processor, param::eEnabled, 1.0f);
    showOscillatorPage (4); // E
    requests.take();

    struct Case
    {
        const char* name;
        std::function<void()> press;
        juce::StringArray asked;
    };
    // The cases run in order on one fixture. The listener only records, so a page request moves
    // nothing and the lower half stays on E throughout. The upper Import comes first to see the
    // initial frame size of 1024, since the next case changes the box for good. Selector IDs are
    // one above the page number, because a combo box uses ID 0 for no selection: ID 4 in the
    // motion selector asks for page 3.
    const Case cases[] = {
        { "upper Import", [this] { guitest::widgetById<juce::Button> (sectionCanvas, "importA").triggerClick(); }, { "import 0 1024" } },
        { "lower Import on page E, 2048 samples",
          [this]
          {
              // Changing the size is silent and makes no request; the import reads the box when
              // its button is pressed.
              guitest::widgetById<juce::ComboBox> (sectionCanvas, "importSize").setSelectedId (4, juce::dontSendNotification);
              guitest::widgetById<juce::Button> (sectionCanvas, "importB").triggerClick();
          },
          { "import 4 2048" } },
        { "upper Expand", [this] { guitest::widgetById<juce::Button> (sectionCanvas, "expandA").triggerClick(); }, { "workshop 0" } },
        { "lower Morph", [this] { guitest::widgetById<juce::Button> (sectionCanvas, "morphB").triggerClick(); }, { "morph 4" } },
        { "selector", [this] { guitest::widgetById<juce::ComboBox> (sectionCanvas, "oscillatorSelect").setSelectedId (2, juce::sendNotificationSync); }, { "page 1" } },
        { "motion selector", [this] { guitest::widgetById<juce::ComboBox> (sectionCanvas, "lfoSelect").setSelectedId (4, juce::sendNotificationSync); }, { "motion page 3" } },
        { "motion Expand", [this] { guitest::widgetById<juce::Button> (sectionCanvas, "expandLfo").triggerClick(); }, { "motion workshop" } },
        { "amp Expand", [this] { ampEnvelope.expandButton().triggerClick(); }, { "amp workshop" } },
        { "envelope selector", [this] { modEnvelope.selector().setSelectedId (2, juce::sendNotificationSync); }, { "envelope page 1" } },
        { "envelope Expand", [this] { modEnvelope.expandButton().triggerClick(); }, { "envelope workshop" } },
    };
    for (const auto& c : cases)
    {
        c.press();
        // Needed for the button cases, whose clicks are posted. The selector cases notify
        // synchronously and have already been recorded by now.
        guitest::pumpMessages();
        EXPECT_EQ (requests.take(), c.asked) << c.name;
    }
}

TEST_F (PageSectionsTest, ExtraSourceItemsMarkTheOscillatorsThatAreRemoved)
{
    juce::Component canvas;
    interaction.addTo (canvas);
    // The references are taken once and read after every refresh, so this relies on the refresh
    // renaming items in the same two boxes. box() returns a pointer, and both parameters must have
    // a box for the test to run.
    auto& toA = *interaction.widgets().box (param::aModSource);
    auto& toB = *interaction.widgets().box (param::bModSource);
    struct Case
    {
        std::vector<int> enabled; // oscillator pages 2-5 (C-F) that play
        juce::StringArray intoA, intoB;
    };
    // Entries follow the pages: C, D, E, F are 2 to 5. The second case reverses every state of the
    // first, so the mark has to appear on C and E and also disappear from D.
    const Case cases[] = {
        { { 2, 4 }, { "C > A", "D > A (removed)", "E > A", "F > A (removed)" }, { "C > B", "D > B (removed)", "E > B", "F > B (removed)" } },
        { { 3 }, { "C > A (removed)", "D > A", "E > A (removed)", "F > A (removed)" }, { "C > B (removed)", "D > B", "E > B (removed)", "F > B (removed)" } },
    };
    for (const auto& c : cases)
    {
        for (int page = 2; page <= 5; ++page)
            vorn::testing::setPlain (processor, vorn::page::oscillatorEnableParameter (page),
                                     std::count (c.enabled.begin(), c.enabled.end(), page) > 0 ? 1.0f : 0.0f);
        // The texts are refreshed by this explicit call once the enables are in place.
        interaction.refreshSourceItems();
        for (int k = 0; k < 4; ++k)
        {
            // getItemText() takes a position, not an ID, and the four sources begin at the second
            // item, so k = 0 reads position 1.
            EXPECT_EQ (toA.getItemText (k + 1), c.intoA[k]) << k;
            EXPECT_EQ (toB.getItemText (k + 1), c.intoB[k]) << k;
        }
    }
}
