#include "workshops/WaveView.h"

#include "engine/VornProcessor.h"
#include "engine/banks/BuiltInShapes.h"
#include "engine/parameters/ParameterCode.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace
{
constexpr int seqStepsParameter = 89;
}

WaveView::WaveView (VornProcessor& p, int layer) : processor (p), layerIndex (layer)
{
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
}

WaveView::~WaveView() = default;

juce::Rectangle<float> WaveView::getDrawingArea() const
{
    auto area = getLocalBounds().toFloat();
    const float bottom = 9.0f + (isMotionLayer() ? 4.0f : 10.0f);
    const float x = area.getX() + 12.0f;
    const float y = area.getY() + 27.0f;
    const float w = std::max (0.0f, area.getWidth() - 24.0f);
    const float h = std::max (0.0f, area.getHeight() - 27.0f - bottom);
    return { x, y, w, h };
}

int WaveView::scanParameter() const noexcept
{
    return layerIndex < 2 ? 8 * layerIndex : 9 * layerIndex + 79;
}

float WaveView::scanValue() const
{
    if (isMotionLayer() || layerIndex > 5)
        return 0.0f;
    return processor.rawParameters[(size_t) scanParameter()]->load();
}

void WaveView::setScanValue (float value)
{
    processor.setParameterViaHost (scanParameter(), value);
}

int WaveView::getFrameCount() const
{
    if (isMotionLayer() || layerIndex > 5)
        return 0;
    const auto bank = std::atomic_load (&processor.banks[(size_t) layerIndex]);
    return bank != nullptr ? bank->framesInUse() : 0;
}

int WaveView::getSelectedFrame() const
{
    const int frames = getFrameCount();
    if (frames <= 0)
        return 0;
    const int frame = (int) std::lround ((float) (frames - 1) * scanValue());
    return std::clamp (frame, 0, frames - 1);
}

void WaveView::setSelectedFrame (int frame)
{
    if (isMotionLayer())
        return;
    const int frames = getFrameCount();
    const int f = std::clamp (frame, 0, std::max (frames - 1, 0));
    setScanValue ((float) f / (float) std::max (frames - 1, 1));
    repaint();
}

bool WaveView::isContourMode() const
{
    return isLfoLayer() && processor.readContour (-layerIndex - 1).enabled;
}

int WaveView::getSequenceCellCount() const
{
    return vorn::parameterCode (processor.rawParameters[seqStepsParameter]->load(), 1, 32);
}

WaveEditHistory& WaveView::currentHistory()
{
    return history[(size_t) std::clamp (layerIndex >= 0 ? layerIndex : -layerIndex - 1, 0, 5)];
}

const WaveEditHistory& WaveView::currentHistory() const
{
    return history[(size_t) std::clamp (layerIndex >= 0 ? layerIndex : -layerIndex - 1, 0, 5)];
}

WaveEditSource WaveView::captureSource() const
{
    WaveEditSource s;
    if (isMotionLayer())
        s.table = std::atomic_load (&processor.tables[(size_t) std::clamp (-layerIndex - 1, 0, 3)]);
    else
        s.bank = std::atomic_load (&processor.banks[(size_t) std::clamp (layerIndex, 0, 5)]);
    return s;
}

WaveEditSnapshot WaveView::captureSnapshot() const
{
    WaveEditSnapshot s;
    const auto source = captureSource();
    s.table = source.table;
    if (source.bank != nullptr)
    {
        s.bank = vorn::framesOfBank (*source.bank);
        s.scanValue = scanValue();
    }
    return s;
}

bool WaveView::isSourceUnchanged (const WaveEditSource& source) const
{
    if (isContourMode())
        return false;
    const auto current = captureSource();
    if (isMotionLayer())
        return source.table != nullptr && source.table == current.table;
    return source.bank != nullptr && source.bank == current.bank;
}

void WaveView::pushUndoSnapshot()
{
    auto& h = currentHistory();
    if (! isSourceUnchanged (h.lastPublished))
    {
        h.undoList.clear();
        h.redoList.clear();
    }
    h.undoList.push_back (captureSnapshot());
    if ((int) h.undoList.size() > WaveEditHistory::maxSteps)
        h.undoList.erase (h.undoList.begin());
    h.redoList.clear();
}

void WaveView::reportStatus (const juce::String& text)
{
    if (onStatus)
        onStatus (text);
}

void WaveView::publishEdit (const juce::String& status)
{
    currentHistory().lastPublished = captureSource();
    reportStatus (status);
    repaint();
}

void WaveView::commitBank (std::shared_ptr<vorn::Bank> bank, int frame, const juce::String& status)
{
    pushUndoSnapshot();
    bank->rebuildMipLevels (false);
    processor.installBank (layerIndex, std::move (bank));
    setSelectedFrame (frame);
    publishEdit (status);
}

void WaveView::applySnapshot (const WaveEditSnapshot& s)
{
    if (isMotionLayer())
    {
        if (s.table != nullptr)
            processor.installTable (*s.table, -layerIndex - 1);
        return;
    }
    if (s.bank.frames.empty())
        return;
    processor.installBank (layerIndex, vorn::bankFromFrames (s.bank));
    setScanValue (s.scanValue);
}

void WaveView::undoWaveEdit()
{
    auto& h = currentHistory();
    if (h.undoList.empty() || ! isSourceUnchanged (h.lastPublished))
        return;
    const auto entry = h.undoList.back();
    h.undoList.pop_back();
    h.redoList.push_back (captureSnapshot());
    applySnapshot (entry);
    publishEdit ("Wave edit undone.");
}

void WaveView::redoWaveEdit()
{
    auto& h = currentHistory();
    if (h.redoList.empty() || ! isSourceUnchanged (h.lastPublished))
        return;
    const auto entry = h.redoList.back();
    h.redoList.pop_back();
    h.undoList.push_back (captureSnapshot());
    applySnapshot (entry);
    publishEdit ("Wave edit restored.");
}

bool WaveView::canUndo() const
{
    const auto& h = currentHistory();
    return ! h.undoList.empty() && isSourceUnchanged (h.lastPublished);
}

bool WaveView::canRedo() const
{
    const auto& h = currentHistory();
    return ! h.redoList.empty() && isSourceUnchanged (h.lastPublished);
}

bool WaveView::commitImportedBank (int slot, std::shared_ptr<const vorn::Bank> bank, const juce::String& status)
{
    if (isMotionLayer() || slot < 0 || slot > 5 || bank == nullptr)
        return false;
    // The history of the imported slot, whichever oscillator the view shows now.
    const int shown = std::exchange (layerIndex, slot);
    pushUndoSnapshot();
    processor.installBank (slot, std::move (bank));
    publishEdit (status);
    layerIndex = shown;
    return true;
}

bool WaveView::loadShape (int shape)
{
    if (isContourMode())
    {
        reportStatus ("Use Expand and convert to drawing before loading a drawing shape.");
        return false;
    }
    if (shape < 0 || shape >= vorn::numBuiltInShapes || strokeActive)
        return false;

    if (isMotionLayer())
    {
        const int d = layerIndex == -4 ? getSequenceCellCount() : 32;
        vorn::StepTable values {};
        for (int k = 0; k < 32; ++k)
            values[(size_t) k] = vorn::shapeValue (shape, (double) (k % d) / (double) d, true);
        pushUndoSnapshot();
        processor.installTable (values, -layerIndex - 1);
        publishEdit ("Motion shape loaded. Draw to customise; Undo to restore.");
        return true;
    }

    const auto current = std::atomic_load (&processor.banks[(size_t) layerIndex]);
    if (current == nullptr)
        return false;
    auto copy = std::make_shared<vorn::Bank> (*current);
    const int frame = getSelectedFrame();

    auto scratch = std::make_shared<vorn::Bank>();
    scratch->frameCount = 1;
    for (int i = 0; i < vorn::Bank::frameSize; ++i)
        scratch->frames[0][(size_t) i] = vorn::shapeValue (shape, (double) i / (double) vorn::Bank::frameSize, false);
    scratch->rebuildMipLevels (true);
    copy->frames[(size_t) frame] = scratch->frames[0];

    commitBank (std::move (copy), frame, "Shape loaded into selected frame. Other frames preserved.");
    return true;
}
