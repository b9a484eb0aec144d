// Screenshots of every source's workshop page over the real editor while a voice plays (so the
// playhead shows), saved beside the test program ("screenshots") to be looked at.
#include "tests/editor/EditorTestSupport.h"

#include "ModulationWorkshopTestSupport.h"

#include "editor/CanvasScale.h"
#include "workshops/ModulationWorkshop.h"
#include "workshops/StarterLibrary.h"

namespace
{
using edittest::EditorTest;
using namespace vorn::param;

// Plays one held note on a freshly prepared processor. Forty blocks of 256 samples are 10240
// samples, about 0.21 s at 48 kHz, which puts the playhead some way into the graph. No note-off
// follows, so the note is still down when the page is painted.
void playNote (VornProcessor& processor)
{
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    for (int block = 0; block < 40; ++block)
    {
        processor.processBlock (buffer, midi);
        // Without this the note-on would be sent again with each of the 40 blocks.
        midi.clear();
    }
}

// One page to photograph. All pages share one processor, so what setUp changes for one page is
// still in place for the later ones; header is the connections text the page must then show.
struct Page
{
    const char* name;
    int source;
    std::function<void (VornProcessor&)> setUp;
    const char* header;
};

TEST_F (EditorTest, ModulationWorkshopScreenshots)
{
    const Page pages[] = {
        { "lfo1-breakpoints", 0, [] (VornProcessor& p)
          {
              p.setContour (0, makeStarterSnapshot (0, 3).contour);
              // Route sources are not numbered like pages: route source 1 belongs to page 0.
              p.connectRoute (1, filter1Cutoff); // a second row beside route 1
          }, "CONNECTED KNOBS" },
        { "lfo2-drawing", 1, [] (VornProcessor&) {}, "NO CONNECTIONS YET" },
        { "lfo3-stepped-pulse", 2, [] (VornProcessor& p)
          {
              // Drawing and contour come from the same snapshot, so the table and the breakpoints
              // belong to each other.
              const auto s = makeStarterSnapshot (2, 2);
              p.installTable (s.drawing, 2);
              p.setContour (2, s.contour);
          }, "NO CONNECTIONS YET" },
        { "sequencer", 3, [] (VornProcessor& p)
          {
              modworktest::automate (p, seqSteps, 8.0f);
              p.installTable (makeStarterSnapshot (3, 3).drawing, 3);
              // Each lane gets a visible pattern: gates rise from 0.3 to 1.0, chances fall from
              // 1.0 to 0.44, and steps 1, 4 and 7 are tied.
              for (int i = 0; i < 8; ++i)
              {
                  modworktest::automate (p, seqGate1 + i, 0.3f + 0.1f * (float) i);
                  modworktest::automate (p, seqChance1 + i, 1.0f - 0.08f * (float) i);
                  modworktest::automate (p, seqTie1 + i, i % 3 == 0 ? 1.0f : 0.0f);
              }
          }, "NO CONNECTIONS YET" },
        { "mod-envelope1-loop", 4, [] (VornProcessor& p)
          {
              modworktest::automate (p, env1Loop, 1.0f);
              modworktest::automate (p, env1LoopStart, 0.2f);
              modworktest::automate (p, env1LoopEnd, 0.8f);
              modworktest::automate (p, modAttack, 0.4f);
              modworktest::automate (p, modDecay, 0.8f);
              modworktest::automate (p, modSustain, 0.4f);
          }, "CONNECTED KNOBS" },
        { "mod-envelope2-loop", 5, [] (VornProcessor& p)
          {
              modworktest::automate (p, env2Loop, 1.0f);
              modworktest::automate (p, env2LoopStart, 0.1f);
              modworktest::automate (p, env2LoopEnd, 0.6f);
              modworktest::automate (p, mod2Sustain, 0.5f);
          }, "NO CONNECTIONS YET" },
        { "amp-envelope", 6, [] (VornProcessor&) {}, "Amplitude controls the voice" },
    };

    auto& e = openEditor();
    const auto size = vorn::page::windowSizeForScale (100);
    e.setSize (size.x, size.y);

    for (const auto& page : pages)
    {
        SCOPED_TRACE (page.name);
        page.setUp (*processor);
        playNote (*processor);
        processor->keyboardLink.updateDisplay(); // as the editor's tick shows the host's notes
        // With no sounding voice there would be no playhead to photograph, so the test stops here.
        ASSERT_GT (processor->activeVoiceCount.load(), 0);

        e.overlays().openModulationWorkshop (page.source);
        auto* w = e.overlays().modulationWorkshop();
        ASSERT_NE (w, nullptr);
        // Refreshes by hand, so the picture does not depend on a timer having fired.
        w->refresh();

        ASSERT_NE (w->findChildWithID ("modulationGraph"), nullptr);
        EXPECT_EQ (w->findChildWithID ("modulationGraph")->getBounds(), juce::Rectangle<int> (250, 180, 790, 400));
        ASSERT_NE (guitest::findById<juce::Label> (*w, "modulationConnections"), nullptr);
        EXPECT_EQ (guitest::findById<juce::Label> (*w, "modulationConnections")->getText(), page.header);

        const auto image = guitest::paintToImage (e);
        guitest::saveScreenshot (image, "modulation-workshop-" + juce::String (page.name));

        // A point 4 units inside the graph's top left corner, (254, 184) on the page. The canvas
        // transform turns it into window pixels, which is what the image is indexed by.
        float x = 250.0f + 4.0f, y = 180.0f + 4.0f;
        e.pageCanvas().getTransform().transformPoint (x, y);
        EXPECT_TRUE (guitest::isInk (image.getPixelAt ((int) x, (int) y), paletteBackground, 3));

        // Ends what playNote() prepared, before the next page prepares the processor again.
        processor->releaseResources();
    }
}
} // namespace
