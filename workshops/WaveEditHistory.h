#pragma once

#include "engine/banks/Bank.h"
#include "engine/sounddata/StepTable.h"
#include "workshops/BankFrames.h"

#include <memory>
#include <vector>

/** The source as a wave view last installed it: the shared object itself, which the history compares
    with what the processor holds to notice a source replaced behind the view. */
struct WaveEditSource
{
    std::shared_ptr<const vorn::Bank> bank;       // oscillators
    std::shared_ptr<const vorn::StepTable> table; // motion sources
};

/** One remembered state of a wave view's source: the 32-step table (motion sources), or the
    oscillator bank's frames without their mip levels (rebuilt on undo) and the oscillator's scan
    value. */
struct WaveEditSnapshot
{
    std::shared_ptr<const vorn::StepTable> table;
    vorn::BankFrames bank;
    float scanValue = 0.0f;
};

/** Undo and redo of one source of a wave view; undo and redo together hold at most 24 steps. */
struct WaveEditHistory
{
    static constexpr int maxSteps = 24;

    std::vector<WaveEditSnapshot> undoList; // oldest first
    std::vector<WaveEditSnapshot> redoList; // most recently undone last
    WaveEditSource lastPublished;           // the source as the view last installed it
};
