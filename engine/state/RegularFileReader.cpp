#include "engine/state/RegularFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
FileStamp makeStamp (const struct stat& info) noexcept
{
    return { (juce::int64) info.st_mtim.tv_sec * 1000 + (juce::int64) (info.st_mtim.tv_nsec / 1000000),
             (juce::int64) info.st_size };
}

struct Descriptor
{
    explicit Descriptor (int fd) noexcept : value (fd) {}
    ~Descriptor()
    {
        if (value >= 0)
            ::close (value);
    }
    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;

    int value;
};
} // namespace

std::optional<FileStamp> stampRegularFile (const juce::File& file)
{
    struct stat info {};

    if (file.getFullPathName().isEmpty() || ::stat (file.getFullPathName().toRawUTF8(), &info) != 0
        || ! S_ISREG (info.st_mode))
        return std::nullopt;

    return makeStamp (info);
}

FileReadResult readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& out, FileStamp* stamp)
{
    out.reset();

    if (file.getFullPathName().isEmpty())
        return FileReadResult::cannotOpen;

    // Non-blocking, so that opening a FIFO returns at once; fstat then refuses it.
    const Descriptor fd (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));

    if (fd.value < 0)
        return FileReadResult::cannotOpen;

    struct stat before {};

    if (::fstat (fd.value, &before) != 0)
        return FileReadResult::failed;

    if (! S_ISREG (before.st_mode))
        return FileReadResult::notRegular;

    if (before.st_size < 0 || (juce::uint64) before.st_size > (juce::uint64) maxBytes)
        return FileReadResult::tooLarge;

    // One byte beyond the cap shows a file that grew after the fstat.
    const size_t capacity = maxBytes + 1;
    juce::MemoryBlock buffer;
    buffer.setSize (juce::jmin (capacity, (size_t) before.st_size + 1), false);
    size_t total = 0;

    for (;;)
    {
        if (total == buffer.getSize())
        {
            if (total >= capacity)
                break;
            buffer.setSize (juce::jmin (capacity, juce::jmax ((size_t) 4096, total * 2)), false);
        }

        const auto got = ::read (fd.value, static_cast<char*> (buffer.getData()) + total, buffer.getSize() - total);

        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return FileReadResult::failed;
        }

        if (got == 0)
            break;

        total += (size_t) got;
    }

    if (total > maxBytes)
        return FileReadResult::tooLarge;

    struct stat after {};

    if (::fstat (fd.value, &after) != 0)
        return FileReadResult::failed;

    const auto stampBefore = makeStamp (before);

    if (makeStamp (after) != stampBefore || (juce::int64) total != stampBefore.size)
        return FileReadResult::changed;

    buffer.setSize (total, false);
    out.swapWith (buffer);

    if (stamp != nullptr)
        *stamp = stampBefore;

    return FileReadResult::read;
}
