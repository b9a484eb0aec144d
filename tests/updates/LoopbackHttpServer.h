/*
 * A worker thread polls the listening socket, accepts a client, parses the request head, records
 * it, asks the caller's handler for a Reply and writes that out before closing the connection and
 * accepting the next. The constructor binds and starts the thread, and the destructor raises a
 * stop flag, wakes a waiting worker and joins it. One mutex guards the stop flag and the recorded
 * requests, while the counters are atomic, so a test can read them during a transfer. The handler
 * runs on the worker thread, so state it shares with the test needs its own synchronisation.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for transport tests: one connection at a time, a scripted
// reply per request (status, headers, body, delays, trickled body), and a record of what it saw.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vorn::updates::test
{

class LoopbackHttpServer
{
public:
    struct Request
    {
        std::string method;
        std::string target;
        std::vector<std::pair<std::string, std::string>> headers;

        // Counts matches instead of testing for presence, so a test can tell a header sent once
        // from one sent twice.
        int countHeader (const std::string& name) const
        {
            return static_cast<int> (std::count_if (headers.begin(), headers.end(),
                                                    [&] (const auto& h) { return equalsIgnoreCase (h.first, name); }));
        }

        // Returns the first match. A missing header and an empty value both give an empty string;
        // countHeader() tells them apart.
        std::string header (const std::string& name) const
        {
            for (const auto& h : headers)
                if (equalsIgnoreCase (h.first, name))
                    return h.second;

            return {};
        }
    };

    struct Reply
    {
        int status = 200;
        std::string reason = "OK";
        std::vector<std::string> extraHeaders;
        std::string body;
        // With a 10-byte body and a value of 20, the connection closes 10 bytes short of what the
        // client was told to expect.
        long long declaredLength = -1;   // Content-Length to announce; -1 = the body's size
        int delayBeforeReplyMs = 0;      // wait before the status line
        size_t chunkBytes = 0;           // 0 = send the body at once, else in chunks of this size
        int chunkDelayMs = 0;            // pause after each chunk
        bool neverReply = false;         // keep the connection open without answering
    };

    using Handler = std::function<Reply (const Request&)>;

    explicit LoopbackHttpServer (Handler replyHandler) : handler (std::move (replyHandler))
    {
        listenSocket = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt (listenSocket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));

        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, which getsockname() reads back below.
        address.sin_port = 0;

        // On failure the port stays 0 and no thread starts, so isRunning() is false and the
        // destructor has nothing to join.
        if (::bind (listenSocket, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
            || ::listen (listenSocket, 8) != 0)
            return;

        socklen_t length = sizeof (address);
        ::getsockname (listenSocket, reinterpret_cast<sockaddr*> (&address), &length);
        // Set before the thread starts and not changed afterwards, so port() and url() need no
        // lock.
        boundPort = ntohs (address.sin_port);
        thread = std::thread ([this] { serve(); });
    }

    ~LoopbackHttpServer()
    {
        {
            // Changing the flag under the mutex keeps pause() from missing the wake-up between
            // testing the flag and going to sleep.
            const std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }

        stopped.notify_all();

        // Join before closing the socket, because the worker polls that descriptor until it sees
        // the stop flag.
        if (thread.joinable())
            thread.join();

        if (listenSocket >= 0)
            ::close (listenSocket);
    }

    bool isRunning() const { return boundPort != 0; }
    int port() const { return boundPort; }
    std::string url (const std::string& path) const { return "http://127.0.0.1:" + std::to_string (boundPort) + path; }

    // Returns a copy, since the worker may append to the list as soon as the lock is released.
    std::vector<Request> requests() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return seen;
    }

    // Counts accepted connections, so it can exceed requests().size() when a client leaves without
    // sending a complete head.
    int connectionCount() const { return connections.load(); }
    size_t bodyBytesSent() const { return bodyBytes.load(); }

    /** Port of a socket that was bound and closed again, so that nothing listens there. */
    static int findClosedPort()
    {
        const int s = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        ::bind (s, reinterpret_cast<sockaddr*> (&address), sizeof (address));
        socklen_t length = sizeof (address);
        ::getsockname (s, reinterpret_cast<sockaddr*> (&address), &length);
        ::close (s);
        return ntohs (address.sin_port);
    }

private:
    static bool equalsIgnoreCase (const std::string& a, const std::string& b)
    {
        return a.size() == b.size()
            && std::equal (a.begin(), a.end(), b.begin(), [] (char x, char y) { return std::tolower (x) == std::tolower (y); });
    }

    bool isStopping() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return stopping;
    }

    // Sleeps, but wakes at once when the server stops; false when stopping.
    bool pause (int milliseconds)
    {
        std::unique_lock<std::mutex> lock (mutex);
        // wait_for() returns the predicate's last value, so the negation is true after the full
        // delay and false on a stop. The mutex is released during the wait, which leaves
        // requests() usable.
        return ! stopped.wait_for (lock, std::chrono::milliseconds (milliseconds), [this] { return stopping; });
    }

    void serve()
    {
        while (! isStopping())
        {
            pollfd fd { listenSocket, POLLIN, 0 };

            // The 20 ms limit brings the loop back to the stop flag; a blocking accept would leave
            // the destructor waiting in join().
            if (::poll (&fd, 1, 20) <= 0)
                continue;

            const int client = ::accept4 (listenSocket, nullptr, nullptr, SOCK_CLOEXEC);

            if (client < 0)
                continue;

            ++connections;
            // A client that stops reading would otherwise block send() once the socket buffers are
            // full, and with it the worker and the destructor.
            const timeval sendTimeout { 2, 0 };
            ::setsockopt (client, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof (sendTimeout));
            handle (client);
            ::close (client);
        }
    }

    // Keeps only the request head; bytes received after the blank line, such as a body, are
    // dropped. Returns false on a stop, a closed or failed connection, or a head that grows too
    // long.
    bool readRequest (int client, Request& request)
    {
        std::string data;
        char buffer[4096];

        while (data.find ("\r\n\r\n") == std::string::npos)
        {
            // Tested before each read of at most 4096 bytes, so data never grows beyond 69632
            // bytes.
            if (isStopping() || data.size() > 65536)
                return false;

            pollfd fd { client, POLLIN, 0 };

            if (::poll (&fd, 1, 20) <= 0)
                continue;

            const auto received = ::recv (client, buffer, sizeof (buffer), 0);

            if (received <= 0)
                return false;

            data.append (buffer, static_cast<size_t> (received));
        }

        // Cuts off the blank line, so the last header has no line end left and the search below
        // falls back to data.size().
        data.resize (data.find ("\r\n\r\n"));
        size_t lineStart = 0;
        bool first = true;

        while (lineStart <= data.size())
        {
            auto lineEnd = data.find ("\r\n", lineStart);

            if (lineEnd == std::string::npos)
                lineEnd = data.size();

            const auto line = data.substr (lineStart, lineEnd - lineStart);

            if (first)
            {
                const auto space1 = line.find (' ');
                // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 2
                // characters from index 4, "/a".
                const auto space2 = line.find (' ', space1 + 1);
                request.method = line.substr (0, space1);
                request.target = line.substr (space1 + 1, space2 - space1 - 1);
                first = false;
            }
            else if (const auto colon = line.find (':'); colon != std::string::npos)
            {
                auto value = line.substr (colon + 1);
                value.erase (0, value.find_first_not_of (' '));
                request.headers.emplace_back (line.substr (0, colon), value);
            }

            lineStart = lineEnd + 2;
        }

        return true;
    }

    bool sendAll (int client, const char* data, size_t size)
    {
        while (size > 0)
        {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; SIGPIPE
            // would end the whole test process. send() may also take only part of the data, hence
            // the loop.
            const auto sent = ::send (client, data, size, MSG_NOSIGNAL);

            if (sent <= 0)
                return false;

            data += sent;
            size -= static_cast<size_t> (sent);
        }

        return true;
    }

    void handle (int client)
    {
        Request request;

        if (! readRequest (client, request))
            return;

        {
            const std::lock_guard<std::mutex> lock (mutex);
            // Recorded before the handler runs, so a request that is never answered is listed too,
            // and a client that has its reply can rely on finding the entry.
            seen.push_back (request);
        }

        // Called without holding the mutex, so a handler may itself call requests().
        const auto reply = handler (request);

        if (reply.neverReply)
        {
            // Hold the connection until the client gives up or the server stops.
            while (! isStopping())
            {
                pollfd fd { client, POLLIN, 0 };
                char byte;

                // Further bytes from the client are read and dropped; a result of 0 means that it
                // closed the connection.
                if (::poll (&fd, 1, 20) > 0 && ::recv (client, &byte, 1, 0) <= 0)
                    return;
            }

            return;
        }

        if (reply.delayBeforeReplyMs > 0 && ! pause (reply.delayBeforeReplyMs))
            return;

        std::string head = "HTTP/1.1 " + std::to_string (reply.status) + " " + reply.reason + "\r\n";
        head += "Content-Length: " + std::to_string (reply.declaredLength >= 0 ? static_cast<size_t> (reply.declaredLength) : reply.body.size()) + "\r\n";
        head += "Connection: close\r\n";

        for (const auto& line : reply.extraHeaders)
            head += line + "\r\n";

        head += "\r\n";

        if (! sendAll (client, head.data(), head.size()))
            return;

        // A 10-byte body with chunkBytes 4 goes out as 4, 4 and 2 bytes. The minimum of 1 keeps
        // the loop's step above zero.
        const size_t chunk = reply.chunkBytes == 0 ? std::max<size_t> (reply.body.size(), 1) : reply.chunkBytes;

        for (size_t offset = 0; offset < reply.body.size(); offset += chunk)
        {
            const auto size = std::min (chunk, reply.body.size() - offset);

            if (! sendAll (client, reply.body.data() + offset, size))
                return;

            // Counts body bytes handed to the kernel, without the head; the client may not have
            // read them yet.
            bodyBytes += size;

            // The pause also follows the last chunk, so the connection stays open that much longer
            // after the body is complete.
            if (reply.chunkDelayMs > 0 && ! pause (reply.chunkDelayMs))
                return;
        }
    }

    Handler handler;
    int listenSocket = -1;
    int boundPort = 0;
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::vector<Request> seen;
    std::atomic<int> connections { 0 };
    std::atomic<size_t> bodyBytes { 0 };
    std::thread thread;
};

} // namespace vorn::updates::test
