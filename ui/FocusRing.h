#pragma once

#include <JuceHeader.h>

#include "ui/Palette.h"

namespace ui
{

/** The contrast ratio of two colours (1 to 21, as the web's accessibility guidelines reckon it from
    relative luminance; alpha ignored). */
double contrastRatio (juce::Colour a, juce::Colour b) noexcept;

/** The focus ring's colour on a palette: of the main text and the first accent, the one that stands
    out most from the background, field and panel colours it is drawn over. */
juce::Colour focusRingColour (const Palette& palette) noexcept;

/** Whether the keyboard focus of `focused` is marked with a ring: buttons (stars too), boxes and knobs. */
bool takesFocusRing (const juce::Component& focused) noexcept;

/** Paints the ring around `area` (a control's bounds, in the graphics' coordinates), in the current
    palette's ring colour. */
void paintFocusRing (juce::Graphics& g, juce::Rectangle<float> area);

/** The ring around the control that has the keyboard focus, in front of the page and its overlays
    while it shows. As usual, it shows only where the focus came from the keyboard (Tab and Shift+Tab);
    a mouse press anywhere on the window hides it until the keyboard moves the focus again. One per
    editor, over its page. */
class FocusRing : public juce::Component,
                  private juce::KeyListener,
                  private juce::FocusChangeListener,
                  private juce::ComponentListener
{
public:
    /** `window` is the editor whose keys and mouse presses decide; the ring lives on `page`. */
    FocusRing (juce::Component& window, juce::Component& page);
    ~FocusRing() override;

    void paint (juce::Graphics&) override;

    /** The control the ring surrounds, or nullptr while it is hidden. */
    juce::Component* target() const noexcept { return marked.getComponent(); }

    /** The ring's distance outside a control, and its thickness, in page units. */
    static constexpr float gap = 3.0f;
    static constexpr float thickness = 2.5f;

private:
    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void mouseDown (const juce::MouseEvent&) override;
    void globalFocusChanged (juce::Component* focused) override;
    void componentMovedOrResized (juce::Component&, bool, bool) override { follow(); }
    void componentVisibilityChanged (juce::Component&) override { follow(); }
    void componentBeingDeleted (juce::Component&) override { mark (nullptr); }

    /** Rings `c` (nullptr: none). */
    void mark (juce::Component* c);
    /** Takes the marked control's place, or hides where it cannot be seen. */
    void follow();

    juce::Component& window;
    juce::Component& page;
    juce::Component::SafePointer<juce::Component> marked;
    bool fromKeyboard = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusRing)
};

} // namespace ui
