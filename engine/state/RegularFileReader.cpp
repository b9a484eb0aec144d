/*
 * Reads regular files, whole or only their two ends, into memory under a size cap and answers with
 * a result code. Both readers open through one helper, which checks type and size on the open
 * descriptor, so a path that is replaced meanwhile cannot change what was checked. They read into
 * local blocks, then compare a second fstat with the first. The caller's blocks are emptied at the
 * start and filled by a swap at the end, so they hold data only on `read`.
 */
#include "engine/state/RegularFileReader.h"

#include "engine/state/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The modification time is cut to milliseconds: 12 s and 345678901 ns become 12345. The
// status-change time keeps its nanoseconds. The values follow the order in which FileStamp
// declares its fields.
FileStamp makeStamp (const struct stat& info) noexcept
{
    return { (juce::int64) info.st_mtim.tv_sec * 1000 + (juce::int64) (info.st_mtim.tv_nsec / 1000000),
             (juce::int64) info.st_size, (juce::uint64) info.st_dev, (juce::uint64) info.st_ino,
             (juce::int64) info.st_ctim.tv_sec * 1000000000 + (juce::int64) info.st_ctim.tv_nsec };
}
} // namespace

std::optional<FileStamp> stampRegularFile (const juce::File& file)
{
    struct stat info {};

    if (file.getFullPathName().isEmpty() || ::stat (file.getFullPathName().toRawUTF8(), &info) != 0
        || ! S_ISREG (info.st_mode))
        return std::nullopt;

    return makeStamp (info);
}

namespace
{
// Opens a regular file of at most maxBytes without blocking (a FIFO opens at once and is then
// refused by its type); `read` when fd and info describe such a file.
FileReadResult openRegular (const juce::File& file, size_t maxBytes, FileDescriptor& fd, struct stat& info)
{
    if (file.getFullPathName().isEmpty())
        return FileReadResult::cannotOpen;

    // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY keeps a terminal
    // device from becoming the controlling terminal before its type is refused.
    fd = FileDescriptor (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));

    if (! fd.isOpen())
        return FileReadResult::cannotOpen;

    if (::fstat (fd.get(), &info) != 0)
        return FileReadResult::failed;

    if (! S_ISREG (info.st_mode))
        return FileReadResult::notRegular;

    if (info.st_size < 0 || (juce::uint64) info.st_size > (juce::uint64) maxBytes)
        return FileReadResult::tooLarge;

    return FileReadResult::read;
}

// Fills `count` bytes from `offset`; `read`, `failed` on an error, `changed` when the file ends early.
FileReadResult readExactly (int fd, char* destination, size_t count, off_t offset)
{
    size_t total = 0;

    while (total < count)
    {
        // A read may return fewer bytes than asked, so the loop asks for the rest: with 10 bytes
        // wanted at offset 90 and 4 received, the next call wants 6 at offset 94.
        const auto got = ::pread (fd, destination + total, count - total, offset + (off_t) total);

        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return FileReadResult::failed;
        }

        if (got == 0)
            return FileReadResult::changed;

        total += (size_t) got;
    }

    return FileReadResult::read;
}

bool unchangedSince (int fd, const FileStamp& before)
{
    struct stat after {};
    return ::fstat (fd, &after) == 0 && makeStamp (after) == before;
}
} // namespace

FileReadResult readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& out, FileStamp* stamp)
{
    out.reset();

    FileDescriptor fd;
    struct stat before {};

    if (const auto opened = openRegular (file, maxBytes, fd, before); opened != FileReadResult::read)
        return opened;

    // One byte beyond the cap shows a file that grew after the fstat.
    const size_t capacity = maxBytes + 1;
    juce::MemoryBlock buffer;
    // One byte more than the size leaves room to see the end: a file of 100 bytes gets a buffer of
    // 101, so the read after the first 100 bytes returns 0 without the buffer having to grow.
    buffer.setSize (juce::jmin (capacity, (size_t) before.st_size + 1), false);
    size_t total = 0;

    for (;;)
    {
        // A full buffer must grow before the next read, since a read of length 0 returns 0 and
        // would look like the end of the file. With a cap of 10000 and a reported size of 0, the
        // buffer goes 1, 4096, 8192, 10001.
        if (total == buffer.getSize())
        {
            if (total >= capacity)
                break;
            buffer.setSize (juce::jmin (capacity, juce::jmax ((size_t) 4096, total * 2)), false);
        }

        const auto got = ::read (fd.get(), static_cast<char*> (buffer.getData()) + total, buffer.getSize() - total);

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

    const auto stampBefore = makeStamp (before);

    // The byte count is compared too, because a /proc file can report size 0 in both stamps and
    // still deliver data.
    if (! unchangedSince (fd.get(), stampBefore) || (juce::int64) total != stampBefore.size)
        return FileReadResult::changed;

    buffer.setSize (total, false);
    out.swapWith (buffer);

    if (stamp != nullptr)
        *stamp = stampBefore;

    return FileReadResult::read;
}

FileReadResult readRegularFileEnds (const juce::File& file, size_t maxBytes, size_t headBytes, size_t tailBytes,
                                    juce::MemoryBlock& head, juce::MemoryBlock& tail, FileStamp* stamp)
{
    head.reset();
    tail.reset();

    FileDescriptor fd;
    struct stat before {};

    if (const auto opened = openRegular (file, maxBytes, fd, before); opened != FileReadResult::read)
        return opened;

    const auto size = (size_t) before.st_size;
    // A file of 5 bytes with 8 asked for at each end gives both blocks all 5 bytes. With 100 bytes
    // and a tail of 16, the tail starts at offset 84.
    juce::MemoryBlock first (juce::jmin (size, headBytes), false), last (juce::jmin (size, tailBytes), false);

    if (const auto got = readExactly (fd.get(), static_cast<char*> (first.getData()), first.getSize(), 0);
        got != FileReadResult::read)
        return got;

    if (const auto got = readExactly (fd.get(), static_cast<char*> (last.getData()), last.getSize(),
                                      (off_t) (size - last.getSize()));
        got != FileReadResult::read)
        return got;

    // A byte past the end shows a file that grew after the fstat (or one whose size the kernel does
    // not know, such as those of /proc).
    char beyond = 0;
    const auto stampBefore = makeStamp (before);

    // A failed read (-1) counts as a change as well; only a clean end of file gives 0.
    if (::pread (fd.get(), &beyond, 1, (off_t) size) != 0 || ! unchangedSince (fd.get(), stampBefore))
        return FileReadResult::changed;

    head.swapWith (first);
    tail.swapWith (last);

    if (stamp != nullptr)
        *stamp = stampBefore;

    return FileReadResult::read;
}
