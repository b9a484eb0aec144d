// The morph builder through its real controls: the range it opens on, the frame boxes, Build and
// its limits, the dirty mark, Animate's refusals and writes, Stop, and the keys.
#include "tests/editor/GuiTestSupport.h"
#include "tests/workshops/PeerMouse.h"

#include "engine/VornProcessor.h"
#include "tests/workshops/WaveTestSupport.h"
#include "engine/parameters/RoutingTable.h"
#include "workshops/MorphFrames.h"
#include "workshops/MorphPanel.h"
#include "workshops/MorphPosition.h"
#include "workshops/WaveView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using wavetest::bankOf;

using wavetest::setPlain;

// Installs a bank of n sines in a slot and puts that slot's scan on the wanted frame. Frame f
// holds harmonic f + 1 at peak 0.7, so no two frames are alike and a mixed-up index shows in a
// comparison. n must fit the bank's frame array, and selected must lie in 0..n-1.
void useBank (VornProcessor& p, int slot, int n, int selected)
{
    auto bank = std::make_shared<vorn::Bank>();
    bank->frameCount = n;
    for (int f = 0; f < n; ++f)
        for (int i = 0; i < vorn::Bank::frameSize; ++i)
            bank->frames[(size_t) f][(size_t) i] = 0.7f * (float) std::sin (6.283185307179586 * (f + 1) * i / 1024.0);
    // The mip levels are built from the frames, so this comes after the frames are filled and
    // before the bank is handed over; the pointer is moved away in the next call.
    bank->rebuildMipLevels (false);
    p.installBank (slot, std::move (bank));
    // The scan parameter is looked up through the routing table: slot 0 asks with (0, 0), slot 1
    // with (6, 0), slot 2 with (6, 1) and slot 3 with (6, 9).
    const int scan = vorn::routeTargetParameter (slot == 0 ? 0.0f : 6.0f, slot < 2 ? 0.0f : (float) (8 * slot - 15), 0, 0);
    // Frame index to scan value: frame 3 of 6 gives 3 / 5 = 0.6. With one frame the divisor is
    // held at 1, so the result is 0 and not a division by zero.
    setPlain (p, scan, (float) selected / (float) std::max (n - 1, 1));
}

// triggerClick posts the click as a message instead of running the handler at once. Without the
// pump the expectations after a click would look at the state before it.
void click (juce::Button& b)
{
    b.triggerClick();
    guitest::pumpMessages();
}

// Owns the processor, a view on it and a panel on the view. Each refers to the one before, so they
// have to go in the reverse order: panel, view, processor.
struct MorphFixture : guitest::GuiTest
{
    VornProcessor p;
    std::unique_ptr<WaveView> view;
    std::unique_ptr<MorphPanel> panel;

    // Starts afresh on the processor's present bank. The old panel is dropped first because
    // assigning the new view destroys the view which that panel still refers to.
    void open (int layer = 0)
    {
        panel.reset();
        view = std::make_unique<WaveView> (p, layer);
        panel = std::make_unique<MorphPanel> (*view);
        panel->setBounds (0, 0, 1380, 940);
    }

    juce::String message() const { return panel->messageLabel().getText(); }

    // The components go before the base class tears down its GUI environment, not later with the
    // fixture's members.
    void TearDown() override
    {
        panel.reset();
        view.reset();
        guitest::GuiTest::TearDown();
    }
};

TEST_F (MorphFixture, OpensOnTheSelectedFrameAndItsNeighbour)
{
    // Expected range as zero-based indices: the selected frame and the next one. The last frame
    // has no next one, so the range steps back (frame 4 of 5 gives 3-4), and a single frame is
    // both start and end.
    struct Case { const char* name; int frames, selected, start, end; };
    const Case cases[] = {
        { "one frame", 1, 0, 0, 0 },
        { "first of four", 4, 0, 0, 1 },
        { "middle of six", 6, 3, 3, 4 },
        { "last of five", 5, 4, 3, 4 },
    };
    for (const auto& c : cases)
    {
        // The bank and its scan are set before open(), since the range under test is the one the
        // new panel picks from them.
        useBank (p, 0, c.frames, c.selected);
        open();
        EXPECT_EQ (panel->rangeStart(), c.start) << c.name;
        EXPECT_EQ (panel->rangeEnd(), c.end) << c.name;
        EXPECT_EQ (panel->startFrameBox().getNumItems(), c.frames) << c.name;
        EXPECT_EQ (panel->startFrameBox().getText(), "Frame " + juce::String (c.start + 1)) << c.name;
        EXPECT_EQ (panel->endFrameBox().getText(), "Frame " + juce::String (c.end + 1)) << c.name;
        const auto bank = bankOf (p, 0);
        // Compared exactly: on opening, the endpoints hold the bank's samples as they are, peak
        // 0.7 included, with no normalising.
        EXPECT_EQ (panel->startEndpoint().getSamples(), bank->frames[(size_t) c.start]) << c.name;
        EXPECT_EQ (panel->endEndpoint().getSamples(), bank->frames[(size_t) c.end]) << c.name;
        EXPECT_EQ (message(), "Choose shapes or draw both waves, then Build morph. Play a note and move Morph Position.") << c.name;
    }

    // One frame: Animate answers that it needs two endpoint frames.
    useBank (p, 0, 1, 0);
    open();
    // The revision is taken after the setup, whose own writes could move it, so that equality
    // after the click speaks for the refusal alone.
    const int revision = p.stateRevision.load();
    click (panel->animateButton());
    EXPECT_EQ (message(), "Build at least two endpoint frames first.");
    EXPECT_EQ (p.stateRevision.load(), revision);
}

// A build turns the range into count + 2 frames, so the total is frames - range length + count + 2
// and may not exceed 16. The test walks the range and the count across that limit, then builds
// exactly at it and undoes the build.
TEST_F (MorphFixture, FrameBoxesKeepTheRangeInOrderAndBuildRespectsSixteenFrames)
{
    useBank (p, 0, 16, 4);
    open();
    EXPECT_EQ (panel->rangeStart(), 4);
    EXPECT_EQ (panel->rangeEnd(), 5);
    // Two neighbouring frames of 16 leave no room: Build disabled, the warning painted.
    EXPECT_FALSE (panel->buildButton().isEnabled());

    // An end frame below the start moves the start down with it.
    panel->endFrameBox().setSelectedId (3, juce::sendNotificationSync);
    // Box ids are one-based and the range is zero-based, so id 3 means frame 2. The end went from
    // 5 to 2, below the start at 4, and pulled the start to 2 as well.
    EXPECT_EQ (panel->rangeStart(), 2);
    EXPECT_EQ (panel->rangeEnd(), 2);
    EXPECT_EQ (panel->startFrameBox().getText(), "Frame 3");

    // A range of 8 frames (4..11) allows up to 6 intermediate frames; the count box follows.
    panel->startFrameBox().setSelectedId (5, juce::sendNotificationSync);
    panel->endFrameBox().setSelectedId (12, juce::sendNotificationSync);
    EXPECT_EQ (panel->rangeStart(), 4);
    EXPECT_EQ (panel->rangeEnd(), 11);
    // Six between is the largest count that fits here: 16 - 8 + 6 + 2 = 16. Seven gives 17, which
    // is why the next choice disables Build.
    panel->countBox().setSelectedId (6, juce::sendNotificationSync);
    EXPECT_TRUE (panel->buildButton().isEnabled());
    panel->countBox().setSelectedId (7, juce::sendNotificationSync);
    EXPECT_FALSE (panel->buildButton().isEnabled());

    // Build through the view's buildMorph: 16 frames, the range replaced, one undo step.
    panel->countBox().setSelectedId (6, juce::sendNotificationSync);
    panel->startEndpoint().loadShape (0);
    panel->endEndpoint().loadShape (2);
    // Holding the old bank keeps its frames for the comparisons after the build and the undo, and
    // makes the pointer test below prove that a new bank was installed.
    const auto before = bankOf (p, 0);
    click (panel->buildButton());
    const auto after = bankOf (p, 0);
    ASSERT_NE (after, before);
    EXPECT_EQ (after->frameCount, 16);
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ (after->frames[(size_t) f], before->frames[(size_t) f]) << f;
    // Eight frames were replaced by eight (start, six between, end), so the frames behind the
    // range keep their indices as well.
    for (int f = 12; f < 16; ++f)
        EXPECT_EQ (after->frames[(size_t) f], before->frames[(size_t) f]) << f;
    EXPECT_EQ (after->frames[4], panel->startEndpoint().getSamples());
    EXPECT_EQ (after->frames[11], panel->endEndpoint().getSamples());
    // Frame 7 is the third generated one after the start at 4, hence the fraction 3 / (6 + 1).
    // Style 1 without RMS matching is what the panel builds with when neither was touched.
    EXPECT_EQ (after->frames[7], vorn::generateMorphFrame (panel->startEndpoint().getSamples().data(), panel->endEndpoint().getSamples().data(),
                                                           3.0f / 7.0f, 1, false));
    EXPECT_EQ (panel->rangeEnd(), 11);
    EXPECT_EQ (view->getSelectedFrame(), 4);
    EXPECT_EQ (panel->buildButton().getButtonText(), "Build morph");
    EXPECT_EQ (message(), "Morph built. Hold a note and sweep Morph Position, or click Animate. Undo restores the previous table.");
    EXPECT_TRUE (panel->undoButton().isEnabled());

    // Undo (the panel's button) restores the table; the panel then reloads from it and says so.
    click (panel->undoButton());
    // The frames are compared, not the pointers: undo has to bring back the content, not
    // necessarily the same object.
    EXPECT_EQ (bankOf (p, 0)->frames, before->frames);
    EXPECT_EQ (message(), "Table changed: endpoints refreshed. Choose a range before building again.");
    EXPECT_TRUE (panel->redoButton().isEnabled());
}

TEST_F (MorphFixture, DrawingADraftMarksBuildDirtyUntilTheNextBuild)
{
    useBank (p, 0, 4, 0);
    open();
    panel->setVisible (true);
    EXPECT_EQ (panel->buildButton().getButtonText(), "Build morph");

    guitest::PeerMouse mouse (*panel);
    const auto origin = panel->startEndpoint().getBounds().getPosition().toFloat();
    // The stroke is given in the panel's coordinates, so the endpoint's position is added to the
    // points inside it.
    mouse.stroke ({ origin + juce::Point<float> (20.0f, 30.0f), origin + juce::Point<float> (200.0f, 150.0f) });
    EXPECT_TRUE (panel->settingsDirty());
    EXPECT_EQ (message(), "Endpoint draft changed. Click Build morph to hear it; Done discards unbuilt edits.");
    EXPECT_EQ (panel->buildButton().getButtonText(), "Build morph *");
    // The draft is normalised: no DC, peak at most 1.
    double mean = 0.0;
    for (float x : panel->startEndpoint().getSamples())
    {
        mean += x;
        EXPECT_LE (std::abs (x), 1.0f);
    }
    // The mean is summed in double over the 1024 float samples, which keeps the summing error well
    // below the tolerance.
    EXPECT_NEAR (mean / 1024.0, 0.0, 1.0e-6);

    // Animate refuses while drafts are unbuilt.
    click (panel->animateButton());
    EXPECT_EQ (message(), "Build your endpoint drafts first, then Animate.");

    click (panel->buildButton());
    EXPECT_EQ (panel->buildButton().getButtonText(), "Build morph");
    EXPECT_FALSE (panel->settingsDirty());
}

// Records the order of parameter writes and, at the first one, whether the LFO table was already new.
struct WriteRecorder : juce::AudioProcessorParameter::Listener
{
    VornProcessor& p;
    std::vector<int> order;
    std::shared_ptr<const vorn::StepTable> tableAtFirstWrite;
    int lfo = 0;

    WriteRecorder (VornProcessor& proc, int lfoSlot) : p (proc), lfo (lfoSlot)
    {
        // It listens to every parameter, so the recorded order is that of all writes and not just
        // of those the test expects.
        for (auto* parameter : p.parameterObjects)
            parameter->addListener (this);
    }
    ~WriteRecorder() override
    {
        // The processor outlives the recorder, so the recorder must take itself off every
        // parameter or later writes would call a dead listener.
        for (auto* parameter : p.parameterObjects)
            parameter->removeListener (this);
    }
    void parameterValueChanged (int index, float) override
    {
        // This has to be tested before the index is appended, because the empty list is what marks
        // the first write. The table is loaded atomically as it stands at that moment.
        if (order.empty())
            tableAtFirstWrite = std::atomic_load (&p.tables[(size_t) lfo]);
        order.push_back (index);
    }
    void parameterGestureChanged (int, bool) override {}
};

// Animate has to find a free LFO and an Off route, prepare the LFO, and switch the route on as its
// last write. The bank and the contour must be in place before open() and the click.
TEST_F (MorphFixture, AnimateWritesInOrderAndStopFollowsForeignChanges)
{
    useBank (p, 0, 4, 0);
    // LFO 1 drives route 1 at another target; its contour is enabled on LFO 2 (the free one).
    setPlain (p, vorn::routeParameters (0).source, 1.0f);
    // With another target, route 1 uses up LFO 1 but does not count as modulation of the position,
    // which would make Animate refuse.
    setPlain (p, vorn::routeParameters (0).mainTarget, 3.0f);
    auto contour = p.readContour (1);
    contour.count = 3;
    contour.points[1] = { 0.5f, 0.7f, 0.0f };
    contour.points[2] = { 1.0f, 0.0f, 0.0f };
    contour.enabled = true;
    p.setContour (1, contour);
    open();

    // The pointer keeps the old table alive, so its address cannot be reused and a differing
    // pointer later does mean a new table.
    const auto tableBefore = std::atomic_load (&p.tables[1]);
    WriteRecorder recorder (p, 1);
    click (panel->animateButton());

    // The first Off route of the default sound after route 1 takes the sweep.
    const int added = panel->animationRoute();
    ASSERT_GE (added, 1);
    // Each route between the first and the chosen one must be in use; a source of 0 there would
    // mean that an Off route had been skipped.
    for (int k = 1; k < added; ++k)
        EXPECT_NE (p.rawParameters[(size_t) vorn::routeParameters (k).source]->load(), 0.0f) << k;
    EXPECT_EQ (message(), "Animating with LFO 2 at 0.25 Hz, route " + juce::String (added + 1)
                              + ". Hold a note. Stop added route disables it.");
    EXPECT_EQ (panel->animationSource(), 5);
    // The sine table is in place before the first parameter write, and the route's source is last.
    ASSERT_FALSE (recorder.order.empty());
    EXPECT_NE (recorder.tableAtFirstWrite, tableBefore);
    // A source of 0 is Off, so writing the source last keeps the route silent until its other
    // values are set.
    EXPECT_EQ (recorder.order.back(), vorn::routeParameters (added).source);
    const auto table = *std::atomic_load (&p.tables[1]);
    for (int k = 0; k < 32; ++k)
        EXPECT_NEAR (table[(size_t) k], std::sin (6.283185307179586 * k / 32.0), 1.0e-6) << k;
    // The contour no longer replaces the sine: disabled, its points kept.
    const auto after = p.readContour (1);
    EXPECT_FALSE (after.enabled);
    EXPECT_EQ (after.count, 3);
    EXPECT_FLOAT_EQ (after.points[1].y, 0.7f);

    const auto r = vorn::routeParameters (added);
    // Range 0-1 of 4 frames covers scan 0 to 1/3. The scan is put in the middle, 1/6, and the
    // depth is half the span, also 1/6, so a sine of -1 to 1 can reach both ends.
    EXPECT_NEAR (p.rawParameters[(size_t) r.depth]->load(), 1.0f / 6.0f, 1.0e-5f);
    EXPECT_NEAR (p.rawParameters[0]->load(), 0.5f / 3.0f, 1.0e-5f);
    EXPECT_TRUE (panel->stopButton().isEnabled());

    // A change of the added route elsewhere disables Stop within one timer tick (12 Hz).
    setPlain (p, r.source, 6.0f);
    const auto start = juce::Time::getMillisecondCounter();
    while (panel->stopButton().isEnabled() && juce::Time::getMillisecondCounter() - start < 1000)
    {
        // The panel's timer is served by this thread's messages, so the loop has to pump between
        // its short sleeps. One tick at 12 Hz takes about 83 ms; the 250 ms limit leaves room for
        // a busy machine.
        juce::Thread::sleep (5);
        guitest::pumpMessages();
    }
    EXPECT_FALSE (panel->stopButton().isEnabled());
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 250u);
    EXPECT_EQ (panel->animationRoute(), -1);
}

TEST_F (MorphFixture, AnimateRefusalsChangeNothingAndStopDisablesOnlyItsRoute)
{
    struct Case { const char* name; std::function<void (VornProcessor&)> setup; const char* message; };
    const Case cases[] = {
        { "position modulated",
          [] (VornProcessor& q) { setPlain (q, vorn::routeParameters (0).source, 1.0f); setPlain (q, vorn::routeParameters (0).depth, 0.5f); },
          "Position already has active modulation. Adjust its existing Amount in the modulation matrix." },
        { "all three LFOs used",
          [] (VornProcessor& q)
          {
              // Sources 1, 5 and 6 are the three LFOs. The routes go to target 3 so that the
              // refusal comes from the lack of a free LFO and not from a modulated position.
              const float sources[] = { 1.0f, 5.0f, 6.0f };
              for (int k = 0; k < 3; ++k)
              {
                  setPlain (q, vorn::routeParameters (k).source, sources[k]);
                  setPlain (q, vorn::routeParameters (k).mainTarget, 3.0f);
              }
          },
          "Animate needs an unused LFO and an unmapped Off modulation slot. Existing assignments are preserved." },
    };
    for (const auto& c : cases)
    {
        panel.reset();
        view.reset();
        // A processor for each case keeps the assignments of one from reaching the next. It is
        // declared before the view and the panel, so it is destroyed after them.
        VornProcessor q;
        useBank (q, 0, 4, 0);
        c.setup (q);
        WaveView v (q, 0);
        MorphPanel m (v);
        std::vector<float> values;
        // Every raw value is noted after the setup and compared exactly afterwards, so a write to
        // any parameter during the refusal would show.
        for (auto* raw : q.rawParameters)
            values.push_back (raw->load());
        const int revision = q.stateRevision.load();
        m.animate();
        EXPECT_EQ (m.messageLabel().getText(), c.message) << c.name;
        EXPECT_EQ (q.stateRevision.load(), revision) << c.name;
        for (size_t i = 0; i < values.size(); ++i)
            ASSERT_EQ (q.rawParameters[i]->load(), values[i]) << c.name << " " << i;
        EXPECT_FALSE (m.stopButton().isEnabled()) << c.name;
    }

    // With depth 0 on the LFO 1 route, Animate goes ahead with LFO 2; Stop then sets its source Off.
    useBank (p, 0, 4, 1);
    setPlain (p, vorn::routeParameters (0).source, 1.0f);
    // Depth 0 is the whole difference from the refused case above, where 0.5 on the same route
    // counted as active modulation.
    setPlain (p, vorn::routeParameters (0).depth, 0.0f);
    open();
    panel->animate();
    ASSERT_EQ (panel->animationSource(), 5);
    // The parameters are looked up before Stop, because animationRoute() gives -1 once the panel
    // has no route of its own.
    const auto route = vorn::routeParameters (panel->animationRoute());
    click (panel->stopButton());
    EXPECT_EQ (p.rawParameters[(size_t) route.source]->load(), 0.0f);
    EXPECT_EQ (p.rawParameters[(size_t) vorn::routeParameters (0).source]->load(), 1.0f);
    EXPECT_EQ (message(), "Added animation route disabled. Other routes and LFO settings retained.");
    EXPECT_FALSE (panel->stopButton().isEnabled());
}

TEST (MorphPosition, MapsTheRangeOntoTheScanValueAndBack)
{
    // The position runs over frame indices: scan = (first + percent / 100 * (last - first)) /
    // (frames - 1). Halfway through 2-6 of 9 is index 4, and 4 / 8 = 0.5.
    struct Case { const char* name; int first, last, frames; double percent; float scan; };
    const Case cases[] = {
        { "start of 0-1 of 4", 0, 1, 4, 0.0, 0.0f },
        { "end of 0-1 of 4", 0, 1, 4, 100.0, 1.0f / 3.0f },
        { "middle of 2-6 of 9", 2, 6, 9, 50.0, 0.5f },
        { "quarter of 0-15 of 16", 0, 15, 16, 25.0, 0.25f },
        { "last two of 8", 6, 7, 8, 100.0, 1.0f },
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (vorn::morphPositionToScan (c.first, c.last, c.frames, c.percent), c.scan, 1.0e-6f) << c.name;
        EXPECT_NEAR (vorn::scanToMorphPosition (c.first, c.last, c.frames, c.scan), c.percent, 1.0e-4) << c.name;
    }

    // A scan outside the range shows the nearer end; a range of one frame shows 0.
    EXPECT_EQ (vorn::scanToMorphPosition (2, 3, 5, 0.0f), 0.0);
    // Scan 1 of 5 frames is index 4, past the end at 3, so it shows 100; scan 0 above is index 0,
    // before the start at 2.
    EXPECT_EQ (vorn::scanToMorphPosition (2, 3, 5, 1.0f), 100.0);
    EXPECT_EQ (vorn::scanToMorphPosition (0, 0, 1, 0.7f), 0.0);
    EXPECT_EQ (vorn::morphPositionToScan (0, 0, 1, 50.0), 0.0f); // one frame: scan 0
}

// Dragging the position slider is one host gesture however many moves it takes.
TEST_F (MorphFixture, APositionDragIsOneHostGesture)
{
    useBank (p, 0, 5, 1);
    open();
    ASSERT_EQ (panel->rangeStart(), 1);
    ASSERT_EQ (panel->rangeEnd(), 2);

    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        int begins = 0, ends = 0, changes = 0;
        bool openDuringChanges = true;
        // Exactly one gesture must be open at each change. The flag is only ever cleared, so one
        // change outside a gesture is enough to fail the test.
        void parameterValueChanged (int, float) override { ++changes; openDuringChanges &= begins == ends + 1; }
        void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }
    } counter;
    auto* scan = p.parameterObjects[0];
    scan->addListener (&counter);

    guitest::PeerMouse mouse (*panel);
    ASSERT_TRUE (mouse.hasPeer());
    const auto track = panel->positionSlider().getBounds().toFloat();
    const float y = track.getCentreY();
    mouse.stroke ({ { track.getX() + 40.0f, y }, { track.getX() + 120.0f, y }, { track.getX() + 200.0f, y },
                    { track.getX() + 300.0f, y }, { track.getX() + 420.0f, y } });
    // The counter is taken off before the checks, so that it counts the stroke and nothing else.
    scan->removeListener (&counter);

    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);
    EXPECT_GE (counter.changes, 4);
    EXPECT_TRUE (counter.openDuringChanges);
    // The scan follows the slider's position between frames 2 and 3 of 5.
    EXPECT_NEAR (p.rawParameters[0]->load(),
                 vorn::morphPositionToScan (1, 2, 5, panel->positionSlider().getValue()), 1.0e-5f);
    // Frame 1 of 5 already sat at position 0, so a drag that did nothing would pass the comparison
    // above; this rules that out.
    EXPECT_GT (panel->positionSlider().getValue(), 0.0);

    // A typed position is one gesture too; a text without a number is none and moves nothing.
    scan->addListener (&counter);
    // The slider's text box is a Label among its children, reached this way because the slider
    // does not hand it out.
    juce::Label* box = nullptr;
    for (auto* child : panel->positionSlider().getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;
    ASSERT_NE (box, nullptr);
    box->setText ("50", juce::sendNotificationSync);
    // Halfway between indices 1 and 2 of 5 frames is 1.5 / 4 = 0.375, and the text without a
    // number must leave it there.
    EXPECT_NEAR (p.rawParameters[0]->load(), vorn::morphPositionToScan (1, 2, 5, 50.0), 1.0e-5f);
    box->setText ("abc", juce::sendNotificationSync);
    EXPECT_NEAR (p.rawParameters[0]->load(), vorn::morphPositionToScan (1, 2, 5, 50.0), 1.0e-5f);
    scan->removeListener (&counter);
    // The counts go on from the drag: one gesture for the stroke, one for "50" and none for "abc".
    EXPECT_EQ (counter.begins, 2);
    EXPECT_EQ (counter.ends, 2);
}

// Runs on the second slot, so a build, undo or redo that reached for the first one would leave
// this frame count unchanged.
TEST_F (MorphFixture, UndoRedoAndDone)
{
    useBank (p, 1, 4, 0);
    open (1);
    int closes = 0;
    panel->setOnClose ([&closes] { ++closes; });
    panel->startEndpoint().loadShape (3);
    click (panel->buildButton());
    ASSERT_EQ (bankOf (p, 1)->frameCount, 7); // frames 0-1 became start, 3 generated, end; frames 2-3 follow

    panel->undo();
    EXPECT_EQ (bankOf (p, 1)->frameCount, 4);
    panel->redo();
    EXPECT_EQ (bankOf (p, 1)->frameCount, 7);

    click (panel->doneButton());
    EXPECT_EQ (closes, 1);
}

} // namespace
