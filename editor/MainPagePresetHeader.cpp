// What the header shows of the preset session (the two lines of the title with the edit mark), and what
// the editor redraws after a transition of the session. The rules are PresetTitle's plain functions.
#include "editor/MainPage.h"

#include "engine/VornProcessor.h"
#include "library/PresetTitle.h"

void MainPage::refreshPatchHeader()
{
    const auto& title = presetSession.title();
    header.showTitle (vorn::browser::makePatchHeader (title.name, title.category, presetSession.isEdited(),
                                                      processor.parameters.state, title.currentEntry,
                                                      browser.model().factoryCount()));
}

void MainPage::followPresetSession (vorn::browser::SessionChange change)
{
    if (change.compare)
        header.showCompareSlot (presetSession.activeSlot());
    if (change.header)
        refreshPatchHeader();
    if (change.list)
        browser.refreshList();
}
