#include "library/FavoritesStore.h"

#include "engine/state/RegularFileReader.h"
#include "userfiles/CrossProcessLock.h"
#include "userfiles/SafeFileWriter.h"
#include "userfiles/UserDataFolder.h"

namespace
{
void sortKeys (juce::StringArray& keys)
{
    keys.sort (false); // case-sensitive: by character code
}
} // namespace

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

FavoritesStore::ReadOutcome FavoritesStore::readKeys (juce::StringArray& result) const
{
    result.clear();

    if (! file.exists() && ! file.isSymbolicLink())
        return ReadOutcome::missing;

    juce::MemoryBlock bytes;

    if (readRegularFile (file, maxFileBytes, bytes) != FileReadResult::read)
        return ReadOutcome::unreadable;

    result = juce::StringArray::fromLines (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()));
    result.removeEmptyStrings (true);
    result.removeDuplicates (false);
    sortKeys (result);
    return ReadOutcome::read;
}

bool FavoritesStore::reload()
{
    juce::StringArray fresh;
    readKeys (fresh); // an unreadable file reads as no favorites

    if (fresh == keys)
        return false;

    keys = std::move (fresh);
    return true;
}

bool FavoritesStore::setFavorite (const juce::String& key, bool add)
{
    // Released by its destructor on every path below.
    CrossProcessLock lock (makeLockName (file));

    if (! lock.enter (sharedFolderLockWaitMs))
        return false;

    // The change applies to the file as other instances left it.
    juce::StringArray current;

    if (readKeys (current) == ReadOutcome::unreadable)
    {
        reload();
        return false;
    }

    if (current != keys)
        keys = current;

    auto changed = current;

    if (add && key.containsNonWhitespaceChars())
        changed.addIfNotAlreadyThere (key, false);
    else
        changed.removeString (key, false);

    sortKeys (changed);

    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;

    if (! writeTextFileSafely (file, changed.joinIntoString ("\r\n"), EmptyContent::allow))
        return false;

    keys = std::move (changed);
    return true;
}
