/*
 * Builds one panel of knobs, sliders, combo boxes, buttons and labels in many states, paints it to
 * an image in several themes and saves the images for a person to look at. A second test does the
 * same for two knobs, enlarged. The automatic checks are few: that each image was saved and, for
 * the panel, that two pixels have the theme's colours. The order matters throughout: the theme is
 * set first, then the look is made, then the components that borrow it.
 */
#include "tests/editor/GuiTestSupport.h"

#include "ui/Canvas.h"
#include "ui/Look.h"
#include "ui/MidiComboBox.h"
#include "ui/PanelBox.h"
#include "ui/ParameterControl.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"

namespace
{
// Every themed widget in its states on one panel, for looking at in the screenshots.
class WidgetGallery : public ui::Canvas
{
public:
    // The look is kept by reference, so it must outlive the gallery.
    WidgetGallery (VornProcessor& processor, ui::Look& lookToUse) : look (lookToUse)
    {
        setLookAndFeel (&look);
        setSize (560, 360);

        // Runs at each paint and not here, so it reads the palette and the positions of the two
        // buttons as they are then, although the buttons get their bounds further down.
        setOnPaint ([this] (juce::Graphics& g)
        {
            g.fillAll (paletteBackground);
            drawPanelBox (g, 10, 10, 540, 340);

            // Button backgrounds in the states that need a mouse: highlighted and down.
            for (auto* b : { &highlighted, &down })
            {
                // Undoes the move of the origin after each button. Without it the second button
                // would be drawn at 300 + 420 = 720 across, outside the 560 wide panel.
                juce::Graphics::ScopedSaveState state (g);
                g.setOrigin (b->getPosition());
                look.drawButtonBackground (g, *b, {}, b == &highlighted, b == &down);
                look.drawButtonText (g, *b, b == &highlighted, b == &down);
            }
        });

        // The first four knobs go through the four pairs of mapped and learning; the long caption
        // shows what happens to text wider than its 78 pixel control.
        const struct { int index; const char* caption; const juce::Colour* accent; float offset; bool mapped, learning; } knobs[] = {
            { 290, "CUTOFF", &paletteAccent1, 3000.0f, false, false },
            { 291, "RESONANCE", &paletteAccent2, 0.0f, true, false },
            { 24, "SUSTAIN", &paletteAccent3, -0.3f, false, true },
            { 22, "A VERY LONG CAPTION FOR ATTACK", &paletteAccent4, 0.0f, true, true },
            { 43, "OUTPUT", &paletteAccent1, 0.0f, false, false },
            { 6, "SEMITONES", &paletteAccent2, 6.0f, false, false },
        };

        // Knobs are 78 wide and 86 apart, which leaves gaps of 8. The sixth starts at 24 + 5 * 86
        // = 454 and ends at 532, inside the panel box's right edge at 550.
        int x = 24;
        for (const auto& k : knobs)
        {
            // The array owns the control; adding it as a child below only borrows the pointer.
            auto* control = controls.add (new ParameterControl (processor, k.index, k.caption, *k.accent, false));
            control->dial().setModulationOffset (k.offset);
            control->dial().setMidiState (k.mapped, k.learning);
            control->setBounds (x, 24, 78, 80);
            addAndMakeVisible (control);
            x += 86;
        }

        const struct { int index; const char* caption; int w, h; float offset; } sliders[] = {
            { 76, "GLIDE", 240, 27, 0.0f },
            { 33, "", 200, 32, 0.4f },
            { 49, "MACRO 1", 280, 27, 0.2f },
        };

        // Rows start at 120, 160 and 200, so the tallest slider, 32 high, still leaves 8 pixels
        // below it.
        int y = 120;
        for (const auto& s : sliders)
        {
            auto* control = controls.add (new ParameterControl (processor, s.index, s.caption, paletteAccent1, true));
            control->dial().setModulationOffset (s.offset);
            control->setBounds (24, y, s.w, s.h);
            addAndMakeVisible (control);
            y += 40;
        }

        for (int i = 0; i < 3; ++i)
        {
            auto* box = boxes.add (new ui::MidiComboBox());
            box->addItemList ({ "Low pass 12", "Low pass 24", "Band pass", "Notch" }, 1);
            // Item ids start at 1, so ids 2, 3 and 4 select "Low pass 24", "Band pass" and
            // "Notch".
            box->setSelectedId (2 + i, juce::dontSendNotification);
            box->setMidiState (i == 1, i == 2);
            box->setBounds (330, 120 + 36 * i, 190, 27);
            addAndMakeVisible (box);
        }
        // Needs the loop above to have added all three boxes. The colour is computed once, here,
        // so it stays that of the theme in force at construction.
        boxes[2]->setColour (juce::ComboBox::backgroundColourId, paletteAccent2.withAlpha (0.25f));

        save.setButtonText ("Save patch");
        favourites.setButtonText ("Favorites");
        favourites.setToggleState (true, juce::dontSendNotification);
        highlighted.setButtonText ("Highlighted");
        down.setButtonText ("Pressed");
        save.setBounds (24, 262, 110, 26);
        highlighted.setBounds (300, 262, 110, 26);
        down.setBounds (420, 262, 110, 26);
        // These two buttons are never added as children, so they inherit no look from the gallery
        // and are given it directly. The paint callback draws them instead.
        highlighted.setLookAndFeel (&look);
        down.setLookAndFeel (&look);
        favourites.setBounds (150, 262, 110, 26);
        addAndMakeVisible (save);
        addAndMakeVisible (favourites);

        status.setText ("Patch loaded. Segoe UI resolves to the bundled face.", juce::dontSendNotification);
        status.setFont (makeUiFont (12.0f, juce::Font::plain));
        status.setBounds (24, 300, 400, 20);
        addAndMakeVisible (status);

        warped.setButtonText ("Warped");
        warped.setToggleState (true, juce::dontSendNotification);
        warped.setBounds (430, 300, 100, 20);
        addAndMakeVisible (warped);
    }

    // Takes the look away from the three components that were handed it, while they still exist,
    // since a look must have no users left when it is deleted.
    ~WidgetGallery() override
    {
        highlighted.setLookAndFeel (nullptr);
        down.setLookAndFeel (nullptr);
        setLookAndFeel (nullptr);
    }

    ui::Look& look;
    juce::OwnedArray<ParameterControl> controls;
    juce::OwnedArray<ui::MidiComboBox> boxes;
    juce::TextButton save, favourites, highlighted, down;
    juce::Label status;
    juce::ToggleButton warped;
};

// The framework makes a new fixture for each test, so parameter values set in one do not reach the
// other.
class WidgetGalleryTest : public guitest::GuiTest
{
protected:
    VornProcessor processor;
};
} // namespace

TEST_F (WidgetGalleryTest, ScreenshotsInDarkAndLightThemes)
{
    // Values are in the normalised range 0 to 1, not in the parameter's own unit.
    processor.parameters.getParameter ("filter1Cutoff")->setValueNotifyingHost (0.6f);
    processor.parameters.getParameter ("sustain")->setValueNotifyingHost (0.55f);
    processor.parameters.getParameter ("glide")->setValueNotifyingHost (0.3f);

    const struct { int theme, accent; float scale; const char* name; } shots[] = {
        { 0, 0, 1.0f, "gallery-dark-original" },
        { 0, 0, 1.25f, "gallery-dark-original-125" },
        { 3, 1, 1.0f, "gallery-dark-graphite-neon" },
        { 1, 0, 1.0f, "gallery-light-white" },
        { 7, 3, 1.25f, "gallery-light-sand-sunset-125" },
    };

    for (const auto& s : shots)
    {
        // Comes before the gallery, whose constructor reads the accent colours. The last argument
        // keeps the theme from being written to the user's file.
        setUiTheme (s.theme, s.accent, false);
        ui::Look look;
        WidgetGallery gallery (processor, look);
        const auto image = guitest::paintToImage (gallery, s.scale);
        const auto file = guitest::saveScreenshot (image, s.name);

        EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
        // The page background shows in the corner; the panel box inside it.
        EXPECT_EQ (guitest::pixel (image, 2, 2), paletteBackground);
        // The point (300, 345) lies below the lowest widget, which ends at 320, and above the
        // box's bottom edge at 350. At scale 1.25 it becomes (375, 431).
        EXPECT_EQ (guitest::pixel (image, juce::roundToInt (300 * s.scale), juce::roundToInt (345 * s.scale)), palettePanel);
    }
}

// A close-up of two knobs with modulation rings at three times the size.
TEST_F (WidgetGalleryTest, KnobCloseUp)
{
    ui::Look look;
    ui::Canvas page;
    page.setLookAndFeel (&look);
    page.setOnPaint ([] (juce::Graphics& g) { g.fillAll (palettePanel); });
    // Two knobs of 78 with margins of 8 make 8 + 78 + 8 + 78 + 8 = 180 across, and 8 + 80 + 8 = 96
    // down.
    page.setSize (180, 96);

    ParameterControl tune (processor, 6, "SEMITONES", paletteAccent2, false);
    ParameterControl cutoff (processor, 290, "CUTOFF", paletteAccent1, false);
    // One knob gets a positive offset and the other a negative one, so the picture shows rings for
    // both signs.
    tune.dial().setModulationOffset (6.0f);
    tune.dial().setMidiState (true, false);
    cutoff.dial().setModulationOffset (-800.0f);
    cutoff.dial().setMidiState (false, true);
    tune.setBounds (8, 8, 78, 80);
    cutoff.setBounds (94, 8, 78, 80);
    page.addAndMakeVisible (tune);
    page.addAndMakeVisible (cutoff);

    const auto image = guitest::paintToImage (page, 3.0f);
    EXPECT_TRUE (guitest::saveScreenshot (image, "knobs-closeup-dark").existsAsFile());
    page.setLookAndFeel (nullptr);
}
