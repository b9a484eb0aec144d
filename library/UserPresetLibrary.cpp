/*
 * Keeps a sorted list of the presets in one folder and saves new ones into it. A scan stamps the
 * folder's files, reads the header of those whose stamp is new and takes the rest from its cache;
 * the finished list replaces the old one and raises listRevision if it differs. Saving checks the
 * texts and the sound, takes a lock shared between processes, scans so that the name is chosen
 * against the current folder, writes the file and scans again.
 */
#include "library/UserPresetLibrary.h"

#include "engine/state/SafeXml.h"
#include "engine/state/StateFormat.h"
#include "library/PresetIdentity.h"
#include "engine/state/RegularFileReader.h"
#include "library/UserPresetHeader.h"
#include "userfiles/CrossProcessLock.h"
#include "userfiles/SafeFileWriter.h"
#include "userfiles/UserDataFolder.h"

#include <algorithm>
#include <dirent.h>
#include <functional>
#include <optional>

namespace
{
constexpr size_t maxSoundFileBytes = (size_t) vorn::stateFormat::maxBlobBytes;

bool hasLineBreakOrTab (const juce::String& text)
{
    return text.containsAnyOf ("\r\n\t");
}

// The folder's entries named "*.vorn" (case-sensitive, hidden ones included), each with the stamp of
// the regular file it is or links to; entries that are no regular file are left out. One stat per
// entry: the once-a-second rescan of a large folder costs little more than reading the folder.
// Stops early (returning false) when stop says so.
bool listPresetFiles (const juce::File& folder, std::vector<std::pair<juce::File, FileStamp>>& found,
                      const std::function<bool()>& stop)
{
    DIR* dir = ::opendir (folder.getFullPathName().toRawUTF8());

    // A folder that cannot be opened, such as one not created yet, counts as empty rather than as
    // a stopped scan, so the list is emptied.
    if (dir == nullptr)
        return true;

    while (const auto* entry = ::readdir (dir))
    {
        if (stop())
        {
            ::closedir (dir);
            return false;
        }

        const auto name = juce::String::fromUTF8 (entry->d_name);

        if (! name.endsWith (".vorn"))
            continue;

        const auto file = folder.getChildFile (name);

        if (const auto stamp = stampRegularFile (file))
            found.emplace_back (file, *stamp);
    }

    ::closedir (dir);
    return true;
}

// Compares position by position, so both lists must be sorted the same way. The file is left out
// because a listed id equals its name; a rewritten file with the same texts still differs by its
// time or size.
bool sameListing (const std::vector<UserPresetInfo>& a, const std::vector<UserPresetInfo>& b)
{
    if (a.size() != b.size())
        return false;

    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].name != b[i].name || a[i].category != b[i].category
            || a[i].notes != b[i].notes || a[i].modificationTime != b[i].modificationTime
            || a[i].fileSize != b[i].fileSize)
            return false;

    return true;
}

bool nameIsTaken (const std::vector<UserPresetInfo>& presets, const juce::String& candidate)
{
    return std::any_of (presets.begin(), presets.end(),
                        [&] (const UserPresetInfo& preset) { return preset.name.equalsIgnoreCase (candidate); });
}

// Tries " (2)", " (3)" and so on until no preset has the name, ignoring case. The name is cut to
// make room: of 80 characters 76 remain before " (2)". Each suffix goes on the original name, so
// suffixes do not pile up.
juce::String makeUniqueName (const std::vector<UserPresetInfo>& presets, const juce::String& name)
{
    auto candidate = name;

    for (int n = 2; nameIsTaken (presets, candidate); ++n)
    {
        const auto suffix = " (" + juce::String (n) + ")";
        candidate = name.substring (0, UserPresetLibrary::maxNameLength - suffix.length()) + suffix;
    }

    return candidate;
}
} // namespace

UserPresetLibrary::UserPresetLibrary (juce::File folderToUse, const std::atomic<bool>* stopRequested)
    : folder (folderToUse == juce::File() ? getDefaultFolder() : folderToUse), stop (stopRequested)
{
    scanFolder();
    // The first list counts as seen, so the first rescan reports only later changes.
    revisionSeenByRescan = listRevision;
}

juce::File UserPresetLibrary::getDefaultFolder()
{
    return getUserDataFolder().getChildFile ("User Presets");
}

// Processes that use the same folder path get the same hash and so wait for the same lock.
juce::String UserPresetLibrary::makeLockName (const juce::File& folder)
{
    return "TindrelUserPresets-" + juce::String (folder.hashCode64());
}

bool UserPresetLibrary::rescan()
{
    scanFolder();
    // Compares revisions instead of using scanFolder's result, because saveNew scans too: a change
    // found there is still reported by the next rescan.
    const bool changed = listRevision != revisionSeenByRescan;
    revisionSeenByRescan = listRevision;
    return changed;
}

bool UserPresetLibrary::stopRequested (Stoppable stoppable) const noexcept
{
    return stoppable == Stoppable::yes && stop != nullptr && stop->load (std::memory_order_relaxed);
}

bool UserPresetLibrary::scanFolder (Stoppable stoppable)
{
    std::vector<UserPresetInfo> newList;
    // Filled only with files seen in this scan, so entries of deleted files drop out.
    std::map<juce::String, ScanCacheEntry> newCache;
    const auto stopNow = [this, stoppable] { return stopRequested (stoppable); };
    std::vector<std::pair<juce::File, FileStamp>> files;

    if (! listPresetFiles (folder, files, stopNow))
        return false;

    // A FIFO, a device or a dangling link is not listed: nothing to read and nothing to remember.
    for (const auto& [file, fileStamp] : files)
    {
        // Between two files: a stopped scan leaves the list and the cache as they were.
        if (stopNow())
            return false;

        const auto* stamp = &fileStamp;
        const auto path = file.getFullPathName();
        ScanCacheEntry entry;

        // The same time and size mean that the header is not read again. This covers refused files
        // too: their entry keeps valid as false, so they are not read at each scan.
        if (const auto cached = scanCache.find (path);
            cached != scanCache.end() && cached->second.info.modificationTime == stamp->modificationTimeMs
            && cached->second.info.fileSize == stamp->size)
        {
            entry = cached->second;
        }
        else
        {
            entry.info.file = file;
            entry.info.modificationTime = stamp->modificationTimeMs;
            entry.info.fileSize = stamp->size;

            // Only the root element's attributes: what the list shows. Being rewritten right now: left
            // out of this scan and not remembered.
            const auto read = vorn::userpresets::readUserPresetHeader (file, *stamp, entry.info);

            if (read == vorn::userpresets::HeaderRead::changed)
                continue;

            entry.valid = read == vorn::userpresets::HeaderRead::listed;
        }

        if (entry.valid)
            newList.push_back (entry.info);

        // Moves entry away, so the list must have taken its copy before.
        newCache[path] = std::move (entry);
    }

    std::stable_sort (newList.begin(), newList.end(), [] (const UserPresetInfo& a, const UserPresetInfo& b)
    {
        if (const int byName = a.name.compareIgnoreCase (b.name); byName != 0)
            return byName < 0;
        // Names that differ only in case are ordered by id; the result then does not depend on the
        // order in which readdir gives the files, and an unchanged folder compares as the same.
        return a.id.compare (b.id) < 0;
    });

    const bool changed = ! sameListing (presets, newList);
    // Replaced even when the list is the same, since refused files may have come or gone.
    scanCache = std::move (newCache);
    presets = std::move (newList);

    if (changed)
        ++listRevision;

    return changed;
}

// Returns an empty string when the preset may be saved, otherwise the message to show. The texts
// are changed in place, so that saveNew goes on with the trimmed ones and the default category.
juce::String UserPresetLibrary::checkNewPreset (const juce::MemoryBlock& state, juce::String& name,
                                                juce::String& category, juce::String& notes)
{
    name = name.trim();
    category = category.trim();
    notes = notes.trim();

    if (name.isEmpty() || name.length() > maxNameLength || hasLineBreakOrTab (name))
        return "Enter a name of 1-80 characters.";

    if (category.isEmpty())
        category = "Unsorted";

    if (category.length() > maxCategoryLength || hasLineBreakOrTab (category))
        return "Category must be at most 40 characters.";

    if (notes.length() > maxNotesLength)
        return "Notes must be at most 4096 characters.";

    // The size is tested first, so that an oversized block never reaches the parser.
    const auto xml = state.isEmpty() || state.getSize() > maxSoundFileBytes
                         ? nullptr
                         : vorn::parseUntrustedBinaryXml (state.getData(), state.getSize());

    if (xml == nullptr || xml->getTagName() != vorn::stateFormat::rootType.toString())
        return "Invalid sound data.";

    return {};
}

juce::String UserPresetLibrary::saveNew (const juce::MemoryBlock& state, juce::String name, juce::String category,
                                         juce::String notes, UserPresetInfo& saved)
{
    if (auto refusal = checkNewPreset (state, name, category, notes); refusal.isNotEmpty())
        return refusal;

    const auto xml = vorn::parseUntrustedBinaryXml (state.getData(), state.getSize());

    if (xml == nullptr)
        return "Invalid sound data.";

    // Released by its destructor on every path below.
    CrossProcessLock lock (makeLockName (folder));

    if (! lock.enter (sharedFolderLockWaitMs))
        return lock.getProblem().isNotEmpty() ? lock.getProblem() : juce::String ("The library is busy. Please try again.");

    if (! folder.createDirectory().wasOk() || ! folder.isDirectory())
        return "Cannot create the user preset folder.";

    // What other instances saved meanwhile counts for the name and the id.
    scanFolder (Stoppable::no);

    // The lock is still held, so no other instance saving under it can take this name before the
    // file is written.
    const auto uniqueName = makeUniqueName (presets, name);

    juce::String id;
    juce::File file;

    do
    {
        // Gives 32 lower-case hexadecimal digits, the form the header reader demands of an id and
        // of the file's name. A dangling link does not count as existing, hence the separate test
        // for links below.
        id = juce::Uuid().toString();
        file = folder.getChildFile (id + ".vorn");
    } while (file.exists() || juce::File (file.getFullPathName()).isSymbolicLink());

    auto tree = juce::ValueTree::fromXml (*xml);
    tree.removeProperty ("uiScale", nullptr);

    // Counts down because removing a child moves the later ones forward; counting up would skip
    // the one after it.
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType ("MidiMapping"))
            tree.removeChild (i, nullptr);

    UserPresetInfo identity;
    identity.id = id;
    identity.name = uniqueName;
    identity.category = category;
    identity.notes = notes;
    setPresetIdentity (tree, identity);

    juce::MemoryBlock encoded;

    if (const auto out = tree.createXml(); out != nullptr)
        juce::AudioProcessor::copyXmlToBinary (*out, encoded);

    // Tested again on the encoded form: the stamped texts can make it larger than the state that
    // passed checkNewPreset.
    if (encoded.getSize() > maxSoundFileBytes)
        return "Sound file is too large.";

    // The block is still empty if no XML could be made from the tree.
    if (encoded.isEmpty() || ! writeFileSafely (file, encoded))
        return "Could not save the preset. Your existing sounds are unchanged.";

    saved = identity;
    saved.file = file;
    // The time and size stay 0 in the caller's copy; the scan below puts the real ones into the
    // list.
    saved.modificationTime = 0;
    saved.fileSize = 0;
    scanFolder (Stoppable::no);
    return {};
}
