/*
 * Holds one watch on a folder from construction to destruction and keeps its own copy of the
 * presets, refreshed only by takeLatestList. Saves go straight to the service and reach that copy
 * through a later take.
 */
#include "library/UserPresetSubscription.h"

#include "library/UserPresetLibrary.h"

UserPresetSubscription::UserPresetSubscription (juce::File folderToUse, UserPresetService& serviceToUse)
    : folder (folderToUse == juce::File() ? UserPresetLibrary::getDefaultFolder() : folderToUse),
      service (serviceToUse)
{
    service.watch (folder);
    takeLatestList();
}

UserPresetSubscription::~UserPresetSubscription()
{
    service.unwatch (folder);
}

bool UserPresetSubscription::takeLatestList()
{
    const auto serviceRevision = service.getListRevision();

    if (serviceRevision == seenServiceRevision)
        return false;

    seenServiceRevision = serviceRevision;
    const auto list = service.getList (folder);

    // The service's revision counts the lists of all folders: with list 3 held, another folder's
    // list 4 passes the check above but stops here.
    if (list == nullptr || list->revision == listRevision)
        return false;

    listRevision = list->revision;
    presets = list->presets;
    return true;
}

void UserPresetSubscription::saveNew (const juce::MemoryBlock& state, const juce::String& name,
                                      const juce::String& category, const juce::String& notes,
                                      UserPresetService::SaveDone done)
{
    service.saveNew (folder, state, name, category, notes, std::move (done));
}
