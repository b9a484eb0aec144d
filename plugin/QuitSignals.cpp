#include "plugin/QuitSignals.h"

#include <JuceHeader.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace
{
// The handler only writes the signal's number into the pipe (async-signal-safe); the watcher thread
// does the rest. A zero byte stops the watcher.
volatile std::sig_atomic_t signalPipeWriteEnd = -1;

void onQuitSignal (int signal)
{
    const int savedErrno = errno;
    const auto byte = (unsigned char) signal;
    [[maybe_unused]] const auto written = ::write (signalPipeWriteEnd, &byte, 1);
    errno = savedErrno;
}

void setQuitHandler (void (*handler) (int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction (SIGINT, &action, nullptr);
    ::sigaction (SIGTERM, &action, nullptr);
}

/** The next byte of the pipe, -1 when none came within timeoutMs (-1 waits for ever). */
int readByte (int fd, int timeoutMs)
{
    for (;;)
    {
        pollfd wanted { fd, POLLIN, 0 };
        const int ready = ::poll (&wanted, 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return -1;
        unsigned char byte = 0;
        const auto got = ::read (fd, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        return got == 1 ? (int) byte : 0;
    }
}
} // namespace

QuitSignals::QuitSignals()
{
    if (::pipe2 (pipeEnds, O_CLOEXEC) != 0)
        return;
    signalPipeWriteEnd = pipeEnds[1];
    watcher = std::thread ([this] { watch(); });
    setQuitHandler (onQuitSignal);
}

QuitSignals::~QuitSignals()
{
    setQuitHandler (SIG_DFL);
    if (watcher.joinable())
    {
        const unsigned char stop = 0;
        [[maybe_unused]] const auto written = ::write (pipeEnds[1], &stop, 1);
        watcher.join();
    }
    signalPipeWriteEnd = -1;
    for (const int fd : pipeEnds)
        if (fd >= 0)
            ::close (fd);
}

void QuitSignals::watch()
{
    const int signal = readByte (pipeEnds[0], -1);
    if (signal <= 0)
        return;

    juce::MessageManager::callAsync ([]
    {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    });

    // The shutdown stops this thread; a second signal or a stuck message thread ends the process here.
    const int next = readByte (pipeEnds[0], quitGraceMs);
    if (next != 0)
        ::_exit (128 + (next > 0 ? next : signal));
}
