#pragma once

// Shared helpers of the modulation workshop tests: a counter of host gestures per parameter, parameter
// writes "from elsewhere" (host automation), and mouse events (and clicks) sent through a window's peer.

#include "engine/VornProcessor.h"
#include "workshops/ModulationSnapshot.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace modworktest
{

/** Counts the host gestures begun and ended per parameter index. */
struct GestureBalance : juce::AudioProcessorListener
{
    explicit GestureBalance (VornProcessor& p) : processor (p) { processor.addListener (this); }
    ~GestureBalance() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { ++begins[i]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override { ++ends[i]; }

    /** Every parameter's begins equal its ends. */
    ::testing::AssertionResult balanced() const
    {
        std::map<int, int> all = begins;
        for (const auto& [i, n] : ends)
            all[i];
        for (const auto& [i, n] : all)
        {
            const int b = begins.count (i) ? begins.at (i) : 0;
            const int e = ends.count (i) ? ends.at (i) : 0;
            if (b != e)
                return ::testing::AssertionFailure() << "parameter " << i << ": " << b << " begins, " << e << " ends";
        }
        return ::testing::AssertionSuccess();
    }

    int beginsOf (int i) const { return begins.count (i) ? begins.at (i) : 0; }

    VornProcessor& processor;
    std::map<int, int> begins, ends;
};

/** A parameter moved the way host automation moves it (no gesture of the workshop). */
inline void automate (VornProcessor& processor, int parameter, float value)
{
    auto* object = processor.parameterObjects[(size_t) parameter];
    object->setValueNotifyingHost (object->convertTo0to1 (value));
}

inline float valueOf (VornProcessor& processor, int parameter)
{
    return processor.rawParameters[(size_t) parameter]->load();
}

/** Two snapshots equal up to the rounding of a host parameter's normalised round trip (settings
    within 1e-5 relative); drawing and contour exactly. */
inline ::testing::AssertionResult nearlyEqual (const ModulationSnapshot& a, const ModulationSnapshot& b)
{
    if (a.settings.size() != b.settings.size())
        return ::testing::AssertionFailure() << "settings " << a.settings.size() << " vs " << b.settings.size();
    for (size_t i = 0; i < a.settings.size(); ++i)
        if (std::abs (a.settings[i] - b.settings[i]) > 1.0e-5f * std::max (1.0f, std::abs (b.settings[i])))
            return ::testing::AssertionFailure() << "setting " << i << ": " << a.settings[i] << " vs " << b.settings[i];
    if (a.drawing != b.drawing)
        return ::testing::AssertionFailure() << "drawing differs";
    if (a.contour != b.contour)
        return ::testing::AssertionFailure() << "contour differs";
    return ::testing::AssertionSuccess();
}

/** Sends mouse events to a component on the desktop through its peer, as the windowing system does.
    Positions are in the coordinates of target. */
class PeerMouse
{
public:
    PeerMouse (juce::Component& windowComponent, juce::Component& target) : window (windowComponent), component (target) {}

    void press (juce::Point<float> p, bool right = false)
    {
        buttons = right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
        send (p, buttons);
    }
    void drag (juce::Point<float> p) { send (p, buttons); }
    void release (juce::Point<float> p) { send (p, 0); }
    void click (juce::Point<float> p, bool right = false)
    {
        press (p, right);
        release (p);
    }

private:
    void send (juce::Point<float> p, int mods)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto inWindow = window.getLocalPoint (&component, p);
        time += 20;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow, juce::ModifierKeys (mods),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    juce::Component& window;
    juce::Component& component;
    int buttons = 0;
    juce::int64 time = juce::Time::currentTimeMillis();
};

/** Clicks a button of a window on the desktop with the mouse, at the button's centre. */
inline void clickWithMouse (juce::Component& window, juce::Button& button)
{
    PeerMouse (window, button).click (button.getLocalBounds().getCentre().toFloat());
}

} // namespace modworktest
