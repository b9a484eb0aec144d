/*
 * Runs HttpTransport against a real HTTP server on the loopback interface. Each test gives the
 * server a function that makes the reply, creates a transport with a time limit in milliseconds,
 * and compares what fetch() returns. A reply that arrives whole and within the size limit keeps
 * its status, whatever that is, and has no error; a failed fetch has status 0, an empty body and
 * an error text. Cancelling is lasting: a cancelled transport refuses later fetches.
 */
#include "updates/HttpTransport.h"

#include "LoopbackHttpServer.h"
#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <future>

// JUCE 7.0.5's curl stream checks its handle without its lock in isError(), which cancel() clears
// from another thread under that lock. The read is of a pointer compared with null and is harmless;
// it is the only way JUCE offers to abort a blocked read, so ThreadSanitizer is told to let it be.
extern "C" const char* __tsan_default_suppressions()
{
    // ThreadSanitizer's runtime finds this function by its plain C name and reads one suppression
    // per line, a kind and a function pattern. In a build without the sanitizer nothing calls it.
    return "race:juce::WebInputStream::Pimpl::isError\n"
           "race:juce::WebInputStream::Pimpl::isExhausted\n";
}

namespace vorn::updates
{
namespace
{

using test::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;

// Checks all three parts of a failure, so that no status or partial body slips through beside the
// error; "what" names the fetch in the messages.
void expectFailure (const Transport::Response& response, const juce::String& error, const char* what = "")
{
    EXPECT_EQ (response.statusCode, 0) << what;
    EXPECT_TRUE (response.body.isEmpty()) << what;
    EXPECT_EQ (response.error, error) << what;
}

TEST (UpdateManagerHttpTransportTest, CapsTheBodyAt32768Bytes)
{
    LoopbackHttpServer server ([] (const LoopbackHttpServer::Request& request)
    {
        Reply reply;
        // Skips the 6 characters of "/size/", so "/size/2048" gives a body of 2048 bytes.
        reply.body = std::string (std::stoul (request.target.substr (6)), 'x');
        return reply;
    });
    ASSERT_TRUE (server.isRunning());

    HttpTransport transport (5000);

    // The limit itself, 32768, is still accepted, and an empty body is a success, not an error.
    for (size_t size : { 0, 1, 2048, 32768 })
    {
        const auto response = transport.fetch (server.url ("/size/" + std::to_string (size)));
        EXPECT_EQ (response.statusCode, 200) << size;
        EXPECT_EQ (response.body.getNumBytesAsUTF8(), size);
        EXPECT_TRUE (response.error.isEmpty()) << size;
    }

    // One byte too many fails the whole fetch; the body is not cut to the limit.
    for (size_t size : { 32769, 50000 })
        expectFailure (transport.fetch (server.url ("/size/" + std::to_string (size))), test::couldNotCheckText);
}

TEST (UpdateManagerHttpTransportTest, ReturnsAnyStatusAndFollowsNoRedirect)
{
    LoopbackHttpServer server ([] (const LoopbackHttpServer::Request& request)
    {
        Reply reply;

        // "/target" falls through to the last branch, so a followed redirect would bring status
        // 200 and another body.
        if (request.target == "/missing")        { reply.status = 404; reply.reason = "Not Found"; reply.body = "no such manifest"; }
        else if (request.target == "/moved")     { reply.status = 301; reply.reason = "Moved Permanently"; reply.body = "see /target"; reply.extraHeaders = { "Location: /target" }; }
        else if (request.target == "/found")     { reply.status = 302; reply.reason = "Found"; reply.extraHeaders = { "Location: /target" }; }
        else if (request.target == "/broken")    { reply.status = 500; reply.reason = "Internal Server Error"; reply.body = "oops"; }
        else                                     { reply.body = "{\"target\": true}"; }

        return reply;
    });
    ASSERT_TRUE (server.isRunning());

    HttpTransport transport (5000);

    struct Case { const char* path; int status; const char* body; };

    const Case cases[] = {
        { "/missing", 404, "no such manifest" },
        { "/moved", 301, "see /target" },
        { "/found", 302, "" },
        { "/broken", 500, "oops" },
    };

    for (const auto& c : cases)
    {
        const auto response = transport.fetch (server.url (c.path));
        EXPECT_EQ (response.statusCode, c.status) << c.path;
        EXPECT_EQ (response.body, c.body) << c.path;
        EXPECT_TRUE (response.error.isEmpty()) << c.path;
    }

    for (const auto& request : server.requests())
        EXPECT_NE (request.target, "/target") << "a redirect was followed";

    // One request for each of the four cases also rules out a retry after an error status.
    EXPECT_EQ (server.requests().size(), std::size (cases));
}

TEST (UpdateManagerHttpTransportTest, SendsOneGetAskingForJson)
{
    LoopbackHttpServer server ([] (const LoopbackHttpServer::Request&) { Reply reply; reply.body = "{}"; return reply; });
    ASSERT_TRUE (server.isRunning());

    HttpTransport transport (5000);
    const auto response = transport.fetch (server.url ("/updates/tindrel/beta.json"));
    EXPECT_EQ (response.statusCode, 200);
    EXPECT_EQ (response.body, "{}");

    const auto requests = server.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "GET");
    EXPECT_EQ (requests[0].target, "/updates/tindrel/beta.json");
    // Counted as well as read, so a second Accept header beside the wanted one would fail the
    // test.
    EXPECT_EQ (requests[0].countHeader ("Accept"), 1);
    EXPECT_EQ (requests[0].header ("Accept"), "application/json");
}

TEST (UpdateManagerHttpTransportTest, DecodesOnlyUtf8Bodies)
{
    LoopbackHttpServer server ([] (const LoopbackHttpServer::Request& request)
    {
        Reply reply;
        // The length 6 is given because the UTF-16 bytes contain NULs, at the first of which a
        // plain C string would end. In "/latin1" the last byte opens a longer UTF-8 sequence that
        // never follows, so the body is invalid.
        reply.body = request.target == "/utf16" ? std::string ("\xff\xfe{\0}\0", 6)
                   : request.target == "/latin1" ? std::string ("caf\xe9")
                                                 : std::string ("{\"m\": \"caf\xc3\xa9 \xf0\x9f\x8e\x89\"}");
        return reply;
    });
    ASSERT_TRUE (server.isRunning());

    HttpTransport transport (5000);

    const auto text = transport.fetch (server.url ("/utf8"));
    EXPECT_EQ (text.statusCode, 200);
    EXPECT_EQ (text.body, juce::String (juce::CharPointer_UTF8 ("{\"m\": \"caf\xc3\xa9 \xf0\x9f\x8e\x89\"}")));

    for (const char* path : { "/utf16", "/latin1" })
    {
        const auto response = transport.fetch (server.url (path));
        EXPECT_EQ (response.statusCode, 200) << path;
        // A body that is not UTF-8 is dropped, but the fetch still counts as answered: the status
        // stays and there is no error.
        EXPECT_TRUE (response.body.isEmpty()) << path;
        EXPECT_TRUE (response.error.isEmpty()) << path;
    }
}

TEST (UpdateManagerHttpTransportTest, FailsWithoutAConnectionOrACompleteBody)
{
    LoopbackHttpServer server ([] (const LoopbackHttpServer::Request&)
    {
        Reply reply;
        reply.body = "{\"short\": 1}";
        // The body has only 12 bytes, so the connection ends 488 short.
        reply.declaredLength = 500;   // the server closes after fewer bytes than announced
        return reply;
    });
    ASSERT_TRUE (server.isRunning());

    HttpTransport transport (5000);
    expectFailure (transport.fetch (server.url ("/truncated")), test::couldNotCheckText, "truncated");

    // Nothing listens on this port, so no connection is made; the error text is the same as for a
    // body cut short.
    const auto closedPort = LoopbackHttpServer::findClosedPort();
    expectFailure (transport.fetch ("http://127.0.0.1:" + juce::String (closedPort) + "/x"), test::couldNotCheckText, "refused");
}

TEST (UpdateManagerHttpTransportTest, TimesOutOnASlowServer)
{
    LoopbackHttpServer server ([] (const LoopbackHttpServer::Request& request)
    {
        Reply reply;

        if (request.target == "/silent")
        {
            reply.neverReply = true;
        }
        else
        {
            // Headers at once, then 500 bytes a second: fast enough for curl's own low-speed
            // limit, far too slow to finish within the time limit.
            reply.body = std::string (4000, 'x');
            // 4000 bytes in chunks of 50 take 80 delays of 100 ms, about 8 s against a limit of
            // 400 ms.
            reply.chunkBytes = 50;
            reply.chunkDelayMs = 100;
        }

        return reply;
    });
    ASSERT_TRUE (server.isRunning());

    HttpTransport transport (400);

    expectFailure (transport.fetch (server.url ("/silent")), test::timedOutText, "silent");

    expectFailure (transport.fetch (server.url ("/trickle")), test::timedOutText, "trickle");
    // Tells this case from "/silent": the time limit also covers a body that keeps arriving.
    EXPECT_GT (server.bodyBytesSent(), 0u) << "part of the body had arrived";
}

TEST (UpdateManagerHttpTransportTest, CancelBeforeAFetchRefusesItWithoutTheNetwork)
{
    LoopbackHttpServer server ([] (const LoopbackHttpServer::Request&) { Reply reply; reply.body = "{}"; return reply; });
    ASSERT_TRUE (server.isRunning());

    HttpTransport transport (5000);
    transport.cancel();

    expectFailure (transport.fetch (server.url ("/a")), "Cancelled");
    // The second fetch shows that the first refusal did not reset the cancelled state.
    expectFailure (transport.fetch (server.url ("/b")), "Cancelled");
    EXPECT_EQ (server.connectionCount(), 0);
}

TEST (UpdateManagerHttpTransportTest, CancelDuringAReadEndsTheFetch)
{
    LoopbackHttpServer server ([] (const LoopbackHttpServer::Request&)
    {
        Reply reply;
        reply.body = std::string (20000, 'x');
        reply.chunkBytes = 100;
        reply.chunkDelayMs = 50;   // would take ten seconds
        return reply;
    });
    ASSERT_TRUE (server.isRunning());

    // Longer than the 5 s allowed below, so a fetch that ends in time was ended by the cancel and
    // not by this limit.
    HttpTransport transport (8000);

    // fetch() blocks, so it runs on another thread while this one cancels. The future is declared
    // after the server and the transport, so on an early exit its destructor waits for the thread
    // while both still exist.
    auto fetch = std::async (std::launch::async, [&] { return transport.fetch (server.url ("/slow")); });

    // Three chunks sent show that the fetch is under way; cancelled before it began, it would end
    // with "Cancelled" instead.
    ASSERT_TRUE (test::waitUntil ([&] { return server.bodyBytesSent() >= 300; }));
    transport.cancel();

    ASSERT_EQ (fetch.wait_for (std::chrono::seconds (5)), std::future_status::ready) << "cancel did not end the fetch";
    // A fetch cut off while reading reports the general failure text; only those started later
    // report "Cancelled".
    expectFailure (fetch.get(), test::couldNotCheckText);

    // Taken after the first fetch has ended, so an unchanged count shows that the refused one
    // opened no connection.
    const auto connections = server.connectionCount();
    expectFailure (transport.fetch (server.url ("/slow")), "Cancelled");
    EXPECT_EQ (server.connectionCount(), connections);
}

} // namespace
} // namespace vorn::updates
