// The editor's header: the two lines of the preset session's title with the edit mark, and what the
// editor redraws after a transition of the session. The rules are PresetTitle's plain functions.
#include "editor/VornEditor.h"

#include "engine/VornProcessor.h"
#include "library/PresetTitle.h"

void VornEditor::refreshPatchHeader()
{
    const auto& title = presetSession.title();
    const auto header = vorn::browser::makePatchHeader (title.name, title.category, presetSession.isEdited(),
                                                        processor.parameters.state, title.currentEntry, browser.model().factoryCount());
    patchTitle.setTooltip (header.tooltip);
    patchTitle.setText (header.title, juce::dontSendNotification);
    patchCategoryLabel.setText (header.category, juce::dontSendNotification);
}

void VornEditor::followPresetSession (vorn::browser::SessionChange change)
{
    if (change.compare)
        updateCompareButtons();
    if (change.header)
        refreshPatchHeader();
    if (change.list)
        browser.refreshList();
}
