#include "userfiles/CrossProcessLock.h"

#include "engine/state/FileDescriptor.h"
#include "userfiles/UserDataFolder.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
struct HeldNames
{
    std::mutex mutex;
    std::set<juce::String> names;
};

HeldNames& getHeldNames()
{
    static HeldNames heldNames;
    return heldNames;
}

bool claimName (const juce::String& name)
{
    auto& heldNames = getHeldNames();
    const std::lock_guard<std::mutex> lock (heldNames.mutex);
    return heldNames.names.insert (name).second;
}

void releaseName (const juce::String& name)
{
    auto& heldNames = getHeldNames();
    const std::lock_guard<std::mutex> lock (heldNames.mutex);
    heldNames.names.erase (name);
}

using Clock = std::chrono::steady_clock;
constexpr auto retryInterval = std::chrono::milliseconds (10);
constexpr mode_t privateFolderMode = 0700;
constexpr mode_t lockFileMode = 0600;

// Opens path when it is a folder (not a link) of this user that no one else may write. With tighten,
// a folder of the user's own with a looser mode is made private first.
FileDescriptor openPrivateFolder (const juce::String& path, bool tighten)
{
    FileDescriptor folder (::open (path.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};

    if (! folder.isOpen() || ::fstat (folder.get(), &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != ::geteuid())
        return {};

    if ((info.st_mode & 077) != 0 && ! (tighten && ::fchmod (folder.get(), privateFolderMode) == 0))
        return {};

    return folder;
}

juce::String cannotUse (const char* what, const juce::String& path, const char* reason)
{
    return juce::String ("Cannot use the lock ") + what + " " + path + ": " + reason + ". Remove it to save again.";
}

// Why openPrivateFolder refused the folder at path, for the user.
juce::String describeRefusedFolder (const juce::String& path)
{
    struct stat info {};

    if (::lstat (path.toRawUTF8(), &info) != 0)
        return "Cannot create the lock folder " + path + ". Check folder access.";

    if (S_ISLNK (info.st_mode))
        return cannotUse ("folder", path, "it is a symbolic link");

    if (! S_ISDIR (info.st_mode))
        return cannotUse ("folder", path, "it is not a folder");

    if (info.st_uid != ::geteuid())
        return cannotUse ("folder", path, "it belongs to another user");

    if ((info.st_mode & 077) != 0)
        return cannotUse ("folder", path, "other users may use it");

    return cannotUse ("folder", path, "it cannot be opened");
}

// The user's lock folder, open (see CrossProcessLock::getLockFolder); closed when there is none, and
// then problem says why.
FileDescriptor openLockFolder (juce::File& chosen, juce::String& problem)
{
    if (const char* runtime = std::getenv ("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
    {
        if (auto folder = openPrivateFolder (runtime, false); folder.isOpen())
        {
            chosen = juce::File (runtime);
            return folder;
        }
    }

    const auto fallback = getUserDataFolder().getChildFile ("Locks");

    if (fallback.getParentDirectory().createDirectory().failed())
    {
        problem = "Cannot create the lock folder " + fallback.getFullPathName() + ". Check folder access.";
        return {};
    }

    ::mkdir (fallback.getFullPathName().toRawUTF8(), privateFolderMode); // an existing folder is checked below
    auto folder = openPrivateFolder (fallback.getFullPathName(), true);

    if (folder.isOpen())
        chosen = fallback;
    else
        problem = describeRefusedFolder (fallback.getFullPathName());

    return folder;
}

bool isOwnRegularFile (const struct stat& info)
{
    return S_ISREG (info.st_mode) && info.st_uid == ::geteuid();
}

// Removes what stands in the lock file's place when it is not a regular file of this user. Only the
// user and the administrator can write the folder, so it was planted; the folder's flock keeps two
// processes of the user apart here, and a file of the user's own is never removed, so no holder ever
// loses the file it locked.
void removeUntrustedEntry (int folder, const char* name)
{
    while (::flock (folder, LOCK_EX) != 0)
        if (errno != EINTR)
            return;

    struct stat info {};

    if (::fstatat (folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && ! isOwnRegularFile (info))
        ::unlinkat (folder, name, S_ISDIR (info.st_mode) ? AT_REMOVEDIR : 0);

    ::flock (folder, LOCK_UN);
}

// Opens (creating it when missing) the user's own lock file of that name in the folder, never opening
// or following anything else in its place.
FileDescriptor openLockFile (int folder, const char* name)
{
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        struct stat info {};

        if (::fstatat (folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && ! isOwnRegularFile (info))
        {
            removeUntrustedEntry (folder, name);
            continue;
        }

        FileDescriptor file (::openat (folder, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                                       lockFileMode));

        if (file.isOpen() && ::fstat (file.get(), &info) == 0 && isOwnRegularFile (info))
            return file;
    }

    return {};
}

// Why openLockFile found no lock file of the user's own at the name, for the user.
juce::String describeRefusedLockFile (int folder, const juce::String& name, const juce::File& chosenFolder)
{
    const auto path = chosenFolder.getChildFile (name).getFullPathName();
    struct stat info {};

    if (::fstatat (folder, name.toRawUTF8(), &info, AT_SYMLINK_NOFOLLOW) == 0 && ! isOwnRegularFile (info))
        return cannotUse ("file", path, S_ISDIR (info.st_mode) ? "a folder is in its place" : "something else is in its place");

    return "Cannot create the lock file " + path + ". Check folder access.";
}

bool isPlainName (const juce::String& name)
{
    return name.isNotEmpty() && ! name.containsChar ('/') && name != "." && name != "..";
}
} // namespace

CrossProcessLock::CrossProcessLock (const juce::String& lockName) : name (lockName) {}

CrossProcessLock::~CrossProcessLock()
{
    exit();
}

juce::File CrossProcessLock::getLockFolder()
{
    juce::File chosen;
    juce::String problem;
    openLockFolder (chosen, problem);
    return chosen;
}

juce::File CrossProcessLock::getLockFile (const juce::String& lockName)
{
    const auto folder = getLockFolder();
    return folder == juce::File() ? juce::File() : folder.getChildFile (lockName);
}

bool CrossProcessLock::enter (int timeoutMs)
{
    if (handle >= 0)
        return true;

    problem.clear();

    if (! isPlainName (name))
        return false;

    const auto deadline = Clock::now() + std::chrono::milliseconds (juce::jmax (0, timeoutMs));

    while (! claimName (name))
    {
        if (Clock::now() >= deadline)
            return false;

        std::this_thread::sleep_for (retryInterval);
    }

    juce::File chosen;
    const auto folder = openLockFolder (chosen, problem);
    auto file = folder.isOpen() ? openLockFile (folder.get(), name.toRawUTF8()) : FileDescriptor();

    if (folder.isOpen() && ! file.isOpen())
        problem = describeRefusedLockFile (folder.get(), name, chosen);

    while (file.isOpen())
    {
        struct flock request {};
        request.l_type = F_WRLCK;
        request.l_whence = SEEK_SET;

        if (::fcntl (file.get(), F_SETLK, &request) == 0)
        {
            handle = file.release();
            return true;
        }

        const int error = errno;

        if (error == EINTR)
            continue;

        if ((error != EACCES && error != EAGAIN) || Clock::now() >= deadline)
            break;

        std::this_thread::sleep_for (retryInterval);
    }

    releaseName (name);
    return false;
}

void CrossProcessLock::exit()
{
    if (handle < 0)
        return;

    // Closing the descriptor drops the fcntl lock.
    ::close (handle);
    handle = -1;
    releaseName (name);
}
