#pragma once

// Shared code of the cable tests on the real page: an editor at an interface size, mouse gestures
// delivered at canvas positions as JUCE routes them, and small route helpers.
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/HostRecorder.h"

#include "editor/CableGeometry.h"
#include "editor/CanvasScale.h"
#include "ui/RouteRow.h"
#include "engine/parameters/RoutingTable.h"

namespace cabletest
{

using hosttest::HostRecorder;

/** Mouse gestures on the page at positions given in canvas (design) coordinates, as JUCE delivers them:
    a press goes to the component that JUCE's own hit test finds under the point in the editor (through
    the canvas's scale, the cable layer's hitTest included); drags and the release go to the pressed
    component; a second quick press counts as a double-click, sent after its release. The events are
    made with Desktop's main mouse source. (No window is opened: the test display has no window
    manager.) */
class PageMouse
{
public:
    /** Gestures on `page`, a child of the window `editor`. */
    PageMouse (juce::Component& e, juce::Component& p) : editor (e), page (p) {}

    void press (juce::Point<float> p, bool right = false, int clicks = 1)
    {
        const auto inEditor = editor.getLocalPoint (&page, p);
        pressed = editor.getComponentAt (inEditor.roundToInt());
        downInEditor = inEditor;
        mods = juce::ModifierKeys (right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier);
        numClicks = clicks;
        if (pressed != nullptr && pressed != &editor)
            pressed->mouseDown (eventAt (inEditor, mods, false));
    }
    void dragTo (juce::Point<float> p)
    {
        if (pressed != nullptr && pressed != &editor)
            pressed->mouseDrag (eventAt (editor.getLocalPoint (&page, p), mods, true));
    }
    void release (juce::Point<float> p)
    {
        if (pressed == nullptr || pressed == &editor)
            return;
        const auto at = editor.getLocalPoint (&page, p);
        const auto released = eventAt (at, juce::ModifierKeys(), at.getDistanceFrom (downInEditor) > 0.0f);
        pressed->mouseUp (released);
        if (numClicks >= 2 && pressed != nullptr)
            pressed->mouseDoubleClick (eventAt (at, mods, false));
        pressed = nullptr;
    }
    void click (juce::Point<float> p, bool right = false)
    {
        press (p, right);
        release (p);
    }
    void doubleClick (juce::Point<float> p)
    {
        click (p);
        press (p, false, 2);
        release (p);
    }
    /** A press, moves in steps to the end, and a release there. */
    void drag (juce::Point<float> from, juce::Point<float> to, int steps = 8)
    {
        press (from);
        for (int i = 1; i <= steps; ++i)
            dragTo (from + (to - from) * ((float) i / (float) steps));
        release (to);
    }

    /** The component a press at a canvas point goes to. */
    juce::Component* componentAt (juce::Point<float> p)
    {
        return editor.getComponentAt (editor.getLocalPoint (&page, p).roundToInt());
    }

private:
    juce::MouseEvent eventAt (juce::Point<float> inEditor, juce::ModifierKeys m, bool dragged)
    {
        auto* c = pressed.getComponent();
        return guitest::mouseEvent (*c, c->getLocalPoint (&editor, inEditor), m, c->getLocalPoint (&editor, downInEditor),
                                    numClicks, dragged);
    }

    juce::Component& editor;
    juce::Component& page;
    juce::Component::SafePointer<juce::Component> pressed;
    juce::Point<float> downInEditor;
    juce::ModifierKeys mods;
    int numClicks = 1;
};

/** Editor tests with the editor at an interface size. */
class WindowedEditorTest : public edittest::EditorTest
{
protected:
    /** The editor at an interface size over a sound whose 12 routes are all Off (the default sound
        uses some). */
    VornEditor& openAtScale (int scalePercent)
    {
        for (int r = 0; r < vorn::routeCount; ++r)
            setPlain (vorn::routeParameters (r).source, 0.0f);
        processor->syncRouteHistory();
        auto& e = openEditor();
        e.stopTicking(); // the tests tick the timer themselves
        const auto size = vorn::page::windowSizeForScale (scalePercent);
        e.setSize (size.x, size.y);
        e.setVisible (true);
        return e;
    }

    void tick() { edittest::tickEditor (*editor); }

    // The parts of the page the tests drive and read: only these know where the editor keeps them.
    juce::Component& page() { return editor->pageCanvas(); }
    CableOverlay& cables() { return editor->page().cables(); }
    ModulationSection& modulation() { return editor->page().modulation(); }
    MotionSection& motion() { return editor->page().motion(); }
    OscillatorSection& oscillators() { return editor->page().oscillators(); }
    juce::String status() { return editor->page().footer().statusText(); }
    void postStatus (const juce::String& text) { editor->page().footer().post (text); }
    /** Whether the last tick repainted the component. */
    bool tickRepainted (const juce::Component& c)
    {
        for (int i = 0; i < editor->page().tickRepaints().size(); ++i)
            if (editor->page().tickRepaints().at (i) == &c)
                return true;
        return false;
    }
    /** The filter and effects page's "Oscillators" button: back to the oscillators. */
    void closeFilterFxPanel() { guitest::clickAndSettle (editor->page().filterFxPanel()->oscillatorsButton()); }
    bool waveWorkshopOpen() { return editor->overlays().waveWorkshop() != nullptr; }
    PageMouse pageMouse() { return PageMouse (*editor, page()); }
    /** A mouse action on a jack at a page point, as the jack reports it (also where the jack is covered). */
    void onJack (int jack, juce::Point<float> at, GesturePhase action, juce::ModifierKeys mods = guitest::leftButton())
    {
        auto& j = cables().jack (jack);
        cables().jackMouse (jack, guitest::mouseEvent (j, j.getLocalPoint (&page(), at), mods, {}), action);
    }

    /** The page bounds of a parameter's knob or box and their whole-pixel centre. */
    juce::Rectangle<int> controlBounds (int parameter)
    {
        auto& c = *editor->page().findParameterWidget (parameter);
        return page().getLocalArea (c.getParentComponent(), c.getBounds());
    }
    juce::Point<float> controlCentre (int parameter) { return vorn::cable::wholePixelCentre (controlBounds (parameter)); }
    juce::Point<float> jackCentre (int jack) { return vorn::cable::wholePixelCentre (cables().jack (jack).getBounds()); }

    float raw (int index) { return processor->rawParameters[(size_t) index]->load(); }
    void setPlain (int index, float value)
    {
        auto* parameter = processor->parameterObjects[(size_t) index];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
    vorn::routerow::RouteValues route (int r) { return vorn::routerow::readRouteValues (*processor, r); }
};

} // namespace cabletest
