#pragma once

#include "engine/banks/Bank.h"
#include "engine/sounddata/StepTable.h"
#include "workshops/BankFrames.h"

#include <memory>
#include <vector>

class VornProcessor;

/** The source as a session last installed it: the shared object itself, which the session compares
    with what the processor holds to notice a source replaced behind it. */
struct WaveEditSource
{
    std::shared_ptr<const vorn::Bank> bank;       // oscillators
    std::shared_ptr<const vorn::StepTable> table; // motion sources
};

/** One remembered state of a source: the 32-step table (motion sources), or the oscillator bank's
    frames without their mip levels (rebuilt on undo) and the oscillator's scan value. */
struct WaveEditSnapshot
{
    std::shared_ptr<const vorn::StepTable> table;
    vorn::BankFrames bank;
    float scanValue = 0.0f;
};

/** The edits of one wave source: oscillator 0-5 (layer 0-5) or motion source LFO 1-3 and the
    sequencer (layer -1..-4). Every install is one undo step; undo and redo together hold at most
    24 steps, and both refuse once another writer replaced the source (or an LFO is edited as
    breakpoints); the next install then starts the history over. Message thread. */
class WaveEditSession
{
public:
    static constexpr int maxSteps = 24;

    WaveEditSession (VornProcessor& processor, int layer);

    /** Installs a new oscillator bank as one undo step; the scan value stays. A null bank records the
        step without installing. */
    void install (std::shared_ptr<const vorn::Bank> bank);
    /** Installs a new motion table as one undo step. */
    void install (const vorn::StepTable& table);

    /** Installs the step before (after) the current one; false when there is none or the source
        is not this session's any more. */
    bool undo();
    bool redo();
    bool canUndo() const;
    bool canRedo() const;

    /** True while the processor holds the source this session last installed. */
    bool isCurrent() const;

    const std::vector<WaveEditSnapshot>& undoSteps() const noexcept { return undoList; }
    const std::vector<WaveEditSnapshot>& redoSteps() const noexcept { return redoList; }

private:
    bool isMotion() const noexcept { return layer < 0; }
    WaveEditSource source() const;
    WaveEditSnapshot snapshot() const;
    void rememberStep();
    void apply (const WaveEditSnapshot& step);
    bool step (std::vector<WaveEditSnapshot>& from, std::vector<WaveEditSnapshot>& to);

    VornProcessor& processor;
    int layer;
    std::vector<WaveEditSnapshot> undoList; // oldest first
    std::vector<WaveEditSnapshot> redoList; // most recently undone last
    WaveEditSource installed;               // the source as this session last installed it
};
