// Screenshots of the two panels, the expanded spectrum with a note playing, the output meter at
// several levels and with CLIP, and the envelope views, in a dark and a light theme. They are saved
// beside the test program ("screenshots") to be looked at; the checks only make sure each shows
// something of its own.
#include "tests/editor/EditorTestSupport.h"
#include "tests/engine/SetPlainParameter.h"

#include "ui/ThemeFile.h"

namespace
{
using edittest::EditorTest;

using edittest::firstLightTheme;

using vorn::testing::setPlain;

void playNote (VornProcessor& p, int blocks)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 110), 0);
    for (int b = 0; b < blocks; ++b)
    {
        p.processBlock (buffer, midi);
        midi.clear();
    }
}

TEST_F (EditorTest, PanelAndDisplayScreenshots)
{
    processor->setPlayConfigDetails (0, 2, 44100.0, 512);
    processor->prepareToPlay (44100.0, 512);
    setPlain (*processor, vorn::param::sustain, 0.6f);
    setPlain (*processor, vorn::param::ampAttackCurve, 1.0f);
    setPlain (*processor, vorn::param::ampReleaseCurve, -1.0f);
    setPlain (*processor, vorn::param::modDecay, 0.8f);
    setPlain (*processor, vorn::param::env1DecayCurve, 0.6f);
    auto& e = openEditor();
    e.setSize (1380, 940);

    double now = juce::Time::getMillisecondCounterHiRes(); // the meter's clock, moved by hand
    for (const bool light : { false, true })
    {
        setUiTheme (light ? firstLightTheme() : 0, light ? 2 : 0, false);
        const juce::String theme = light ? "-light" : "-dark";

        e.overlays().showPage (vorn::page::Overlay::filterFxPage);
        e.page().filterFxPanel()->connectSelected();
        auto page = guitest::paintToImage (e);
        guitest::saveScreenshot (page, "panel-filter-fx" + theme);
        EXPECT_TRUE (guitest::isInk (page.getPixelAt (240, 100), paletteBackground, 3)); // the panel's fill
        e.overlays().showPage (vorn::page::Overlay::unisonPage);
        const auto unison = guitest::paintToImage (e);
        guitest::saveScreenshot (unison, "panel-unison-over-filter-fx" + theme);
        // The unison page dims everything around its box.
        const auto under = page.getPixelAt (100, 300), dimmed = unison.getPixelAt (100, 300);
        EXPECT_LT (dimmed.getBrightness(), under.getBrightness() * 0.5f) << theme << " " << under.toDisplayString (true) << " " << dimmed.toDisplayString (true);
        e.page().reesePanel()->setVisible (false);
        e.page().filterFxPanel()->setVisible (false);

        // The expanded spectrum with a note playing.
        playNote (*processor, 14);
        processor->keyboardLink.updateDisplay(); // as the editor's tick shows the host's notes
        e.page().footer().spectrum().analyseQueue();
        e.page().footer().spectrum().setExpanded (true);
        page = guitest::paintToImage (e);
        guitest::saveScreenshot (page, "spectrum-expanded-note" + theme);
        e.page().footer().spectrum().setExpanded (false);
        guitest::saveScreenshot (guitest::paintToImage (e.page().footer().spectrum(), 4.0f), "spectrum-compact-note" + theme);

        // The meter at -20, -6 and -1 dB, then with CLIP; drawn four times larger.
        auto& meter = e.page().footer().meter();
        for (const float db : { -20.0f, -6.0f, -1.0f })
        {
            processor->peakLevels[0].store (0.0f);
            processor->peakLevels[1].store (0.0f);
            meter.resetMeter();
            meter.tickAt (now += 3000.0); // falls to the floor
            meter.resetMeter();
            processor->peakLevels[0].store (juce::Decibels::decibelsToGain (db));
            processor->peakLevels[1].store (juce::Decibels::decibelsToGain (db - 3.0f));
            meter.tickAt (now += 33.0);
            EXPECT_EQ (meter.getBallistics().readoutText(), juce::String (db, 1));
            guitest::saveScreenshot (guitest::paintToImage (meter, 4.0f), "meter" + juce::String ((int) db) + theme);
        }
        processor->peakLevels[0].store (1.2f);
        processor->clipFlags.store (1);
        meter.tickAt (now += 33.0);
        const auto clip = guitest::paintToImage (meter, 4.0f);
        guitest::saveScreenshot (clip, "meter-clip" + theme);
        meter.resetMeter();

        // The envelope views, four times larger.
        processor->envelopeDisplayLevels[0].store (0.65f);
        guitest::saveScreenshot (guitest::paintOnBackground (e.page().ampEnvelope().view(), palettePanel, 3.0f), "envelope-amp" + theme);
        guitest::saveScreenshot (guitest::paintOnBackground (e.page().modEnvelope().view(), palettePanel, 3.0f), "envelope-mod" + theme);
        guitest::saveScreenshot (guitest::paintToImage (e), "page-with-displays" + theme);
    }
    setUiTheme (0, 0, false);
    processor->releaseResources();
}

} // namespace
