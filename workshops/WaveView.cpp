/*
 * Reads the state of the source a wave view shows and turns edits into installs on that source's
 * edit session. Oscillator layers take their bank from the processor by atomic load and derive the
 * selected frame from the scan parameter; motion layers work on 32-value tables. A bank edit
 * builds a new copy and goes through commitBank, which completes the mip levels, installs, moves
 * the scan parameter and reports, in that order. The sessions live behind a shared pointer, so
 * that views given the same one work on one history.
 */
#include "workshops/WaveView.h"

#include "engine/VornProcessor.h"
#include "engine/banks/BuiltInShapes.h"
#include "engine/parameters/ParameterCode.h"
#include "workshops/AnimatePlan.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace
{
constexpr int seqStepsParameter = vorn::param::seqSteps;

// The order is what editSession indexes by: oscillator layer k sits at k, motion layer -k - 1 at
// k, so layers -1..-4 take places 0..3. The sign of the layer alone decides the kind.
std::shared_ptr<WaveEditSessions> makeSessions (VornProcessor& p, int layer)
{
    auto sessions = std::make_shared<WaveEditSessions>();
    const int sources = layer < 0 ? 4 : 6;
    for (int k = 0; k < sources; ++k)
        sessions->emplace_back (p, layer < 0 ? -k - 1 : k);
    return sessions;
}
} // namespace

WaveView::WaveView (VornProcessor& p, int layer) : WaveView (p, layer, makeSessions (p, layer)) {}

// The sessions must be of the same kind as the layer, because editSession finds them by position
// and does not check which source they edit.
WaveView::WaveView (VornProcessor& p, int layer, std::shared_ptr<WaveEditSessions> shared)
    : processor (p), layerIndex (layer), sessions (std::move (shared))
{
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
}

WaveView::~WaveView() = default;

juce::Rectangle<float> WaveView::getDrawingArea() const
{
    auto area = getLocalBounds().toFloat();
    // The strip kept free below the drawing area is 19 pixels high for an oscillator and 13 for a
    // motion source; paint puts the position marker there. An oscillator view of 200 x 100 pixels
    // gets an area at (12, 27) of 176 x 54.
    const float bottom = 9.0f + (isMotionLayer() ? 4.0f : 10.0f);
    const float x = area.getX() + 12.0f;
    const float y = area.getY() + 27.0f;
    const float w = std::max (0.0f, area.getWidth() - 24.0f);
    const float h = std::max (0.0f, area.getHeight() - 27.0f - bottom);
    return { x, y, w, h };
}

float WaveView::scanValue() const
{
    if (isMotionLayer() || layerIndex > 5)
        return 0.0f;
    return processor.rawParameters[(size_t) vorn::oscillatorScanParameter (layerIndex)]->load();
}

int WaveView::getFrameCount() const
{
    if (isMotionLayer() || layerIndex > 5)
        return 0;
    // The atomic load takes a share of the bank, so it stays alive while it is read even when
    // another bank is installed meanwhile.
    const auto bank = std::atomic_load (&processor.banks[(size_t) layerIndex]);
    return bank != nullptr ? bank->framesInUse() : 0;
}

int WaveView::getSelectedFrame() const
{
    const int frames = getFrameCount();
    if (frames <= 0)
        return 0;
    // Rounds to the nearest frame: with 5 frames a scan value of 0.6 gives 2.4 and frame 2, 0.63
    // gives 2.52 and frame 3.
    const int frame = (int) std::lround ((float) (frames - 1) * scanValue());
    return std::clamp (frame, 0, frames - 1);
}

void WaveView::setSelectedFrame (int frame)
{
    if (isMotionLayer())
        return;
    const int frames = getFrameCount();
    const int f = std::clamp (frame, 0, std::max (frames - 1, 0));
    // The inverse of getSelectedFrame: frame 2 of 5 becomes 0.5, which reads back as frame 2. The
    // divisor is at least 1, so a bank of one frame gives 0 instead of a division by zero.
    processor.setParameterViaHost (vorn::oscillatorScanParameter (layerIndex), (float) f / (float) std::max (frames - 1, 1));
    repaint();
}

bool WaveView::isContourMode() const
{
    // The layer test comes first, so that readContour is asked only for indices 0-2.
    return isLfoLayer() && processor.readContour (-layerIndex - 1).enabled;
}

int WaveView::getSequenceCellCount() const
{
    return vorn::parameterCode (processor.rawParameters[seqStepsParameter]->load(), 1, 32);
}

WaveEditSession& WaveView::editSession (int layer)
{
    return (*sessions)[(size_t) std::clamp (layer >= 0 ? layer : -layer - 1, 0, (int) sessions->size() - 1)];
}

WaveEditSession& WaveView::currentSession()
{
    return editSession (layerIndex);
}

const WaveEditSession& WaveView::currentSession() const
{
    // The cast only reuses the lookup; callers still get a const session.
    return const_cast<WaveView&> (*this).editSession (layerIndex);
}

void WaveView::reportStatus (const juce::String& text)
{
    if (onStatus)
        onStatus (text);
}

void WaveView::setShowWarped (bool warped)
{
    showWarped = warped;
    repaint();
}

void WaveView::showEdit (const juce::String& status)
{
    reportStatus (status);
    repaint();
}

void WaveView::commitBank (std::shared_ptr<vorn::Bank> bank, int frame, const juce::String& status)
{
    // The order matters. The mip levels are built while the bank is still private to this call,
    // since the session takes it as const. The frame is selected after the install because
    // setSelectedFrame clamps to the installed bank: a frame appended to 4 has index 4, which the
    // old bank would cut to 3. The bank must not be null.
    bank->rebuildMipLevels (false);
    currentSession().install (std::move (bank));
    setSelectedFrame (frame);
    showEdit (status);
}

void WaveView::undoWaveEdit()
{
    // A refused undo reports nothing and leaves the view as it is.
    if (currentSession().undo())
        showEdit ("Wave edit undone.");
}

void WaveView::redoWaveEdit()
{
    if (currentSession().redo())
        showEdit ("Wave edit restored.");
}

bool WaveView::canUndo() const
{
    return currentSession().canUndo();
}

bool WaveView::canRedo() const
{
    return currentSession().canRedo();
}

bool WaveView::commitImportedBank (int slot, std::shared_ptr<const vorn::Bank> bank, const juce::String& status)
{
    // A motion view is refused because its sessions belong to motion sources; a slot number would
    // pick one of those histories.
    if (isMotionLayer() || slot < 0 || slot > 5 || bank == nullptr)
        return false;
    // The history of the imported slot, whichever oscillator the view shows now.
    editSession (slot).install (std::move (bank));
    showEdit (status);
    return true;
}

bool WaveView::loadShape (int shape)
{
    if (isContourMode())
    {
        reportStatus ("Use Expand and convert to drawing before loading a drawing shape.");
        return false;
    }
    // An install during a stroke would replace the source the stroke captured, and its release
    // would then be cancelled.
    if (shape < 0 || shape >= vorn::numBuiltInShapes || strokeActive)
        return false;

    if (isMotionLayer())
    {
        // The sequencer fits one period of the shape into its cells and repeats it over the rest
        // of the table: with 8 cells, step 9 takes the shape at 1/8. An LFO spreads one period
        // over all 32 steps.
        const int d = layerIndex == -4 ? getSequenceCellCount() : 32;
        vorn::StepTable values {};
        for (int k = 0; k < 32; ++k)
            values[(size_t) k] = vorn::shapeValue (shape, (double) (k % d) / (double) d, true);
        currentSession().install (values);
        showEdit ("Motion shape loaded. Draw to customise; Undo to restore.");
        return true;
    }

    const auto current = std::atomic_load (&processor.banks[(size_t) layerIndex]);
    if (current == nullptr)
        return false;
    // The installed bank is shared and const, so the edit works on a copy that also carries the
    // other frames over.
    auto copy = std::make_shared<vorn::Bank> (*current);
    const int frame = getSelectedFrame();

    // The shape passes through a bank of its own, so that the rebuild with true works on this
    // frame alone. Only the finished frame is copied over; commitBank later rebuilds the whole
    // copy with false.
    auto scratch = std::make_shared<vorn::Bank>();
    scratch->frameCount = 1;
    for (int i = 0; i < vorn::Bank::frameSize; ++i)
        scratch->frames[0][(size_t) i] = vorn::shapeValue (shape, (double) i / (double) vorn::Bank::frameSize, false);
    scratch->rebuildMipLevels (true);
    copy->frames[(size_t) frame] = scratch->frames[0];

    commitBank (std::move (copy), frame, "Shape loaded into selected frame. Other frames preserved.");
    return true;
}
