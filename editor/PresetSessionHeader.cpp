// What the header shows of the preset session (the two lines of the title with the edit mark), and what
// the editor redraws after a transition of the session. The rules are PresetTitle's plain functions.
#include "editor/PresetSessionController.h"

#include "editor/BrowserSection.h"
#include "editor/HeaderSection.h"
#include "engine/VornProcessor.h"
#include "library/PresetTitle.h"

void PresetSessionController::refreshPatchHeader()
{
    const auto& title = session.title();
    const auto header = vorn::browser::makePatchHeader (title.name, title.category, session.isEdited(),
                                                        processor.parameters.state, title.currentEntry,
                                                        browserSection.model().factoryCount());
    headerSection.showTitle (header);
    // The title's tooltip is the sound's description, which the status line comes back to.
    footerSection.describeSound (header.tooltip);
}

void PresetSessionController::followPresetSession (vorn::browser::SessionChange change)
{
    if (change.compare)
        headerSection.showCompareSlot (session.activeSlot());
    if (change.header)
        refreshPatchHeader();
    if (change.list)
        browserSection.refreshList();
}
