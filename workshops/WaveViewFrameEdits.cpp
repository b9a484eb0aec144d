// The frame operations of an oscillator's wave view (add, duplicate, delete, morph insert and
// morph build): each builds a new bank from the current one and commits it as one undo step.
#include "workshops/WaveView.h"

#include "workshops/FrameEdits.h"
#include "workshops/MorphFrames.h"

// A build function refuses by returning a null bank: then nothing is installed, no status is
// reported and the history stays as it was.
bool WaveView::applyFrameEdit (const std::function<FrameEditResult (const vorn::Bank& current, int selected)>& build)
{
    if (isMotionLayer() || strokeActive)
        return false;
    const auto current = currentBank();
    if (current == nullptr)
        return false;
    // The local shared pointer keeps the bank alive for the reference that build receives.
    auto result = build (*current, getSelectedFrame());
    if (result.bank == nullptr)
        return false;
    commitBank (std::move (result.bank), result.frame, result.status);
    return true;
}

bool WaveView::insertFrame (bool duplicate)
{
    return applyFrameEdit ([duplicate] (const vorn::Bank& current, int selected)
    {
        return FrameEditResult { vorn::withFrameInserted (current, selected, duplicate), selected + 1,
                                 duplicate ? "Frame duplicated." : "Sine frame added." };
    });
}

bool WaveView::deleteFrame()
{
    return applyFrameEdit ([] (const vorn::Bank& current, int selected)
    {
        // The count is the one before the deletion, so minus 2 is the last index afterwards. Of 4
        // frames, deleting frame 3 selects 2; deleting frame 1 keeps index 1, now the frame that
        // followed.
        return FrameEditResult { vorn::withFrameDeleted (current, selected), std::min (selected, current.framesInUse() - 2),
                                 "Frame deleted." };
    });
}

bool WaveView::insertMorphFrames (int count, int style, bool matchRms)
{
    return applyFrameEdit ([=] (const vorn::Bank& current, int selected)
    {
        // The selected index stays, but its scan value does not: frame 1 of 4 lies at 1/3, and
        // after 2 inserted frames at 1/5. commitBank sets the new value.
        return FrameEditResult { vorn::withMorphFramesInserted (current, selected, count, style, matchRms), selected,
                                 "Morph frames inserted before the next frame." };
    });
}

bool WaveView::buildMorph (int first, int last, const float* startWave, const float* endWave, int count, int style,
                           bool matchRms)
{
    // The lambda copies the two wave pointers, not the samples. It runs before applyFrameEdit
    // returns, so the caller's arrays need to last only for this call.
    return applyFrameEdit ([=] (const vorn::Bank& current, int)
    {
        return FrameEditResult { vorn::buildMorphBank (current, first, last, startWave, endWave, count, style, matchRms),
                                 first, "Morph built. Play a note and move Morph Position." };
    });
}
