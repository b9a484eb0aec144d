#pragma once

#include <JuceHeader.h>

#include <cstddef>
#include <optional>

// Reading files that anyone may have put in the user's folders: regular files only (a FIFO or a
// device would block or never end), every read capped, and modification times in milliseconds
// (JUCE gives them in whole seconds on Linux).

/** What a scan remembers of a file to notice that it changed. */
struct FileStamp
{
    juce::int64 modificationTimeMs = 0;
    juce::int64 size = 0;

    bool operator== (const FileStamp& other) const noexcept
    {
        return modificationTimeMs == other.modificationTimeMs && size == other.size;
    }
    bool operator!= (const FileStamp& other) const noexcept { return ! operator== (other); }
};

/** The stamp of a regular file (symbolic links followed); nothing for a missing file, a folder, a
    FIFO, a device or anything else that is not a regular file. */
std::optional<FileStamp> stampRegularFile (const juce::File& file);

enum class FileReadResult
{
    read,        // out holds the whole file
    cannotOpen,  // missing, dangling link or no access
    notRegular,  // a folder, FIFO, device or socket
    tooLarge,    // more than maxBytes
    failed,      // a read error
    changed      // the file's time or size changed while it was read
};

/** Reads the whole regular file into out, never more than maxBytes + 1 bytes and never blocking on a
    FIFO. On `read`, stamp (when given) is the file's stamp as it was read; otherwise out is empty. */
FileReadResult readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& out,
                                FileStamp* stamp = nullptr);
