// The editor window: construction, attachments, IDs and texts, the scale rule, page switches, route
// boxes and depth knobs, closing, and the theme.
#include "tests/editor/EditorTestSupport.h"
#include "tests/engine/SetPlainParameter.h"

#include "ui/ThemeFile.h"
#include "engine/parameters/ParameterPredicates.h"
#include "engine/parameters/RoutingTable.h"

#include <map>

namespace
{
using edittest::EditorTest;

// Walks the component tree depth-first, starting with the component itself, and adds to the map it
// is given. Hand it an empty map: counts from an earlier walk would add up. An ID used twice ends
// as 2, so duplicates stay visible.
void collectIds (juce::Component& c, std::map<juce::String, int>& ids)
{
    // A knob's dial carries its parameter's ID as well; count the knob once.
    if (c.getComponentID().isNotEmpty() && dynamic_cast<ParameterControl*> (c.getParentComponent()) == nullptr)
        ++ids[c.getComponentID()];
    // The walk goes on below a skipped dial too, and visibility is not asked, so widgets on pages
    // that are not showing are counted as well.
    for (auto* child : c.getChildren())
        collectIds (*child, ids);
}

using vorn::testing::setPlain;

// Checks the page against the parameter table in both directions, then walks the whole editor to
// see that each expected ID occurs exactly once. hasNoWidget is the single list of exceptions for
// both parts, so a parameter that gains or loses its widget has to be changed there.
TEST_F (EditorTest, BuildsEveryWidgetWithItsAttachmentItemsAndId)
{
    ASSERT_EQ (manager->getStatus().state, 0); // the editor shares the idle manager
    auto& e = openEditor();
    EXPECT_EQ (e.page().updateManager(), manager);

    // No widget where nothing shows one: the workshop edits the sequence and envelope shapes, a route
    // row's target box and mute button stand for its hidden parameters, + and - drive C-F's enables.
    auto hasNoWidget = [] (int i)
    {
        for (int r = 0; r < vorn::routeCount; ++r)
        {
            // The indices come from the routing table, so this holds wherever a route's parameters
            // lie in the parameter list.
            const auto route = vorn::routeParameters (r);
            for (int hidden : { route.mainTarget, route.extraTarget, route.interactionTarget, route.mute, route.fxTarget })
                if (i == hidden)
                    return true;
        }
        // This is an inclusive range over the parameter order: a parameter inserted between
        // seqDirection and env2LoopEnd counts as having no widget.
        return (i >= vorn::param::seqDirection && i <= vorn::param::env2LoopEnd)
            || i == vorn::param::cEnabled || i == vorn::param::dEnabled || i == vorn::param::eEnabled
            || i == vorn::param::fEnabled;
    };
    int knobs = 0, boxes = 0;
    for (int i = 0; i < vorn::parameterCount; ++i)
    {
        const auto& info = vorn::parameterTable[(size_t) i];
        auto* widget = e.page().findParameterWidget (i);
        // Comparing the two booleans fails for a missing widget as well as for one that a hidden
        // parameter should not have. The null check after it is still needed, since a failed
        // EXPECT does not stop the test.
        EXPECT_EQ (widget == nullptr, hasNoWidget (i)) << info.id;
        if (widget == nullptr)
            continue;
        EXPECT_EQ (widget->getComponentID(), juce::String (info.id));
        // A parameter with a box counts as a box; one without must have a knob. Each visible
        // parameter therefore lands in exactly one of the two totals.
        if (auto* box = e.page().findParameterBox (i))
        {
            ++boxes;
            // Box parameters have whole-number steps with both ends included: a range of 0 to 3
            // needs 3 - 0 + 1 = 4 items. Item IDs start at 1 because a JUCE ComboBox keeps 0 for
            // "nothing selected", so value 2 in that range is item 3.
            EXPECT_EQ (box->getNumItems(), (int) (info.max - info.min) + 1) << info.id;
            // The box shows the parameter's value (item id = value - minimum + 1).
            EXPECT_EQ (box->getSelectedId(), juce::roundToInt (processor->rawParameters[(size_t) i]->load() - info.min) + 1) << info.id;
        }
        else
        {
            ++knobs;
            EXPECT_NE (e.page().findParameterKnob (i), nullptr) << info.id;
        }
    }
    // The fixed totals catch what the loop accepts, such as a parameter that turns from a box into
    // a knob. They add up to 166 parameters with a widget; adding one to the table means raising
    // one of them.
    EXPECT_EQ (knobs, 123);
    EXPECT_EQ (boxes, 43);
    // As many factory presets as entries means that the list holds no other kind of preset in this
    // test.
    EXPECT_EQ (e.page().browser().model().factoryCount(), (int) e.page().browser().model().entries().size());

    std::map<juce::String, int> ids;
    collectIds (e, ids);
    juce::StringArray named { "waveA", "waveB", "lfoDraw", "settingsButton", "presetSearch", "presetCategory", "presetTag",
                              "favoritesOnly", "randomPreset", "presetBrowser", "patchTitle", "patchCategoryLabel",
                              "statusMessage", "compareA", "compareB", "copyAtoB", "savePatch", "openPatch",
                              "oscillatorSelect", "addOscillator", "removeOscillator", "expandA", "expandB", "expandLfo",
                              "expandMod", "expandAmp", "morphA", "morphB", "interactions", "lfoSelect", "envSelect",
                              "routePage", "filterFxButton", "reeseButton", "reesePanel", "closeReese", "filterFxPanel",
                              "wireOverlay", "showWiring", "routingUndo", "routingRedo", "wireSourceFilter",
                              "spectrumView", "outputMeter", "closeSpectrum" };
    for (int k = 0; k < 3; ++k)
        named.add ("shapeChoice" + juce::String (k));
    for (int j = 0; j < 16; ++j)
        named.add ("cableSource" + juce::String (j));
    // Route IDs count from 1, while routeParameters and routeTargetBox count from 0:
    // "routeTarget1" belongs to route 0.
    for (int r = 1; r <= 12; ++r)
    {
        named.add ("routeTarget" + juce::String (r));
        named.add ("routeMute" + juce::String (r));
    }
    for (int i = 0; i < vorn::parameterCount; ++i)
        if (! hasNoWidget (i))
            named.add (vorn::parameterTable[(size_t) i].id);
    // The map's operator[] gives 0 for an ID that was not found, so this one comparison catches
    // missing and duplicate IDs alike. IDs outside the list are not checked.
    for (const auto& id : named)
        EXPECT_EQ (ids[id], 1) << id;
}

// Pins the wording and the order of the lists. getItemText takes a position counted from 0, not an
// item ID, so inserting an item shifts the positions used here.
TEST_F (EditorTest, ExactTextsAndTooltips)
{
    auto& e = openEditor();
    EXPECT_EQ (e.page().footer().statusText(), "Draw a waveform. Shape it. Make it move.");
    EXPECT_EQ (guitest::widgetById<juce::Button> (e.page().header(), "settingsButton").getTooltip(), "Polyphony, pitch-bend range, Panic, processing load, interface size and MIDI assignments");
    EXPECT_EQ (e.page().interaction().widgets().box (vorn::param::route)->getItemText (0), "B  >  A");
    EXPECT_EQ (e.page().interaction().widgets().box (vorn::param::route)->getTooltip(), "Choose which oscillator modulates the other. Modulation remains active when the modulator level is zero.");
    EXPECT_EQ (e.page().voice().widgets().box (vorn::param::voiceMode)->getItemText (0), "Poly / 8 voices");
    EXPECT_TRUE (e.page().motion().widgets().box (vorn::param::lfo1Clock)->getTooltip().startsWith ("Host-tempo division."));
    // With 80 targets the last position is 79. The samples at 24, 56 and 79 show a shift in the
    // order that the count alone would miss.
    EXPECT_EQ (e.page().modulation().routeTargetBox (0).getNumItems(), 80);
    EXPECT_EQ (e.page().modulation().routeTargetBox (0).getItemText (24), "C / position");
    EXPECT_EQ (e.page().modulation().routeTargetBox (0).getItemText (56), "A / extra PM");
    EXPECT_EQ (e.page().modulation().routeTargetBox (0).getItemText (79), "Reverb mix");
    EXPECT_EQ (guitest::widgetById<juce::ComboBox> (e.page().browser(), "presetTag").getNumItems(), 48);
    EXPECT_EQ (guitest::widgetById<juce::ComboBox> (e.page().browser(), "presetCategory").getItemText (2), "All categories");
    EXPECT_EQ (guitest::widgetById<juce::ComboBox> (e.page().browser(), "presetCategory").getText(), "All categories") << "the list opens on every category";
    // The shape lists differ between views: position 9 is "Curve down" in shapeChoice2 and
    // "Hollow" in shapeChoice0.
    EXPECT_EQ (guitest::widgetById<juce::ComboBox> (e, "shapeChoice2").getItemText (9), "Curve down");
    EXPECT_EQ (guitest::widgetById<juce::ComboBox> (e, "shapeChoice0").getItemText (9), "Hollow");
    // Nothing is selected at first, so the text is empty; the prompt is held separately as the
    // text for an empty selection.
    EXPECT_EQ (guitest::widgetById<juce::ComboBox> (e, "shapeChoice0").getText(), "");
    EXPECT_EQ (guitest::widgetById<juce::ComboBox> (e, "shapeChoice0").getTextWhenNothingSelected(), "Shape...");
    EXPECT_EQ (guitest::widgetById<juce::ComboBox> (e, "importSize").getItemText (3), "2048 samples");
    EXPECT_EQ (e.page().modulation().sourceFilterBox().getNumItems(), 15);
    EXPECT_EQ (e.page().modulation().muteButton (0).getButtonText(), "M");
    EXPECT_EQ (e.page().oscillators().widgets().knob (vorn::param::aScan)->getCaption(), "POSITION");
    EXPECT_TRUE (e.page().oscillators().widgets().knob (vorn::param::aScan)->isHorizontal());
    EXPECT_EQ (guitest::widgetById<juce::Label> (e.page().browser(), "emptyPresetList").getText(), "No matching presets");
    EXPECT_TRUE (guitest::widgetById<juce::Button> (e, "warpedA").getToggleState());
    EXPECT_FALSE (guitest::widgetById<juce::Button> (e, "undoA").isEnabled());
    EXPECT_TRUE (e.isTicking());
}

// The stored scale is a percentage of the 1380 x 940 page, taken from the tighter side. 966 x 658
// gives 0.7 both ways, so 70; 1725 x 940 gives 1.25 across but 1.0 down, so 100.
TEST_F (EditorTest, WindowSizesSetTheStoredScale)
{
    auto& e = openEditor();
    struct Case { int w, h, stored; };
    for (const auto& c : { Case { 966, 658, 70 }, Case { 1725, 1175, 125 }, Case { 1725, 940, 100 }, Case { 1380, 940, 100 } })
    {
        e.setSize (c.w, c.h);
        EXPECT_EQ (processor->uiScale.load(), c.stored) << c.w << "x" << c.h;
    }

    // 1725 x 940: scale 1, bars of 172.5 units left and right in the background colour.
    e.setSize (1725, 940);
    // The page is centred: (1725 - 1380) / 2 = 172.5. The height fits exactly, so y stays 0.
    float x = 0.0f, y = 0.0f;
    e.pageCanvas().getTransform().transformPoint (x, y);
    EXPECT_FLOAT_EQ (x, 172.5f);
    EXPECT_FLOAT_EQ (y, 0.0f);
    const auto image = guitest::paintToImage (e);
    // The page covers x 172.5 to 1552.5, so columns 172 and 1552 are part bar, part page. The
    // samples keep clear of both: 171 is the last full column on the left, and 1554 lies just
    // inside the right bar.
    for (int px : { 1, 100, 171, 1554, 1620, 1723 })
        EXPECT_TRUE (guitest::isInk (image.getPixelAt (px, 470), paletteBackground, 2)) << px;
    // The canvas starts after the bar: its left column is the library field colour.
    EXPECT_TRUE (guitest::isInk (image.getPixelAt (180, 470), paletteField, 2));
}

TEST_F (EditorTest, OpensAtTheProcessorsInterfaceSize)
{
    // The size must be stored before the editor opens, because it sets the opening size: 1380 x
    // 0.85 = 1173 and 940 x 0.85 = 799. Reading 85 again afterwards shows that opening leaves the
    // stored value as it was.
    processor->uiScale.store (85);
    auto& e = openEditor();
    EXPECT_EQ (e.getWidth(), 1173);
    EXPECT_EQ (e.getHeight(), 799);
    EXPECT_EQ (processor->uiScale.load(), 85);
    EXPECT_TRUE (e.isResizable());
}

TEST_F (EditorTest, PageSwitchesShowTheirWidgets)
{
    auto& e = openEditor();
    e.setSize (1380, 940);

    // Item 3 is the third page of four routes, so indices 8 to 11 show. The synchronous
    // notification runs the box's handler before the checks below.
    e.page().modulation().routePageBox().setSelectedId (3, juce::sendNotificationSync);
    for (int r = 0; r < 12; ++r)
    {
        const bool shown = r >= 8;
        EXPECT_EQ (e.page().findParameterBox (vorn::routeParameters (r).source)->isVisible(), shown) << r;
        // Jacks are offset by 4 from the routes: route 8 has jack 12 and route 11 has jack 15.
        EXPECT_EQ (e.page().cables().jack (4 + r).isVisible(), shown) << r;
        EXPECT_EQ (e.page().modulation().routeTargetBox (r).isVisible(), shown) << r;
    }

    // D has to be enabled before its page is selected, since a page whose oscillator is off is
    // refused, as the call for E shows further down.
    setPlain (*processor, vorn::param::dEnabled, 1.0f);
    e.page().refreshOscillatorSelector();
    e.page().selectOscillatorPage (3);
    EXPECT_EQ (e.page().getPageState().oscillatorPage(), 3);
    EXPECT_EQ (e.page().oscillators().lowerView().layer(), 3); // the view shows the page
    EXPECT_TRUE (e.page().oscillators().widgets().knob (vorn::param::dScan)->isVisible());
    EXPECT_FALSE (e.page().oscillators().widgets().knob (vorn::param::bScan)->isVisible());
    EXPECT_EQ (e.page().oscillators().widgets().knob (vorn::param::dScan)->getBounds(), juce::Rectangle<int> (818, 241, 531, 29));
    // Pages count from 0 and item IDs from 1, so page 3 (D) is item 4.
    EXPECT_EQ (guitest::widgetById<juce::ComboBox> (e, "oscillatorSelect").getSelectedId(), 4);
    e.page().selectOscillatorPage (4); // E is not active: back to B
    EXPECT_EQ (e.page().getPageState().oscillatorPage(), 1);

    guitest::widgetById<juce::ComboBox> (e, "lfoSelect").setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (e.page().getPageState().lfoPage(), 3);
    // Motion layers are negative, -(page + 1), which keeps them apart from the oscillator layers:
    // page 3 is layer -4.
    EXPECT_EQ (e.page().motion().view().layer(), -4);
    EXPECT_EQ (e.page().motion().view().getWidth(), 278);
    for (int i : { vorn::param::lfoRate, vorn::param::lfo2Rate, vorn::param::lfo3Rate, vorn::param::lfo1Phase,
                   vorn::param::lfo2Phase, vorn::param::lfo3Phase })
        EXPECT_FALSE (e.page().motion().widgets().knob (i)->isVisible()) << i;

    // triggerClick only posts the click, so the messages must be pumped before its effect can be
    // checked.
    e.page().interaction().viewButton().triggerClick();
    guitest::pumpMessages();
    EXPECT_TRUE (e.page().getPageState().interactionsView());
    EXPECT_EQ (e.page().interaction().viewButton().getButtonText(), "A/B + sources");
    EXPECT_FALSE (e.page().interaction().widgets().knob (vorn::param::sub)->isVisible());
    EXPECT_FALSE (e.page().interaction().widgets().knob (vorn::param::noise)->isVisible());
    EXPECT_TRUE (e.page().interaction().widgets().knob (vorn::param::gain)->isVisible());
    EXPECT_TRUE (e.page().interaction().widgets().box (vorn::param::aModSource)->isVisible());

    // The background: slot-3 lines at x 215 and y 64.
    const auto page = guitest::paintToImage (e.pageCanvas());
    // The canvas itself is painted, so these are page coordinates. Column 214 must not have the
    // line's colour, which fixes the line's left edge at 215.
    EXPECT_TRUE (guitest::isInk (page.getPixelAt (215, 880), paletteOutline, 2));
    EXPECT_TRUE (guitest::isInk (page.getPixelAt (1370, 64), paletteOutline, 2));
    EXPECT_FALSE (guitest::isInk (page.getPixelAt (214, 880), paletteOutline, 2));
}

TEST_F (EditorTest, RateKnobFollowsItsLfoClock)
{
    // Set before opening, so the first check covers the state the knob is built with; the second
    // covers a change while the editor is open.
    setPlain (*processor, vorn::param::lfo1Clock, 3.0f);
    auto& e = openEditor();
    EXPECT_FALSE (e.page().motion().widgets().knob (vorn::param::lfoRate)->isEnabled());
    setPlain (*processor, vorn::param::lfo1Clock, 0.0f);
    // Called by hand to bring the knob up to date before the check, as no messages are pumped
    // here.
    e.resized();
    EXPECT_TRUE (e.page().motion().widgets().knob (vorn::param::lfoRate)->isEnabled());
}

// Leaves a MIDI learn armed and a route edit begun but not ended, then destroys the editor.
// Closing must reset the armed index to -1 and turn the open edit into one undo step; otherwise
// both would outlive the window in the processor.
TEST_F (EditorTest, ClosingDisarmsMidiLearnAndCommitsAnOpenRouteEdit)
{
    openEditor();
    processor->midiLearnArmed.store (17);
    processor->beginRouteEdit (33);
    processor->setParameterViaHost (33, 0.4f);
    editor.reset();
    EXPECT_EQ (processor->midiLearnArmed.load(), -1);
    EXPECT_FALSE (processor->routeEditOpen);
    EXPECT_EQ (processor->routeUndo.size(), 1u);
}

TEST_F (EditorTest, ObservesTheThemeForItsLife)
{
    auto& e = openEditor();
    EXPECT_TRUE (themeObservers.contains (&e));
    // This is a copy, so it keeps the old theme's colour for the comparison after the switch.
    const auto before = e.page().footer().statusLine().textColour();
    setUiTheme (5, 3, false);
    EXPECT_EQ (e.appliedThemeKey(), makeThemeKey (5, 3));
    EXPECT_NE (e.page().footer().statusLine().textColour(), before);
    EXPECT_EQ (e.page().footer().statusLine().textColour(), paletteMutedText);
    // The pointer is taken while the editor exists, because e dangles after the reset. Afterwards
    // it is only compared with the observer list, not followed.
    ui::ThemeObserver* observer = &e;
    editor.reset();
    EXPECT_FALSE (themeObservers.contains (observer));
}

// Opens and closes three overlays by their own buttons. Messages are pumped after each click
// because both the opening and the closing happen in the posted click; without that the null
// checks would see the state before it.
TEST_F (EditorTest, OverlaysCloseThroughTheirCallbacks)
{
    auto& e = openEditor();
    e.setSize (1380, 940);
    guitest::widgetById<juce::Button> (e, "expandA").triggerClick();
    guitest::pumpMessages();
    ASSERT_NE (e.overlays().waveWorkshop(), nullptr);
    // The workshop shows the source in a view of its own; the page's view stays in place, hidden.
    EXPECT_EQ (e.overlays().waveWorkshop()->view().layer(), 0);
    EXPECT_EQ (e.page().oscillators().upperView().getParentComponent(), &e.pageCanvas());
    EXPECT_FALSE (e.page().oscillators().upperView().isVisible());
    guitest::widgetById<juce::Button> (e, "expandA").triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (e.overlays().waveWorkshop()->getParentComponent(), &e.pageCanvas()); // still one workshop
    e.overlays().waveWorkshop()->doneButton().triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (e.overlays().waveWorkshop(), nullptr);
    EXPECT_TRUE (e.page().oscillators().upperView().isVisible());
    // The page's view must come back in its old place, not just become visible.
    EXPECT_EQ (e.page().oscillators().upperView().getBounds(), juce::Rectangle<int> (242, 115, 537, 126));

    guitest::widgetById<juce::Button> (e, "expandLfo").triggerClick();
    guitest::pumpMessages();
    ASSERT_NE (e.overlays().modulationWorkshop(), nullptr);
    guitest::findById<juce::Button> (*e.overlays().modulationWorkshop(), "closeModulation")->triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (e.overlays().modulationWorkshop(), nullptr);

    guitest::widgetById<juce::Button> (e, "morphB").triggerClick();
    guitest::pumpMessages();
    ASSERT_NE (e.overlays().morphPanel(), nullptr);
    e.overlays().morphPanel()->doneButton().triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (e.overlays().morphPanel(), nullptr);
}

} // namespace
