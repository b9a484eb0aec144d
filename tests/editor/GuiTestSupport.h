#pragma once

// Shared code of the editor's GUI tests: paint a component into an image, read pixels, save
// screenshots into the build tree, find components by their ID, synthesise mouse events, pump posted
// messages, and reset the process-wide palette around every test. The tests run under Xvfb (xvfb-run -a).
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "ui/Palette.h"
#include "ui/ThemeFile.h"
#include "tests/MessagePump.h"

#include <cstdlib>
#include <stdexcept>

namespace guitest
{

/** Paints the component and its children into a new ARGB image at a scale (transparent background). */
inline juce::Image paintToImage (juce::Component& component, float scale = 1.0f)
{
    const int w = juce::roundToInt ((float) component.getWidth() * scale);
    const int h = juce::roundToInt ((float) component.getHeight() * scale);
    juce::Image image (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, false);
    return image;
}

/** The same, on an opaque background colour first (what the component shows on a page). */
inline juce::Image paintOnBackground (juce::Component& component, juce::Colour background, float scale = 1.0f)
{
    auto image = paintToImage (component, scale);
    juce::Image result (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
    juce::Graphics g (result);
    g.fillAll (background);
    g.drawImageAt (image, 0, 0);
    return result;
}

inline juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

/** Largest per-channel difference of two colours, alpha included. */
inline int colourDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()),
                       std::abs ((int) a.getAlpha() - (int) b.getAlpha()));
}

/** True when the pixel is mostly covered (alpha above half) by a colour whose channels are within
    tolerance of the expected colour (antialiased edges keep their colour, with a lower alpha). */
inline bool isInk (juce::Colour pixelColour, juce::Colour expected, int tolerance = 6)
{
    return pixelColour.getAlpha() > 128
           && colourDistance (pixelColour.withAlpha ((juce::uint8) 255), expected.withAlpha ((juce::uint8) 255)) <= tolerance;
}

/** Number of pixels that differ (by more than tolerance in a channel) between two same-size images. */
inline int countDifferentPixels (const juce::Image& a, const juce::Image& b, int tolerance = 0)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (colourDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)) > tolerance)
                ++count;
    return count;
}

/** The folder "screenshots" beside the test program in the build tree. */
inline juce::File getScreenshotFolder()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
        .getParentDirectory()
        .getChildFile ("screenshots");
}

/** Saves the image as a PNG in the screenshot folder and returns the file. */
inline juce::File saveScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = getScreenshotFolder();
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();

    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (out.openedOk())
        png.writeImageToStream (image, out);
    return file;
}

/** Runs the posted messages (callAsync, async updates) that are waiting, at most `rounds` of them. */
inline void pumpMessages (int rounds = 100)
{
    for (int i = 0; i < rounds; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            break;
}

using testpump::pumpUntil;

/** Clicks a button as triggerClick does and lets the click run, then ends the pressed look that
    the click shows for 100 ms, so that what is painted next does not depend on how long the click
    took. The button must outlive its click. */
inline void clickAndSettle (juce::Button& button)
{
    button.triggerClick();
    pumpMessages();
    button.setState (juce::Button::buttonNormal);
}

/** The component with component ID `id` in the tree under `root` (root included), searched depth
    first, as a T; null when there is none of that type. */
template <typename T = juce::Component>
T* findById (juce::Component& root, const juce::String& id)
{
    if (root.getComponentID() == id)
        if (auto* hit = dynamic_cast<T*> (&root))
            return hit;
    for (auto* child : root.getChildren())
        if (auto* hit = findById<T> (*child, id))
            return hit;
    return nullptr;
}

/** The component with component ID `id` under `root` as a T, for a test to press or read; fails the
    test (by throwing) when there is none. */
template <typename T = juce::Component>
T& widgetById (juce::Component& root, const juce::String& id)
{
    if (auto* hit = findById<T> (root, id))
        return *hit;
    throw std::runtime_error (("no widget with ID " + id).toStdString());
}

/** A mouse event on a component at a local position. */
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                    juce::ModifierKeys mods, juce::Point<float> downPosition,
                                    int clicks = 1, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now,
                             downPosition, now, clicks, dragged);
}

/** Delivers a key as the window does: to `target`, given the keyboard focus, then up through its
    parents and their key listeners. The target's window must be on the desktop. Answers whether the
    key was used. */
inline bool pressKey (juce::Component& target, const juce::KeyPress& key)
{
    target.grabKeyboardFocus();
    auto* peer = target.getPeer();
    return peer != nullptr && peer->handleKeyPress (key);
}

inline juce::ModifierKeys leftButton() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }
inline juce::ModifierKeys rightButton() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }

/** Base of GUI tests: the palette is theme 0 / accent 0 before and after each test. */
class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override { setUiTheme (0, 0, false); }
    void TearDown() override { setUiTheme (0, 0, false); }
};

} // namespace guitest
