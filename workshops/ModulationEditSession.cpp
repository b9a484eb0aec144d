/*
 * Groups writes to the processor into edits and keeps the undo history of one modulation source.
 * An edit starts with a snapshot of the page; commitEdit compares it with the state at the end and
 * either records a step or drops the history. seenRevision is the last processor revision the
 * session accounts for. The session's own table and contour writes update it, so a different value
 * points to a change from elsewhere. chooseSource has to run before the first edit, because the
 * page's parameter list is empty until then.
 */
#include "workshops/ModulationEditSession.h"

#include "engine/VornProcessor.h"
#include "engine/parameters/ParameterTable.h"
#include "workshops/ContourSampling.h"
#include "workshops/ModulationPages.h"
#include "workshops/ModulationPresetFormat.h"
#include "workshops/ModulationSources.h"

#include <algorithm>
#include <atomic>

using namespace vorn::param;

vorn::StepTable readModulationTable (const VornProcessor& processor, int slot)
{
    if (slot < 0 || slot >= VornProcessor::numTableSlots)
        return {};
    // Holding the shared pointer keeps this table alive during the copy, even if another one
    // replaces it in the slot.
    const auto table = std::atomic_load (&processor.tables[(size_t) slot]);
    return table != nullptr ? *table : vorn::StepTable {};
}

ModulationEditSession::ModulationEditSession (VornProcessor& p) : processor (p) {}

ModulationEditSession::~ModulationEditSession()
{
    // Ends host gestures that are still open. This can call onCommitted, so whatever the callback
    // uses must still exist.
    commitEdit();
}

float ModulationEditSession::getValue (int parameter) const
{
    return processor.rawParameters[(size_t) parameter]->load();
}

vorn::StepTable ModulationEditSession::readTable() const
{
    return readModulationTable (processor, source);
}

vorn::Breakpoints ModulationEditSession::readContour() const
{
    return processor.readContour (source);
}

bool ModulationEditSession::isEditStale() const
{
    return editOpen && getProcessorRevision() != seenRevision;
}

int ModulationEditSession::getProcessorRevision() const
{
    return processor.stateRevision.load();
}

void ModulationEditSession::chooseSource (int newSource)
{
    // Must come before the source changes, since the commit reads the page list, table and contour
    // of the source being edited.
    commitEdit();
    source = std::clamp (newSource, 0, modulationSourceCount - 1);
    undoHistory.clear();
    redoHistory.clear();
    pageParameters = getPageParameters (source);
    seenRevision = getProcessorRevision();
    committedSnapshot = capturePageSnapshot();
}

ModulationSnapshot ModulationEditSession::capture (const std::vector<int>& parameters) const
{
    ModulationSnapshot s;
    s.settings.reserve (parameters.size());
    for (const int p : parameters)
        s.settings.push_back (getValue (p));
    // Sources without a table or contour keep the default values here, so these parts don't differ
    // between their snapshots.
    if (hasModulationTable (source))
        s.drawing = readModulationTable (processor, source);
    if (isLfoSource (source))
        s.contour = processor.readContour (source);
    return s;
}

ModulationSnapshot ModulationEditSession::capturePageSnapshot() const { return capture (pageParameters); }
ModulationSnapshot ModulationEditSession::captureModulation() const { return capture (getModulationParameters (source)); }

void ModulationEditSession::beginEdit()
{
    commitEdit();
    // Drops the history if something changed since the last commit and takes over the present
    // revision, so the new edit starts out current.
    syncHistory();
    editStartSnapshot = capturePageSnapshot();
    editOpen = true;
    editWroteData = false;
    gestureParameters.clear();
}

bool ModulationEditSession::isEditCurrent()
{
    if (! editOpen)
        return false;
    if (getProcessorRevision() != seenRevision)
    {
        // The revision still differs inside this commit, so it clears both histories. The caller's
        // write is then skipped.
        commitEdit();
        return false;
    }
    return true;
}

void ModulationEditSession::beginGesture (int parameter)
{
    // One gesture per parameter and edit. The list also tells commitEdit which parameters the edit
    // itself moved.
    if (std::find (gestureParameters.begin(), gestureParameters.end(), parameter) != gestureParameters.end())
        return;
    processor.parameterObjects[(size_t) parameter]->beginChangeGesture();
    gestureParameters.push_back (parameter);
}

void ModulationEditSession::setViaHost (int parameter, float value)
{
    auto* object = processor.parameterObjects[(size_t) parameter];
    object->setValueNotifyingHost (object->convertTo0to1 (value));
}

void ModulationEditSession::setParameterInEdit (int parameter, float value)
{
    if (parameter < 0 || parameter >= vorn::parameterCount || ! isEditCurrent())
        return;

    const auto& info = vorn::parameterTable[(size_t) parameter];
    value = std::clamp (value, info.min, info.max);

    // Start and end are neighbours in the parameter table and stay at least 0.001 apart: with the
    // end at 0.5, a start of 0.7 becomes 0.499.
    if (parameter == env1LoopStart || parameter == env2LoopStart)
        value = std::min (value, getValue (parameter + 1) - 0.001f);
    else if (parameter == env1LoopEnd || parameter == env2LoopEnd)
        value = std::max (value, getValue (parameter - 1) + 0.001f);

    beginGesture (parameter);
    setViaHost (parameter, value);
}

void ModulationEditSession::installOwnTable (const vorn::StepTable& table)
{
    processor.installTable (table, source);
}

void ModulationEditSession::writeTableInEdit (const vorn::StepTable& table)
{
    if (! isEditCurrent() || ! hasModulationTable (source))
        return;

    installOwnTable (table);
    // An enabled contour replaces the table in the engine, so it is redrawn from the new table. A
    // mode value above 2.5 makes it end on the last table value, others on the first.
    if (isLfoSource (source) && processor.readContour (source).enabled)
        processor.setContour (source, breakpointsFromTable (table, getValue (lfo1Mode + source) > 2.5f));

    // Read after both writes, so that neither is later taken for a change from elsewhere.
    seenRevision = getProcessorRevision();
    editWroteData = true;
}

void ModulationEditSession::writeContourInEdit (const vorn::Breakpoints& contour)
{
    if (! isEditCurrent() || ! isLfoSource (source))
        return;

    processor.setContour (source, contour);
    editWroteData = true;
    seenRevision = getProcessorRevision();
}

void ModulationEditSession::commitEdit()
{
    if (! editOpen)
        return;
    // Cleared before anything below can call back, so a nested commit returns at once.
    editOpen = false;

    const auto current = capturePageSnapshot();
    bool foreign = getProcessorRevision() != seenRevision;

    // A page parameter that changed without a gesture of this edit was moved by something else.
    for (size_t i = 0; i < pageParameters.size() && i < current.settings.size() && i < editStartSnapshot.settings.size(); ++i)
        if (! (editStartSnapshot.settings[i] == current.settings[i])
            && std::find (gestureParameters.begin(), gestureParameters.end(), pageParameters[i]) == gestureParameters.end())
            foreign = true;

    // Only an edit that wrote no table or contour can tell a foreign change by comparing them;
    // after a write of its own, the revision has to show it.
    if (! editWroteData)
    {
        const bool drawingEqual = std::equal (current.drawing.begin(), current.drawing.end(), editStartSnapshot.drawing.begin());
        if (! drawingEqual || current.contour != editStartSnapshot.contour)
            foreign = true;
    }

    // Runs for foreign changes too, as each gesture begun must be ended.
    for (const int p : gestureParameters)
        processor.parameterObjects[(size_t) p]->endChangeGesture();
    gestureParameters.clear();

    if (foreign)
    {
        undoHistory.clear();
        redoHistory.clear();
    }
    else if (editStartSnapshot != current)
    {
        undoHistory.push_back (std::move (editStartSnapshot));
        redoHistory.clear();
        // The 25th step pushes out the oldest.
        if (undoHistory.size() > historyLimit)
            undoHistory.erase (undoHistory.begin());
    }

    committedSnapshot = current;
    seenRevision = getProcessorRevision();
    if (onCommitted)
        onCommitted();
}

bool ModulationEditSession::syncHistory()
{
    // The open edit's own writes differ from committedSnapshot and would look like a foreign
    // change.
    if (editOpen)
        return false;

    auto current = capturePageSnapshot();
    // The snapshot comparison also catches a page parameter that moved without a new revision.
    if (getProcessorRevision() != seenRevision || current != committedSnapshot)
    {
        undoHistory.clear();
        redoHistory.clear();
        committedSnapshot = std::move (current);
        seenRevision = getProcessorRevision();
    }
    return true;
}

void ModulationEditSession::applySnapshot (const ModulationSnapshot& s)
{
    for (size_t i = 0; i < pageParameters.size() && i < s.settings.size(); ++i)
    {
        const int p = pageParameters[i];
        // Equal values are skipped, so the host sees gestures only for parameters that really
        // move.
        if (! (getValue (p) == s.settings[i]))
        {
            processor.parameterObjects[(size_t) p]->beginChangeGesture();
            setViaHost (p, s.settings[i]);
            processor.parameterObjects[(size_t) p]->endChangeGesture();
        }
    }

    if (hasModulationTable (source))
    {
        const auto table = readModulationTable (processor, source);
        if (! std::equal (table.begin(), table.end(), s.drawing.begin()))
            installOwnTable (s.drawing);
    }

    if (isLfoSource (source))
        processor.setContour (source, s.contour);

    // Read back instead of copied from s, because the trip through the host's 0 to 1 range can
    // round a value, and syncHistory would then see a difference.
    committedSnapshot = capturePageSnapshot();
    seenRevision = getProcessorRevision();
    if (onCommitted)
        onCommitted();
}

bool ModulationEditSession::undo()
{
    // Turns an open edit into a step first, so undo takes back that edit. The sync then empties
    // the history if the sound changed elsewhere.
    commitEdit();
    syncHistory();
    if (undoHistory.empty())
        return false;
    redoHistory.push_back (capturePageSnapshot());
    // Both histories are final before the snapshot is applied, since applying it calls
    // onCommitted.
    const auto target = std::move (undoHistory.back());
    undoHistory.pop_back();
    applySnapshot (target);
    return true;
}

bool ModulationEditSession::redo()
{
    commitEdit();
    syncHistory();
    if (redoHistory.empty())
        return false;
    // The mirror of undo: the present state becomes the undo step before the redo step is written.
    undoHistory.push_back (capturePageSnapshot());
    const auto target = std::move (redoHistory.back());
    redoHistory.pop_back();
    applySnapshot (target);
    return true;
}

void ModulationEditSession::applyPreset (const ModulationSnapshot& preset)
{
    commitEdit();
    beginEdit();

    const auto writes = listModulationPresetWrites (preset, source);
    for (const auto& [parameter, value] : writes.parameters)
    {
        // Written directly, without the loop start and end limits of setParameterInEdit, so a
        // preset's pair does not depend on the old values or on the order of writing.
        beginGesture (parameter);
        setViaHost (parameter, value);
    }

    if (writes.writesContour)
        writeContourInEdit (writes.contour);

    // The table goes in directly: writeTableInEdit would rebuild the contour from it.
    if (writes.tableSlot >= 0 && isEditCurrent())
    {
        installOwnTable (writes.table);
        editWroteData = true;
        seenRevision = getProcessorRevision();
    }

    // Closes the gestures and records the parameters, contour and table together as one step.
    commitEdit();
}
