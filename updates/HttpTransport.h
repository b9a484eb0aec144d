#pragma once

#include "updates/Transport.h"

#include <memory>
#include <mutex>
#include <thread>

namespace vorn::updates
{

/** One HTTP(S) GET through JUCE's web stream: no redirects followed, "Accept: application/json",
    a body of at most 32768 bytes, and a watchdog thread that cancels the stream when the whole
    fetch takes longer than timeoutMs. Never throws for network trouble. */
class HttpTransport final : public Transport
{
public:
    static constexpr int defaultTimeoutMs = 8000;
    static constexpr size_t maxBodyBytes = 32768;

    explicit HttpTransport (int timeoutMs = defaultTimeoutMs);
    ~HttpTransport() override;

    Response fetch (const juce::String& url) override;
    void cancel() override;

private:
    struct Watchdog;

    void runWatchdog (Watchdog& watchdog) const;
    void stopWatchdog (Watchdog& watchdog, std::thread& watchdogThread);

    const int timeoutMs;
    std::mutex mutex;                                   // guards the two members below
    bool cancelled = false;
    std::shared_ptr<juce::WebInputStream> activeStream;

    JUCE_DECLARE_NON_COPYABLE (HttpTransport)
};

} // namespace vorn::updates
