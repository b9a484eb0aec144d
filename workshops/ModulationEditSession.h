#pragma once

#include "engine/sounddata/StepTable.h"
#include "workshops/ModulationSnapshot.h"

#include <functional>
#include <vector>

class VornProcessor;

/** The 32 values of table slot 0-3: the slot's shared pointer taken atomically, then copied. */
vorn::StepTable readModulationTable (const VornProcessor& processor, int slot);

/** The modulation workshop's edit cycle and undo history for one source, without any component.
    One user action is one edit: beginEdit, then parameter, table and contour writes (each parameter
    one host gesture, begun at its first write), then commitEdit, which records the state before the
    edit as one undo step when nothing but the edit changed the source meanwhile. A change from
    anywhere else (the revision moved, a page parameter moved outside the edit's gestures, the table
    or contour changed while the edit wrote neither) clears both histories instead, so undo never
    writes an old state over a sound changed elsewhere. */
class ModulationEditSession
{
public:
    static constexpr size_t historyLimit = 24;

    explicit ModulationEditSession (VornProcessor& processor);
    ~ModulationEditSession();

    /** Commits an open edit, then starts a fresh history for source 0-6 (clamped). */
    void chooseSource (int source);
    int getSource() const noexcept { return source; }

    /** The page list's values, the source's table (sources 0-3) and contour (0-2). */
    ModulationSnapshot capturePageSnapshot() const;
    /** The same with the source's preset list. */
    ModulationSnapshot captureModulation() const;

    void beginEdit();
    /** True while the open edit is current; commits an edit whose revision went stale. */
    bool isEditCurrent();
    void setParameterInEdit (int parameter, float value);
    void writeTableInEdit (const vorn::StepTable& table);
    void writeContourInEdit (const vorn::Breakpoints& contour);
    void commitEdit();
    /** False while an edit is open; otherwise clears the history when the source changed elsewhere. */
    bool syncHistory();
    /** Writes a snapshot back: differing parameters as whole gestures, a differing table, the contour. */
    void applySnapshot (const ModulationSnapshot& snapshot);
    /** True when a step was applied. */
    bool undo();
    bool redo();
    /** Applies a validated preset of the current source as one edit and one undo step. */
    void applyPreset (const ModulationSnapshot& preset);

    float getValue (int parameter) const;
    /** The source's table (sources 0-3) and contour (LFOs) as the processor holds them now. */
    vorn::StepTable readTable() const;
    vorn::Breakpoints readContour() const;
    int getProcessorRevision() const;

    /** The steps Undo and Redo hold. */
    size_t undoSteps() const noexcept { return undoHistory.size(); }
    size_t redoSteps() const noexcept { return redoHistory.size(); }
    bool isEditOpen() const noexcept { return editOpen; }
    /** True while an open edit began at another processor revision than the one now. */
    bool isEditStale() const;

    /** Told after every commit and applied snapshot (the workshop repaints its graph). */
    void setOnCommitted (std::function<void()> callback) { onCommitted = std::move (callback); }

private:
    VornProcessor& processor;
    int source = 0;
    std::vector<int> pageParameters;
    std::vector<int> gestureParameters;
    std::vector<ModulationSnapshot> undoHistory, redoHistory;
    ModulationSnapshot committedSnapshot, editStartSnapshot;
    int seenRevision = 0;
    bool editOpen = false;
    bool editWroteData = false;
    std::function<void()> onCommitted;

    ModulationSnapshot capture (const std::vector<int>& parameters) const;
    void beginGesture (int parameter);
    void setViaHost (int parameter, float value);
    void installOwnTable (const vorn::StepTable& table);

    JUCE_DECLARE_NON_COPYABLE (ModulationEditSession)
};
