#pragma once

#include "updates/UpdateManager.h"

#include <functional>
#include <memory>

namespace vorn::updates
{

/** A process-wide weak reference to the update manager, guarded by a spin lock. */
struct SharedManagerCache
{
    juce::SpinLock lock;
    std::weak_ptr<Manager> manager;
};

/** The manager still held by someone, or a new one from makeManager (stored as the new weak
    reference). The spin lock is held while the manager is made. */
std::shared_ptr<Manager> getOrCreateUpdateManager (SharedManagerCache& cache,
                                                   const std::function<std::unique_ptr<Manager>()>& makeManager);

/** The process-wide cache behind getSharedUpdateManager. Tests put a manager of their own into it
    (getOrCreateUpdateManager) before anything asks for the shared one. */
SharedManagerCache& getSharedManagerCache();

/** The one update manager of this process, with the built-in configuration. The process keeps only
    a weak reference, so the manager ends with its last owner; a later call makes a new one. */
std::shared_ptr<Manager> getSharedUpdateManager();

} // namespace vorn::updates
