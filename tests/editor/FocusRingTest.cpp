// The keyboard focus ring on the page: around a button, a star, a box and a knob when Tab brought the
// focus there, in the dark and the white theme; not after a focus by the mouse or from the program.
#include "tests/editor/EditorTestSupport.h"

#include "library/FavoriteRow.h"
#include "ui/Dial.h"
#include "ui/FocusRing.h"

#include <functional>

namespace
{

template <typename T>
T* firstShowing (juce::Component& root, const std::function<bool (const T&)>& fits = {})
{
    if (auto* hit = dynamic_cast<T*> (&root); hit != nullptr && hit->isShowing() && (! fits || fits (*hit)))
        return hit;
    for (auto* child : root.getChildren())
        if (auto* hit = firstShowing<T> (*child, fits))
            return hit;
    return nullptr;
}

class FocusRingTest : public edittest::EditorTest
{
protected:

    static void press (VornEditor& e, const juce::KeyPress& key)
    {
        e.getPeer()->handleKeyPress (key);
        guitest::pumpMessages();
    }

    /** The page around `c` as the window shows it, ring included. */
    static juce::Image around (VornEditor& e, juce::Component& c)
    {
        const auto area = e.getLocalArea (&c, c.getLocalBounds()).expanded (12);
        return guitest::paintOnBackground (e, paletteBackground).getClippedImage (area);
    }
};

TEST_F (FocusRingTest, TabRingsButtonsStarsBoxesAndKnobsAndTheMouseHidesTheRing)
{
    for (const int theme : { 0, edittest::firstLightTheme() })
    {
        setUiTheme (theme, 0, false);
        auto& e = openOnDesktop();
        const auto shown = [&] { return e.keyboardFocusRing().isVisible(); };
        struct Row
        {
            const char* name;
            juce::Component* control;
        };
        const Row rows[] = {
            { "button", guitest::findById<juce::Component> (e, "openPatch") },
            { "star", firstShowing<FavoriteStar> (e) },
            { "box", guitest::findById<juce::Component> (e, "presetTag") },
            { "knob", firstShowing<ui::Dial> (e, [] (const ui::Dial& d) { return d.isRotary(); }) },
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE (juce::String (row.name) + " in theme " + juce::String (theme));
            ASSERT_NE (row.control, nullptr);
            auto& c = *row.control;

            // Focus from the program or a click shows no ring.
            c.grabKeyboardFocus();
            guitest::pumpMessages();
            ASSERT_TRUE (c.hasKeyboardFocus (false));
            EXPECT_FALSE (shown());
            const auto plain = around (e, c);

            // Tab away and Shift+Tab back: the ring surrounds it.
            press (e, juce::KeyPress (juce::KeyPress::tabKey));
            press (e, juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0));
            ASSERT_TRUE (c.hasKeyboardFocus (false));
            EXPECT_TRUE (shown());
            EXPECT_EQ (e.keyboardFocusRing().target(), &c);
            const auto ringed = around (e, c);
            guitest::saveScreenshot (ringed, juce::String ("focus-ring-") + row.name + (theme == 0 ? "-dark" : "-white"));

            // A clearly visible mark: the ring changes hundreds of pixels, each far from what it covers.
            EXPECT_GT (guitest::countDifferentPixels (plain, ringed, 60), 250);

            // A mouse press hides it; the focus stays.
            auto* peer = e.getPeer();
            const juce::Point<float> empty (2.0f, 2.0f);
            const auto time = juce::Time::currentTimeMillis();
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, empty,
                                    juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, empty, {},
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time + 20);
            guitest::pumpMessages();
            EXPECT_FALSE (shown());
        }
        editor.reset();
    }
}

} // namespace
