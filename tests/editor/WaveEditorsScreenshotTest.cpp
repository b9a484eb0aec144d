// The wave editors inside the real editor, drawn into PNGs beside the test program: oscillator A
// warped and raw after a stroke, the motion view on the sequencer, the wave workshop on 4 frames and
// the morph builder after a Build; with a few decisive checks on each.
#include "tests/editor/EditorTestSupport.h"
#include "tests/engine/SetPlainParameter.h"
#include "tests/workshops/PeerMouse.h"

#include "engine/parameters/ParameterTable.h"

#include <atomic>

namespace
{
using edittest::EditorTest;
namespace param = vorn::param;

using vorn::testing::setPlain;

juce::Image crop (const juce::Image& image, juce::Rectangle<int> area)
{
    return image.getClippedImage (area).createCopy();
}

// Draws a two-bump stroke across a view of the editor, through the editor's window.
void strokeAcross (VornEditor& e, guitest::PeerMouse& mouse, WaveView& view)
{
    const auto area = view.getDrawingArea();
    auto at = [&] (float u, float v)
    {
        const juce::Point<float> local (area.getX() + area.getWidth() * u,
                                        area.getCentreY() - area.getHeight() * 0.44f * v);
        return e.getLocalPoint (&view, local);
    };
    mouse.stroke ({ at (0.02f, 0.0f), at (0.2f, 0.9f), at (0.35f, -0.2f), at (0.5f, 0.6f), at (0.7f, -0.9f), at (0.98f, 0.0f) });
}

TEST_F (EditorTest, WaveEditorScreenshots)
{
    auto& e = openEditor();
    e.stopTicking(); // ticked by hand, so that every button state and screenshot is the same in every run
    e.setSize (1380, 940);
    guitest::PeerMouse mouse (e);
    ASSERT_TRUE (mouse.hasPeer());

    // Oscillator A: a stroke, with bend, sync and fold set so that the warped curve differs.
    setPlain (*processor, param::aBend, 0.4f);
    setPlain (*processor, param::aSync, 2.0f);
    setPlain (*processor, param::aFold, 1.5f);
    const auto before = std::atomic_load (&processor->banks[0]);
    strokeAcross (e, mouse, e.page().oscillators().upperView());
    ASSERT_NE (std::atomic_load (&processor->banks[0]), before);
    EXPECT_EQ (e.page().oscillators().upperView().editSession (0).undoSteps().size(), 1u);
    EXPECT_EQ (e.page().footer().statusText(), "Drawing updated. Undo / redo available in Expand.");

    const auto waveArea = e.getLocalArea (&e.page().oscillators().upperView(), e.page().oscillators().upperView().getLocalBounds());
    const auto warped = crop (guitest::paintToImage (e), waveArea);
    guitest::saveScreenshot (warped, "wave-oscillator-a-warped");
    guitest::clickAndSettle (guitest::widgetById<juce::Button> (e, "warpedA"));
    ASSERT_FALSE (e.page().oscillators().upperView().showsWarped());
    const auto raw = crop (guitest::paintToImage (e), waveArea);
    guitest::saveScreenshot (raw, "wave-oscillator-a-raw");
    EXPECT_GT (guitest::countDifferentPixels (warped, raw, 8), 200);

    // The Undo button beside the view is enabled on the next tick and undoes the stroke.
    edittest::tickEditor (e);
    ASSERT_TRUE (guitest::widgetById<juce::Button> (e, "undoA").isEnabled());
    guitest::clickAndSettle (guitest::widgetById<juce::Button> (e, "undoA"));
    EXPECT_EQ (std::atomic_load (&processor->banks[0])->frames, before->frames);

    // The motion view on the sequencer, drawn.
    guitest::widgetById<juce::ComboBox> (e, "lfoSelect").setSelectedId (4, juce::sendNotificationSync);
    ASSERT_EQ (e.page().getPageState().lfoPage(), 3);
    e.resized();
    setPlain (*processor, param::seqSteps, 16.0f);
    strokeAcross (e, mouse, e.page().motion().view());
    const auto seqArea = e.getLocalArea (&e.page().motion().view(), e.page().motion().view().getLocalBounds());
    guitest::saveScreenshot (crop (guitest::paintToImage (e), seqArea), "wave-motion-sequencer");
    EXPECT_EQ (e.page().motion().view().editSession (-4).undoSteps().size(), 1u);

    // The wave workshop on the 4-frame default bank.
    guitest::clickAndSettle (guitest::widgetById<juce::Button> (e, "warpedA"));
    const auto page = guitest::paintToImage (e);
    guitest::clickAndSettle (guitest::widgetById<juce::Button> (e, "expandA"));
    ASSERT_NE (e.overlays().waveWorkshop(), nullptr);
    auto& workshop = *e.overlays().waveWorkshop();
    EXPECT_EQ (workshop.view().getBounds(), juce::Rectangle<int> (254, 352, 872, 338));
    EXPECT_EQ (workshop.view().showsWarped(), e.page().oscillators().upperView().showsWarped()); // the page view's preview mode
    EXPECT_EQ (workshop.frameBox().getText(), "Frame 1 / 4");
    strokeAcross (e, mouse, workshop.view());
    edittest::tickEditor (e);
    workshop.refreshControls(); // what its own timer does
    EXPECT_TRUE (workshop.undoButton().isEnabled());
    const auto shot = guitest::paintToImage (e);
    guitest::saveScreenshot (shot, "wave-workshop-4-frames");
    // The page beneath is dimmed by black at 0.7: a pixel outside the panel keeps 30 % of itself.
    const auto under = page.getPixelAt (120, 880), dimmed = shot.getPixelAt (120, 880);
    EXPECT_NEAR (dimmed.getRed(), under.getRed() * 0.3, 3.0);
    EXPECT_NEAR (dimmed.getGreen(), under.getGreen() * 0.3, 3.0);
    EXPECT_NEAR (dimmed.getBlue(), under.getBlue() * 0.3, 3.0);

    // The workshop's stroke is a step of the page view's history: one history per source.
    const auto steps = e.page().oscillators().upperView().editSession (0).undoSteps().size();
    workshop.doneButton().triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (e.overlays().waveWorkshop(), nullptr);
    EXPECT_TRUE (e.page().oscillators().upperView().isVisible());
    EXPECT_EQ (e.page().oscillators().upperView().getBounds(), juce::Rectangle<int> (242, 115, 537, 126));
    EXPECT_EQ (e.page().oscillators().upperView().editSession (0).undoSteps().size(), steps);
    EXPECT_EQ (steps, 1u); // the page's stroke was undone above: this is the workshop's

    // The morph builder after a Build.
    guitest::clickAndSettle (guitest::widgetById<juce::Button> (e, "morphA"));
    ASSERT_NE (e.overlays().morphPanel(), nullptr);
    auto& morph = *e.overlays().morphPanel();
    morph.startShapeBox().setSelectedId (3, juce::sendNotificationSync); // "Saw"
    morph.endShapeBox().setSelectedId (10, juce::sendNotificationSync);  // "Hollow"
    morph.countBox().setSelectedId (4, juce::sendNotificationSync);
    guitest::clickAndSettle (morph.buildButton());
    EXPECT_EQ (std::atomic_load (&processor->banks[0])->frameCount, 4 + 4);
    EXPECT_EQ (morph.buildButton().getButtonText(), "Build morph");
    guitest::saveScreenshot (guitest::paintToImage (e), "wave-morph-builder-built");
    morph.doneButton().triggerClick();
    guitest::pumpMessages();
    EXPECT_EQ (e.overlays().morphPanel(), nullptr);
    EXPECT_TRUE (e.page().oscillators().upperView().canUndo());
}

} // namespace
