#include "library/SafeFileWriter.h"

#include "engine/state/RegularFileReader.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int streamBufferBytes = 16384;
constexpr int temporaryNameAttempts = 8;

// Creates a hidden temporary file beside target that did not exist before (O_EXCL), so that two
// writers can never share one. An empty file when there is none.
juce::File claimTemporaryFile (const juce::File& target)
{
    for (int attempt = 0; attempt < temporaryNameAttempts; ++attempt)
    {
        const juce::TemporaryFile candidate (target, juce::TemporaryFile::useHiddenFile);
        const auto file = candidate.getFile();
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

        if (fd >= 0)
        {
            ::close (fd);
            return file;
        }

        if (errno != EEXIST)
            return {};
    }

    return {};
}

// An existing target that is read-only (no write bit at all, as a read-only mark leaves it; root
// passes access() whatever the bits say) or that this process may not write.
bool isProtectedTarget (const juce::File& target)
{
    struct stat info {};
    const auto path = target.getFullPathName().toRawUTF8();

    if (::stat (path, &info) != 0)
        return false;

    return ! S_ISREG (info.st_mode) || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access (path, W_OK) != 0;
}

bool writeAndCheck (const juce::File& temporary, const juce::MemoryBlock& data)
{
    {
        // Destroyed before the read-back: its destructor would write a buffer once more.
        auto stream = std::make_unique<juce::FileOutputStream> (temporary, (size_t) streamBufferBytes);

        if (! stream->openedOk() || stream->getPosition() != 0)
            return false;

        if (data.getSize() > 0 && ! stream->write (data.getData(), data.getSize()))
            return false;

        stream->flush();

        if (stream->getStatus().failed())
            return false;
    }

    // The flush ignores a short write of its buffer: only the size on disk and the content tell.
    juce::MemoryBlock written;
    FileStamp stamp;

    return readRegularFile (temporary, data.getSize(), written, &stamp) == FileReadResult::read
        && stamp.size == (juce::int64) data.getSize() && written == data;
}
} // namespace

bool writeFileSafely (const juce::File& target, const juce::MemoryBlock& data, EmptyContent empty)
{
    if (target.getFullPathName().isEmpty() || (data.isEmpty() && empty == EmptyContent::refuse))
        return false;

    // rename replaces a read-only file; a target the user protected stays as it is.
    if (isProtectedTarget (target))
        return false;

    const auto temporary = claimTemporaryFile (target);

    if (temporary.getFullPathName().isEmpty())
        return false;

    // A direct rename: JUCE's replacement falls back to deleting target and copying, which can
    // destroy it.
    const bool replaced = writeAndCheck (temporary, data)
                       && ::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;

    if (! replaced)
        ::unlink (temporary.getFullPathName().toRawUTF8());

    return replaced;
}
