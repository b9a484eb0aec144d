/*
 * Opens the path without blocking, checks type and size on the open descriptor, and reads into a
 * local buffer that reaches the caller only if the byte count matches. Checking the descriptor
 * instead of the path ensures that the file examined is the file read.
 */
#include "engine/banks/RegularFileBytes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn
{

namespace
{
struct Descriptor
{
    explicit Descriptor (int fd) noexcept : value (fd) {}
    ~Descriptor()
    {
        // A failed open leaves -1 here, which must not be closed.
        if (value >= 0)
            ::close (value);
    }
    // A copy would close the same descriptor twice.
    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;

    int value;
};

bool readAll (int fd, size_t expected, juce::MemoryBlock& buffer)
{
    // One byte beyond the expected size shows a file that grew after the fstat.
    buffer.setSize (expected + 1, false);
    size_t total = 0;
    while (total < buffer.getSize())
    {
        // One read may deliver less than asked, so the loop continues until the buffer is full or
        // the file ends.
        const auto got = ::read (fd, static_cast<char*> (buffer.getData()) + total, buffer.getSize() - total);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        total += (size_t) got;
    }

    // With 100 bytes expected, a total of 101 means the file grew and 99 that it shrank.
    if (total != expected)
        return false;

    buffer.setSize (total, false);
    return true;
}
} // namespace

bool readRegularFileBytes (const juce::File& file, size_t maxBytes, juce::MemoryBlock& out)
{
    out.reset();
    if (file.getFullPathName().isEmpty())
        return false;

    // Non-blocking, so that opening a FIFO returns at once; fstat then refuses it.
    const Descriptor fd (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.value < 0)
        return false;

    struct stat info {};
    if (::fstat (fd.value, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_size < 0
        || (juce::uint64) info.st_size > (juce::uint64) maxBytes)
        return false;

    juce::MemoryBlock buffer;
    if (! readAll (fd.value, (size_t) info.st_size, buffer))
        return false;

    out.swapWith (buffer);
    return true;
}

} // namespace vorn
