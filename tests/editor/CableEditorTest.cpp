// The cables on the real page, driven by mouse gestures routed as JUCE routes them, at 100% and 125%:
// jack drags, clicks on jacks, drop targets, the cable hit test, selecting a cable, the amount drag and
// the double-click dialog.
#include "tests/editor/CableTestSupport.h"

namespace
{
using cabletest::HostRecorder;
using cabletest::PageMouse;

class CableWindowTest : public cabletest::WindowedEditorTest, public ::testing::WithParamInterface<int>
{
protected:
    int countRoutesFrom (int source)
    {
        int n = 0;
        for (int r = 0; r < 12; ++r)
            n += vorn::routerow::sourceOf (route (r)) == source ? 1 : 0;
        return n;
    }

    // A point on the route's curve, away from its label, that lies over a visible control (over == true)
    // or over no child of the canvas at all (over == false).
    std::optional<juce::Point<int>> pointOnCurve (const vorn::cable::CableGeometry& g, bool overControl)
    {
        const float length = g.curve.getLength();
        for (float d = 30.0f; d < length - 30.0f; d += 1.0f)
        {
            const auto p = g.curve.getPointAlongPath (d).roundToInt();
            if (g.labelBox.expanded (6.0f).contains (p.toFloat()))
                continue;
            // Over a control: a rotary knob, which a click without a move leaves as it is.
            bool inChild = false, inKnob = false;
            for (auto* child : page().getChildren())
                if (child != &cables().cableLayer() && child->isVisible() && child->getBoundsInParent().contains (p))
                {
                    inChild = true;
                    auto* knob = dynamic_cast<ParameterControl*> (child);
                    inKnob = inKnob || (knob != nullptr && ! knob->isHorizontal());
                }
            if (overControl ? (inChild && inKnob) : ! inChild)
                return p;
        }
        return std::nullopt;
    }
};

INSTANTIATE_TEST_SUITE_P (Scales, CableWindowTest, ::testing::Values (100, 125));

TEST_P (CableWindowTest, JackDragOntoAKnobMakesARouteAndShowsItsRow)
{
    auto& e = openAtScale (GetParam());
    auto mouse = pageMouse();
    for (int target : { 2, 3, 4, 5 })
        ASSERT_GE (processor->connectRoute (1, target), 0); // routes 1-4 in use
    HostRecorder host (*processor);
    const auto steps = processor->routeUndo.size();

    mouse.drag (jackCentre (2), controlCentre (1)); // macro 1 onto A bend
    const auto r4 = route (4);
    EXPECT_EQ (vorn::routerow::sourceOf (r4), 11);
    EXPECT_EQ (vorn::routerow::targetOf (r4), 1);
    EXPECT_FLOAT_EQ (r4.depth, 0.15f);
    EXPECT_EQ (modulation().routePageBox().getSelectedId(), 2);
    EXPECT_EQ (e.page().getPageState().routePage(), 1);
    EXPECT_TRUE (cables().jack (8).isVisible());
    EXPECT_EQ (modulation().routeTargetBox (4).getSelectedId(), 2);
    EXPECT_EQ (status(), "Route 5: adjust Amount; choose Off to remove.");
    EXPECT_EQ (processor->routeUndo.size(), steps + 1);
    EXPECT_TRUE (host.gesturesBalanced());
    EXPECT_EQ (cables().gestures().draggedSource(), 0);
    EXPECT_EQ (cables().gestures().dropTarget(), -1);

    // The same source onto the same knob re-uses the route.
    modulation().routePageBox().setSelectedId (3, juce::sendNotificationSync);
    postStatus ({});
    mouse.drag (jackCentre (2), controlCentre (1));
    EXPECT_EQ (countRoutesFrom (11), 1);
    EXPECT_EQ (status(), "Route 5: adjust Amount; choose Off to remove.");
    EXPECT_EQ (e.page().getPageState().routePage(), 1);

    // A press without a move on a target still connects.
    onJack (3, controlCentre (0), GesturePhase::press);
    onJack (3, controlCentre (0), GesturePhase::release);
    EXPECT_EQ (countRoutesFrom (12), 1);
}

TEST_P (CableWindowTest, AClickOnAJackShowsItsWiresAndAClockedRateIsNoTarget)
{
    auto& e = openAtScale (GetParam());
    auto mouse = pageMouse();
    cables().gestures().pressCable (3, false, 0.0f);

    // A click shows the wires of the source the jack stands for, and drops the selection.
    guitest::widgetById<juce::ComboBox> (*editor, "lfoSelect").setSelectedId (2, juce::sendNotificationSync); // motion jack stands for LFO 2
    mouse.click (jackCentre (0) + juce::Point<float> (2.0f, 1.0f));
    EXPECT_TRUE (modulation().wiringButton().getToggleState());
    EXPECT_EQ (modulation().wiringButton().getButtonText(), "Hide wiring");
    EXPECT_EQ (modulation().sourceFilterBox().getSelectedId(), 6); // LFO 2 = source 5
    EXPECT_EQ (cables().gestures().selectedRoute(), -1);

    // A rate knob whose LFO went on a clock division is disabled on the tick and is no target.
    guitest::widgetById<juce::ComboBox> (*editor, "lfoSelect").setSelectedId (1, juce::sendNotificationSync);
    setPlain (vorn::param::lfo1Clock, 3.0f);
    tick();
    EXPECT_FALSE (e.page().findParameterWidget (vorn::param::lfoRate)->isEnabled());
    EXPECT_NE (cables().findDropTarget (controlCentre (vorn::param::lfoRate)), vorn::param::lfoRate);
}

TEST_P (CableWindowTest, FilterAndEffectsKnobsAreTargetsOnlyWhileTheirPanelShows)
{
    auto& e = openAtScale (GetParam());
    const auto cutoff = controlCentre (vorn::param::filter1Cutoff);
    EXPECT_NE (cables().findDropTarget (cutoff), vorn::param::filter1Cutoff);

    e.overlays().showPage (vorn::page::Overlay::filterFxPage);
    EXPECT_EQ (cables().findDropTarget (cutoff), vorn::param::filter1Cutoff);

    // The panel covers the jacks; a drag begun on a jack still drops onto its knobs.
    onJack (2, jackCentre (2), GesturePhase::press);
    onJack (2, cutoff, GesturePhase::drag);
    EXPECT_EQ (cables().gestures().dropTarget(), vorn::param::filter1Cutoff);
    onJack (2, cutoff, GesturePhase::release, {});
    EXPECT_EQ (vorn::routerow::targetOf (route (0)), vorn::param::filter1Cutoff);

    // Its cable is drawn only while the panel shows.
    vorn::cable::CableGeometry g;
    EXPECT_TRUE (cables().buildCableGeometry (0, g));
    closeFilterFxPanel();
    EXPECT_FALSE (cables().buildCableGeometry (0, g));

    // The waveform views: the lower one gives the scan of the oscillator it shows.
    const auto lower = vorn::cable::wholePixelCentre (oscillators().lowerView().getBounds());
    EXPECT_EQ (cables().findDropTarget (vorn::cable::wholePixelCentre (oscillators().upperView().getBounds())), vorn::param::aScan);
    EXPECT_EQ (cables().findDropTarget (lower), vorn::param::bScan);
    setPlain (vorn::param::eEnabled, 1.0f);
    e.page().refreshOscillatorSelector();
    e.page().selectOscillatorPage (4);
    EXPECT_EQ (cables().findDropTarget (vorn::cable::wholePixelCentre (oscillators().lowerView().getBounds())), vorn::param::eScan);
}

TEST_P (CableWindowTest, ACableUnderAControlIsHitOnlyOnItsLabel)
{
    openAtScale (GetParam());
    auto mouse = pageMouse();
    const int r = processor->connectRoute (11, vorn::param::aScan); // macro 1 (low on the page) to A position
    ASSERT_EQ (r, 0);
    modulation().showSourceWires (0);

    vorn::cable::CableGeometry g;
    ASSERT_TRUE (cables().buildCableGeometry (r, g));
    const auto overControl = pointOnCurve (g, true);
    const auto overNothing = pointOnCurve (g, false);
    ASSERT_TRUE (overControl.has_value());
    ASSERT_TRUE (overNothing.has_value());

    EXPECT_EQ (page().getComponentAt (g.labelBox.getCentre().roundToInt()), &cables().cableLayer());
    EXPECT_EQ (page().getComponentAt (*overNothing), &cables().cableLayer());
    auto* under = page().getComponentAt (*overControl);
    ASSERT_NE (under, nullptr);
    EXPECT_NE (under, &cables().cableLayer());
    EXPECT_EQ (cables().findRouteAt (overControl->toFloat()), -1);

    // Clicking the curve over the control leaves the cable unselected; the label selects it.
    mouse.click (overControl->toFloat());
    EXPECT_EQ (cables().gestures().selectedRoute(), -1);
    mouse.click (g.labelBox.getCentre());
    EXPECT_EQ (cables().gestures().selectedRoute(), r);
    EXPECT_EQ (status(), "Route 1: drag wire up/down for amount.");
    mouse.click ({ 1375.0f, 70.0f }); // empty canvas: nothing changes
    EXPECT_EQ (cables().gestures().selectedRoute(), r);

    // Hidden wiring, a jack drag in progress or another source in the filter: nothing is hit.
    EXPECT_EQ (cables().findRouteAt (g.labelBox.getCentre()), r);
    modulation().sourceFilterBox().setSelectedId (3, juce::sendNotificationSync); // Mod envelope only
    EXPECT_EQ (cables().findRouteAt (g.labelBox.getCentre()), -1);
    modulation().sourceFilterBox().setSelectedId (12, juce::sendNotificationSync); // Macro 1
    EXPECT_EQ (cables().findRouteAt (g.labelBox.getCentre()), r);
    cables().gestures().pressJack (11, {}, {});
    EXPECT_EQ (cables().findRouteAt (g.labelBox.getCentre()), -1);
    cables().gestures().releaseJack ({}, -1);
    modulation().wiringButton().setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (cables().findRouteAt (g.labelBox.getCentre()), -1);
}

TEST_P (CableWindowTest, DraggingACableSetsItsAmountAsOneUndoStep)
{
    openAtScale (GetParam());
    auto mouse = pageMouse();
    const int r = processor->connectRoute (11, vorn::param::aBend);
    const int depth = vorn::routeParameters (r).depth;
    modulation().showSourceWires (0);
    vorn::cable::CableGeometry g;
    ASSERT_TRUE (cables().buildCableGeometry (r, g));
    const auto label = g.labelBox.getCentre();

    HostRecorder host (*processor);
    const auto steps = processor->routeUndo.size();
    mouse.press (label);
    EXPECT_EQ (cables().gestures().selectedRoute(), r);
    EXPECT_EQ (cables().gestures().amountDragParameter(), depth);
    mouse.dragTo (label + juce::Point<float> (3.0f, -75.0f));
    EXPECT_NEAR (raw (depth), 0.65f, 1.0e-5f);
    mouse.dragTo (label + juce::Point<float> (0.0f, -400.0f));
    EXPECT_FLOAT_EQ (raw (depth), 1.0f);
    mouse.dragTo (label + juce::Point<float> (0.0f, 330.0f));
    EXPECT_FLOAT_EQ (raw (depth), -1.0f);
    mouse.dragTo (label + juce::Point<float> (0.0f, 15.0f));
    EXPECT_NEAR (raw (depth), 0.05f, 1.0e-5f);
    mouse.release (label + juce::Point<float> (0.0f, 15.0f));

    EXPECT_EQ (cables().gestures().amountDragParameter(), -1);
    EXPECT_EQ (processor->routeUndo.size(), steps + 1);
    EXPECT_EQ (host.begins[processor->parameterObjects[(size_t) depth]->getParameterIndex()], 1);
    EXPECT_TRUE (host.gesturesBalanced());
    ASSERT_TRUE (processor->undoRouteEdit());
    EXPECT_FLOAT_EQ (raw (depth), 0.15f);
}

TEST_P (CableWindowTest, ClosingTheEditorMidDragLeavesOneStepAndNoOpenGesture)
{
    openAtScale (GetParam());
    auto mouse = pageMouse();
    const int r = processor->connectRoute (12, vorn::param::aFold);
    modulation().showSourceWires (0);
    vorn::cable::CableGeometry g;
    ASSERT_TRUE (cables().buildCableGeometry (r, g));

    HostRecorder host (*processor);
    const auto steps = processor->routeUndo.size();
    mouse.press (g.labelBox.getCentre());
    mouse.dragTo (g.labelBox.getCentre() + juce::Point<float> (0.0f, -30.0f));
    editor.reset();

    EXPECT_FALSE (processor->routeEditOpen);
    EXPECT_EQ (processor->routeUndo.size(), steps + 1);
    EXPECT_EQ (host.totalBegins, 1);
    EXPECT_TRUE (host.gesturesBalanced());
    EXPECT_NEAR (raw (vorn::routeParameters (r).depth), 0.35f, 1.0e-5f);
}

TEST_P (CableWindowTest, DoubleClickOpensTheAmountDialog)
{
    openAtScale (GetParam());
    auto mouse = pageMouse();
    const int r = processor->connectRoute (2, vorn::param::aBend);
    modulation().showSourceWires (0);
    vorn::cable::CableGeometry g;
    ASSERT_TRUE (cables().buildCableGeometry (r, g));

    HostRecorder host (*processor);
    mouse.doubleClick (g.labelBox.getCentre());
    ASSERT_NE (modulation().amountDialog(), nullptr);
    EXPECT_TRUE (modulation().amountDialog()->isVisible());
    EXPECT_EQ (guitest::widgetById<juce::Label> (*modulation().amountDialog(), "routeAmountTitle").getText(), "Route 1 / A bend / amount (%)");
    EXPECT_EQ (guitest::widgetById<juce::TextEditor> (*modulation().amountDialog(), "routeAmountValue").getText(), "15.000");
    EXPECT_EQ (modulation().amountDialog()->getBounds(), juce::Rectangle<int> (475, 365, 430, 184));
    EXPECT_EQ (cables().gestures().amountDragParameter(), -1);
    EXPECT_TRUE (host.gesturesBalanced());
    EXPECT_EQ (guitest::widgetById<juce::TextEditor> (*modulation().amountDialog(), "routeAmountValue").getHighlightedRegion().getLength(), 6);
}

TEST_P (CableWindowTest, CablesStayAboveAWaveViewGivenBackByTheWorkshop)
{
    auto& e = openAtScale (GetParam());
    e.overlays().openWaveWorkshop (oscillators().upperView());
    ASSERT_TRUE (waveWorkshopOpen());
    e.overlays().closeWaveTools();
    EXPECT_EQ (oscillators().upperView().getParentComponent(), &page());
    EXPECT_TRUE (oscillators().upperView().isVisible());
    EXPECT_LT (page().getIndexOfChildComponent (&oscillators().upperView()), page().getIndexOfChildComponent (&cables().cableLayer()));

    // A cable label over the view takes the click.
    const int r = processor->connectRoute (1, vorn::param::aScan);
    modulation().showSourceWires (0);
    vorn::cable::CableGeometry g;
    ASSERT_TRUE (cables().buildCableGeometry (r, g));
    EXPECT_EQ (page().getComponentAt (g.labelBox.getCentre().roundToInt()), &cables().cableLayer());
}

} // namespace
