#pragma once

#include <JuceHeader.h>

#include <memory>

namespace vorn::updates
{

/** The system-wide lock that lets one update check run at a time across processes, tried without
    waiting and released when this object is destroyed. JUCE's lock is an fcntl lock, which cannot
    exclude a second holder inside the same process (and is dropped when any of the process's
    handles on the lock file closes), so holders in this process are also excluded by name here. */
class UpdateCheckLock
{
public:
    explicit UpdateCheckLock (const juce::String& lockName);
    ~UpdateCheckLock();

    /** True when the lock was taken; false when another process or another holder here has it. */
    bool tryEnter();

    const juce::String& getName() const noexcept { return name; }

private:
    const juce::String name;
    std::unique_ptr<juce::InterProcessLock> systemLock;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (UpdateCheckLock)
};

} // namespace vorn::updates
