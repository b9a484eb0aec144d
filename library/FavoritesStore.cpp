/*
 * Keeps a sorted key list in memory in step with a text file that several processes may write.
 * Reloading compares stamps first and parses the file when they differ. Saving takes a named lock,
 * reads the file afresh, changes one key in that copy and writes the whole text back, so keys
 * added elsewhere survive. A missing file counts as empty and gets created; an unreadable one
 * blocks the save.
 */
#include "library/FavoritesStore.h"

#include "library/FavoriteKeys.h"
#include "userfiles/CrossProcessLock.h"
#include "userfiles/SafeFileWriter.h"
#include "userfiles/UserDataFolder.h"

#include <algorithm>

FavoritesStore::FavoritesStore (juce::File fileToUse)
    : file (fileToUse == juce::File() ? getDefaultFile() : fileToUse)
{
    reload();
}

juce::File FavoritesStore::getDefaultFile()
{
    return getUserDataFolder().getChildFile ("favorites.txt");
}

juce::String FavoritesStore::makeLockName (const juce::File& favoritesFile)
{
    return "TindrelFavorites-" + juce::String (favoritesFile.hashCode64());
}

FavoritesStore::ReadOutcome FavoritesStore::readKeys (juce::StringArray& result, std::optional<FileStamp>* stamp) const
{
    result.clear();

    if (stamp != nullptr)
        *stamp = stampRegularFile (file);

    // A link whose target is gone does not exist but is still a link, so it is not taken for a
    // missing file.
    if (! file.exists() && ! file.isSymbolicLink())
        return ReadOutcome::missing;

    juce::MemoryBlock bytes;
    FileStamp stampAsRead;

    if (readRegularFile (file, maxFileBytes, bytes, &stampAsRead) != FileReadResult::read)
        return ReadOutcome::unreadable;

    // The file may change between the first stamp and the read, so the stamp that belongs to these
    // bytes replaces it.
    if (stamp != nullptr)
        *stamp = stampAsRead;

    result = vorn::favorites::parseFavoriteKeys (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()));
    return ReadOutcome::read;
}

bool FavoritesStore::reload()
{
    // Once a second for every open editor: an unchanged file costs one stat, not a read.
    if (everRead && stampRegularFile (file) == readStamp)
        return false;

    juce::StringArray fresh;
    std::optional<FileStamp> stamp;
    readKeys (fresh, &stamp); // an unreadable file reads as no favorites
    readStamp = stamp;
    everRead = true;

    if (fresh == keys)
        return false;

    keys = std::move (fresh);
    return true;
}

bool FavoritesStore::contains (const juce::String& key) const
{
    return vorn::favorites::sortedKeysContain (keys, key);
}

bool FavoritesStore::setFavorite (const juce::String& key, bool add)
{
    saveProblem = cannotSaveMessage; // until the file is written

    // Released by its destructor on every path below.
    CrossProcessLock lock (makeLockName (file));

    if (! lock.enter (sharedFolderLockWaitMs))
    {
        if (lock.getProblem().isNotEmpty())
            saveProblem = lock.getProblem();
        return false;
    }

    // The change applies to the file as other instances left it.
    juce::StringArray current;

    if (readKeys (current) == ReadOutcome::unreadable)
    {
        reload();
        return false;
    }

    // Taken over before the write, so that even a failed save leaves keys matching the file as
    // just read.
    if (current != keys)
        keys = current;

    auto changed = current;

    // A blank key goes to the removal branch even when add is true, and finds nothing there
    // because parsed keys hold no blanks.
    if (add && key.containsNonWhitespaceChars())
        changed.addIfNotAlreadyThere (key, false);
    else
        changed.removeString (key, false);

    changed.sort (false); // case-sensitive: by character code

    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;

    if (! writeTextFileSafely (file, changed.joinIntoString ("\r\n"), EmptyContent::allow))
        return false;

    // readStamp stays as it was, so the next reload may read the file once more; it returns false
    // if the keys are equal.
    keys = std::move (changed);
    saveProblem.clear();
    return true;
}
