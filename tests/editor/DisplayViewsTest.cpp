// The output meter, the spectrum view and the envelope views as components: what they take from the
// processor, their keys and clicks, and what they draw.
#include "tests/editor/EditorTestSupport.h"

#include "editor/EnvelopeView.h"
#include "editor/OutputMeter.h"
#include "editor/SpectrumView.h"

namespace
{
using edittest::EditorTest;

// Drives the meter, spectrum and envelope components directly and compares their state or painted
// pixels with what was put into the processor. Levels, clip flags and queued samples travel
// through the processor's shared members, which the views read and, for the clip flags and the
// sample queue, also empty. Time is stepped by hand through tickAt, timerCallback or an editor
// tick, so results do not wait on a running timer. The spectrum tests depend on order: a view must
// exist before audio is processed, since its construction switches the analysis on and discards
// what was queued.
TEST_F (EditorTest, MeterClipLatchesUntilResetAndTheResetClearsTheProcessorFlags)
{
    processor->peakLevels[0].store (0.5f);
    processor->clipFlags.store (3);
    OutputMeter meter (*processor);
    meter.setBounds (0, 0, 109, 51);
    EXPECT_EQ (processor->clipFlags.load(), 0); // stale values taken at construction
    EXPECT_EQ (processor->peakLevels[0].load(), 0.0f);
    EXPECT_EQ (meter.getTitle(), "Stereo output level");
    EXPECT_TRUE (meter.getWantsKeyboardFocus());
    EXPECT_TRUE (meter.isTimerRunning());

    // A made-up clock in milliseconds, advanced 33 for each tick and carried on through the resets
    // below, so the meter sees time moving forward at an even pace.
    double now = 1000.0;
    // Full scale on the second channel is 20 * log10 (1.0) = 0 dB, hence the readout "0.0"; the
    // flag value 2 is bit 1, the same channel.
    processor->peakLevels[1].store (1.0f);
    processor->clipFlags.store (2);
    meter.tickAt (now += 33.0);
    EXPECT_EQ (meter.getBallistics().getClipLatched(), 2);
    EXPECT_EQ (meter.getBallistics().readoutText(), "0.0");
    for (int k = 0; k < 10; ++k)
        meter.tickAt (now += 33.0);
    EXPECT_EQ (meter.getBallistics().getClipLatched(), 2); // latched without new clips

    // Each way to reset is wrapped as a function returning bool, so that one loop can test them
    // alike. mouseDown returns nothing, so the click reports true itself, while the keys return
    // whether they were consumed.
    struct Reset { const char* name; std::function<bool()> act; };
    const Reset resets[] = {
        { "click", [&] { meter.mouseDown (guitest::mouseEvent (meter, { 5.0f, 5.0f }, guitest::leftButton(), { 5.0f, 5.0f })); return true; } },
        { "return", [&] { return meter.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); } },
        { "space", [&] { return meter.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)); } },
    };
    for (const auto& r : resets)
    {
        processor->clipFlags.store (1);
        meter.tickAt (now += 33.0);
        processor->clipFlags.store (1); // a clip published since the last tick is dropped by the reset too
        // Proves the latch was set before the reset; without this a reset that did nothing could
        // still pass the check for zero.
        ASSERT_NE (meter.getBallistics().getClipLatched(), 0) << r.name;
        EXPECT_TRUE (r.act()) << r.name;
        EXPECT_EQ (meter.getBallistics().getClipLatched(), 0) << r.name;
        EXPECT_EQ (processor->clipFlags.load(), 0) << r.name;
        // The reset also drops the peak hold of the second channel to its present level, so the
        // old 0 dB peak does not linger.
        EXPECT_EQ (meter.getBallistics().getHold (1), meter.getBallistics().getLevel (1)) << r.name;
    }
    EXPECT_FALSE (meter.keyPressed (juce::KeyPress ('x')));
}

TEST_F (EditorTest, SpectrumViewFeedsForItsLifeAndExpandsByClicksAndKeys)
{
    // Samples queued before the view exists are thrown away.
    int s1, n1, s2, n2;
    // Marks 100 samples as written without storing audio, since the count alone matters here. The
    // free space may wrap round the end of the ring, so the two block sizes are added.
    processor->analyzerFifo.prepareToWrite (100, s1, n1, s2, n2);
    processor->analyzerFifo.finishedWrite (n1 + n2);
    {
        // The inner scope ends the view's life before the last check, which needs its destructor
        // to have run.
        SpectrumView view (*processor);
        EXPECT_TRUE (processor->analysisEnabled.load());
        EXPECT_EQ (processor->analyzerFifo.getNumReady(), 0);
        EXPECT_TRUE (view.isTimerRunning());
        EXPECT_FALSE (view.closeButton().isVisible());
        int changes = 0;
        view.setOnExpandChanged ([&] { ++changes; });
        view.setBounds (0, 0, 1380, 940);
        EXPECT_EQ (view.closeButton().getBounds(), juce::Rectangle<int> (1220, 158, 88, 30));

        EXPECT_FALSE (view.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); // compact: not consumed
        auto press = [&view] (float x, float y) { view.mouseDown (guitest::mouseEvent (view, { x, y }, guitest::leftButton(), { x, y })); };
        // While compact, a click anywhere in the view expands it; this same point would lie
        // outside the box once expanded.
        press (10.0f, 10.0f);
        EXPECT_TRUE (view.isExpanded());
        EXPECT_TRUE (view.closeButton().isVisible());
        struct Click { float x, y; bool staysOpen; };
        // The first two points are inside opposite corners of the expanded box and the third is in
        // its middle. The last pair pins the right edge: x = 1329 is still inside, x = 1330 is
        // outside and collapses the view.
        for (const auto& c : { Click { 250.0f, 140.0f, true }, Click { 1329.0f, 819.0f, true }, Click { 700.0f, 500.0f, true },
                               Click { 1330.0f, 500.0f, false } })
        {
            // Opened anew for each case, so that a click which collapsed the view cannot affect
            // the next one.
            view.setExpanded (true);
            press (c.x, c.y);
            EXPECT_EQ (view.isExpanded(), c.staysOpen) << c.x << "," << c.y;
        }
        view.setExpanded (true);
        EXPECT_TRUE (view.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_FALSE (view.isExpanded());
        EXPECT_TRUE (view.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
        EXPECT_TRUE (view.isExpanded());
        EXPECT_TRUE (view.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_FALSE (view.isExpanded());
        EXPECT_FALSE (view.keyPressed (juce::KeyPress ('k')));
        view.setExpanded (true);
        // triggerClick posts its click as a message, so the view collapses during pumpMessages and
        // not in this call.
        view.closeButton().triggerClick();
        guitest::pumpMessages();
        EXPECT_FALSE (view.isExpanded());
        // The steps above flip the state eight times, so a count of ten relies on notifications
        // beyond the flips, such as from the loop's four setExpanded (true) calls on a view
        // already open.
        EXPECT_GE (changes, 10);
    }
    EXPECT_FALSE (processor->analysisEnabled.load());
}

TEST_F (EditorTest, ExpandedSpectrumCoversThePageAndCollapses)
{
    auto& e = openEditor();
    e.setSize (1380, 940);
    auto& view = e.page().footer().spectrum();
    // Copied before the click, as the same component is resized to cover the page and must later
    // return to exactly this place.
    const auto compact = view.getBounds();
    view.mouseDown (guitest::mouseEvent (view, { 4.0f, 4.0f }, guitest::leftButton(), { 4.0f, 4.0f }));
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (0, 0, 1380, 940));
    EXPECT_EQ (e.pageCanvas().getIndexOfChildComponent (&view), e.pageCanvas().getNumChildComponents() - 1); // in front
    view.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (view.getBounds(), compact);
}

TEST_F (EditorTest, SpectrumViewShowsANotePlaying)
{
    // Built before the blocks run: its construction enables the analysis and empties the queue, so
    // a later view would find nothing to analyse.
    SpectrumView view (*processor);
    view.setBounds (0, 0, 126, 51);
    processor->setPlayConfigDetails (0, 2, 44100.0, 512);
    processor->prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 110), 0);
    for (int b = 0; b < 12; ++b)
    {
        processor->processBlock (buffer, midi);
        // Cleared after the first block, or the same note-on would be sent again in each of the
        // twelve blocks.
        midi.clear();
    }
    view.analyseQueue(); // 6144 samples waiting: a full analysis
    EXPECT_EQ (view.getAnalysis().getLastSampleRate(), 44100.0);
    const auto& levels = view.getAnalysis().getLevels();
    // Bin 0 holds the constant offset of the signal, not a pitch, so the search starts at bin 1.
    const auto loudest = std::max_element (levels.begin() + 1, levels.end());
    EXPECT_GT (*loudest, -40.0f);
    // The loudest bin lies near the note's harmonics (440 Hz and above).
    EXPECT_GE ((loudest - levels.begin()) * 44100.0 / 4096.0, 400.0);
    processor->releaseResources();
}

TEST_F (EditorTest, MeterAndSpectrumRestInSilenceAndTheTickWakesThemOnSound)
{
    auto& e = openEditor();
    auto& meter = e.page().footer().meter();
    auto& spectrum = e.page().footer().spectrum();
    processor->setPlayConfigDetails (0, 2, 44100.0, 512);
    processor->prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // Sends whatever is in midi with the first block and silence after it. The buffer is cleared
    // each time so that the last output does not go back in as input.
    auto play = [&] (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            processor->processBlock (buffer, midi);
            midi.clear();
        }
    };

    // Silent blocks: both views take a step, find nothing to show and stop their timers; the tick
    // keeps the silence flowing out of the queue without waking them.
    play (12);
    // Called directly, so each view takes exactly one step here without waiting for its timer.
    meter.timerCallback();
    spectrum.timerCallback();
    EXPECT_FALSE (meter.isTimerRunning());
    EXPECT_FALSE (spectrum.isTimerRunning());
    play (4);
    edittest::tickEditor (e);
    EXPECT_FALSE (meter.isTimerRunning());
    EXPECT_FALSE (spectrum.isTimerRunning());
    // The spectrum's timer is stopped, so it is the editor's tick that emptied the 4 * 512 = 2048
    // samples.
    EXPECT_EQ (processor->analyzerFifo.getNumReady(), 0);

    // A note: the next tick wakes both, and they show it at once.
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 110), 0);
    play (12);
    edittest::tickEditor (e);
    EXPECT_TRUE (meter.isTimerRunning());
    EXPECT_TRUE (spectrum.isTimerRunning());
    EXPECT_GT (meter.getBallistics().getLevel (0), vorn::MeterBallistics::floorDb);
    EXPECT_FALSE (spectrum.getAnalysis().isAtRest());
    processor->releaseResources();
}

TEST_F (EditorTest, EnvelopeViewsDrawTheirCurveAndLevel)
{
    // Takes a value in the parameter's own units; setValueNotifyingHost expects the 0 to 1 range,
    // hence the conversion.
    auto set = [this] (int index, float value)
    {
        auto* p = processor->parameterObjects[(size_t) index];
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    };
    set (26, 0.2f); // mod attack
    set (28, 0.0f); // sustain 0
    EnvelopeView view (*processor, 26, paletteAccent3);
    view.setBounds (0, 0, 300, 110);
    processor->envelopeDisplayLevels[0].store (0.5f);

    const auto image = guitest::paintOnBackground (view, palettePanel);
    // The level bar: half the plot width, two pixels high at the bottom.
    const auto plot = vorn::envelopePlotArea (view.getLocalBounds());
    // Row 108 of 110, the upper of the bar's two rows.
    const int barY = view.getHeight() - 2;
    auto barColour = paletteAccent3.withAlpha (0.5f);
    // The bar is painted half transparent, so the pixel to expect is the accent blended over the
    // panel colour, not the accent itself.
    const auto expected = palettePanel.overlaidWith (barColour);
    EXPECT_TRUE (guitest::isInk (image.getPixelAt ((int) plot.getX() + 5, barY), expected, 12));
    // With a level of 0.5 the bar ends at half the plot width; samples at 45% and 60% enclose that
    // end without depending on the exact pixel.
    EXPECT_TRUE (guitest::isInk (image.getPixelAt ((int) (plot.getX() + plot.getWidth() * 0.45f), barY), expected, 12));
    EXPECT_FALSE (guitest::isInk (image.getPixelAt ((int) (plot.getX() + plot.getWidth() * 0.6f), barY), expected, 12));

    // The amplitude envelope has no level bar.
    EnvelopeView amp (*processor, 22, paletteAccent1);
    // The same size as the first view, so that its plot area and bar row can be used again here.
    amp.setBounds (0, 0, 300, 110);
    const auto ampImage = guitest::paintOnBackground (amp, palettePanel);
    EXPECT_TRUE (guitest::isInk (ampImage.getPixelAt ((int) plot.getX() + 5, barY), palettePanel, 2));

    // The curve parameters follow no common offset from the envelope's first index (257, 247 and
    // 191 here), so each pair is checked on its own.
    EXPECT_EQ (EnvelopeView::curveParameterFor (22), 279);
    EXPECT_EQ (EnvelopeView::curveParameterFor (26), 273);
    EXPECT_EQ (EnvelopeView::curveParameterFor (85), 276);
}

} // namespace
