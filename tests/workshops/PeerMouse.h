#pragma once

// Mouse gestures sent through a component's peer (ComponentPeer::handleMouseEvent), so that JUCE's
// own dispatch, hit testing and mouse capture decide which component gets them. The component is put
// on the desktop (a window of the virtual display) for as long as the helper lives; the test main
// creates the window manager's atoms first (tests/WindowManagerAtoms.h).
#include <JuceHeader.h>

#include <initializer_list>

namespace guitest
{

class PeerMouse
{
public:
    explicit PeerMouse (juce::Component& c) : component (c)
    {
        component.setVisible (true);
        component.addToDesktop (0);
        peer = component.getPeer();
    }

    ~PeerMouse()
    {
        // Release any button, so the process-wide mouse source does not stay pressed between tests.
        if (peer != nullptr)
            send ({ -10.0f, -10.0f }, {});
        component.removeFromDesktop();
    }

    bool hasPeer() const noexcept { return peer != nullptr; }

    /** Moves to `position` (component coordinates) with the given buttons held. */
    void send (juce::Point<float> position, juce::ModifierKeys mods)
    {
        time += 20;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time);
    }

    /** Press the left button at the first point, drag through the others, release at the last. */
    void stroke (std::initializer_list<juce::Point<float>> points, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        const auto first = *points.begin();
        send (first, {});
        for (const auto& p : points)
            send (p, button);
        send (*(points.end() - 1), {});
    }

private:
    juce::Component& component;
    juce::ComponentPeer* peer = nullptr;
    juce::int64 time = juce::Time::currentTimeMillis();
};

} // namespace guitest
