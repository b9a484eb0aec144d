/*
 * Edits one oscillator bank or motion table in the processor and keeps its undo and redo steps.
 * Each install first stores a snapshot of the present state, then publishes the new data and
 * records the resulting shared object as installed. Undo and redo move snapshots between two
 * lists, and both refuse to run once the processor holds a different object from the recorded one.
 */
#include "workshops/WaveEditSession.h"

#include "engine/VornProcessor.h"
#include "workshops/AnimatePlan.h"

#include <algorithm>
#include <atomic>

WaveEditSession::WaveEditSession (VornProcessor& p, int sourceLayer) : processor (p), layer (sourceLayer) {}

WaveEditSource WaveEditSession::source() const
{
    WaveEditSource s;
    // Motion layers count down from -1: layer -1 reads table 0 and layer -4 reads table 3.
    if (isMotion())
        s.table = std::atomic_load (&processor.tables[(size_t) std::clamp (-layer - 1, 0, 3)]);
    else
        s.bank = std::atomic_load (&processor.banks[(size_t) std::clamp (layer, 0, 5)]);
    return s;
}

WaveEditSnapshot WaveEditSession::snapshot() const
{
    WaveEditSnapshot s;
    const auto now = source();
    s.table = now.table;
    if (now.bank != nullptr)
    {
        s.bank = vorn::framesOfBank (*now.bank);
        s.scanValue = processor.rawParameters[(size_t) vorn::oscillatorScanParameter (layer)]->load();
    }
    return s;
}

bool WaveEditSession::isCurrent() const
{
    // An LFO whose breakpoint contour is on is edited as breakpoints, not here.
    if (layer <= -1 && layer >= -3 && processor.readContour (-layer - 1).enabled)
        return false;
    const auto now = source();
    // Compares object identity, not content, so a replacement with equal data still counts as a
    // change. Before the first install nothing is recorded, and the result is false.
    if (isMotion())
        return installed.table != nullptr && installed.table == now.table;
    return installed.bank != nullptr && installed.bank == now.bank;
}

void WaveEditSession::rememberStep()
{
    // Older steps belong to a source that has since been replaced, so undoing into them would
    // overwrite the newer one.
    if (! isCurrent())
    {
        undoList.clear();
        redoList.clear();
    }
    // Must run before the new data is installed, as it captures the state that undo returns to.
    undoList.push_back (snapshot());
    if ((int) undoList.size() > maxSteps)
        undoList.erase (undoList.begin());
    redoList.clear();
}

void WaveEditSession::install (std::shared_ptr<const vorn::Bank> bank)
{
    rememberStep();
    if (bank != nullptr)
        processor.installBank (layer, std::move (bank));
    // Reads back what the processor now holds, so the next isCurrent() compares against that very
    // object.
    installed = source();
}

void WaveEditSession::install (const vorn::StepTable& table)
{
    rememberStep();
    processor.installTable (table, -layer - 1);
    installed = source();
}

void WaveEditSession::apply (const WaveEditSnapshot& s)
{
    if (isMotion())
    {
        if (s.table != nullptr)
            processor.installTable (*s.table, -layer - 1);
    }
    else if (! s.bank.frames.empty())
    {
        processor.installBank (layer, vorn::bankFromFrames (s.bank));
        processor.setParameterViaHost (vorn::oscillatorScanParameter (layer), s.scanValue);
    }
    // Without this update, isCurrent() would fail after one undo and block the following steps.
    installed = source();
}

bool WaveEditSession::step (std::vector<WaveEditSnapshot>& from, std::vector<WaveEditSnapshot>& to)
{
    if (from.empty() || ! isCurrent())
        return false;
    // Copied, because pop_back() would leave a reference to the entry dangling.
    const auto entry = from.back();
    from.pop_back();
    // Saves the state being left before apply() replaces it, which lets the opposite command
    // return to it.
    to.push_back (snapshot());
    apply (entry);
    return true;
}

bool WaveEditSession::undo() { return step (undoList, redoList); }
bool WaveEditSession::redo() { return step (redoList, undoList); }
bool WaveEditSession::canUndo() const { return ! undoList.empty() && isCurrent(); }
bool WaveEditSession::canRedo() const { return ! redoList.empty() && isCurrent(); }
