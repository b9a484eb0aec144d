// The preset browser, header, A/B buttons and save panel in the real editor on a virtual display,
// driven by mouse and key events through the window's peer with the message loop pumped: loading by
// click, keys and Return, stars, the edit mark, A/B, the shared folders, the save panel, and
// screenshots of each.
#include "tests/editor/EditorTestSupport.h"
#include "tests/engine/CompareStoreTestAccess.h"

#include "engine/banks/DefaultBank.h"
#include "engine/parameters/ParameterTable.h"
#include "library/FavoriteRow.h"
#include "library/FavoritesStore.h"
#include "library/PresetIdentity.h"
#include "library/UserPresetLibrary.h"
#include "tests/library/LibraryTestSupport.h"
#include "userfiles/CrossProcessLock.h"
#include "userfiles/UserDataFolder.h"

#include <cstdlib>

#include <functional>
#include <thread>

namespace
{
// Drives the real editor with synthetic input. The helpers turn a component position into peer
// coordinates, send mouse or key events through the window's peer and then pump the message loop,
// because much of the editor's work is posted or runs on timers and is not finished when the event
// returns. Tests that don't need a window use openEditor() with tick() instead.
class PresetBrowserGuiTest : public edittest::EditorTest
{
protected:
    // Puts the editor on the desktop, which gives it the peer that mouse(), press() and type()
    // need, and pumps 150 ms so that the opening's own messages have run before the first event.
    VornEditor& openOnDesktop()
    {
        auto& e = openEditor();
        e.setVisible (true);
        e.addToDesktop (0);
        pumpFor (150);
        return e;
    }

    // Destroys the editor but keeps the processor, so a test can open a second editor on the same
    // state. References to the old editor or its children are dead afterwards.
    void closeEditor()
    {
        editor.reset();
        pumpFor (50);
    }

    // Runs the message loop for a span of time, not until it is empty, so timers and worker
    // results that arrive meanwhile are handled too. The 2 ms sleep when nothing is queued keeps
    // the loop from spinning.
    static void pumpFor (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    // Valid only after openOnDesktop(); an editor that is not on the desktop has no peer.
    juce::ComponentPeer& peer() { return *editor->getPeer(); }

    // The editor itself is the desktop window, so its local coordinates are the ones the peer
    // expects.
    juce::Point<float> inPeer (juce::Component& c, juce::Point<float> local)
    {
        return editor->getLocalPoint (&c, local);
    }

    void mouse (juce::Point<float> position, juce::ModifierKeys mods)
    {
        // Each event gets a later time than the one before; JUCE uses these times to tell clicks
        // from double clicks.
        eventTime += 5;
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 eventTime);
    }

    // One click, far enough from the previous one in time to be no double click.
    // Posted messages run afterwards unless pumpAfter is false.
    void click (juce::Component& c, juce::Point<float> local, bool pumpAfter = true)
    {
        eventTime += 1000;
        const auto p = inPeer (c, local);
        // A move, a press and a release at one spot. The move comes first so that the component is
        // already under the pointer when the button goes down.
        mouse (p, {});
        mouse (p, guitest::leftButton());
        mouse (p, {});
        if (pumpAfter)
            pumpFor (20);
    }

    void clickCentre (juce::Component& c, bool pumpAfter = true)
    {
        click (c, c.getLocalBounds().toFloat().getCentre(), pumpAfter);
    }

    // Negative pixels drag upwards. The way is split into ten moves, as a hand would do it: -60
    // gives steps of -6, and the release happens at the end point.
    void dragVertically (juce::Component& c, float pixels)
    {
        eventTime += 1000;
        const auto start = inPeer (c, c.getLocalBounds().toFloat().getCentre());
        mouse (start, {});
        mouse (start, guitest::leftButton());
        for (int step = 1; step <= 10; ++step)
            mouse (start.translated (0.0f, pixels * (float) step / 10.0f), guitest::leftButton());
        mouse (start.translated (0.0f, pixels), {});
        pumpFor (20);
    }

    void press (const juce::KeyPress& key)
    {
        peer().handleKeyPress (key);
        pumpFor (20);
    }

    void type (const juce::String& text)
    {
        // The character serves as key code and as text character, so a text editor inserts it. The
        // keys go to the component with the focus, which the caller sets first.
        for (auto c : text)
            peer().handleKeyPress (juce::KeyPress ((int) c, {}, c));
        pumpFor (20);
    }

    void clickRow (int row)
    {
        // The row counts within the shown, filtered list, not within the model's entries. The
        // position takes the scrolling into account, so the row has to be in view for the click to
        // reach it.
        const auto area = guitest::widgetById<juce::ListBox> (editor->page().browser(), "presetBrowser").getRowPosition (row, true).toFloat();
        click (guitest::widgetById<juce::ListBox> (editor->page().browser(), "presetBrowser"), { area.getX() + 40.0f, area.getCentreY() });
    }

    // The list holds components for rows in view only and may renew them, so tests fetch the star
    // again after a rebuild instead of keeping the reference.
    FavoriteStar& starOfRow (int row)
    {
        auto* favoriteRow = dynamic_cast<FavoriteRow*> (guitest::widgetById<juce::ListBox> (editor->page().browser(), "presetBrowser").getComponentForRowNumber (row));
        EXPECT_NE (favoriteRow, nullptr);
        return favoriteRow->starButton();
    }

    int shownFactoryIndex() { return (int) processor->parameters.state.getProperty ("factoryIndex", 0); }

    juce::File userFolder() const { return folder->getFile().getChildFile ("User Presets"); }
    juce::File favoritesFile() const { return folder->getFile().getChildFile ("favorites.txt"); }

    // A user preset file written into the shared folder as another instance would.
    juce::String writeUserPreset (int n, const juce::String& name, const juce::String& notes = {})
    {
        userFolder().createDirectory();
        // The same id goes into the blob and to the writer; tests later find the file as the id
        // with the ending .vorn.
        const auto id = librarytest::makeId (n);
        librarytest::writePreset (userFolder(), librarytest::makePresetBlob (librarytest::makeSoundState(), id, name, "Pads", notes), id);
        return id;
    }

    void setPlain (int index, float value)
    {
        // Takes the value in the parameter's own units and sends it as a normalised change that
        // notifies the host, as a user's edit would.
        auto* parameter = processor->parameterObjects[(size_t) index];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Runs the editor's timer work at once, so edit detection can be checked without waiting for
    // real time.
    void tick() { editor->tick(); }

    // The clock of the synthetic events. The helpers advance it, so click spacing doesn't depend
    // on how fast the test runs.
    juce::int64 eventTime = juce::Time::currentTimeMillis();
};

TEST_F (PresetBrowserGuiTest, RowClicksArrowKeysAndReturnLoad)
{
    auto& e = openOnDesktop();
    ASSERT_NE (e.getPeer(), nullptr);
    EXPECT_EQ (guitest::widgetById<juce::ListBox> (e.page().browser(), "presetBrowser").getSelectedRow(), 0) << "a fresh processor plays entry 0, Init sine";

    // The checks use the difference to this count, whatever the processor's start has added to it.
    const int loads = processor->loadRevision.load();
    // No filter is set, so row number and factory index are the same.
    clickRow (2);
    EXPECT_EQ (shownFactoryIndex(), 2);
    EXPECT_EQ (processor->loadRevision.load(), loads + 1);
    EXPECT_EQ (guitest::widgetById<juce::ListBox> (e.page().browser(), "presetBrowser").getSelectedRow(), 2);
    EXPECT_EQ (guitest::widgetById<juce::Label> (e.page().header(), "patchTitle").getText(), e.page().browser().model().entries()[2].name);

    clickRow (2);
    EXPECT_EQ (processor->loadRevision.load(), loads + 1) << "a click on the selected row loads nothing";

    // The arrow keys reach the list only while it has the keyboard focus.
    guitest::widgetById<juce::ListBox> (e.page().browser(), "presetBrowser").grabKeyboardFocus();
    press (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (shownFactoryIndex(), 3);
    EXPECT_EQ (guitest::widgetById<juce::ListBox> (e.page().browser(), "presetBrowser").getSelectedRow(), 3);
    press (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (shownFactoryIndex(), 4) << "every row the keys reach is loaded";
    // One click and two arrow keys; the click on the selected row added nothing.
    EXPECT_EQ (processor->loadRevision.load(), loads + 3);

    clickCentre (guitest::widgetById<juce::TextEditor> (e.page().browser(), "presetSearch"));
    type ("glass");
    ASSERT_FALSE (e.page().browser().model().visibleRows().empty());
    EXPECT_LT (e.page().browser().model().visibleRows().size(), 40u);
    // With a filter, row 0 is some other entry; visibleRows() maps rows to entry indices, and this
    // is the one that Return should load.
    const int first = e.page().browser().model().visibleRows().front();
    press (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (shownFactoryIndex(), first) << "Return in the search loads the first row";
    EXPECT_EQ (guitest::widgetById<juce::ListBox> (e.page().browser(), "presetBrowser").getSelectedRow(), 0);

    press (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (guitest::widgetById<juce::TextEditor> (e.page().browser(), "presetSearch").getText().isEmpty());
    EXPECT_EQ ((int) e.page().browser().model().visibleRows().size(), e.page().browser().model().factoryCount());

    // "<" and ">" step through the shown rows.
    clickCentre (guitest::widgetById<juce::Button> (e.page().header(), "nextPreset"));
    // The search is cleared, so the rows are the entries again: next goes to first + 1, and two
    // steps back from there end at first - 1.
    EXPECT_EQ (shownFactoryIndex(), first + 1);
    clickCentre (guitest::widgetById<juce::Button> (e.page().header(), "previousPreset"));
    clickCentre (guitest::widgetById<juce::Button> (e.page().header(), "previousPreset"));
    EXPECT_EQ (shownFactoryIndex(), first - 1);
    EXPECT_TRUE (e.page().footer().statusText().isNotEmpty());
}

// Another search, category or tag shows the first row of its results wherever the list was scrolled
// before; a load from the list keeps the list where it is.
TEST_F (PresetBrowserGuiTest, ANewFilterShowsItsFirstRow)
{
    auto& e = openOnDesktop();
    auto& browser = e.page().browser();
    auto& list = guitest::widgetById<juce::ListBox> (browser, "presetBrowser");
    const auto scrolledBy = [&list] { return list.getViewport()->getViewPositionY(); };
    // Scrolls down first and makes sure the list has moved, so that a later position of 0 proves
    // that the filter brought it back.
    const auto browseToTheEnd = [&]
    {
        list.setVerticalPosition (1.0);
        pumpFor (20);
        ASSERT_GT (scrolledBy(), 0);
    };

    browseToTheEnd();
    const int atTheEnd = scrolledBy();
    // The last row but one is in view at the end of the list, so the load needs no scrolling to
    // show it.
    clickRow (browser.model().factoryCount() - 2);
    EXPECT_EQ (shownFactoryIndex(), browser.model().factoryCount() - 2);
    EXPECT_EQ (scrolledBy(), atTheEnd) << "a load from the list keeps its place";

    clickCentre (guitest::widgetById<juce::TextEditor> (browser, "presetSearch"));
    type ("pad");
    // A result list that fits the view would sit at 0 anyway and prove nothing.
    const int rowsInView = list.getViewport()->getViewHeight() / list.getRowHeight();
    ASSERT_GT ((int) browser.model().visibleRows().size(), rowsInView) << "the results fill more than the view";
    EXPECT_EQ (scrolledBy(), 0) << "the search's results start at their first row";
    EXPECT_EQ (list.getRowContainingPosition (10, 1), 0);
    guitest::saveScreenshot (guitest::paintToImage (browser), "browser-search-starts-at-its-first-row");

    browseToTheEnd();
    const int inTheResults = scrolledBy();
    type (" ");
    EXPECT_EQ (scrolledBy(), inTheResults) << "a space after the search is the same filter";
    // The first backspace takes away the space, the second the d: "pad " becomes "pad" and then
    // "pa".
    press (juce::KeyPress (juce::KeyPress::backspaceKey));
    press (juce::KeyPress (juce::KeyPress::backspaceKey));
    ASSERT_EQ (guitest::widgetById<juce::TextEditor> (browser, "presetSearch").getText(), "pa");
    EXPECT_EQ (scrolledBy(), 0) << "each change of the search starts again";

    press (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (scrolledBy(), 0) << "the cleared search shows the first of all entries";

    browseToTheEnd();
    // The synchronous notification applies the filter before the next line reads the position.
    guitest::widgetById<juce::ComboBox> (browser, "presetCategory").setSelectedId (11, juce::sendNotificationSync); // Pads
    EXPECT_EQ (scrolledBy(), 0) << "another category starts at its first row";

    // Back to the full list first, so that the tag is tested alone and the list is long enough to
    // scroll.
    guitest::widgetById<juce::ComboBox> (browser, "presetCategory").setSelectedId (vorn::browser::allCategoriesId, juce::sendNotificationSync);
    browseToTheEnd();
    guitest::widgetById<juce::ComboBox> (browser, "presetTag").setSelectedId (4, juce::sendNotificationSync); // Pad
    EXPECT_EQ (scrolledBy(), 0) << "another tag starts at its first row";
}

TEST_F (PresetBrowserGuiTest, StarsFillAfterTheDeferredRebuildAndTheFavoritesFilterDropsRemovedOnes)
{
    auto& e = openOnDesktop();
    const int loads = processor->loadRevision.load();

    auto& star = starOfRow (3);
    EXPECT_FALSE (star.getToggleState());
    EXPECT_EQ (star.getTooltip(), "Add to Favorites: " + e.page().browser().model().entries()[3].name);
    EXPECT_EQ (star.getComponentID(), "favorite-" + e.page().browser().model().entries()[3].name);
    // No pumping here: the checks below look at the state right after the click, before the posted
    // rebuild has run.
    clickCentre (star, false);
    EXPECT_TRUE (e.page().browser().model().favoriteKeys().contains (e.page().browser().model().entries()[3].name)) << "the file was written at once";
    EXPECT_FALSE (starOfRow (3).getToggleState()) << "the row is renewed after the click, not inside it";
    EXPECT_EQ (processor->loadRevision.load(), loads) << "the star's click selects and loads nothing";

    pumpFor (50);
    auto& filled = starOfRow (3);
    EXPECT_TRUE (filled.getToggleState());
    EXPECT_EQ (filled.getTooltip(), "Remove from Favorites: " + e.page().browser().model().entries()[3].name);
    // The centre of the star lies inside the shape, so its pixel shows the fill colour, not the
    // outline.
    const auto image = guitest::paintToImage (filled);
    guitest::saveScreenshot (guitest::paintOnBackground (filled, paletteField, 4.0f), "browser-star-filled");
    EXPECT_TRUE (guitest::isInk (image.getPixelAt (filled.getWidth() / 2, filled.getHeight() / 2), paletteAccent1, 8))
        << "a favorite's star is filled in the highlight colour";

    clickCentre (guitest::widgetById<juce::Button> (e.page().browser(), "favoritesOnly"));
    ASSERT_EQ (e.page().browser().model().visibleRows().size(), 1u);
    EXPECT_EQ (e.page().browser().model().visibleRows().front(), 3);
    // The list now has a single row, so row 0 is entry 3. Unstarring it keeps the row until the
    // posted rebuild, so the star isn't taken away while it handles its own click.
    clickCentre (starOfRow (0), false);
    EXPECT_EQ (e.page().browser().model().visibleRows().size(), 1u) << "not rebuilt inside the click";
    pumpFor (50);
    EXPECT_TRUE (e.page().browser().model().visibleRows().empty());
    EXPECT_TRUE (guitest::widgetById<juce::Label> (e.page().browser(), "emptyPresetList").isVisible());
    EXPECT_EQ (guitest::widgetById<juce::Label> (e.page().browser(), "emptyPresetList").getText(), "Star presets to add favorites");
    EXPECT_FALSE (guitest::widgetById<juce::Button> (e.page().browser(), "randomPreset").isEnabled());
    EXPECT_EQ (favoritesFile().loadFileAsString(), "") << "removing the last favorite leaves an empty file";
}

TEST_F (PresetBrowserGuiTest, AKnobDragMarksTheSoundEdited)
{
    auto& e = openOnDesktop();
    clickRow (7);
    EXPECT_EQ (guitest::widgetById<juce::Label> (e.page().header(), "patchTitle").getText(), e.page().browser().model().entries()[7].name);
    EXPECT_TRUE (guitest::widgetById<juce::Label> (e.page().header(), "patchCategoryLabel").getText().endsWith ("  /  FACTORY"));

    // Takes the first of three candidate parameters whose knob is on screen, so the test doesn't
    // depend on which section the page shows.
    ParameterControl* knob = nullptr;
    for (int i : { vorn::param::aBend, vorn::param::aFold, vorn::param::aScan })
        if (auto* c = e.page().findParameterKnob (i); c != nullptr && c->isShowing())
        {
            knob = c;
            break;
        }
    ASSERT_NE (knob, nullptr);
    dragVertically (knob->dial(), -60.0f);
    // The mark is set by the editor's timer, so the title changes some time after the drag; one
    // second is the limit.
    EXPECT_TRUE (guitest::pumpUntil ([&] { return guitest::widgetById<juce::Label> (e.page().header(), "patchTitle").getText().endsWith ("  *"); }, 1000));
    EXPECT_EQ (guitest::widgetById<juce::Label> (e.page().header(), "patchTitle").getText(), e.page().browser().model().entries()[7].name + "  *");
    EXPECT_TRUE (guitest::widgetById<juce::Label> (e.page().header(), "patchCategoryLabel").getText().endsWith ("  /  EDITED"));
}

// Uses tick() in place of real time. The edited mark is set by a difference from the baseline
// taken at load, stays once set, and goes with the next load.
TEST_F (PresetBrowserGuiTest, EditDetectionOnTimerTicks)
{
    auto& e = openEditor();
    e.page().browser().loadEntry (40);
    tick();
    EXPECT_FALSE (e.page().presetSession().isEdited()) << "the load took its baseline after its own revision bumps";

    const float loaded = processor->rawParameters[(size_t) vorn::param::aFold]->load();
    setPlain (vorn::param::aFold, loaded + 0.5f);
    tick();
    EXPECT_TRUE (e.page().presetSession().isEdited());
    setPlain (vorn::param::aFold, loaded);
    tick();
    EXPECT_TRUE (e.page().presetSession().isEdited()) << "moving the knob back keeps the mark";

    e.page().browser().loadEntry (41);
    tick();
    EXPECT_FALSE (e.page().presetSession().isEdited());
    // No parameter is set here; the bank is part of the sound as well.
    processor->installBank (0, vorn::makeDefaultBank());
    tick();
    EXPECT_TRUE (e.page().presetSession().isEdited()) << "a bank install alone marks the sound";
    EXPECT_EQ (guitest::widgetById<juce::Label> (e.page().header(), "patchTitle").getText(), e.page().browser().model().entries()[41].name + "  *");

    // A host restore is a foreign load: the mark goes, the store resets, the title follows.
    juce::MemoryBlock state;
    VornProcessor other;
    // A second processor provides a state the way a saved host session would; its preset 70
    // differs from the 41 shown now, so title and baseline both have to follow.
    other.loadFactoryPreset (70);
    other.getStateInformation (state);
    processor->setStateInformation (state.getData(), (int) state.getSize());
    tick();
    EXPECT_FALSE (e.page().presetSession().isEdited());
    EXPECT_EQ (e.page().presetSession().title().currentEntry, 70);
    // The tick notices the load and resets the A/B store, so it no longer counts as stale.
    EXPECT_FALSE (processor->compareStore.isStale());
}

// Slot 0 is A and slot 1 is B; a processor that has not switched yet is on B. Switching keeps the
// sound of the slot being left and restores the other slot together with its edited mark.
TEST_F (PresetBrowserGuiTest, CompareButtonsAndTheirMessagesSurviveReopening)
{
    auto& e = openOnDesktop();
    clickRow (5);
    const int knob = vorn::param::aFold;
    const float loaded = processor->rawParameters[(size_t) knob]->load();

    EXPECT_TRUE (guitest::widgetById<juce::Button> (e.page().header(), "compareB").getToggleState());
    EXPECT_FALSE (guitest::widgetById<juce::Button> (e.page().header(), "compareA").getToggleState());
    const auto statusBefore = e.page().footer().statusText();
    const int loads = processor->loadRevision.load();
    clickCentre (guitest::widgetById<juce::Button> (e.page().header(), "compareB"));
    EXPECT_EQ (processor->loadRevision.load(), loads) << "pressing the lit B does nothing";
    EXPECT_EQ (e.page().footer().statusText(), statusBefore);

    clickCentre (guitest::widgetById<juce::Button> (e.page().header(), "compareA"));
    EXPECT_EQ (e.page().footer().statusText(), "Comparing A. Your B edits are retained.");
    EXPECT_TRUE (guitest::widgetById<juce::Button> (e.page().header(), "compareA").getToggleState());
    EXPECT_FALSE (guitest::widgetById<juce::Button> (e.page().header(), "compareB").getToggleState());

    // Edit A; B is clean; A's mark comes back with A.
    setPlain (knob, loaded + 0.7f);
    tick();
    EXPECT_TRUE (guitest::widgetById<juce::Label> (e.page().header(), "patchTitle").getText().endsWith ("  *"));
    clickCentre (guitest::widgetById<juce::Button> (e.page().header(), "compareB"));
    EXPECT_EQ (e.page().footer().statusText(), "Comparing B. Your A edits are retained.");
    EXPECT_FALSE (guitest::widgetById<juce::Label> (e.page().header(), "patchTitle").getText().endsWith ("  *"));
    EXPECT_NEAR (processor->rawParameters[(size_t) knob]->load(), loaded, 1e-4f);
    // The restore changed parameters, which a tick could take for an edit if the baseline had not
    // moved with it.
    tick();
    EXPECT_FALSE (e.page().presetSession().isEdited()) << "the restore is no edit";
    clickCentre (guitest::widgetById<juce::Button> (e.page().header(), "compareA"));
    EXPECT_TRUE (guitest::widgetById<juce::Label> (e.page().header(), "patchTitle").getText().endsWith ("  *"));
    guitest::saveScreenshot (guitest::paintToImage (e).getClippedImage ({ 216, 0, 1164, 64 }), "header-compare-a-edited");

    // Closing and reopening keeps slot, sounds and mark.
    closeEditor();
    auto& reopened = openOnDesktop();
    // Slot, stored sounds and mark live with the processor, so they outlast the editor.
    EXPECT_EQ (processor->compareStore.activeSlot(), 0);
    EXPECT_TRUE (guitest::widgetById<juce::Button> (reopened.page().header(), "compareA").getToggleState());
    EXPECT_TRUE (guitest::widgetById<juce::Label> (reopened.page().header(), "patchTitle").getText().endsWith ("  *"));
    EXPECT_NEAR (processor->rawParameters[(size_t) knob]->load(), loaded + 0.7f, 1e-4f);

    // A>B: B takes A's sound and mark and plays.
    clickCentre (guitest::widgetById<juce::Button> (reopened.page().header(), "compareB"));
    clickCentre (guitest::widgetById<juce::Button> (reopened.page().header(), "copyAtoB"));
    EXPECT_EQ (processor->compareStore.activeSlot(), 1);
    EXPECT_EQ (reopened.page().footer().statusText(), "Comparing B. Your A edits are retained.");
    EXPECT_TRUE (guitest::widgetById<juce::Button> (reopened.page().header(), "compareB").getToggleState());
    EXPECT_TRUE (guitest::widgetById<juce::Label> (reopened.page().header(), "patchTitle").getText().endsWith ("  *"));
    EXPECT_NEAR (processor->rawParameters[(size_t) knob]->load(), loaded + 0.7f, 1e-4f);
    // The two stored states are compared byte for byte, not just by the one knob.
    EXPECT_EQ (processor->compareStore.slotState (0), processor->compareStore.slotState (1));

    // A corrupt A: A>B stops after the refused restore; B keeps what is heard.
    setPlain (knob, loaded + 0.2f);
    // Six bytes that are no preset state, put into slot A past the store's normal interface.
    vorn::CompareStoreTestAccess::putState (processor->compareStore, 0, juce::MemoryBlock ("broken", 6));
    clickCentre (guitest::widgetById<juce::Button> (reopened.page().header(), "copyAtoB"));
    EXPECT_EQ (reopened.page().footer().statusText(), "Could not restore comparison.");
    EXPECT_EQ (processor->compareStore.activeSlot(), 1);
    juce::MemoryBlock heard;
    // Slot B must equal what the processor plays now, including the last edit.
    processor->getPresetState (heard);
    EXPECT_EQ (processor->compareStore.slotState (1), heard);
    EXPECT_EQ (processor->compareStore.slotState (0), juce::MemoryBlock ("broken", 6)) << "nothing was copied over A or B";
}

TEST_F (PresetBrowserGuiTest, FilesAndFavoritesFromOutsideAppearWithinASecond)
{
    auto& e = openOnDesktop();
    const int factoryCount = e.page().browser().model().factoryCount();

    // Written straight into the folder, without telling the editor; the browser has to find the
    // file by itself.
    const auto id = writeUserPreset (0x71, "Outside Pad", "Written by another instance.");
    EXPECT_TRUE (guitest::pumpUntil ([&] { return (int) e.page().browser().model().entries().size() == factoryCount + 1; }, 2500));
    EXPECT_EQ (e.page().browser().model().entries().back().name, "Outside Pad");
    // Id 20000 is the first of the user categories; it is in the menu because a user preset with a
    // category now exists.
    EXPECT_EQ (guitest::widgetById<juce::ComboBox> (e.page().browser(), "presetCategory").indexOfItemId (20000) >= 0, true);

    // A second store on the same file plays the other instance. User presets are keyed as user:
    // plus id, where factory entries go by name.
    FavoritesStore second (favoritesFile());
    ASSERT_TRUE (second.setFavorite ("user:" + id, true));
    EXPECT_TRUE (guitest::pumpUntil ([&] { return e.page().browser().model().favoriteKeys().contains ("user:" + id); }, 2500));

    // The user preset loads by click, and a file deleted behind the list is refused.
    guitest::widgetById<juce::ComboBox> (e.page().browser(), "presetCategory").setSelectedId (10001, juce::sendNotificationSync);
    ASSERT_EQ (e.page().browser().model().visibleRows().size(), 1u);
    EXPECT_TRUE (starOfRow (0).getToggleState());
    clickRow (0);
    EXPECT_EQ (processor->parameters.state.getProperty ("userPresetId").toString(), id);
    EXPECT_EQ (guitest::widgetById<juce::Label> (e.page().header(), "patchTitle").getText(), "Outside Pad");
    EXPECT_EQ (guitest::widgetById<juce::Label> (e.page().header(), "patchCategoryLabel").getText(), "USER / PADS  /  LOCAL");
    EXPECT_EQ (e.page().footer().statusText(), "Written by another instance.");
    guitest::saveScreenshot (guitest::paintToImage (e).getClippedImage ({ 0, 0, 1380, 320 }), "header-user-preset");

    const auto id2 = writeUserPreset (0x72, "Vanishing");
    EXPECT_TRUE (guitest::pumpUntil ([&] { return e.page().browser().model().visibleRows().size() == 2; }, 2500));
    // No pumping between the deletion and the click, so the list still shows the row whose file is
    // gone.
    userFolder().getChildFile (id2 + ".vorn").deleteFile();
    const int loads = processor->loadRevision.load();
    clickRow (1);
    EXPECT_EQ (e.page().footer().statusText(), "Could not read user preset. Current sound retained.");
    EXPECT_EQ (processor->loadRevision.load(), loads);
    EXPECT_EQ (guitest::widgetById<juce::ListBox> (e.page().browser(), "presetBrowser").getSelectedRow(), 0) << "the list reselects the current entry";

    // The last preset of a selected user category vanishes: the menu falls back to "User presets".
    guitest::widgetById<juce::ComboBox> (e.page().browser(), "presetCategory").setSelectedId (20000, juce::sendNotificationSync);
    // The other preset's file is gone already, so with this one the category has no preset left.
    userFolder().getChildFile (id + ".vorn").deleteFile();
    EXPECT_TRUE (guitest::pumpUntil ([&] { return guitest::widgetById<juce::ComboBox> (e.page().browser(), "presetCategory").getSelectedId() == 10001; }, 2500));
}

// A user preset saved under a factory category's name is listed under that category too.
TEST_F (PresetBrowserGuiTest, AUserPresetIsListedUnderTheFactoryCategoryOfItsName)
{
    auto& e = openOnDesktop();
    auto& browser = e.page().browser();
    const int factoryCount = browser.model().factoryCount();
    writeUserPreset (0x73, "My Bent Pad");
    ASSERT_TRUE (guitest::pumpUntil ([&] { return (int) browser.model().entries().size() == factoryCount + 1; }, 2500));

    // Id 11 is a factory category; the next line makes sure it is still Pads.
    guitest::widgetById<juce::ComboBox> (browser, "presetCategory").setSelectedId (11, juce::sendNotificationSync);
    ASSERT_EQ (guitest::widgetById<juce::ComboBox> (browser, "presetCategory").getText(), "Pads");
    // User entries follow the factory ones in the model, so the single user preset has index
    // factoryCount.
    EXPECT_EQ (browser.model().visibleRows().back(), factoryCount) << "listed after the factory pads";
    clickCentre (guitest::widgetById<juce::TextEditor> (browser, "presetSearch"));
    type ("my");
    EXPECT_EQ (browser.model().visibleRows(), std::vector<int> { factoryCount });
    EXPECT_FALSE (guitest::widgetById<juce::Label> (browser, "emptyPresetList").isVisible());
    guitest::saveScreenshot (guitest::paintToImage (browser), "browser-user-preset-in-its-factory-category");
}

// Goes through the panel three times: refused and escaped, saved under a new name, and saved again
// under the same name.
TEST_F (PresetBrowserGuiTest, SavePanelOpensFilledRefusesAnEmptyNameAndSavesAVariation)
{
    auto& e = openOnDesktop();
    clickRow (9);
    const auto title = e.page().browser().model().entries()[9].name;

    clickCentre (guitest::widgetById<juce::Button> (e.page().header(), "savePatch"));
    ASSERT_NE (e.overlays().savePanel(), nullptr);
    auto& panel = *e.overlays().savePanel();
    EXPECT_TRUE (panel.isShowing());
    // The suggestion is cut to 80 characters, the longest name the panel accepts.
    EXPECT_EQ (panel.nameEditor().getText(), (title + " variation").substring (0, 80));
    EXPECT_EQ (panel.categoryEditor().getText(), "Unsorted");
    EXPECT_EQ (panel.nameEditor().getBounds(), juce::Rectangle<int> (394, 317, 592, 34));
    // The right edges line up: 394 + 592 = 986 for the name, 792 + 194 = 986 for the button.
    EXPECT_EQ (panel.saveButton().getBounds(), juce::Rectangle<int> (792, 697, 194, 32));
    EXPECT_TRUE (panel.nameEditor().hasKeyboardFocus (false));
    guitest::saveScreenshot (guitest::paintToImage (e), "save-panel-open");

    panel.nameEditor().setText ("   ", false);
    clickCentre (panel.saveButton());
    EXPECT_EQ (panel.errorLabel().getText(), "Enter a name of 1-80 characters.");
    EXPECT_TRUE (panel.isVisible());
    guitest::saveScreenshot (guitest::paintToImage (e), "save-panel-error");

    panel.nameEditor().grabKeyboardFocus();
    press (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (panel.isVisible()) << "Escape hides the panel";
    // Neither the refused save nor Escape may leave a file behind.
    EXPECT_EQ (userFolder().findChildFiles (juce::File::findFiles, false, "*.vorn").size(), 0);

    // A new panel each time; a save switches the browser to the user presets.
    guitest::widgetById<juce::TextEditor> (e.page().browser(), "presetSearch").setText ("glass", true);
    clickCentre (guitest::widgetById<juce::Button> (e.page().header(), "savePatch"));
    auto& second = *e.overlays().savePanel();
    EXPECT_NE (&second, &panel);
    second.nameEditor().grabKeyboardFocus();
    // The typed name replaces the suggested one instead of being added to it.
    second.nameEditor().selectAll();
    type ("My Pad");
    second.notesEditor().setText ("Play it slowly.", false);
    clickCentre (second.saveButton());
    // The save runs on the library service's worker; the panel goes when it is done.
    ASSERT_TRUE (guitest::pumpUntil ([&] { return ! second.isVisible(); }, 2500));
    EXPECT_EQ (e.page().footer().statusText(), "Saved My Pad to User presets. Original retained.");
    EXPECT_EQ (e.page().footer().statusTooltip(), "Play it slowly.");
    EXPECT_EQ (guitest::widgetById<juce::ComboBox> (e.page().browser(), "presetCategory").getSelectedId(), 10001);
    EXPECT_TRUE (guitest::widgetById<juce::TextEditor> (e.page().browser(), "presetSearch").getText().isEmpty());
    EXPECT_EQ (guitest::widgetById<juce::Label> (e.page().header(), "patchTitle").getText(), "My Pad");
    EXPECT_EQ (guitest::widgetById<juce::Label> (e.page().header(), "patchCategoryLabel").getText(), "USER / UNSORTED  /  LOCAL");
    ASSERT_EQ (e.page().browser().model().visibleRows().size(), 1u);
    EXPECT_EQ (guitest::widgetById<juce::ListBox> (e.page().browser(), "presetBrowser").getSelectedRow(), 0);
    // The current entry is an index into the model, so it is compared with visibleRows() and not
    // with the row number 0.
    EXPECT_EQ (e.page().presetSession().title().currentEntry, e.page().browser().model().visibleRows().front());
    tick();
    EXPECT_FALSE (e.page().presetSession().isEdited()) << "the new identity is the baseline";

    // Saving the same name again numbers it.
    clickCentre (guitest::widgetById<juce::Button> (e.page().header(), "savePatch"));
    // savePanel() is asked again here, since each opening makes a new panel.
    e.overlays().savePanel()->nameEditor().setText ("My Pad", false);
    clickCentre (e.overlays().savePanel()->saveButton());
    ASSERT_TRUE (guitest::pumpUntil ([&] { return ! e.overlays().savePanel()->isVisible(); }, 2500));
    EXPECT_EQ (e.page().footer().statusText(), "Saved My Pad (2) to User presets. Original retained.");
    EXPECT_EQ (e.page().browser().model().visibleRows().size(), 2u);
}

// The process keeps one library per folder: a second opening shows the list at once and opens no
// preset file (each holds a whole sound, half a mebibyte and more).
TEST_F (PresetBrowserGuiTest, ReopeningTheEditorReadsNoPresetFile)
{
    for (int n = 1; n <= 3; ++n)
        writeUserPreset (0x80 + n, "Kept " + juce::String (n));

    auto& first = openEditor();
    const int factoryCount = first.page().browser().model().factoryCount();
    // The predicate polls the browser itself, so the wait ends as soon as the library has read the
    // three files.
    ASSERT_TRUE (guitest::pumpUntil ([&] { first.page().browser().poll(); return (int) first.page().browser().model().entries().size() == factoryCount + 3; }, 2500));
    // Closed before counting starts, so the second opening is measured alone.
    closeEditor();

    const int opens = librarytest::countFileOpens (userFolder(), [&]
    {
        auto& second = openEditor();
        EXPECT_EQ ((int) second.page().browser().model().entries().size(), factoryCount + 3) << "listed at once";
        // Reads that start late, from a timer or the worker, must be counted too.
        pumpFor (100);
    });
    EXPECT_EQ (opens, 0);
}

// A save that waits for the folder's cross-process lock waits on the library service's worker: the
// message thread goes on, and the save succeeds once the lock is free within the second.
TEST_F (PresetBrowserGuiTest, ASaveWaitingForTheLockLeavesTheMessageThreadFree)
{
    auto& e = openOnDesktop();
    clickCentre (guitest::widgetById<juce::Button> (e.page().header(), "savePatch"));
    ASSERT_NE (e.overlays().savePanel(), nullptr);
    e.overlays().savePanel()->nameEditor().setText ("Patient", false);

    // The name comes from the library's own function, so this is the very lock the save needs.
    CrossProcessLock lock (UserPresetLibrary::makeLockName (userFolder()));
    ASSERT_TRUE (lock.tryEnter());
    // No pumping, so the click returns with the save handed over while the lock is still held.
    clickCentre (e.overlays().savePanel()->saveButton(), false);
    lock.exit(); // a save waiting on this thread would have found the lock held throughout

    // The panel hides itself after a successful save; on a timeout its error text goes into the
    // failure message.
    ASSERT_TRUE (guitest::pumpUntil ([&] { return ! e.overlays().savePanel()->isVisible(); }, 2500)) << e.overlays().savePanel()->errorLabel().getText();
    EXPECT_EQ (e.page().footer().statusText(), "Saved Patient to User presets. Original retained.");
}

// Without a runtime folder, a lock folder that is a file refuses every save: the star click says what
// is wrong and where in the status line, the save panel instead of "busy".
TEST_F (PresetBrowserGuiTest, AnUnusableLockFolderIsNamedWhereTheSaveFails)
{
    // The destructor runs on an early return from a failed ASSERT as well, so the environment,
    // which the whole process shares, isn't left without the variable.
    struct NoRuntimeFolder
    {
        NoRuntimeFolder() : previous (std::getenv ("XDG_RUNTIME_DIR")) { ::unsetenv ("XDG_RUNTIME_DIR"); }
        ~NoRuntimeFolder() { ::setenv ("XDG_RUNTIME_DIR", previous.toRawUTF8(), 1); }
        const juce::String previous;
    } noRuntimeFolder;

    const auto locks = getUserDataFolder().getChildFile ("Locks");
    // A folder left by an earlier test has to go before a file can take its name.
    locks.deleteRecursively();
    ASSERT_TRUE (locks.getParentDirectory().createDirectory()); // no earlier test need have made it
    ASSERT_TRUE (locks.replaceWithText ("not a folder"));
    const auto expected = "Cannot use the lock folder " + locks.getFullPathName() + ": it is not a folder. Remove it to save again.";

    auto& e = openOnDesktop();
    // Starring writes the favorites file, which needs a lock as saving a preset does.
    clickCentre (starOfRow (3));
    EXPECT_EQ (e.page().footer().statusText(), expected);
    EXPECT_EQ (e.page().footer().statusTooltip(), expected) << "the line shows only the start of it";
    EXPECT_FALSE (favoritesFile().exists());
    auto& status = e.page().footer().statusLine();
    guitest::saveScreenshot (guitest::paintToImage (e).getClippedImage (e.getLocalArea (&status, status.getLocalBounds()).expanded (8)),
                             "status-lock-folder-refused");

    clickCentre (guitest::widgetById<juce::Button> (e.page().header(), "savePatch"));
    ASSERT_NE (e.overlays().savePanel(), nullptr);
    e.overlays().savePanel()->nameEditor().setText ("Locked out", false);
    clickCentre (e.overlays().savePanel()->saveButton());
    // The refusal comes back from the worker, so the text appears only after some pumping.
    ASSERT_TRUE (guitest::pumpUntil ([&] { return e.overlays().savePanel()->errorLabel().getText().isNotEmpty(); }, 2500));
    EXPECT_EQ (e.overlays().savePanel()->errorLabel().getText(), expected);
    EXPECT_FALSE (userFolder().exists() && userFolder().getNumberOfChildFiles (juce::File::findFiles) > 0);
    guitest::saveScreenshot (guitest::paintToImage (e), "save-panel-lock-folder-refused");

    // With the file gone, the folder can be made again by whichever test needs it next.
    locks.deleteFile();
}

TEST_F (PresetBrowserGuiTest, BrowserAndHeaderScreenshots)
{
    auto& e = openOnDesktop();
    clickRow (4);
    const auto page = guitest::paintToImage (e);
    guitest::saveScreenshot (page.getClippedImage ({ 0, 0, 216, 940 }), "browser-selected-row");

    // The selected row's bar in palette slot 6, its name too; another row's name in slot 4.
    const auto row = guitest::widgetById<juce::ListBox> (e.page().browser(), "presetBrowser").getRowPosition (4, true);
    // Turns row positions, which are relative to the list, into pixels of the editor's picture.
    const auto origin = e.getLocalPoint (&guitest::widgetById<juce::ListBox> (e.page().browser(), "presetBrowser"), juce::Point<int>());
    EXPECT_TRUE (guitest::isInk (page.getPixelAt (origin.x + 4, origin.y + row.getCentreY()), paletteAccent1, 8));
    EXPECT_FALSE (guitest::isInk (page.getPixelAt (origin.x + 4, origin.y + guitest::widgetById<juce::ListBox> (e.page().browser(), "presetBrowser").getRowPosition (2, true).getCentreY()),
                                  paletteAccent1, 40));
    guitest::saveScreenshot (page.getClippedImage ({ 216, 0, 1164, 64 }), "header-factory");

    setPlain (vorn::param::aFold, 1.5f);
    tick();
    guitest::saveScreenshot (guitest::paintToImage (e).getClippedImage ({ 216, 0, 1164, 64 }), "header-edited");

    // A legacy state restored by the host, then an empty filter result.
    juce::ValueTree legacy = processor->parameters.state;
    legacy.setProperty ("factoryIndex", 70, nullptr);
    // An index without its revision marks a legacy patch: the title is still found, but no row is
    // selected.
    legacy.removeProperty ("factoryRevision", nullptr);
    tick();
    EXPECT_EQ (guitest::widgetById<juce::Label> (e.page().header(), "patchTitle").getText(), "Alien Conveyor");
    EXPECT_EQ (guitest::widgetById<juce::Label> (e.page().header(), "patchCategoryLabel").getText(), "LEGACY PATCH  /  FACTORY");
    EXPECT_EQ (guitest::widgetById<juce::ListBox> (e.page().browser(), "presetBrowser").getSelectedRow(), -1);
    guitest::saveScreenshot (guitest::paintToImage (e).getClippedImage ({ 216, 0, 1164, 64 }), "header-legacy");

    // Id 10000 shows the favorites, and none has been starred here.
    guitest::widgetById<juce::ComboBox> (e.page().browser(), "presetCategory").setSelectedId (10000, juce::sendNotificationSync);
    guitest::saveScreenshot (guitest::paintToImage (e).getClippedImage ({ 0, 0, 216, 940 }), "browser-favorites-empty");
    EXPECT_TRUE (guitest::widgetById<juce::Label> (e.page().browser(), "emptyPresetList").isVisible());
}

} // namespace
