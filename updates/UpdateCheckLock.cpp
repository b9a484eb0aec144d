/*
 * Provides a named lock that works between processes and between objects of one process. enter()
 * claims the name in a process-wide set, then takes an fcntl write lock on a file, polling for
 * both against one deadline; exit() undoes both. The set is needed because fcntl locks belong to
 * the process: a second object's request would succeed at once.
 */
#include "updates/UpdateCheckLock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <thread>
#include <unistd.h>

namespace vorn::updates
{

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
} // namespace

UpdateCheckLock::UpdateCheckLock (const juce::String& lockName) : name (lockName) {}

UpdateCheckLock::~UpdateCheckLock()
{
    exit();
}

juce::File UpdateCheckLock::getLockFile (const juce::String& lockName)
{
    juce::File folder ("/var/tmp");

    if (! folder.isDirectory())
        folder = juce::File ("/tmp");

    return folder.getChildFile (lockName);
}

bool UpdateCheckLock::enter (int timeoutMs)
{
    // Entering again is not counted; a single exit() releases the lock.
    if (handle >= 0)
        return true;

    const auto deadline = Clock::now() + std::chrono::milliseconds (juce::jmax (0, timeoutMs));

    // The claim is tried before the deadline is read, so a timeout of 0 still gets one attempt.
    while (! claimName (name))
    {
        if (Clock::now() >= deadline)
            return false;

        std::this_thread::sleep_for (retryInterval);
    }

    const auto path = getLockFile (name).getFullPathName();
    const int fd = ::open (path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);

    if (fd < 0)
    {
        releaseName (name);
        return false;
    }

    for (;;)
    {
        // The zeroed start and length make the lock cover the whole file.
        struct flock request {};
        request.l_type = F_WRLCK;
        request.l_whence = SEEK_SET;

        if (::fcntl (fd, F_SETLK, &request) == 0)
        {
            handle = fd;
            return true;
        }

        const int error = errno;

        if (error == EINTR)
            continue;

        // EACCES and EAGAIN mean that another process holds the lock; other errors end the attempt
        // without waiting.
        if ((error != EACCES && error != EAGAIN) || Clock::now() >= deadline)
            break;

        std::this_thread::sleep_for (retryInterval);
    }

    ::close (fd);
    releaseName (name);
    return false;
}

void UpdateCheckLock::exit()
{
    if (handle < 0)
        return;

    // Closing the descriptor drops the fcntl lock.
    ::close (handle);
    handle = -1;
    // Released last: if another thread could lock the file before the close, that close would drop
    // its lock too.
    releaseName (name);
}

} // namespace vorn::updates
