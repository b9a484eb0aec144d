// The editor's load of a browser entry (factory or user preset).
#include "editor/PresetSessionController.h"

#include "editor/BrowserSection.h"
#include "editor/FooterSection.h"
#include "engine/VornProcessor.h"
#include "engine/sounddata/FactoryPreset.h"
#include "library/PresetListFilter.h"
#include "library/UserPresetLoading.h"

void PresetSessionController::loadPresetEntry (const PresetListEntry& entry)
{
    const bool user = entry.userPresetId.isNotEmpty();

    if (! user)
    {
        // The factory load has no result to check here, unlike the user preset load, which can
        // fail and leave early.
        processor.loadFactoryPreset (entry.factoryIndex);
    }
    else if (const auto result = vorn::browser::loadUserPresetFile (processor, browserSection.userLibrary().getFolder(),
                                                                     entry.userPresetId);
             result != vorn::browser::UserPresetLoad::loaded)
    {
        // A failed load returns before soundArrived(), so the session isn't told of a new sound;
        // the list is still redrawn.
        footerSection.post (vorn::browser::userPresetLoadMessage (result));
        browserSection.refreshList();
        return;
    }

    // After the load's own revision bumps, or the next tick would mark the sound edited.
    const auto change = session.soundArrived (vorn::browser::SoundOrigin::loaded);

    // Stays empty for an init entry or an index past the library. Init entries come first in the
    // factory numbering, so index factoryInitEntryCount reads library element 0.
    juce::String description;

    if (user)
        description = entry.tagsOrNotes;
    else if (const auto& library = vorn::getFactoryLibrary();
             entry.factoryIndex >= vorn::factoryInitEntryCount
             && entry.factoryIndex - vorn::factoryInitEntryCount < (int) library.size())
        description = library[(size_t) (entry.factoryIndex - vorn::factoryInitEntryCount)].description;

    // Runs after soundArrived(), because the status takes its name from the session's title.
    footerSection.post (vorn::browser::loadedEntryStatus (description, session.title().name), description);
    followPresetSession (change);
}
