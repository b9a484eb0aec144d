/*
 * Runs one blocking GET on the caller's thread while a second thread waits out the time limit. The
 * fetch publishes its stream in activeStream so that cancel() can reach it from another thread,
 * and the watchdog holds a reference to the same stream; either of them interrupts the fetch by
 * cancelling the stream. cancelled is never set back, so after one cancel() the transport refuses
 * later fetches.
 */
#include "updates/HttpTransport.h"

#include "updates/Utf8Text.h"

#include <atomic>
#include <chrono>
#include <condition_variable>

namespace vorn::updates
{

namespace
{
    constexpr int readChunkBytes = 2048;
    const char* const cancelledText = "Cancelled";
    const char* const couldNotCheckText = "Could not check for updates. Please try again later.";
    const char* const timedOutText = "Update check timed out. Please try again later.";
}

// Shared by one fetch and its watchdog thread; lives on the fetch's stack.
struct HttpTransport::Watchdog
{
    explicit Watchdog (juce::WebInputStream& s) : stream (s) {}

    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;                  // the fetch has finished with the stream
    std::atomic<bool> timedOut { false };
    juce::WebInputStream& stream;
};

HttpTransport::HttpTransport (int fetchTimeoutMs) : timeoutMs (fetchTimeoutMs) {}

HttpTransport::~HttpTransport()
{
    const std::lock_guard<std::mutex> lock (mutex);
    activeStream.reset();
}

Transport::Response HttpTransport::fetch (const juce::String& url)
{
    // The URL is passed on exactly as given; JUCE's parsing would re-encode a query.
    auto stream = std::make_shared<juce::WebInputStream> (juce::URL::createWithoutParsing (url), false);
    stream->withConnectionTimeout (timeoutMs)
           .withNumRedirectsToFollow (0)
           .withExtraHeaders ("Accept: application/json\r\n");

    {
        // Testing cancelled and publishing the stream under one lock leaves no gap: a cancel()
        // either came first and is seen here, or comes later and finds the stream.
        const std::lock_guard<std::mutex> lock (mutex);

        if (cancelled)
            return { 0, {}, cancelledText };

        activeStream = stream;
    }

    Watchdog watchdog (*stream);
    std::thread watchdogThread;

    try
    {
        watchdogThread = std::thread ([this, &watchdog] { runWatchdog (watchdog); });
    }
    catch (...)
    {
        // No CleanUp exists yet, so the published stream is withdrawn here.
        const std::lock_guard<std::mutex> lock (mutex);
        activeStream.reset();
        throw;
    }

    // The clean-up also runs when the fetch is left by an exception.
    struct CleanUp
    {
        // Declared after the watchdog and its thread, so it is destroyed before them; destroying a
        // std::thread that is still joinable would terminate the program.
        HttpTransport& owner;
        Watchdog& watchdog;
        std::thread& thread;
        ~CleanUp() { owner.stopWatchdog (watchdog, thread); }
    } cleanUp { *this, watchdog, watchdogThread };

    Response result { 0, {}, couldNotCheckText };

    if (stream->connect (nullptr))
    {
        juce::MemoryOutputStream body (256);

        if (! stream->isExhausted())
        {
            char buffer[readChunkBytes];

            // A body of exactly 32768 bytes is accepted; one more byte ends the loop and is
            // refused below, so at most one chunk is read past the limit.
            while (! stream->isError() && body.getDataSize() <= maxBodyBytes)
            {
                const int bytesRead = stream->read (buffer, readChunkBytes);

                if (bytesRead < 1)
                    break;

                body.write (buffer, static_cast<size_t> (bytesRead));

                if (stream->isExhausted())
                    break;
            }
        }

        if (! stream->isError() && body.getDataSize() <= maxBodyBytes)
        {
            // Bytes that are not UTF-8 text are never decoded (JUCE would guess UTF-16 from a
            // byte-order mark); the status is still passed on, with an empty body.
            const auto text = decodeUtf8Text (body.getData(), body.getDataSize());
            result = { stream->getStatusCode(), text.value_or (juce::String()), {} };
        }
    }

    // A stream cancelled by the watchdog looks like any other failure, so the flag picks the
    // message. It also wins over a response that was already complete.
    if (watchdog.timedOut.load())
        result = { 0, {}, timedOutText };

    return result;
}

void HttpTransport::cancel()
{
    std::shared_ptr<juce::WebInputStream> stream;

    {
        const std::lock_guard<std::mutex> lock (mutex);
        cancelled = true;
        stream = activeStream;
    }

    // Called outside the lock; the shared_ptr copy keeps the stream alive if the fetch ends
    // meanwhile.
    if (stream != nullptr)
        stream->cancel();
}

void HttpTransport::runWatchdog (Watchdog& watchdog) const
{
    std::unique_lock<std::mutex> lock (watchdog.mutex);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (juce::jmax (0, timeoutMs));

    if (watchdog.wake.wait_until (lock, deadline, [&watchdog] { return watchdog.done; }))
        return;

    // Set before the cancel, so that a fetch woken by it finds the flag.
    watchdog.timedOut = true;
    watchdog.stream.cancel();
}

void HttpTransport::stopWatchdog (Watchdog& watchdog, std::thread& watchdogThread)
{
    {
        const std::lock_guard<std::mutex> lock (watchdog.mutex);
        watchdog.done = true;
    }

    watchdog.wake.notify_all();

    // The thread uses the Watchdog on the fetch's stack, so it must end before the fetch returns.
    if (watchdogThread.joinable())
        watchdogThread.join();

    const std::lock_guard<std::mutex> lock (mutex);
    activeStream.reset();
}

} // namespace vorn::updates
