#include "library/FavoritesStore.h"

#include "library/UserFolders.h"

namespace
{
constexpr juce::int64 maxFavoritesBytes = 1 << 20;
}

FavoritesStore::FavoritesStore (const juce::File& f)
    : file (f == juce::File() ? getUserDataFolder().getChildFile ("favorites.txt") : f)
{
    reload();
}

bool FavoritesStore::reload()
{
    juce::StringArray next;
    if (file.existsAsFile() && file.getSize() <= maxFavoritesBytes)
    {
        juce::StringArray lines;
        lines.addLines (file.loadFileAsString());
        for (auto& line : lines)
            if (line.trim().isNotEmpty())
                next.addIfNotAlreadyThere (line.trim());
        next.sort (false);
    }
    if (next == keys)
        return false;
    keys = next;
    return true;
}
