/*
 * Gives the widgets their fonts, colours and shapes from the current palette. Construction
 * installs the typefaces, loads the theme and then copies palette slots into the look's colour
 * table. The drawing methods mix two sources: some colours come from that table or the component,
 * others straight from the palette at paint time. Sliders that are dials get a modulation mark on
 * top, computed from the slider value plus the dial's offset.
 */
#include "ui/Look.h"

#include "ui/Dial.h"
#include "ui/Palette.h"
#include "ui/ThemeFile.h"
#include "ui/UiFont.h"

#include <algorithm>
#include <cmath>

namespace ui
{
namespace
{
// Below this magnitude a modulation offset counts as none.
constexpr float modulationThreshold = 0.0001f;

// The knob body of the original dark theme keeps its own two colours.
const juce::Colour originalBodyTopLeft { 0xff35414d };
const juce::Colour originalBodyBottomRight { 0xff17202a };

// Angles are in radians, clockwise from twelve o'clock. The final true starts a new sub-path, so
// no line is drawn to the arc from elsewhere.
juce::Path makeArc (float cx, float cy, float radius, float fromAngle, float toAngle)
{
    juce::Path arc;
    arc.addCentredArc (cx, cy, radius, radius, 0.0f, fromAngle, toAngle, true);
    return arc;
}

juce::PathStrokeType arcStroke (float thickness)
{
    // Butt caps end the stroke exactly at the arc's angle; round ones would make a value look
    // larger than it is.
    return { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}
} // namespace

Look::Look()
{
    installUiTypefaces();

    // The static makes the load run once per process, however many looks are created. It comes
    // before applyPalette(), which copies the palette as it stands at that moment.
    static const bool themeLoaded = loadUiTheme();
    juce::ignoreUnused (themeLoaded);

    applyPalette();
}

// The table holds copies, so this must run again after a palette change. As used here, slots 0 to
// 2 fill surfaces, 3 draws outlines, 4 is text, 5 marks arrows and disabled ticks, and 6 is the
// accent.
void Look::applyPalette()
{
    const auto& p = currentPalette;
    const auto clear = juce::Colour (0x00000000);

    setColour (juce::Label::textColourId, p[4]);
    setColour (juce::TextEditor::highlightColourId, p[6].withAlpha (0.25f));
    setColour (juce::TextEditor::highlightedTextColourId, p[4]);
    setColour (juce::CaretComponent::caretColourId, p[4]);
    setColour (juce::TooltipWindow::backgroundColourId, p[2]);
    setColour (juce::TooltipWindow::textColourId, p[4]);
    setColour (juce::TooltipWindow::outlineColourId, p[3]);
    setColour (juce::ToggleButton::textColourId, p[4]);
    setColour (juce::ToggleButton::tickColourId, p[6]);
    setColour (juce::ToggleButton::tickDisabledColourId, p[5]);
    setColour (juce::AlertWindow::backgroundColourId, p[2]);
    setColour (juce::AlertWindow::textColourId, p[4]);
    setColour (juce::AlertWindow::outlineColourId, p[3]);
    setColour (juce::BubbleComponent::backgroundColourId, p[2]);
    setColour (juce::BubbleComponent::outlineColourId, p[3]);
    setColour (juce::Slider::textBoxTextColourId, p[4]);
    setColour (juce::Slider::textBoxBackgroundColourId, clear);
    setColour (juce::Slider::textBoxOutlineColourId, clear);
    setColour (juce::Slider::rotarySliderFillColourId, p[6]);
    setColour (juce::Slider::trackColourId, p[6]);
    setColour (juce::Slider::backgroundColourId, p[3]);
    setColour (juce::Slider::thumbColourId, p[4]);
    setColour (juce::ComboBox::backgroundColourId, p[1]);
    setColour (juce::ComboBox::textColourId, p[4]);
    setColour (juce::ComboBox::outlineColourId, p[3]);
    setColour (juce::ComboBox::arrowColourId, p[5]);
    setColour (juce::PopupMenu::backgroundColourId, p[1]);
    setColour (juce::PopupMenu::textColourId, p[4]);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, p[3]);
    setColour (juce::PopupMenu::highlightedTextColourId, p[6]);
    setColour (juce::TextButton::buttonColourId, p[2]);
    setColour (juce::TextButton::buttonOnColourId, p[3]);
    setColour (juce::TextButton::textColourOffId, p[4]);
    setColour (juce::TextButton::textColourOnId, p[6]);
    setColour (juce::TextEditor::backgroundColourId, p[0]);
    setColour (juce::TextEditor::textColourId, p[4]);
    setColour (juce::TextEditor::outlineColourId, p[3]);
    setColour (juce::TextEditor::focusedOutlineColourId, p[6]);
    setColour (juce::ListBox::backgroundColourId, p[1]);
    // The thumb is lightened to stand apart from outlines, which use the same slot.
    setColour (juce::ScrollBar::thumbColourId, p[3].brighter (0.2f));
}

void Look::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                 bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto bounds = button.getLocalBounds().toFloat();
    // The half-pixel inset centres the 1-pixel outline on whole pixels: a button 80 wide is drawn
    // from 0.5 to 79.5. The lower limit keeps a tiny button from getting a negative size.
    const juce::Rectangle<float> r (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                    std::max (bounds.getWidth() - 1.0f, 0.0f),
                                    std::max (bounds.getHeight() - 1.0f, 0.0f));

    // Pressed wins over hovered. The colour JUCE passes in is ignored, so a button's own
    // buttonColourId has no effect on this fill.
    const auto fill = shouldDrawButtonAsDown ? paletteOutline
                      : shouldDrawButtonAsHighlighted ? palettePanel.brighter (0.12f)
                                                      : palettePanel;
    g.setColour (fill);
    g.fillRoundedRectangle (r, 5.0f);

    // A button that is toggled on differs by its outline, which leaves the fill free to show hover
    // and press.
    g.setColour (button.getToggleState() ? paletteAccent1.withAlpha (0.6f) : paletteOutline);
    g.drawRoundedRectangle (r, 5.0f, 1.0f);
}

juce::Font Look::getTextButtonFont (juce::TextButton&, int)
{
    return makeUiFont (12.0f, juce::Font::bold);
}

juce::Font Look::getPopupMenuFont()
{
    return makeUiFont (13.0f, juce::Font::plain);
}

void Look::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const juce::Rectangle<float> r (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f);

    // The fill honours a colour set on the box itself, while the outline and arrow below are taken
    // from the palette regardless of the box's own settings.
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId, false));
    g.fillRoundedRectangle (r, 5.0f);

    g.setColour (paletteOutline);
    g.drawRoundedRectangle (r, 5.0f, 1.0f);

    const auto w = (float) width;
    const auto h = (float) height;
    juce::Path arrow;
    // The arrow keeps its distance from the right edge and scales with the height. In a 100 by 24
    // box it runs from x 82 to 90, with its tip at about y 13.9.
    arrow.startNewSubPath (w - 18.0f, 0.43f * h);
    arrow.lineTo (w - 14.0f, 0.58f * h);
    arrow.lineTo (w - 10.0f, 0.43f * h);

    g.setColour (paletteMutedText);
    g.strokePath (arrow, juce::PathStrokeType (1.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

juce::Font Look::getComboBoxFont (juce::ComboBox&)
{
    return makeUiFont (12.0f, juce::Font::plain);
}

void Look::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                             float sliderPos, float minSliderPos, float maxSliderPos,
                             juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The standard slider is drawn first so that the modulation line ends up on top of it.
    juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);

    const auto* dial = dynamic_cast<const Dial*> (&slider);

    if (dial == nullptr || std::abs (dial->getModulationOffset()) <= modulationThreshold
        || style != juce::Slider::LinearHorizontal)
        return;

    // The sum is clamped to the range: with a range of 0 to 10, a value of 8 and an offset of 5,
    // the line sits at 10, the right end.
    const auto v = juce::jlimit (slider.getMinimum(), slider.getMaximum(),
                                 slider.getValue() + (double) dial->getModulationOffset());
    // The slider's own conversion respects its skew, so the line agrees with where the thumb would
    // stand at that value.
    const auto p = (float) slider.valueToProportionOfLength (v);
    const auto lineX = (float) x + (float) width * p;
    const auto cy = (float) y + 0.5f * (float) height;

    g.setColour (paletteAccent4);
    g.drawLine (lineX, cy - 7.0f, lineX, cy + 7.0f, 2.0f);
}

void Look::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                             float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                             juce::Slider& slider)
{
    // The 10 pixels leave a margin of 5 on each side. The modulation arc needs it: its centre is 4
    // outside the radius and half its stroke adds 1. The limit at 0 covers areas smaller than the
    // margin.
    const auto w = (float) std::max (width - 10, 0);
    const auto h = (float) std::max (height - 10, 0);
    const auto radius = std::min (w, h) * 0.5f;
    const auto cx = (float) x + 5.0f + w * 0.5f;
    const auto cy = (float) y + 5.0f + h * 0.5f;
    // Position 0 gives the start angle and 1 the end angle; the value arc and the pointer share
    // this result.
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId, false);

    g.setColour (paletteOutline);
    g.strokePath (makeArc (cx, cy, radius, rotaryStartAngle, rotaryEndAngle), arcStroke (2.5f));

    g.setColour (fill);
    g.strokePath (makeArc (cx, cy, radius, rotaryStartAngle, angle), arcStroke (2.5f));

    if (const auto* dial = dynamic_cast<const Dial*> (&slider);
        dial != nullptr && std::abs (dial->getModulationOffset()) > modulationThreshold)
    {
        const auto v = juce::jlimit (slider.getMinimum(), slider.getMaximum(),
                                     slider.getValue() + (double) dial->getModulationOffset());
        const auto m = rotaryStartAngle + (float) slider.valueToProportionOfLength (v) * (rotaryEndAngle - rotaryStartAngle);

        g.setColour (paletteAccent4);
        // A negative offset puts the modulated angle before the value, so the two are sorted and
        // the arc runs forward either way.
        g.strokePath (makeArc (cx, cy, radius + 4.0f, std::min (m, angle), std::max (m, angle)), arcStroke (2.0f));
    }

    // The knob body is drawn only where there is room for it.
    if (radius >= 5.0f)
    {
        // The body stays 5 inside the value arc. A 60 by 60 area gives a radius of 25 and a body
        // radius of 20; below a radius of 5 this would turn negative.
        const auto bodyRadius = radius - 5.0f;
        const juce::Rectangle<float> body (cx - bodyRadius, cy - bodyRadius, 2.0f * bodyRadius, 2.0f * bodyRadius);
        const bool original = currentTheme == 0;
        const auto topLeft = original ? originalBodyTopLeft : palettePanel.brighter (0.1f);
        const auto bottomRight = original ? originalBodyBottomRight : paletteField;

        // The gradient runs diagonally between the corners of the body's bounding square, lighting
        // the knob from the top left.
        g.setGradientFill (juce::ColourGradient (topLeft, body.getX(), body.getY(),
                                                 bottomRight, body.getRight(), body.getBottom(), false));
        g.fillEllipse (body);
        g.setColour (paletteOutline);
        g.drawEllipse (body, 0.7f);
    }

    const auto pointAt = [&] (float distance)
    {
        // Follows the arcs' convention of zero at the top, so sine drives x and cosine y,
        // subtracted because y grows downwards. An angle of a quarter turn lands directly right of
        // the centre.
        return juce::Point<float> (cx + distance * std::sin (angle), cy - distance * std::cos (angle));
    };

    g.setColour (fill);
    // With a radius of 25 the pointer runs from 9.5 to 16.75, inside the body's 20.
    g.drawLine ({ pointAt (0.38f * radius), pointAt (0.67f * radius) }, 2.0f);
}

juce::Label* Look::createSliderTextBox (juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (makeUiFont (12.0f, juce::Font::plain));
    label->setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    // Colours set on the label take precedence over the look's table, so a later applyPalette()
    // does not reach this text. applyThemeToComponent() does, as it remaps explicitly set label
    // colours.
    label->setColour (juce::Label::textColourId, paletteText);
    return label;
}

} // namespace ui
