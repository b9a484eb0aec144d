// The editor's header: the title that the state's identity names, the edit baseline and the two
// header lines with the edit mark. The rules are PresetTitle's plain functions.
#include "editor/VornEditor.h"

#include "engine/VornProcessor.h"
#include "library/PresetTitle.h"

void VornEditor::updatePresetTitle()
{
    const auto title = vorn::browser::derivePresetTitle (processor.parameters.state, presetEntries, factoryEntryCount);
    titleName = title.name;
    titleCategory = title.category;
    currentEntry = title.currentEntry;
}

juce::String VornEditor::getPresetIdentity()
{
    return vorn::browser::presetIdentityOf (processor.parameters.state);
}

void VornEditor::rememberPresetBaseline()
{
    baselineIdentity = getPresetIdentity();

    for (int i = 0; i < vorn::parameterCount; ++i)
        baselineValues[(size_t) i] = processor.rawParameters[(size_t) i]->load();

    baselineRevision = processor.stateRevision.load();
}

void VornEditor::refreshPatchHeader()
{
    const auto header = vorn::browser::makePatchHeader (titleName, titleCategory, edited, processor.parameters.state,
                                                        currentEntry, factoryEntryCount);
    patchTitle.setTooltip (header.tooltip);
    patchTitle.setText (header.title, juce::dontSendNotification);
    patchCategoryLabel.setText (header.category, juce::dontSendNotification);
}
