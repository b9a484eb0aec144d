// Drawing on the real wave view with mouse events sent through its window's peer: the committed
// bank or table, one undo step, what a note then sounds like, and the refusals and cancels.
#include "tests/workshops/PeerMouse.h"

#include "engine/VornProcessor.h"
#include "tests/workshops/WaveTestSupport.h"
#include "workshops/WaveView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int seqStepsIndex = 89;

using wavetest::bankOf;
using wavetest::tableOf;

using wavetest::setPlain;

// Independent of the view: the point of an 872 x 338 oscillator view (area 12, 27, 848, 292) for
// a phase (0-1 across the area) and a value (-1..1, full scale at 0.44 of the height).
juce::Point<float> oscPoint (double phase, double value)
{
    return { (float) (12.0 + 848.0 * phase), (float) (27.0 + 146.0 - 292.0 * 0.44 * value) };
}

std::vector<float> renderNote (VornProcessor& p)
{
    p.prepareToPlay (48000.0, 512);
    std::vector<float> out;
    for (int block = 0; block < 8; ++block)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
        p.processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
    }
    return out;
}

struct DrawingFixture : ::testing::Test
{
    VornProcessor p;
    std::vector<juce::String> statuses;

    void watch (WaveView& v)
    {
        v.setStatusCallback ([this] (const juce::String& s) { statuses.push_back (s); });
    }
};

TEST_F (DrawingFixture, AnOscillatorStrokeReplacesOneCleanedFrameIsOneUndoStepAndIsHeard)
{
    WaveView view (p, 0);
    watch (view);
    view.setBounds (0, 0, 872, 338);
    guitest::PeerMouse mouse (view);
    ASSERT_TRUE (mouse.hasPeer());

    // Select frame 2 of the 4-frame default bank.
    const auto before = bankOf (p, 0);
    ASSERT_EQ (before->frameCount, 4);
    setPlain (p, 0, 2.0f / 3.0f);
    const int revision = p.stateRevision.load();

    // Press at a quarter at +0.5, drag to a half at -0.5.
    mouse.stroke ({ oscPoint (0.25, 0.5), oscPoint (0.5, -0.5) });

    // Expected: frame 2 with samples 255-511 on the line from 0.5 to -0.5, then cleaned.
    auto expected = std::make_shared<vorn::Bank> (*before);
    auto scratch = std::make_shared<vorn::Bank>();
    scratch->frameCount = 1;
    scratch->frames[0] = before->frames[2];
    for (int i = 255; i <= 511; ++i)
        scratch->frames[0][(size_t) i] = 0.5f + (-0.5f - 0.5f) * (float) (i - 255) / 256.0f;
    scratch->rebuildMipLevels (true);
    expected->frames[2] = scratch->frames[0];
    expected->mipLevels[2] = scratch->mipLevels[0];

    const auto after = bankOf (p, 0);
    ASSERT_NE (after, before);
    EXPECT_EQ (after->frameCount, 4);
    for (int f = 0; f < vorn::Bank::maxFrames; ++f)
    {
        for (int i = 0; i < vorn::Bank::frameSize; ++i)
            ASSERT_NEAR (after->frames[(size_t) f][(size_t) i], expected->frames[(size_t) f][(size_t) i], 2.0e-6f) << f << " " << i;
        if (f != 2)
        {
            EXPECT_EQ (after->frames[(size_t) f], before->frames[(size_t) f]) << f;
            EXPECT_EQ (after->mipLevels[(size_t) f], before->mipLevels[(size_t) f]) << f;
        }
    }
    EXPECT_EQ (p.stateRevision.load(), revision + 1);
    EXPECT_FLOAT_EQ (p.rawParameters[0]->load(), 2.0f / 3.0f); // a stroke never moves the scan
    EXPECT_EQ (view.editSession (0).undoSteps().size(), 1u);
    EXPECT_TRUE (view.canUndo());
    ASSERT_FALSE (statuses.empty());
    EXPECT_EQ (statuses.back(), "Drawing updated. Undo / redo available in Expand.");
    EXPECT_FALSE (view.isStrokeActive());

    // Heard: a note matches, sample for sample, a processor given the committed bank directly, and
    // differs from the bank before the stroke.
    VornProcessor direct, untouched;
    direct.installBank (0, std::make_shared<vorn::Bank> (*after));
    for (auto* q : { &direct, &untouched })
        setPlain (*q, 0, 2.0f / 3.0f);
    const auto heard = renderNote (p);
    const auto reference = renderNote (direct);
    const auto old = renderNote (untouched);
    ASSERT_EQ (heard.size(), reference.size());
    EXPECT_EQ (heard, reference);
    double difference = 0.0;
    for (size_t i = 0; i < heard.size(); ++i)
        difference = std::max (difference, (double) std::abs (heard[i] - old[i]));
    EXPECT_GT (difference, 1.0e-3);

    // Undo restores the frames, with the scan value.
    view.undoWaveEdit();
    EXPECT_EQ (bankOf (p, 0)->frames, before->frames);
}

TEST_F (DrawingFixture, APressWithoutMovementWritesOnePoint)
{
    WaveView view (p, 0);
    view.setBounds (0, 0, 872, 338);
    guitest::PeerMouse mouse (view);
    const auto before = bankOf (p, 0);
    mouse.stroke ({ oscPoint (0.5, 0.9) });

    auto scratch = std::make_shared<vorn::Bank>();
    scratch->frameCount = 1;
    scratch->frames[0] = before->frames[0];
    scratch->frames[0][511] = 0.9f;
    scratch->rebuildMipLevels (true);
    const auto after = bankOf (p, 0);
    ASSERT_NE (after, before);
    for (int i = 0; i < vorn::Bank::frameSize; ++i)
        ASSERT_NEAR (after->frames[0][(size_t) i], scratch->frames[0][(size_t) i], 2.0e-6f) << i;
    EXPECT_EQ (view.editSession (0).undoSteps().size(), 1u);
}

TEST_F (DrawingFixture, LfoAndSequencerStrokesInstallTables)
{
    // LFO 2 in a 202 x 101 view (area 12, 27, 178, 61): from the left edge on the centre line to
    // beyond the right edge above the top: entries 0..31 rise in a line from 0 to 1.
    {
        WaveView lfo (p, -2);
        watch (lfo);
        lfo.setBounds (0, 0, 202, 101);
        guitest::PeerMouse mouse (lfo);
        mouse.stroke ({ { 12.0f, 27.0f + 30.5f }, { 400.0f, -30.0f } });
        const auto t = *tableOf (p, 1);
        for (int k = 0; k < 32; ++k)
            EXPECT_NEAR (t[(size_t) k], (float) k / 31.0f, 1.0e-6f) << k;
        EXPECT_EQ (lfo.editSession (-2).undoSteps().size(), 1u);
    }

    // Sequencer with 16 steps: 16 equal cells; a stroke across the whole width at -0.5 sets entries
    // 0-15 and leaves 16-31 as they were.
    {
        setPlain (p, seqStepsIndex, 16.0f);
        vorn::StepTable marked {};
        for (int k = 0; k < 32; ++k)
            marked[(size_t) k] = 0.01f * (float) k;
        p.installTable (marked, 3);

        WaveView seq (p, -4);
        seq.setBounds (0, 0, 278, 101);
        guitest::PeerMouse mouse (seq);
        const float y = 27.0f + 30.5f + 61.0f * 0.44f * 0.5f;
        mouse.stroke ({ { 12.5f, y }, { 12.0f + 254.0f * 0.5f, y }, { 265.9f, y } });
        const auto t = *tableOf (p, 3);
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR (t[(size_t) k], -0.5f, 1.0e-6f) << k;
        for (int k = 16; k < 32; ++k)
            EXPECT_EQ (t[(size_t) k], marked[(size_t) k]) << k;
    }
}

TEST_F (DrawingFixture, RefusalsAndCancelsInstallNothing)
{
    struct Case
    {
        const char* name;
        int layer;
        std::function<void (WaveView&)> duringStroke;  // runs between the press and the release
        bool contourOn;
        juce::ModifierKeys button;
        juce::Point<float> press;
        const char* status;  // nullptr: nothing reported
    };
    const auto centre = oscPoint (0.5, 0.3);
    const Case cases[] = {
        { "LFO in contour mode", -1, nullptr, true, juce::ModifierKeys::leftButtonModifier, centre,
          "Use Expand to edit breakpoints or explicitly convert to drawing." },
        { "right button", 0, nullptr, false, juce::ModifierKeys::rightButtonModifier, centre, nullptr },
        { "press in the label strip", 0, nullptr, false, juce::ModifierKeys::leftButtonModifier, { 300.0f, 10.0f }, nullptr },
        { "layer switched during the stroke", 0, [] (WaveView& v) { v.showLayer (1); }, false,
          juce::ModifierKeys::leftButtonModifier, centre, "Drawing cancelled because the source changed." },
        { "bank installed by someone else", 0,
          [] (WaveView& v) { v.getProcessor().installBank (0, std::make_shared<vorn::Bank> (*bankOf (v.getProcessor(), 0))); }, false,
          juce::ModifierKeys::leftButtonModifier, centre, "Drawing cancelled because the source changed." },
        { "contour enabled during an LFO stroke", -1,
          [] (WaveView& v) { auto c = v.getProcessor().readContour (0); c.enabled = true; v.getProcessor().setContour (0, c); }, false,
          juce::ModifierKeys::leftButtonModifier, centre, "Drawing cancelled because the source changed." },
    };

    for (const auto& c : cases)
    {
        VornProcessor q;
        if (c.contourOn)
        {
            auto contour = q.readContour (0);
            contour.enabled = true;
            q.setContour (0, contour);
        }
        WaveView view (q, c.layer);
        std::vector<juce::String> seen;
        view.setStatusCallback ([&seen] (const juce::String& s) { seen.push_back (s); });
        view.setBounds (0, 0, 872, 338);
        guitest::PeerMouse mouse (view);

        mouse.send (c.press, {});
        mouse.send (c.press, c.button);
        mouse.send (c.press + juce::Point<float> (40.0f, 20.0f), c.button);
        if (c.duringStroke)
            c.duringStroke (view);
        const auto bank = std::atomic_load (&q.banks[0]);
        const auto table = std::atomic_load (&q.tables[0]);
        const int revision = q.stateRevision.load();
        mouse.send (c.press + juce::Point<float> (40.0f, 20.0f), {});

        EXPECT_EQ (std::atomic_load (&q.banks[0]), bank) << c.name;
        EXPECT_EQ (std::atomic_load (&q.tables[0]), table) << c.name;
        EXPECT_EQ (q.stateRevision.load(), revision) << c.name;
        EXPECT_FALSE (view.isStrokeActive()) << c.name;
        EXPECT_FALSE (view.holdsStrokeCapture()) << c.name;
        for (int layer = -4; layer <= 5; ++layer)
            EXPECT_TRUE (view.editSession (layer).undoSteps().empty()) << c.name;
        if (c.status == nullptr)
            EXPECT_TRUE (seen.empty()) << c.name;
        else
        {
            ASSERT_FALSE (seen.empty()) << c.name;
            EXPECT_EQ (seen.back(), c.status) << c.name;
        }
    }
}

} // namespace
