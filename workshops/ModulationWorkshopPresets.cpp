/*
 * Converts an LFO between its breakpoint contour and its 32-point table, and loads, saves and
 * applies modulation presets. Work that waits for a dialog carries the source and state revision
 * from the moment the dialog opened, and these are set against the current ones when the answer
 * arrives. Presets from a starter or a file both end in applyValidatedPreset, which replaces the
 * values and refreshes the breakpoint controls.
 */
#include "workshops/ModulationWorkshop.h"

#include "engine/VornProcessor.h"
#include "engine/parameters/ParameterTable.h"
#include "workshops/ContourSampling.h"
#include "workshops/ModulationPresetFormat.h"
#include "workshops/ModulationSources.h"
#include "workshops/StarterLibrary.h"

// Works in both directions: an enabled contour is sampled into the table after a confirmation,
// while a table in use becomes breakpoints at once.
void ModulationWorkshop::convertToDrawing()
{
    if (! isLfoSource (source))
        return;

    commitEdit();

    if (processor.readContour (source).enabled)
    {
        const auto context = makeConvertContext();
        auto options = juce::MessageBoxOptions()
                           .withIconType (juce::MessageBoxIconType::WarningIcon)
                           .withTitle ("Convert to 32-point drawing?")
                           .withMessage ("This is lossy: curves, exact point times and sharp steps are sampled at 32 "
                                         "positions. Undo restores the breakpoint model.")
                           .withButton ("Convert")
                           .withButton ("Cancel");
        juce::AlertWindow::showAsync (options, [context] (int result) { convertConfirmed (context, result); });
        return;
    }

    beginEdit();
    // The mode parameters of the LFOs lie in a row, so the source number is the offset. A mode
    // value of 3 passes the 2.5 threshold and holds the end, 2 does not.
    const bool holdEnd = edits.getValue (vorn::param::lfo1Mode + source) > 2.5f;
    writeContourInEdit (breakpointsFromTable (readModulationTable (processor, source), holdEnd));
    commitEdit();
    refreshBreakpointControls();
}

ModulationWorkshop::ConvertContext ModulationWorkshop::makeConvertContext()
{
    return { this, processor.stateRevision.load(), source };
}

void ModulationWorkshop::convertConfirmed (const ConvertContext& context, int result)
{
    auto* w = context.workshop.getComponent();
    // Only result 1 converts. A closed workshop, another source or a changed revision drops the
    // answer, since the confirmation was given for a different state.
    if (result != 1 || w == nullptr || w->source != context.source || w->processor.stateRevision.load() != context.revision)
        return;

    w->beginEdit();
    auto contour = w->processor.readContour (w->source);
    const auto table = sampleBreakpoints (contour);
    // Only the enabled flag is cleared; the points stay in the contour. Contour and table are
    // written in one edit, so they are undone together.
    contour.enabled = false;
    w->writeContourInEdit (contour);
    w->writeTableInEdit (table);
    w->commitEdit();
    w->refreshBreakpointControls();
}

void ModulationWorkshop::applyValidatedPreset (const ModulationSnapshot& preset)
{
    graph.forgetGesture();
    edits.applyPreset (preset);
    refreshBreakpointControls();
}

bool ModulationWorkshop::applyModulationPreset (const juce::ValueTree& tree)
{
    ModulationSnapshot preset;
    // A tree that does not parse for this source returns false before anything is applied.
    if (! parseModulationPreset (tree, source, preset))
        return false;
    applyValidatedPreset (preset);
    return true;
}

void ModulationWorkshop::applyStarter (int type)
{
    // Starters go through the same tree format and parser as other presets.
    applyModulationPreset (makeStarterSnapshot (source, type).toXml (source));
}

ModulationWorkshop::PresetDialogBinding ModulationWorkshop::makePresetDialogBinding (bool save)
{
    PresetDialogBinding binding;
    binding.workshop = this;
    binding.context.source = source;
    binding.context.revision = processor.stateRevision.load();
    binding.context.save = save;
    binding.context.extension = getModulationPresetExtension (source);
    // A save captures the preset now, so the file gets the state from when the dialog opened.
    if (save)
        binding.context.preset = captureModulation().toXml (source);
    return binding;
}

void ModulationWorkshop::openPresetDialog (bool save)
{
    // Committed first, so that the captured preset and revision already include the open edit.
    commitEdit();

    const auto folder = getModulationPresetFolder();
    folder.createDirectory();
    const auto extension = getModulationPresetExtension (source);
    const auto initial = save ? folder.getChildFile ("Untitled" + extension) : folder;

    presetChooser.reset();
    // Kept in a member because launchAsync returns at once and the chooser must outlive the call.
    presetChooser = std::make_unique<juce::FileChooser> (save ? "Save named modulation preset (existing names are protected)"
                                                              : "Load modulation preset",
                                                         initial, "*" + extension, true, false, nullptr);

    const auto binding = makePresetDialogBinding (save);
    const int chooserFlags = juce::FileBrowserComponent::canSelectFiles
                      | (save ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode);
    presetChooser->launchAsync (chooserFlags, [binding] (const juce::FileChooser& chooser)
    {
        const auto message = handlePresetChoice (binding, chooser.getResult());
        // The component is looked up again here, because it may be gone by the time the dialog
        // closes.
        if (auto* w = binding.workshop.getComponent(); w != nullptr && message.isNotEmpty() && w->showPresetMessage)
            w->showPresetMessage (message);
    });
}

juce::String ModulationWorkshop::handlePresetChoice (const PresetDialogBinding& binding, const juce::File& chosen)
{
    auto* w = binding.workshop.getComponent();
    if (w == nullptr)
        return {};

    const auto result = handleModulationPresetChoice (binding.context, w->source, w->processor.stateRevision.load(), chosen);
    if (result.loaded.has_value())
        w->applyValidatedPreset (*result.loaded);
    return result.message;
}
