// The editor's timer and overlays on a real editor: load and edit detection, polyphony and learn
// notices, the size rule, oscillator pages, the overlay openings and posted closes, the z-order of a
// returned wave view, and which widgets a tick repaints.
#include "tests/editor/EditorTestSupport.h"
#include "tests/engine/SetPlainParameter.h"

#include "editor/CanvasScale.h"
#include "engine/sounddata/FactoryPreset.h"

#include <limits>

namespace
{
using edittest::EditorTest;

void tick (VornEditor& e)
{
    e.tick();
}

using vorn::testing::setPlain;

float plain (VornProcessor& p, int index)
{
    return p.rawParameters[(size_t) index]->load();
}

TEST_F (EditorTest, HostStateRestoreIsFollowedWithinOneTick)
{
    // A state with a factory entry loaded and a knob moved, taken from a second processor.
    VornProcessor other;
    other.loadFactoryPreset (40);
    setPlain (other, 0, 0.37f);
    juce::MemoryBlock blob;
    other.getStateInformation (blob);

    auto& e = openEditor();
    setPlain (*processor, 5, 0.5f);
    tick (e);
    ASSERT_TRUE (e.page().presetSession().isEdited());
    const auto titleBefore = guitest::widgetById<juce::Label> (e.page().header(), "patchTitle").getText();

    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    tick (e);
    EXPECT_FALSE (e.page().presetSession().isEdited());
    EXPECT_NE (guitest::widgetById<juce::Label> (e.page().header(), "patchTitle").getText(), titleBefore);
    EXPECT_FALSE (guitest::widgetById<juce::Label> (e.page().header(), "patchTitle").getText().endsWith ("*"));
    EXPECT_EQ (e.page().presetSession().title().name, juce::String (vorn::getFactoryLibrary()[40 - 6].name));
    EXPECT_FALSE (processor->compareStore.isStale()); // the A/B store was reset

    // The next tick finds nothing new: the baseline is the restored sound.
    tick (e);
    EXPECT_FALSE (e.page().presetSession().isEdited());
}

TEST_F (EditorTest, EditedMarkStaysWhenAKnobGoesBack)
{
    auto& e = openEditor();
    tick (e);
    ASSERT_FALSE (e.page().presetSession().isEdited());
    const float loaded = plain (*processor, 2);
    setPlain (*processor, 2, 0.8f);
    tick (e);
    EXPECT_TRUE (e.page().presetSession().isEdited());
    EXPECT_TRUE (guitest::widgetById<juce::Label> (e.page().header(), "patchTitle").getText().endsWith ("  *"));
    setPlain (*processor, 2, loaded);
    tick (e);
    EXPECT_TRUE (e.page().presetSession().isEdited()); // the baseline moved with the first change
}

TEST_F (EditorTest, PolyphonyItemAndLearnNotice)
{
    auto& e = openEditor();
    struct Case { int polyphony; const char* text; };
    for (const auto& c : { Case { 1, "Poly / 1 voice" }, Case { 8, "Poly / 8 voices" }, Case { 4, "Poly / 4 voices" } })
    {
        processor->maxPolyphony.store (c.polyphony);
        tick (e);
        EXPECT_EQ (e.page().voice().widgets().box (vorn::param::voiceMode)->getItemText (0), c.text);
        if (plain (*processor, vorn::param::voiceMode) < 0.5f) // item 1 shown: the box's text follows
            EXPECT_EQ (e.page().voice().widgets().box (vorn::param::voiceMode)->getText(), c.text);
    }

    processor->midiCcMap[5].store (330);
    processor->lastLearnedParameter.store (5);
    tick (e);
    EXPECT_EQ (e.page().footer().statusText(), "MIDI CC 74 / ch 2 learned.");
    EXPECT_EQ (processor->lastLearnedParameter.load(), -1);
    e.page().footer().post ("other");
    tick (e);
    EXPECT_EQ (e.page().footer().statusText(), "other"); // announced once

    // A learn whose assignment was cleared since shows nothing.
    processor->midiCcMap[6].store (-1);
    processor->lastLearnedParameter.store (6);
    tick (e);
    EXPECT_EQ (e.page().footer().statusText(), "other");
}

TEST_F (EditorTest, WindowHeldOutsideTheSizeLimitsIsNotResizedAgain)
{
    auto& e = openEditor();
    e.setSize (600, 400); // a host imposes a window below the limits
    EXPECT_EQ (processor->uiScale.load(), 70);
    for (int k = 0; k < 3; ++k)
        tick (e);
    EXPECT_EQ (e.getWidth(), 600);
    EXPECT_EQ (e.getHeight(), 400);

    // A size chosen elsewhere reaches the window at the next tick, and only once.
    processor->uiScale.store (110);
    tick (e);
    const auto size = vorn::page::windowSizeForScale (110);
    EXPECT_EQ (e.getWidth(), size.x);
    EXPECT_EQ (e.getHeight(), size.y);
    EXPECT_EQ (processor->uiScale.load(), 110);
}

TEST_F (EditorTest, AddingAndRemovingOscillators)
{
    setPlain (*processor, vorn::param::cEnabled, 1.0f);
    setPlain (*processor, vorn::param::eEnabled, 1.0f);
    auto& e = openEditor();
    e.setSize (1380, 940);
    EXPECT_EQ (guitest::widgetById<juce::ComboBox> (e, "oscillatorSelect").getNumItems(), 3);

    guitest::widgetById<juce::Button> (e, "addOscillator").triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (plain (*processor, vorn::param::dEnabled), 1.0f); // the first inactive
    EXPECT_EQ (e.page().getPageState().oscillatorPage(), 3);
    EXPECT_EQ (guitest::widgetById<juce::ComboBox> (e, "oscillatorSelect").getSelectedId(), 4);
    EXPECT_EQ (e.page().footer().statusText(), "Oscillator D added. Choose Shape, tune or draw its wave.");
    EXPECT_TRUE (guitest::widgetById<juce::Button> (e, "removeOscillator").isEnabled());

    guitest::widgetById<juce::Button> (e, "addOscillator").triggerClick(); // F
    guitest::pumpMessages();
    EXPECT_FALSE (guitest::widgetById<juce::Button> (e, "addOscillator").isEnabled());

    // Removing the shown page returns to B and the selector no longer lists it.
    guitest::widgetById<juce::Button> (e, "removeOscillator").triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (plain (*processor, vorn::param::fEnabled), 0.0f);
    EXPECT_EQ (e.page().getPageState().oscillatorPage(), 1);
    EXPECT_EQ (guitest::widgetById<juce::ComboBox> (e, "oscillatorSelect").indexOfItemId (6), -1);
    EXPECT_EQ (e.page().footer().statusText(), "Oscillator removed. + restores the first available slot with its settings.");
    EXPECT_FALSE (guitest::widgetById<juce::Button> (e, "removeOscillator").isEnabled());

    // A host that turns the shown oscillator off moves the page to B at the next tick.
    e.page().selectOscillatorPage (2);
    ASSERT_EQ (e.page().getPageState().oscillatorPage(), 2);
    setPlain (*processor, vorn::param::cEnabled, 0.0f);
    tick (e);
    EXPECT_EQ (e.page().getPageState().oscillatorPage(), 1);
}

TEST_F (EditorTest, OverlayOpeningsFollowTheTable)
{
    auto& e = openEditor();
    e.setSize (1380, 940);

    // Expanding the motion view opens the modulation workshop of its source.
    guitest::widgetById<juce::ComboBox> (e, "lfoSelect").setSelectedId (2, juce::sendNotificationSync);
    e.overlays().openWaveWorkshop (e.page().motion().view());
    ASSERT_NE (e.overlays().modulationWorkshop(), nullptr);
    EXPECT_EQ (e.overlays().waveWorkshop(), nullptr);

    // The settings page is hidden by the modulation workshop and stays hidden after it closes.
    e.overlays().closeWaveTools();
    e.overlays().toggleSettings();
    ASSERT_TRUE (e.overlays().settingsPage()->isVisible());
    EXPECT_TRUE (guitest::widgetById<juce::Button> (e.page().header(), "settingsButton").getToggleState());
    e.page().ampEnvelope().expandButton().triggerClick();
    guitest::pumpMessages();
    ASSERT_NE (e.overlays().modulationWorkshop(), nullptr);
    EXPECT_FALSE (e.overlays().settingsPage()->isVisible());
    EXPECT_TRUE (guitest::widgetById<juce::Button> (e.page().header(), "settingsButton").getToggleState()); // left as it was
    e.overlays().modulationWorkshop()->close();
    guitest::pumpMessages();
    EXPECT_EQ (e.overlays().modulationWorkshop(), nullptr);
    EXPECT_FALSE (e.overlays().settingsPage()->isVisible());

    // A page switch closes the morph builder; a wave workshop replaces it.
    setPlain (*processor, vorn::param::cEnabled, 1.0f);
    tick (e);
    e.overlays().openMorphPanel (e.page().oscillators().lowerView());
    ASSERT_NE (e.overlays().morphPanel(), nullptr);
    e.page().selectOscillatorPage (2);
    EXPECT_EQ (e.overlays().morphPanel(), nullptr);
    e.overlays().openMorphPanel (e.page().oscillators().upperView());
    e.overlays().openWaveWorkshop (e.page().oscillators().upperView());
    EXPECT_EQ (e.overlays().morphPanel(), nullptr);
    ASSERT_NE (e.overlays().waveWorkshop(), nullptr);

    // The filter/effects page closes the workshops; the unison page leaves it shown beneath.
    e.overlays().showPage (vorn::page::Overlay::filterFxPage);
    EXPECT_EQ (e.overlays().waveWorkshop(), nullptr);
    EXPECT_TRUE (e.page().filterFxPanel()->isVisible());
    e.overlays().showPage (vorn::page::Overlay::unisonPage);
    EXPECT_TRUE (e.page().reesePanel()->isVisible());
    EXPECT_TRUE (e.page().filterFxPanel()->isVisible());
    e.page().reesePanel()->doneButton().triggerClick();
    guitest::pumpMessages();
    EXPECT_FALSE (e.page().reesePanel()->isVisible());
    EXPECT_TRUE (e.page().filterFxPanel()->isVisible());

    // The modulation workshop hides the unison page; the settings page covers the filter/effects
    // page, which stays shown beneath it.
    e.overlays().showPage (vorn::page::Overlay::unisonPage);
    e.overlays().openModulationWorkshop (0);
    EXPECT_FALSE (e.page().reesePanel()->isVisible());
    e.overlays().toggleSettings();
    EXPECT_EQ (e.overlays().modulationWorkshop(), nullptr);
    EXPECT_TRUE (e.page().filterFxPanel()->isVisible());
    EXPECT_GT (e.pageCanvas().getIndexOfChildComponent (e.overlays().settingsPage()), e.pageCanvas().getIndexOfChildComponent (e.page().filterFxPanel()));
    e.overlays().toggleSettings();
    EXPECT_FALSE (e.overlays().settingsPage()->isVisible());
    EXPECT_FALSE (guitest::widgetById<juce::Button> (e.page().header(), "settingsButton").getToggleState());
}

TEST_F (EditorTest, AnOldCloseRequestLeavesANewerOverlayOpen)
{
    auto& e = openEditor();
    e.setSize (1380, 940);

    // A wave workshop asks to close, then the modulation workshop replaces it before the call runs.
    e.overlays().openWaveWorkshop (e.page().oscillators().upperView());
    ASSERT_NE (e.overlays().waveWorkshop(), nullptr);
    e.overlays().waveWorkshop()->requestClose();
    e.overlays().openModulationWorkshop (0);
    ASSERT_NE (e.overlays().modulationWorkshop(), nullptr);
    guitest::pumpMessages();
    EXPECT_NE (e.overlays().modulationWorkshop(), nullptr);

    // A workshop closed at once and opened anew (perhaps at the same address) keeps the new one.
    e.overlays().modulationWorkshop()->close();
    e.overlays().openModulationWorkshop (2);
    e.overlays().modulationWorkshop()->close();
    e.overlays().openModulationWorkshop (3);
    guitest::pumpMessages();
    ASSERT_NE (e.overlays().modulationWorkshop(), nullptr);

    // The same for the morph builder and for the wave workshop.
    e.overlays().openMorphPanel (e.page().oscillators().upperView());
    e.overlays().morphPanel()->requestClose();
    e.overlays().openMorphPanel (e.page().oscillators().lowerView());
    guitest::pumpMessages();
    EXPECT_NE (e.overlays().morphPanel(), nullptr);

    e.overlays().openWaveWorkshop (e.page().oscillators().lowerView());
    e.overlays().waveWorkshop()->requestClose();
    e.overlays().closeWaveTools();
    e.overlays().openWaveWorkshop (e.page().oscillators().upperView());
    guitest::pumpMessages();
    EXPECT_NE (e.overlays().waveWorkshop(), nullptr);

    // Its own request still closes it; one that outlives the editor does nothing.
    e.overlays().waveWorkshop()->requestClose();
    guitest::pumpMessages();
    EXPECT_EQ (e.overlays().waveWorkshop(), nullptr);
    e.overlays().openWaveWorkshop (e.page().oscillators().upperView());
    e.overlays().waveWorkshop()->requestClose();
    editor.reset();
    guitest::pumpMessages();
}

TEST_F (EditorTest, APageViewHidesWhileTheWorkshopShowsItsSource)
{
    auto& e = openEditor();
    e.setSize (1380, 940);
    for (auto* view : { &e.page().oscillators().upperView(), &e.page().oscillators().lowerView() })
    {
        e.overlays().openWaveWorkshop (*view);
        ASSERT_NE (e.overlays().waveWorkshop(), nullptr);
        EXPECT_EQ (&e.overlays().waveWorkshop()->getPageView(), view);
        EXPECT_EQ (e.overlays().waveWorkshop()->view().layer(), view->layer());
        EXPECT_FALSE (view->isVisible());
        e.setSize (1500, 1022); // the page placed anew keeps it hidden
        EXPECT_FALSE (view->isVisible());
        e.overlays().waveWorkshop()->doneButton().triggerClick();
        guitest::pumpMessages();
        ASSERT_EQ (e.overlays().waveWorkshop(), nullptr);
        EXPECT_TRUE (view->isVisible());
        e.setSize (1380, 940);
    }
    // Also when another overlay closes the workshop.
    e.overlays().openWaveWorkshop (e.page().oscillators().upperView());
    e.overlays().toggleSettings();
    EXPECT_EQ (e.overlays().waveWorkshop(), nullptr);
    EXPECT_TRUE (e.page().oscillators().upperView().isVisible());
    e.overlays().toggleSettings();
}

TEST_F (EditorTest, IdleTicksRepaintNothingAndOneMovingOffsetRepaintsItsKnob)
{
    auto& e = openEditor();
    e.setSize (1380, 940);
    tick (e);
    tick (e);
    for (int k = 0; k < 3; ++k)
    {
        tick (e);
        EXPECT_EQ (e.page().tickRepaints().size(), 0) << "idle tick " << k;
    }

    processor->modulationDisplay[5].store (0.25f);
    tick (e);
    ASSERT_EQ (e.page().tickRepaints().size(), 1);
    EXPECT_EQ (e.page().tickRepaints().at (0), &e.page().oscillators().widgets().knob (vorn::param::aPD)->dial());
    EXPECT_EQ (e.page().oscillators().widgets().knob (vorn::param::aPD)->dial().getModulationOffset(), 0.25f);
    tick (e);
    EXPECT_EQ (e.page().tickRepaints().size(), 0);

    // A NaN offset is drawn once, not on every tick.
    processor->modulationDisplay[5].store (std::numeric_limits<float>::quiet_NaN());
    tick (e);
    EXPECT_EQ (e.page().tickRepaints().size(), 1);
    tick (e);
    EXPECT_EQ (e.page().tickRepaints().size(), 0);
    processor->modulationDisplay[5].store (0.0f);

    // A learn target marks its knob; an envelope parameter repaints its view (and the wave previews).
    processor->midiLearnArmed.store (7);
    tick (e);
    ASSERT_EQ (e.page().tickRepaints().size(), 2);
    processor->midiLearnArmed.store (-1);
    tick (e);
    setPlain (*processor, vorn::param::sustain, 0.3f);
    tick (e);
    bool envelope = false, knob = false;
    for (int i = 0; i < e.page().tickRepaints().size(); ++i)
    {
        envelope = envelope || e.page().tickRepaints().at (i) == &e.page().ampEnvelope().view();
        knob = knob || e.page().tickRepaints().at (i) == &e.page().ampEnvelope().widgets().knob (vorn::param::sustain)->dial();
    }
    EXPECT_TRUE (envelope);
    EXPECT_FALSE (knob); // its own attachment repaints a knob that moved
    EXPECT_LE (e.page().tickRepaints().size(), 4);

    // The live level of the mod envelope moves its view alone.
    tick (e);
    processor->envelopeDisplayLevels[0].store (0.5f);
    tick (e);
    ASSERT_EQ (e.page().tickRepaints().size(), 1);
    EXPECT_EQ (e.page().tickRepaints().at (0), &e.page().modEnvelope().view());
}

TEST_F (EditorTest, HoverTargetFollowsTheMouseOnlyWhileWiringShows)
{
    auto& e = openEditor();
    e.setSize (1380, 940);
    tick (e);
    EXPECT_EQ (e.page().cables().gestures().hoveredTarget(), -1);
    e.page().modulation().wiringButton().triggerClick();
    guitest::pumpMessages();
    ASSERT_TRUE (e.page().modulation().wiringButton().getToggleState());
    tick (e); // the mouse is nowhere over the page under Xvfb: no target
    EXPECT_EQ (e.page().cables().gestures().hoveredTarget(), -1);
}

} // namespace
