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
    static_cast<juce::Timer&> (e).timerCallback();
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
    ASSERT_TRUE (e.presetSession.isEdited());
    const auto titleBefore = e.header.titleLabel().getText();

    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    tick (e);
    EXPECT_FALSE (e.presetSession.isEdited());
    EXPECT_NE (e.header.titleLabel().getText(), titleBefore);
    EXPECT_FALSE (e.header.titleLabel().getText().endsWith ("*"));
    EXPECT_EQ (e.presetSession.title().name, juce::String (vorn::getFactoryLibrary()[40 - 6].name));
    EXPECT_FALSE (processor->compareStore.isStale()); // the A/B store was reset

    // The next tick finds nothing new: the baseline is the restored sound.
    tick (e);
    EXPECT_FALSE (e.presetSession.isEdited());
}

TEST_F (EditorTest, EditedMarkStaysWhenAKnobGoesBack)
{
    auto& e = openEditor();
    tick (e);
    ASSERT_FALSE (e.presetSession.isEdited());
    const float loaded = plain (*processor, 2);
    setPlain (*processor, 2, 0.8f);
    tick (e);
    EXPECT_TRUE (e.presetSession.isEdited());
    EXPECT_TRUE (e.header.titleLabel().getText().endsWith ("  *"));
    setPlain (*processor, 2, loaded);
    tick (e);
    EXPECT_TRUE (e.presetSession.isEdited()); // the baseline moved with the first change
}

TEST_F (EditorTest, PolyphonyItemAndLearnNotice)
{
    auto& e = openEditor();
    struct Case { int polyphony; const char* text; };
    for (const auto& c : { Case { 1, "Poly / 1 voice" }, Case { 8, "Poly / 8 voices" }, Case { 4, "Poly / 4 voices" } })
    {
        processor->maxPolyphony.store (c.polyphony);
        tick (e);
        EXPECT_EQ (e.voice.widgets().box (vorn::param::voiceMode)->getItemText (0), c.text);
        if (plain (*processor, vorn::param::voiceMode) < 0.5f) // item 1 shown: the box's text follows
            EXPECT_EQ (e.voice.widgets().box (vorn::param::voiceMode)->getText(), c.text);
    }

    processor->midiCcMap[5].store (330);
    processor->lastLearnedParameter.store (5);
    tick (e);
    EXPECT_EQ (e.footer.statusText(), "MIDI CC 74 / ch 2 learned.");
    EXPECT_EQ (processor->lastLearnedParameter.load(), -1);
    e.footer.post ("other");
    tick (e);
    EXPECT_EQ (e.footer.statusText(), "other"); // announced once

    // A learn whose assignment was cleared since shows nothing.
    processor->midiCcMap[6].store (-1);
    processor->lastLearnedParameter.store (6);
    tick (e);
    EXPECT_EQ (e.footer.statusText(), "other");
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
    EXPECT_EQ (e.oscillators.selector().getNumItems(), 3);

    e.oscillators.addButton().triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (plain (*processor, vorn::param::dEnabled), 1.0f); // the first inactive
    EXPECT_EQ (e.getPageState().oscillatorPage(), 3);
    EXPECT_EQ (e.oscillators.selector().getSelectedId(), 4);
    EXPECT_EQ (e.footer.statusText(), "Oscillator D added. Choose Shape, tune or draw its wave.");
    EXPECT_TRUE (e.oscillators.removeButton().isEnabled());

    e.oscillators.addButton().triggerClick(); // F
    guitest::pumpMessages();
    EXPECT_FALSE (e.oscillators.addButton().isEnabled());

    // Removing the shown page returns to B and the selector no longer lists it.
    e.oscillators.removeButton().triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (plain (*processor, vorn::param::fEnabled), 0.0f);
    EXPECT_EQ (e.getPageState().oscillatorPage(), 1);
    EXPECT_EQ (e.oscillators.selector().indexOfItemId (6), -1);
    EXPECT_EQ (e.footer.statusText(), "Oscillator removed. + restores the first available slot with its settings.");
    EXPECT_FALSE (e.oscillators.removeButton().isEnabled());

    // A host that turns the shown oscillator off moves the page to B at the next tick.
    e.selectOscillatorPage (2);
    ASSERT_EQ (e.getPageState().oscillatorPage(), 2);
    setPlain (*processor, vorn::param::cEnabled, 0.0f);
    tick (e);
    EXPECT_EQ (e.getPageState().oscillatorPage(), 1);
}

TEST_F (EditorTest, OverlayOpeningsFollowTheTable)
{
    auto& e = openEditor();
    e.setSize (1380, 940);

    // Expanding the motion view opens the modulation workshop of its source.
    e.motion.selector().setSelectedId (2, juce::sendNotificationSync);
    e.openDrawingOverlay (e.motion.view());
    ASSERT_NE (e.modulationWorkshop, nullptr);
    EXPECT_EQ (e.drawingOverlay, nullptr);

    // The settings page is hidden by the modulation workshop and stays hidden after it closes.
    e.closeOverlay();
    e.toggleSettings();
    ASSERT_TRUE (e.settingsOverlay->isVisible());
    EXPECT_TRUE (e.header.settingsButton().getToggleState());
    e.ampEnvelope.expandButton().triggerClick();
    guitest::pumpMessages();
    ASSERT_NE (e.modulationWorkshop, nullptr);
    EXPECT_FALSE (e.settingsOverlay->isVisible());
    EXPECT_TRUE (e.header.settingsButton().getToggleState()); // left as it was
    e.modulationWorkshop->onClose();
    guitest::pumpMessages();
    EXPECT_EQ (e.modulationWorkshop, nullptr);
    EXPECT_FALSE (e.settingsOverlay->isVisible());

    // A page switch closes the morph builder; a wave workshop replaces it.
    setPlain (*processor, vorn::param::cEnabled, 1.0f);
    tick (e);
    e.openMorphPanel (e.oscillators.lowerView());
    ASSERT_NE (e.morphPanel, nullptr);
    e.selectOscillatorPage (2);
    EXPECT_EQ (e.morphPanel, nullptr);
    e.openMorphPanel (e.oscillators.upperView());
    e.openDrawingOverlay (e.oscillators.upperView());
    EXPECT_EQ (e.morphPanel, nullptr);
    ASSERT_NE (e.drawingOverlay, nullptr);

    // The filter/effects page closes the workshops; the unison page leaves it shown beneath.
    e.showFilterFxPanel();
    EXPECT_EQ (e.drawingOverlay, nullptr);
    EXPECT_TRUE (e.filterFxPanel->isVisible());
    e.showReesePanel();
    EXPECT_TRUE (e.reesePanel->isVisible());
    EXPECT_TRUE (e.filterFxPanel->isVisible());
    e.reesePanel->doneButton.triggerClick();
    guitest::pumpMessages();
    EXPECT_FALSE (e.reesePanel->isVisible());
    EXPECT_TRUE (e.filterFxPanel->isVisible());

    // The modulation workshop hides the unison page; the settings page covers the filter/effects
    // page, which stays shown beneath it.
    e.showReesePanel();
    e.openModulationWorkshop (0);
    EXPECT_FALSE (e.reesePanel->isVisible());
    e.toggleSettings();
    EXPECT_EQ (e.modulationWorkshop, nullptr);
    EXPECT_TRUE (e.filterFxPanel->isVisible());
    EXPECT_GT (e.canvas.getIndexOfChildComponent (e.settingsOverlay.get()), e.canvas.getIndexOfChildComponent (e.filterFxPanel.get()));
    e.toggleSettings();
    EXPECT_FALSE (e.settingsOverlay->isVisible());
    EXPECT_FALSE (e.header.settingsButton().getToggleState());
}

TEST_F (EditorTest, AnOldCloseRequestLeavesANewerOverlayOpen)
{
    auto& e = openEditor();
    e.setSize (1380, 940);

    // A wave workshop asks to close, then the modulation workshop replaces it before the call runs.
    e.openDrawingOverlay (e.oscillators.upperView());
    ASSERT_NE (e.drawingOverlay, nullptr);
    e.drawingOverlay->onClose();
    e.openModulationWorkshop (0);
    ASSERT_NE (e.modulationWorkshop, nullptr);
    guitest::pumpMessages();
    EXPECT_NE (e.modulationWorkshop, nullptr);

    // A workshop closed at once and opened anew (perhaps at the same address) keeps the new one.
    e.modulationWorkshop->onClose();
    e.openModulationWorkshop (2);
    e.modulationWorkshop->onClose();
    e.openModulationWorkshop (3);
    guitest::pumpMessages();
    ASSERT_NE (e.modulationWorkshop, nullptr);

    // The same for the morph builder and for the wave workshop.
    e.openMorphPanel (e.oscillators.upperView());
    e.morphPanel->onClose();
    e.openMorphPanel (e.oscillators.lowerView());
    guitest::pumpMessages();
    EXPECT_NE (e.morphPanel, nullptr);

    e.openDrawingOverlay (e.oscillators.lowerView());
    e.drawingOverlay->onClose();
    e.closeOverlay();
    e.openDrawingOverlay (e.oscillators.upperView());
    guitest::pumpMessages();
    EXPECT_NE (e.drawingOverlay, nullptr);

    // Its own request still closes it; one that outlives the editor does nothing.
    e.drawingOverlay->onClose();
    guitest::pumpMessages();
    EXPECT_EQ (e.drawingOverlay, nullptr);
    e.openDrawingOverlay (e.oscillators.upperView());
    e.drawingOverlay->onClose();
    editor.reset();
    guitest::pumpMessages();
}

TEST_F (EditorTest, APageViewHidesWhileTheWorkshopShowsItsSource)
{
    auto& e = openEditor();
    e.setSize (1380, 940);
    for (auto* view : { &e.oscillators.upperView(), &e.oscillators.lowerView() })
    {
        e.openDrawingOverlay (*view);
        ASSERT_NE (e.drawingOverlay, nullptr);
        EXPECT_EQ (&e.drawingOverlay->getPageView(), view);
        EXPECT_EQ (e.drawingOverlay->view.layer(), view->layer());
        EXPECT_FALSE (view->isVisible());
        e.setSize (1500, 1022); // the page placed anew keeps it hidden
        EXPECT_FALSE (view->isVisible());
        e.drawingOverlay->doneButton.triggerClick();
        guitest::pumpMessages();
        ASSERT_EQ (e.drawingOverlay, nullptr);
        EXPECT_TRUE (view->isVisible());
        e.setSize (1380, 940);
    }
    // Also when another overlay closes the workshop.
    e.openDrawingOverlay (e.oscillators.upperView());
    e.toggleSettings();
    EXPECT_EQ (e.drawingOverlay, nullptr);
    EXPECT_TRUE (e.oscillators.upperView().isVisible());
    e.toggleSettings();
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
        EXPECT_EQ (e.tickRepaints.size(), 0) << "idle tick " << k;
    }

    processor->modulationDisplay[5].store (0.25f);
    tick (e);
    ASSERT_EQ (e.tickRepaints.size(), 1);
    EXPECT_EQ (e.tickRepaints.at (0), &e.oscillators.widgets().knob (vorn::param::aPD)->dial);
    EXPECT_EQ (e.oscillators.widgets().knob (vorn::param::aPD)->dial.modulationOffset, 0.25f);
    tick (e);
    EXPECT_EQ (e.tickRepaints.size(), 0);

    // A NaN offset is drawn once, not on every tick.
    processor->modulationDisplay[5].store (std::numeric_limits<float>::quiet_NaN());
    tick (e);
    EXPECT_EQ (e.tickRepaints.size(), 1);
    tick (e);
    EXPECT_EQ (e.tickRepaints.size(), 0);
    processor->modulationDisplay[5].store (0.0f);

    // A learn target marks its knob; an envelope parameter repaints its view (and the wave previews).
    processor->midiLearnArmed.store (7);
    tick (e);
    ASSERT_EQ (e.tickRepaints.size(), 2);
    processor->midiLearnArmed.store (-1);
    tick (e);
    setPlain (*processor, vorn::param::sustain, 0.3f);
    tick (e);
    bool envelope = false, knob = false;
    for (int i = 0; i < e.tickRepaints.size(); ++i)
    {
        envelope = envelope || e.tickRepaints.at (i) == &e.ampEnvelope.view();
        knob = knob || e.tickRepaints.at (i) == &e.ampEnvelope.widgets().knob (vorn::param::sustain)->dial;
    }
    EXPECT_TRUE (envelope);
    EXPECT_FALSE (knob); // its own attachment repaints a knob that moved
    EXPECT_LE (e.tickRepaints.size(), 4);

    // The live level of the mod envelope moves its view alone.
    tick (e);
    processor->envelopeDisplayLevels[0].store (0.5f);
    tick (e);
    ASSERT_EQ (e.tickRepaints.size(), 1);
    EXPECT_EQ (e.tickRepaints.at (0), &e.modEnvelope.view());
}

TEST_F (EditorTest, HoverTargetFollowsTheMouseOnlyWhileWiringShows)
{
    auto& e = openEditor();
    e.setSize (1380, 940);
    tick (e);
    EXPECT_EQ (e.cables.gestures().hoveredTarget(), -1);
    e.modulation.wiringButton().triggerClick();
    guitest::pumpMessages();
    ASSERT_TRUE (e.modulation.wiringButton().getToggleState());
    tick (e); // the mouse is nowhere over the page under Xvfb: no target
    EXPECT_EQ (e.cables.gestures().hoveredTarget(), -1);
}

} // namespace
