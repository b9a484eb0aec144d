/*
 * Marks the focused control with a ring when the focus was moved by Tab. Key and mouse listeners
 * on the window keep a flag saying which of the two came last, and the desktop's focus callback
 * reads it to choose the control to mark. The marked control is then watched, so the ring moves,
 * hides or lets go along with it. The ring's colour is picked by contrast against the palette.
 */
#include "ui/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace ui
{
namespace
{
double relativeLuminance (juce::Colour c) noexcept
{
    // Undoes the sRGB curve, since luminance weights apply to linear light: a channel of 255 gives
    // 1, and 0 gives 0.
    const auto linear = [] (juce::uint8 channel)
    {
        const double v = channel / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
}

double leastContrast (juce::Colour c, const Palette& palette) noexcept
{
    // 21 is the highest possible ratio, so the first comparison can only keep or lower it.
    double least = 21.0;
    for (const int slot : { 0, 1, 2 })
        least = std::min (least, contrastRatio (c, palette[(size_t) slot]));
    return least;
}
} // namespace

double contrastRatio (juce::Colour a, juce::Colour b) noexcept
{
    const double la = relativeLuminance (a), lb = relativeLuminance (b);
    // The lighter colour goes on top, so argument order does not matter. White on black gives 1.05
    // / 0.05 = 21, equal colours give 1.
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

juce::Colour focusRingColour (const Palette& palette) noexcept
{
    const auto text = palette[4], accent = palette[6];
    // A tie goes to the text colour.
    return leastContrast (accent, palette) > leastContrast (text, palette) ? accent : text;
}

bool takesFocusRing (const juce::Component& focused) noexcept
{
    return dynamic_cast<const juce::Button*> (&focused) != nullptr
           || dynamic_cast<const juce::ComboBox*> (&focused) != nullptr
           || dynamic_cast<const juce::Slider*> (&focused) != nullptr;
}

void paintFocusRing (juce::Graphics& g, juce::Rectangle<float> area)
{
    // A stroke is centred on its path, so the path lies 3 + 1.25 = 4.25 outside the control and
    // the stroke covers 3 to 5.5.
    const auto ring = area.expanded (FocusRing::gap + FocusRing::thickness * 0.5f);
    g.setColour (focusRingColour (currentPalette));
    g.drawRoundedRectangle (ring, 6.0f, FocusRing::thickness);
}

FocusRing::FocusRing (juce::Component& w, juce::Component& p) : window (w), page (p)
{
    setComponentID ("focusRing");
    // The ring lies in front of the control, which must still receive the clicks.
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
    page.addChildComponent (this);
    window.addKeyListener (this);
    window.addMouseListener (this, true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FocusRing::~FocusRing()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    // Detaches from the marked control, which may outlive the ring and would otherwise call a dead
    // listener.
    mark (nullptr);
    window.removeMouseListener (this);
    window.removeKeyListener (this);
    page.removeChildComponent (this);
}

void FocusRing::paint (juce::Graphics& g)
{
    const float outside = gap + thickness;
    // follow() rounds the 5.5 margin up to 6. Taking 5.5 off again puts the stroke's outer edge
    // exactly on this component's edge, so it is not clipped.
    paintFocusRing (g, getLocalBounds().toFloat().reduced (outside));
}

bool FocusRing::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Tab is left to JUCE's focus traversal; the focus it moves is then marked.
    if (key.isKeyCode (juce::KeyPress::tabKey))
        fromKeyboard = true;
    return false;
}

void FocusRing::mouseDown (const juce::MouseEvent&)
{
    fromKeyboard = false;
    // Pressing the control that already has the focus causes no focus change, so the ring has to
    // be removed here.
    mark (nullptr);
}

void FocusRing::globalFocusChanged (juce::Component* focused)
{
    const bool ringed = fromKeyboard && focused != nullptr && page.isParentOf (focused) && takesFocusRing (*focused);
    mark (ringed ? focused : nullptr);
}

void FocusRing::mark (juce::Component* c)
{
    // Registering only on a change keeps the listener from being added and removed needlessly. The
    // safe pointer reads null once the control is gone.
    if (marked.getComponent() != c)
    {
        if (auto* old = marked.getComponent())
            old->removeComponentListener (this);
        marked = c;
        if (c != nullptr)
            c->addComponentListener (this);
    }
    follow();
}

void FocusRing::follow()
{
    auto* c = marked.getComponent();
    // isShowing() also fails when a parent is hidden, such as a closed overlay around the control.
    if (c == nullptr || ! c->isShowing())
    {
        setVisible (false);
        return;
    }
    const auto outside = (int) std::ceil (gap + thickness);
    setBounds (page.getLocalArea (c, c->getLocalBounds()).expanded (outside));
    setVisible (true);
    // Raises the ring above overlays added later; false keeps it from taking the focus it is
    // marking.
    toFront (false);
    repaint();
}

} // namespace ui
