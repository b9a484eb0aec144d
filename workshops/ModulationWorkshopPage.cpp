/*
 * Rebuilds the modulation page for the chosen source and turns its tools, shapes and step controls
 * into edits. A tool or shape opens an edit, writes and commits it, while the step value writes
 * into an edit that is already open. Choosing another step commits the open edit and rebuilds the
 * page, because the parameters shown depend on the selected step.
 */
#include "workshops/ModulationWorkshop.h"

#include "engine/VornProcessor.h"
#include "engine/banks/BuiltInShapes.h"
#include "workshops/ModulationPages.h"
#include "workshops/ModulationSources.h"
#include "workshops/ModulationTools.h"
#include "workshops/StarterLibrary.h"

#include <algorithm>

void ModulationWorkshop::buildSourceControls()
{
    starterBox.clear (juce::dontSendNotification);
    starterBox.addItemList (getStarterNames (source), 1);

    parameterControls.clear();

    shapeBox.setVisible (hasModulationTable (source));
    stepBox.setVisible (source == sequencerSource);
    stepValueSlider.setVisible (source == sequencerSource);
    stepValueLabel.setVisible (source == sequencerSource);
    // Shown again first, because an envelope page hides all but the first button and that would
    // outlast a change of source.
    for (auto& button : toolButtons)
        button.setVisible (true);

    titleLabel.setText (getPageTitle (source), juce::dontSendNotification);
    for (const auto& control : getPageControls (source, selection.step))
        addControl (control.parameter, control.label, control.choices);

    const auto tools = getPageToolNames (source);
    for (int i = 0; i < 6; ++i)
    {
        toolButtons[(size_t) i].setButtonText (tools[i]);
        if (isEnvelopeSource (source) && i > 0)
            toolButtons[(size_t) i].setVisible (false);
    }
    if (! isLfoSource (source))
        hintLabel.setText (getPageHint (source), juce::dontSendNotification);

    refreshBreakpointControls();
    resized();
}

void ModulationWorkshop::addControl (int parameter, const juce::String& label, juce::StringArray choices)
{
    WorkshopControl::Listener& listener = *this;
    auto control = std::make_unique<WorkshopControl> (processor, parameter, label, std::move (choices), listener);
    addAndMakeVisible (*control);
    parameterControls.push_back (std::move (control));
}

void ModulationWorkshop::applyTool (int tool)
{
    beginEdit();
    // The clamp to 0-3 keeps the table index in range for higher source numbers.
    const auto writes = planModulationTool (source, tool, readModulationTable (processor, std::clamp (source, 0, 3)),
                                            [this] (int p) { return edits.getValue (p); },
                                            [] { return juce::Random::getSystemRandom().nextDouble(); });
    for (const auto& [parameter, value] : writes.parameters)
        setParameterInEdit (parameter, value);
    if (writes.writesTable)
        writeTableInEdit (writes.table);
    commitEdit();
}

void ModulationWorkshop::applyShape (int shapeId)
{
    if (shapeId == 0)
        return;

    beginEdit();
    vorn::StepTable table {};
    // Samples the shape at 32 even positions: id 3 at step 8 reads shape 2 at 0.25.
    for (int i = 0; i < 32; ++i)
        table[(size_t) i] = vorn::shapeValue (shapeId - 1, (double) i / 32.0, true);
    writeTableInEdit (table);
    commitEdit();
    // Back to no selection, so that choosing the same shape again counts as a change.
    shapeBox.setSelectedId (0, juce::dontSendNotification);
}

void ModulationWorkshop::chooseStep (int stepId)
{
    if (updatingControls)
        return;
    // Closes the edit while selection.step still names the step it was made on.
    commitEdit();
    selection.step = std::max (stepId - 1, 0);
    buildSourceControls();
}

void ModulationWorkshop::applyStepValue()
{
    if (updatingControls || ! edits.isEditOpen())
        return;
    // Reads the whole table and replaces one entry, so the other 31 steps are written back
    // unchanged.
    auto table = readModulationTable (processor, 3);
    table[(size_t) std::clamp (selection.step, 0, 31)] = (float) stepValueSlider.getValue();
    writeTableInEdit (table);
}
