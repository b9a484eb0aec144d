#pragma once

// A FIFO with a writer thread that waits for a reader and then hands it some text: a reader that
// opens the FIFO with plain file calls blocks until the writer comes and then reads that text; a
// reader that refuses anything but regular files never sees it. Shared by the tests of the readers
// of user files.
#include <JuceHeader.h>

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace filetest
{

class FifoFeeder
{
public:
    FifoFeeder (const juce::File& path, std::string textToFeed) : file (path), text (std::move (textToFeed))
    {
        made = ::mkfifo (file.getFullPathName().toRawUTF8(), 0644) == 0;

        if (made)
            writer = std::thread ([this]
            {
                // A reader that closed at once makes the write fail with EPIPE: no signal for it.
                sigset_t pipeSignal;
                sigemptyset (&pipeSignal);
                sigaddset (&pipeSignal, SIGPIPE);
                ::pthread_sigmask (SIG_BLOCK, &pipeSignal, nullptr);

                const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CLOEXEC);
                if (fd >= 0)
                {
                    [[maybe_unused]] const auto written = ::write (fd, text.data(), text.size());
                    ::close (fd);
                }
            });
    }

    ~FifoFeeder()
    {
        if (writer.joinable())
        {
            // A reader of our own lets the writer's open return when nobody else opened the FIFO.
            const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            writer.join();
            if (fd >= 0)
                ::close (fd);
        }
        file.deleteFile();
    }

    bool isReady() const noexcept { return made; }

    FifoFeeder (const FifoFeeder&) = delete;
    FifoFeeder& operator= (const FifoFeeder&) = delete;

private:
    juce::File file;
    std::string text;
    bool made = false;
    std::thread writer;
};

} // namespace filetest
