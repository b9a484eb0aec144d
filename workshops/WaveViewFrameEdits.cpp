// The frame operations of an oscillator's wave view (add, duplicate, delete, morph insert and
// morph build): each builds a new bank from the current one and commits it as one undo step.
#include "workshops/WaveView.h"

#include "workshops/FrameEdits.h"
#include "workshops/MorphFrames.h"

bool WaveView::insertFrame (bool duplicate)
{
    if (isMotionLayer() || strokeActive)
        return false;
    const auto current = currentBank();
    if (current == nullptr)
        return false;
    const int selected = getSelectedFrame();
    auto bank = vorn::withFrameInserted (*current, selected, duplicate);
    if (bank == nullptr)
        return false;
    commitBank (std::move (bank), selected + 1, duplicate ? "Frame duplicated." : "Sine frame added.");
    return true;
}

bool WaveView::deleteFrame()
{
    if (isMotionLayer() || strokeActive)
        return false;
    const auto current = currentBank();
    if (current == nullptr)
        return false;
    const int n = current->framesInUse();
    const int selected = getSelectedFrame();
    auto bank = vorn::withFrameDeleted (*current, selected);
    if (bank == nullptr)
        return false;
    commitBank (std::move (bank), std::min (selected, n - 2), "Frame deleted.");
    return true;
}

bool WaveView::insertMorphFrames (int count, int style, bool matchRms)
{
    if (isMotionLayer() || strokeActive)
        return false;
    const auto current = currentBank();
    if (current == nullptr)
        return false;
    const int selected = getSelectedFrame();
    auto bank = vorn::withMorphFramesInserted (*current, selected, count, style, matchRms);
    if (bank == nullptr)
        return false;
    commitBank (std::move (bank), selected, "Morph frames inserted before the next frame.");
    return true;
}

bool WaveView::buildMorph (int first, int last, const float* startWave, const float* endWave, int count, int style,
                           bool matchRms)
{
    if (isMotionLayer() || strokeActive)
        return false;
    const auto current = currentBank();
    if (current == nullptr)
        return false;
    auto bank = vorn::buildMorphBank (*current, first, last, startWave, endWave, count, style, matchRms);
    if (bank == nullptr)
        return false;
    commitBank (std::move (bank), first, "Morph built. Play a note and move Morph Position.");
    return true;
}
