#include "userfiles/SafeFileWriter.h"

#include "engine/state/RegularFileReader.h"
#include "userfiles/TemporaryFileClaim.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Linux refuses to resolve longer chains too.
constexpr int maximumLinkDepth = 40;

// The file that target stands for: target itself, or where its chain of symbolic links ends (a link's
// relative target counts from the link's folder). Empty for a loop or an unreadable link.
juce::File followLinks (const juce::File& target)
{
    auto file = target;

    for (int depth = 0; depth <= maximumLinkDepth; ++depth)
    {
        struct stat info {};

        if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISLNK (info.st_mode))
            return file;

        char buffer[PATH_MAX];
        const auto length = ::readlink (file.getFullPathName().toRawUTF8(), buffer, sizeof (buffer));

        if (length <= 0 || (size_t) length >= sizeof (buffer))
            return {};

        const auto linked = juce::String::fromUTF8 (buffer, (int) length);
        file = linked.startsWithChar ('/') ? juce::File (linked) : file.getParentDirectory().getChildFile (linked);
    }

    return {};
}

// An existing file that is read-only (no write bit at all, as a read-only mark leaves it; the
// administrator passes access() whatever the bits say), that this process may not write, or that is
// not a regular file.
bool isProtected (const juce::File& file, const struct stat& info)
{
    return ! S_ISREG (info.st_mode) || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0
        || ::access (file.getFullPathName().toRawUTF8(), W_OK) != 0;
}

bool writeAll (int descriptor, const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const char*> (data.getData());
    size_t written = 0;

    while (written < data.getSize())
    {
        const auto count = ::write (descriptor, bytes + written, data.getSize() - written);

        if (count < 0 && errno == EINTR)
            continue;

        if (count <= 0)
            return false;

        written += (size_t) count;
    }

    return true;
}

// The replaced file's owner (when the administrator writes another user's file) and mode.
bool keepAttributes (int descriptor, const std::optional<struct stat>& existing)
{
    if (! existing.has_value())
        return true;

    if ((existing->st_uid != ::geteuid() || existing->st_gid != ::getegid()) && ::geteuid() == 0)
        if (::fchown (descriptor, existing->st_uid, existing->st_gid) != 0)
            return false;

    return ::fchmod (descriptor, existing->st_mode & 07777) == 0;
}

// What reached the disk: its size and content must equal data (a short write of a full disk shows
// here if the writes did not already fail).
bool holdsExactly (const juce::File& file, const juce::MemoryBlock& data)
{
    juce::MemoryBlock written;
    FileStamp stamp;

    return readRegularFile (file, data.getSize(), written, &stamp) == FileReadResult::read
        && stamp.size == (juce::int64) data.getSize() && written == data;
}

// Makes the rename itself durable: without it a new file can vanish after a power cut.
void syncFolder (const juce::File& folder)
{
    const FileDescriptor descriptor (::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));

    if (descriptor.isOpen())
        ::fsync (descriptor.get());
}
} // namespace

bool writeFileSafely (const juce::File& target, const juce::MemoryBlock& data, EmptyContent empty)
{
    if (target.getFullPathName().isEmpty() || (data.isEmpty() && empty == EmptyContent::refuse))
        return false;

    const auto destination = followLinks (target);

    if (destination == juce::File())
        return false;

    std::optional<struct stat> existing;

    if (struct stat info {}; ::stat (destination.getFullPathName().toRawUTF8(), &info) == 0)
    {
        // rename replaces a read-only file; a file the user protected stays as it is.
        if (isProtected (destination, info))
            return false;

        existing = info;
    }

    juce::Random random;
    TemporaryFileClaim temporary (destination, random);

    if (! temporary.isValid())
        return false;

    const int descriptor = temporary.getDescriptor();

    if (! writeAll (descriptor, data) || ! keepAttributes (descriptor, existing) || ::fsync (descriptor) != 0
        || ! holdsExactly (temporary.getFile(), data) || ! temporary.closeAndMoveOver (destination))
        return false;

    syncFolder (destination.getParentDirectory());
    return true;
}

bool writeTextFileSafely (const juce::File& target, const juce::String& text, EmptyContent empty)
{
    return writeFileSafely (target, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), empty);
}
