// The editor's look: painting one knob, and a theme switch over a page-sized tree of widgets.
#include <JuceHeader.h>
#include <benchmark/benchmark.h>

#include "ui/ApplyTheme.h"
#include "ui/Look.h"
#include "ui/MidiComboBox.h"
#include "ui/Palette.h"
#include "ui/ParameterControl.h"
#include "ui/ThemeFile.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/ParameterPredicates.h"

namespace
{
// One rotary knob of the page's size (78 x 80) with a modulation ring and a MIDI dot, painted into
// an image at the interface scale given in percent.
void BM_PaintRotaryParameterControl (benchmark::State& state)
{
    const float scale = (float) state.range (0) / 100.0f;
    VornProcessor processor;
    ui::Look look;
    ParameterControl control (processor, vorn::param::filter1Cutoff, "CUTOFF", paletteAccent1, false);
    control.setLookAndFeel (&look);
    control.setBounds (0, 0, 78, 80);
    control.dial().setModulationOffset (2000.0f); // Hz
    control.dial().setMidiState (true, false);

    juce::Image image (juce::Image::ARGB, juce::roundToInt (78 * scale), juce::roundToInt (80 * scale), true);

    for (auto _ : state)
    {
        image.clear (image.getBounds());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        control.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (39, 40));
    }

    control.setLookAndFeel (nullptr);
}
BENCHMARK (BM_PaintRotaryParameterControl)->Arg (100)->Arg (125)->Unit (benchmark::kMicrosecond);

// A stand-in for the editor: a knob for every continuous parameter and a box for every stepped one
// (343 widgets), re-themed the way the editor does on every palette change.
class ThemedPage : public juce::Component, public ui::ThemeObserver
{
public:
    explicit ThemedPage (VornProcessor& processor)
    {
        setLookAndFeel (&look);
        setSize (1380, 940);

        for (int i = 0; i < vorn::parameterCount; ++i)
        {
            const int x = 10 + (i % 17) * 80, y = 10 + (i / 17) * 45;

            if (vorn::isSteppedParameter (i))
            {
                auto* box = boxes.add (new ui::MidiComboBox());
                box->addItemList ({ "Off", "On" }, 1);
                box->setColour (juce::ComboBox::backgroundColourId, paletteField);
                box->setBounds (x, y, 76, 24);
                addAndMakeVisible (box);
            }
            else
            {
                auto* control = controls.add (new ParameterControl (processor, i, "KNOB", paletteAccent2, false));
                control->setBounds (x, y, 78, 80);
                addAndMakeVisible (control);
            }
        }

        themeKey = makeThemeKey (currentTheme, currentAccent);
        themeObservers.add (this);
    }

    ~ThemedPage() override
    {
        themeObservers.remove (this);
        controls.clear();
        boxes.clear();
        setLookAndFeel (nullptr);
    }

    void themeChanged() override
    {
        const int key = makeThemeKey (currentTheme, currentAccent);
        if (key == themeKey)
            return;

        look.applyPalette();
        applyThemeToComponent (*this, themeKey);
        themeKey = key;
        sendLookAndFeelChange();
        repaint();
    }

    ui::Look look;
    juce::OwnedArray<ParameterControl> controls;
    juce::OwnedArray<ui::MidiComboBox> boxes;
    int themeKey = 0;
};

void BM_SetUiThemeOnAPageOfWidgets (benchmark::State& state)
{
    VornProcessor processor;
    setUiTheme (0, 0, false);
    ThemedPage page (processor);
    state.counters["widgets"] = (double) page.getNumChildComponents();

    int key = 0;
    for (auto _ : state)
    {
        key = (key + 1) % 48;
        setUiTheme (key % 8, key / 8, false);
    }

    setUiTheme (0, 0, false);
}
BENCHMARK (BM_SetUiThemeOnAPageOfWidgets)->Unit (benchmark::kMillisecond);
} // namespace
