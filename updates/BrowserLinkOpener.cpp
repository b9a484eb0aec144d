#include "updates/BrowserLinkOpener.h"

#include <memory>
#include <vector>

namespace vorn::updates
{
namespace
{
/** Holds started openers until they end, asking each without blocking whether it has, so no finished
    child stays a zombie. Deleted with JUCE's other shutdown objects. */
class ChildReaper final : private juce::Timer, private juce::DeletedAtShutdown
{
public:
    ~ChildReaper() override
    {
        stopTimer();
        clearSingletonInstance();
    }

    void adopt (std::unique_ptr<juce::ChildProcess> child)
    {
        children.push_back (std::move (child));
        startTimer (250);
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (ChildReaper)

private:
    void timerCallback() override
    {
        // isRunning() collects the exit status of a child that has ended.
        children.erase (std::remove_if (children.begin(), children.end(),
                                        [] (const auto& child) { return ! child->isRunning(); }),
                        children.end());

        if (children.empty())
            stopTimer();
    }

    std::vector<std::unique_ptr<juce::ChildProcess>> children;
};

JUCE_IMPLEMENT_SINGLETON (ChildReaper)
} // namespace

bool openLinkInBrowser (const juce::String& link)
{
    if (link.isEmpty())
        return false;

    auto child = std::make_unique<juce::ChildProcess>();

    // An argument vector goes to execvp directly; with no stream flags the output goes to /dev/null.
    if (! child->start (juce::StringArray { "xdg-open", link }, 0))
        return false;

    ChildReaper::getInstance()->adopt (std::move (child));
    return true;
}

LinkOpener& linkOpener()
{
    static LinkOpener opener = openLinkInBrowser;
    return opener;
}

} // namespace vorn::updates
