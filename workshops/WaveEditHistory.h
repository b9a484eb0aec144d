#pragma once

#include "engine/banks/Bank.h"
#include "engine/sounddata/StepTable.h"

#include <memory>
#include <vector>

/** One remembered state of a wave view's source: the bank (oscillators) or the 32-step table
    (motion sources) as shared objects, and the oscillator's scan value. */
struct WaveEditSnapshot
{
    std::shared_ptr<const vorn::Bank> bank;
    std::shared_ptr<const vorn::StepTable> table;
    float scanValue = 0.0f;
};

/** Undo and redo of one source of a wave view; undo and redo together hold at most 24 steps. */
struct WaveEditHistory
{
    static constexpr int maxSteps = 24;

    std::vector<WaveEditSnapshot> undoList; // oldest first
    std::vector<WaveEditSnapshot> redoList; // most recently undone last
    WaveEditSnapshot lastPublished;         // the source as the view last installed it
};
