#include "library/UserPresetLibrary.h"

#include "library/UserFolders.h"

namespace
{
bool isPresetId (const juce::String& s)
{
    return s.length() == 32 && s.containsOnly ("0123456789abcdef");
}
}

UserPresetLibrary::UserPresetLibrary (const juce::File& f)
    : folder (f == juce::File() ? getUserDataFolder().getChildFile ("User Presets") : f)
{
    rescan();
}

bool UserPresetLibrary::rescan()
{
    std::vector<UserPresetInfo> next;
    if (folder.isDirectory())
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.vorn", juce::File::findFiles))
        {
            const auto id = entry.getFile().getFileNameWithoutExtension();
            if (isPresetId (id))
                next.push_back ({ id, id, {}, {}, entry.getFile() });
        }
    std::sort (next.begin(), next.end(), [] (const auto& a, const auto& b) { return a.id < b.id; });

    const bool changed = next.size() != presets.size()
                         || ! std::equal (next.begin(), next.end(), presets.begin(),
                                          [] (const auto& a, const auto& b) { return a.id == b.id && a.name == b.name; });
    presets = std::move (next);
    return changed;
}
