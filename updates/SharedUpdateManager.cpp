/*
 * Shares one Manager among its holders by reviving a weak reference or replacing an expired one.
 */
#include "updates/SharedUpdateManager.h"

namespace vorn::updates
{

std::shared_ptr<Manager> getOrCreateUpdateManager (SharedManagerCache& cache,
                                                   const std::function<std::unique_ptr<Manager>()>& makeManager)
{
    // Covers lookup and creation, so two threads cannot both create one. makeManager must not
    // re-enter with this cache: the lock is not re-entrant.
    const juce::SpinLock::ScopedLockType lock (cache.lock);

    if (auto existing = cache.manager.lock())
        return existing;

    std::shared_ptr<Manager> created (makeManager());
    cache.manager = created;
    return created;
}

SharedManagerCache& getSharedManagerCache()
{
    static SharedManagerCache sharedUpdateManager;
    return sharedUpdateManager;
}

std::shared_ptr<Manager> getSharedUpdateManager()
{
    return getOrCreateUpdateManager (getSharedManagerCache(), [] { return std::make_unique<Manager>(); });
}

} // namespace vorn::updates
