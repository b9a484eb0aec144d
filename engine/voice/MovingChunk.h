#pragma once

#include "engine/voice/BendExponentCache.h"
#include "engine/voice/SettledRunShaping.h"

#include <cstdint>
#include <type_traits>

namespace vorn
{

/** One chunk (up to MovingRunLanes::size sub-samples) of an oscillator run whose shaping values move:
    each sub-sample's six shaping values and what they settle (MovingRunLanes), and what holds over
    the chunk. The shaping constants depend on the six values alone, the read plans on the frequency
    too, so a chunk kept from one run serves the next run whose values are the same bit for bit (the
    voices of a chord under one modulation): only its plans are settled again. */
struct MovingChunk
{
    MovingRunLanes lanes;
    // Each sub-sample's six shaping values.
    float scans[MovingRunLanes::size], bends[MovingRunLanes::size], asymmetries[MovingRunLanes::size];
    float syncs[MovingRunLanes::size], folds[MovingRunLanes::size], distortions[MovingRunLanes::size];
    bool shaped;    // some sub-sample shapes its phase
    bool rewrap;    // some shaped phase may leave [0, 1]
    bool planHolds; // every sub-sample reads through the first one's plan
    bool framesHold; // every sub-sample reads the first one's tables at its level weight (the frame weights may move)
    bool foldHolds; // every sub-sample folds alike
    bool syncHolds; // every sub-sample's sync is the first's

    // What the shaping constants were settled for (settledCount 0: nothing; columnsHeld: the columns
    // given as one value), and the bend exponent cache as settling them left it where they took its
    // bend or its asymmetry.
    int settledCount = 0;
    int settledStart = 0;
    bool settledWide = false;
    std::uint64_t settledStamp = 0; // the stamp of the columns it was settled or kept for (0: none)
    bool columnsHeld[6] {};
    bool bendSettled = false, asymmetrySettled = false;
    BendExponentCache bendCacheAfter;

    // What the read plans at one mip level were settled for (plannedCount 0: nothing, or the scans or
    // plans changed since): the next voice whose scans and frames are the same (another pitch of a
    // chord) only sets its own pair of levels and its weight between them.
    int plannedCount = 0;
    int plannedFrames = 0;
};
static_assert (std::is_trivially_copyable_v<MovingChunk>);

} // namespace vorn
