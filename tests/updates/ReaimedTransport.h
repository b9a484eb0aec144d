#pragma once

// The real HTTP transport, asked for the path of the manager's request on a loopback server, so that
// a real manager's checks go through real HTTP without reaching the network.
#include "updates/HttpTransport.h"
#include "updates/Transport.h"

#include <string>

namespace vorn::updates::test
{

class ReaimedTransport final : public Transport
{
public:
    explicit ReaimedTransport (std::string serverBase) : base (std::move (serverBase)) {}

    Response fetch (const juce::String& url) override
    {
        return inner.fetch (base + "/" + juce::URL (url).getSubPath().toStdString());
    }

    void cancel() override { inner.cancel(); }

private:
    HttpTransport inner { 5000 };
    const std::string base;
};

} // namespace vorn::updates::test
