#include "updates/UpdateCheckLock.h"

#include <mutex>
#include <set>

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
} // namespace

UpdateCheckLock::UpdateCheckLock (const juce::String& lockName) : name (lockName) {}

UpdateCheckLock::~UpdateCheckLock()
{
    if (! held)
        return;

    systemLock->exit();
    systemLock.reset();

    auto& heldNames = getHeldNames();
    const std::lock_guard<std::mutex> lock (heldNames.mutex);
    heldNames.names.erase (name);
}

bool UpdateCheckLock::tryEnter()
{
    if (held)
        return true;

    auto& heldNames = getHeldNames();

    {
        const std::lock_guard<std::mutex> lock (heldNames.mutex);

        if (! heldNames.names.insert (name).second)
            return false;
    }

    auto candidate = std::make_unique<juce::InterProcessLock> (name);

    if (! candidate->enter (0))
    {
        const std::lock_guard<std::mutex> lock (heldNames.mutex);
        heldNames.names.erase (name);
        return false;
    }

    systemLock = std::move (candidate);
    held = true;
    return true;
}

} // namespace vorn::updates
