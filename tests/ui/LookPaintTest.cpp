/*
 * Paints dials and combo boxes off screen with ui::Look and checks single pixels, counts of
 * coloured pixels and fonts against the palette and the expected geometry. The fixture owns one
 * look per test; the helpers build a dial of known size, paint it and turn an angle and a radius
 * into a pixel. Components borrow the look by raw pointer, so each test detaches it before the
 * component goes away. Tests that change the theme call applyPalette on the look before painting.
 */
#include "tests/editor/GuiTestSupport.h"

#include "ui/Dial.h"
#include "ui/Look.h"
#include "ui/MidiComboBox.h"
#include "ui/UiFont.h"

#include <cmath>
#include <tuple>

namespace
{
using guitest::colourDistance;
using guitest::paintToImage;
using guitest::pixel;

class LookPaintTest : public guitest::GuiTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the look is created; TearDown runs in the reverse
        // order.
        GuiTest::SetUp();
        look = std::make_unique<ui::Look>();
    }

    void TearDown() override
    {
        look.reset();
        GuiTest::TearDown();
    }

    // A 100 x 100 rotary dial without text box: knob radius 45 about (50, 50); the modulation ring
    // lies at radius 49. Range 0-0.001, so that the offsets around the threshold are wide arcs.
    std::unique_ptr<ui::Dial> makeDial (double value, float offset)
    {
        // The caller gets a dial that still points at the fixture's look and must call
        // setLookAndFeel (nullptr) before dropping it. The offset is in slider units, not a
        // proportion: 0.0002 on this range is a fifth of the arc, 57.6 degrees.
        auto dial = std::make_unique<ui::Dial>();
        dial->setLookAndFeel (look.get());
        dial->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        dial->setRange (0.0, 0.001);
        dial->setValue (value, juce::dontSendNotification);
        dial->setModulationOffset (offset);
        dial->setBounds (0, 0, 100, 100);
        return dial;
    }

    juce::Image paintDial (double value, float offset)
    {
        auto dial = makeDial (value, offset);
        auto image = paintToImage (*dial);
        dial->setLookAndFeel (nullptr);
        return image;
    }

    // The pixel at a distance from the knob centre along an angle in degrees (0 up, clockwise).
    static juce::Colour probe (const juce::Image& image, float degrees, float distance)
    {
        // Image y grows downwards, hence sine for x and minus cosine for y. At distance 49, 0
        // degrees gives pixel (50, 1) and 90 degrees gives (99, 50).
        const auto a = juce::degreesToRadians (degrees);
        return pixel (image, (int) std::floor (50.0f + distance * std::sin (a)),
                      (int) std::floor (50.0f - distance * std::cos (a)));
    }

    std::unique_ptr<ui::Look> look;
};

// Angles of the default rotary range: start 216 degrees, end 504 (= 144) degrees.
float angleOf (double proportion) { return 216.0f + (float) proportion * 288.0f - 360.0f; }
} // namespace

TEST_F (LookPaintTest, ModulationRingAppearsAboveTheThreshold)
{
    // All three dials have the same value, so differences between the images come from the offset
    // alone.
    const auto none = paintDial (0.0005, 0.0f);
    const auto below = paintDial (0.0005, 0.00005f);
    const auto above = paintDial (0.0005, 0.0002f);

    // An offset under the threshold must leave the picture exactly as it is without modulation.
    EXPECT_EQ (guitest::countDifferentPixels (none, below), 0);
    EXPECT_GT (guitest::countDifferentPixels (none, above), 20);

    // The ring runs from the value (0.5 of the range, straight up) to value + offset (0.7).
    const float middle = angleOf (0.6);
    // Proportion 0.6 lies at 28.8 degrees, the middle of an arc that runs from 0 to 57.6 degrees.
    EXPECT_TRUE (guitest::isInk (probe (above, middle, 49.0f), paletteAccent4));
    EXPECT_EQ (probe (none, middle, 49.0f).getAlpha(), 0);
    // Proportions 0.8 (86.4 degrees) and 0.4 (-28.8 degrees) lie past either end of the arc, where
    // the image stays transparent.
    EXPECT_EQ (probe (above, angleOf (0.8), 49.0f).getAlpha(), 0);
    EXPECT_EQ (probe (above, angleOf (0.4), 49.0f).getAlpha(), 0);

    // A negative offset draws the ring on the other side of the value.
    const auto negative = paintDial (0.0005, -0.0002f);
    // The arc now runs from 0.5 back to 0.3, so the probe at 0.4 hits its middle and the one at
    // 0.6 misses.
    EXPECT_TRUE (guitest::isInk (probe (negative, angleOf (0.4), 49.0f), paletteAccent4));
    EXPECT_EQ (probe (negative, middle, 49.0f).getAlpha(), 0);
}

TEST_F (LookPaintTest, ModulationRingIsClampedAtTheEndAngle)
{
    // The value sits at 0.9 of the range and the offset is ten times the whole range, so the arc
    // may only cover 115.2 to 144 degrees.
    const auto image = paintDial (0.0009, 0.01f); // would reach far beyond the maximum

    EXPECT_TRUE (guitest::isInk (probe (image, angleOf (0.95), 49.0f), paletteAccent4));
    // Eight degrees past the end, at 152 degrees, an unclamped arc would leave ink; 0.85 lies
    // before the value and must stay empty too.
    EXPECT_EQ (probe (image, angleOf (1.0) + 8.0f, 49.0f).getAlpha(), 0);
    EXPECT_EQ (probe (image, angleOf (0.85), 49.0f).getAlpha(), 0);

    const auto low = paintDial (0.0001, -0.01f); // clamped at the start angle
    EXPECT_TRUE (guitest::isInk (probe (low, angleOf (0.05), 49.0f), paletteAccent4));
    EXPECT_EQ (probe (low, angleOf (0.0) - 8.0f, 49.0f).getAlpha(), 0);
}

TEST_F (LookPaintTest, MidiStateDot)
{
    // Learning takes precedence over mapped when both are set. A null colour means no dot is
    // expected.
    const struct { bool mapped, learning; const juce::Colour* expected; } cases[] = {
        { false, false, nullptr },
        { true, false, &paletteAccent4 },
        { false, true, &paletteAccent1 },
        { true, true, &paletteAccent1 },
    };

    for (const auto& c : cases)
    {
        auto dial = makeDial (0.0005, 0.0f);
        dial->setMidiState (c.mapped, c.learning);
        const auto dialImage = paintToImage (*dial);
        dial->setLookAndFeel (nullptr);

        ui::MidiComboBox box;
        box.setLookAndFeel (look.get());
        box.setBounds (0, 0, 120, 24);
        box.setMidiState (c.mapped, c.learning);
        const auto boxImage = paintToImage (box);
        box.setLookAndFeel (nullptr);

        SCOPED_TRACE (std::to_string (c.mapped) + " " + std::to_string (c.learning));
        if (c.expected == nullptr)
        {
            // This corner lies outside the knob and the ring, so without a dot it is transparent,
            // whereas the combo box shows its field background there.
            EXPECT_EQ (pixel (dialImage, 94, 4).getAlpha(), 0);
            EXPECT_EQ (pixel (boxImage, 96, 4), paletteField);
        }
        else
        {
            EXPECT_LE (colourDistance (pixel (dialImage, 94, 4), *c.expected), 2);
            EXPECT_LE (colourDistance (pixel (boxImage, 96, 4), *c.expected), 2);
        }
    }
}

// The knob body: theme 0 uses its two fixed colours whatever the accent; other themes use the
// brightened panel colour and the field colour.
TEST_F (LookPaintTest, KnobBodyGradientPerTheme)
{
    // The last two rows spell out the panel and field colours of themes 3 and 1, so the
    // expectation does not depend on the palette code.
    const struct { int theme, accent; juce::Colour topLeft, bottomRight; } cases[] = {
        { 0, 0, juce::Colour (0xff35414d), juce::Colour (0xff17202a) },
        { 0, 3, juce::Colour (0xff35414d), juce::Colour (0xff17202a) },
        { 3, 0, juce::Colour (0xff353941).brighter (0.1f), juce::Colour (0xff22252a) },
        { 1, 2, juce::Colour (0xffffffff).brighter (0.1f), juce::Colour (0xffeeeeee) },
    };

    for (const auto& c : cases)
    {
        setUiTheme (c.theme, c.accent, false);
        // The look was created in SetUp under the earlier theme, so it has to take over the new
        // palette before painting.
        look->applyPalette();
        const auto image = paintDial (0.0005, 0.0f);

        SCOPED_TRACE ("theme " + std::to_string (c.theme) + " accent " + std::to_string (c.accent));
        // The body spans (10, 10)-(90, 90); its gradient runs along the diagonal.
        EXPECT_LE (colourDistance (pixel (image, 49, 49), c.topLeft.interpolatedWith (c.bottomRight, 0.49375f)), 3);
        // Pixel 28 has its centre at 28.5, and (28.5 - 10) / 80 = 0.23125 along the gradient;
        // pixel 71 gives 61.5 / 80 = 0.76875 in the same way.
        EXPECT_LE (colourDistance (pixel (image, 28, 28), c.topLeft.interpolatedWith (c.bottomRight, 0.23125f)), 3);
        EXPECT_LE (colourDistance (pixel (image, 71, 71), c.topLeft.interpolatedWith (c.bottomRight, 0.76875f)), 3);
    }
}

TEST_F (LookPaintTest, NoKnobBodyBelowRadiusFive)
{
    // The knob radius is half the size minus 5, so these sizes give -5, -2.5 and 0. The offset is
    // above the threshold, so painting is also tried with a ring requested.
    for (const int size : { 0, 5, 10 })
    {
        auto dial = makeDial (0.0005, 0.0002f);
        dial->setBounds (0, 0, size, size);
        EXPECT_NO_THROW (paintToImage (*dial));
        dial->setLookAndFeel (nullptr);
    }

    // Size 19: radius 4.5 about (9.5, 9.5); the pixel just below the centre would be body.
    auto small = makeDial (0.0005, 0.0f);
    // Replaces the 100 x 100 bounds from makeDial. The body is 5 smaller in radius than the knob,
    // which leaves nothing to fill here.
    small->setBounds (0, 0, 19, 19);
    EXPECT_EQ (pixel (paintToImage (*small), 9, 11).getAlpha(), 0);
    small->setLookAndFeel (nullptr);

    // Size 40: radius 15, body radius 10; the same spot is body.
    auto larger = makeDial (0.0005, 0.0f);
    larger->setBounds (0, 0, 40, 40);
    EXPECT_EQ (pixel (paintToImage (*larger), 19, 21).getAlpha(), 255);
    larger->setLookAndFeel (nullptr);
}

TEST_F (LookPaintTest, ComboBoxKeepsItsOwnBackgroundOutlineFollowsThePalette)
{
    setUiTheme (4, 1, false);
    look->applyPalette();

    ui::MidiComboBox plain, own;
    own.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff336699));

    // Iterates over pointers because JUCE components cannot be copied.
    for (auto* box : { &plain, &own })
    {
        box->setLookAndFeel (look.get());
        box->setBounds (0, 0, 120, 24);
    }

    const auto plainImage = paintToImage (plain);
    const auto ownImage = paintToImage (own);
    plain.setLookAndFeel (nullptr);
    own.setLookAndFeel (nullptr);

    // The probe at x = 10 is clear of the outline on the left and of the arrow on the right.
    EXPECT_EQ (pixel (plainImage, 10, 12), paletteField);
    EXPECT_EQ (pixel (ownImage, 10, 12), juce::Colour (0xff336699));
    // Column 0 and row 23 are the outermost pixels of a 120 x 24 box, where the outline runs even
    // when the background is the box's own.
    EXPECT_EQ (pixel (ownImage, 0, 12), paletteOutline);
    EXPECT_EQ (pixel (ownImage, 60, 23), paletteOutline);

    // The arrow's stroke around its tip (width - 14, 0.58 x height) is in the muted text colour.
    int arrowPixels = 0;
    // The tip is at x = 106, y = 13.92, and the window reaches 6 pixels to either side of it. The
    // wide colour tolerance admits antialiased pixels that blend into the background.
    for (int y = 9; y <= 15; ++y)
        for (int x = 100; x <= 112; ++x)
            if (colourDistance (pixel (ownImage, x, y), paletteMutedText) < 60)
                ++arrowPixels;
    EXPECT_GT (arrowPixels, 3);
}

// Text is drawn in the bundled face: the interface family and JUCE's default sans-serif resolve to
// it, and painting text leaves pixels (JUCE draws nothing for a family that cannot be found).
TEST_F (LookPaintTest, TextIsDrawnInTheBundledFace)
{
    const auto plain = makeUiFont (14.0f, juce::Font::plain);
    const auto bold = makeUiFont (14.0f, juce::Font::bold);

    // An assertion that stops the test, since the next lines dereference this pointer.
    ASSERT_NE (plain.getTypefacePtr(), nullptr);
    EXPECT_EQ (plain.getTypefacePtr()->getName(), "Noto Sans");
    EXPECT_EQ (plain.getTypefacePtr()->getStyle(), "Regular");
    EXPECT_EQ (bold.getTypefacePtr()->getName(), "Noto Sans");
    EXPECT_EQ (bold.getTypefacePtr()->getStyle(), "Bold");
    EXPECT_EQ (juce::Font (13.0f).getTypefacePtr()->getName(), "Noto Sans");
    // Compares pointers: the font must use the bundled typeface object itself, not another one of
    // the same name.
    EXPECT_EQ (plain.getTypefacePtr(), ui::getBundledUiTypeface (false));
    EXPECT_EQ (bold.getTypefacePtr(), ui::getBundledUiTypeface (true));

    for (const auto& font : { plain, bold, juce::Font (13.0f) })
    {
        juce::Image image (juce::Image::ARGB, 160, 24, true);
        {
            // The inner scope ends the graphics context before the pixels are read. The image
            // starts cleared, so any alpha in it comes from the text.
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            g.setFont (font);
            g.drawText ("Tindrel 0.19 Ag", 0, 0, 160, 24, juce::Justification::centredLeft, false);
        }

        int inked = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 128)
                    ++inked;
        EXPECT_GT (inked, 60) << font.getTypefaceName();
    }

    // If bold resolved to the regular face, both widths would be equal.
    EXPECT_GT (bold.getStringWidthFloat ("Tindrel"), plain.getStringWidthFloat ("Tindrel"));
}

// The horizontal style marks the modulated value with a short vertical line in the ring colour.
TEST_F (LookPaintTest, HorizontalDialMarksTheModulatedValue)
{
    // Paints a horizontal dial with the given offset and returns the number of ring-coloured
    // pixels with their leftmost and rightmost columns. The columns mean something only when the
    // count is above zero; otherwise they keep their start values 1000 and -1.
    const auto inkOf = [this] (float offset)
    {
        auto dial = std::make_unique<ui::Dial>();
        dial->setLookAndFeel (look.get());
        dial->setSliderStyle (juce::Slider::LinearHorizontal);
        dial->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        dial->setRange (0.0, 1.0);
        dial->setValue (0.2, juce::dontSendNotification);
        dial->setModulationOffset (offset);
        dial->setBounds (0, 0, 200, 30);
        const auto image = paintToImage (*dial);
        dial->setLookAndFeel (nullptr);

        int count = 0, minX = 1000, maxX = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (guitest::isInk (image.getPixelAt (x, y), paletteAccent4))
                {
                    ++count;
                    minX = std::min (minX, x);
                    maxX = std::max (maxX, x);
                }
        return std::make_tuple (count, minX, maxX);
    };

    // No ink at all below the threshold also shows that no other part of this dial uses the ring
    // colour, so the counts below belong to the marker.
    EXPECT_EQ (std::get<0> (inkOf (0.00005f)), 0);

    const auto [count, minX, maxX] = inkOf (0.5f);
    EXPECT_GE (count, 10);
    EXPECT_LE (maxX - minX, 3);          // one vertical line
    // Value 0.2 plus offset 0.5 gives 0.7, and 0.7 x 200 = 140; the tolerance leaves room for a
    // track that is inset from the edges.
    EXPECT_NEAR ((minX + maxX) / 2, 140, 12); // at 0.7 of the track
}

TEST_F (LookPaintTest, LookFontsAreTheInterfaceFamily)
{
    juce::TextButton button;
    juce::ComboBox box;
    juce::Slider slider;
    // createSliderTextBox hands over a new label that the caller must delete.
    std::unique_ptr<juce::Label> textBox (look->createSliderTextBox (slider));

    const struct { juce::Font font; float height; bool bold; } cases[] = {
        { look->getTextButtonFont (button, 24), 12.0f, true },
        { look->getComboBoxFont (box), 12.0f, false },
        { look->getPopupMenuFont(), 13.0f, false },
        { textBox->getFont(), 12.0f, false },
    };

    for (const auto& c : cases)
    {
        // The family name is only what the font asks for; the typeface name below shows which face
        // it resolves to.
        EXPECT_EQ (c.font.getTypefaceName(), ui::uiFontFamily);
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height);
        EXPECT_EQ (c.font.isBold(), c.bold);
        EXPECT_EQ (c.font.getTypefacePtr()->getName(), "Noto Sans");
    }

    EXPECT_EQ (textBox->findColour (juce::Label::textColourId), paletteText);
    // Fully transparent, so no frame is drawn around the value text.
    EXPECT_EQ (textBox->findColour (juce::Label::outlineColourId).getARGB(), 0u);
}
