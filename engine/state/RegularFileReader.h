#pragma once

#include <JuceHeader.h>

#include <cstddef>
#include <optional>

// Reading files that anyone may have put in the user's folders: regular files only (a FIFO or a
// device would block or never end), every read capped, and modification times in milliseconds
// (JUCE gives them in whole seconds on Linux).

/** What a scan remembers of a file to notice that it changed: besides time and size, the file's
    identity and its status-change time in nanoseconds, so that a file replaced whole within the same
    millisecond by one of the same size still counts as changed. */
struct FileStamp
{
    juce::int64 modificationTimeMs = 0;
    juce::int64 size = 0;
    juce::uint64 device = 0, inode = 0;
    juce::int64 changeTimeNs = 0;

    bool operator== (const FileStamp& other) const noexcept
    {
        return modificationTimeMs == other.modificationTimeMs && size == other.size && device == other.device
            && inode == other.inode && changeTimeNs == other.changeTimeNs;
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

/** Reads the first headBytes and the last tailBytes (fewer when the file is shorter; the two may
    overlap) of a regular file of at most maxBytes, without reading the rest and never blocking. On
    `read`, stamp (when given) is the file's stamp as it was read; otherwise both blocks are empty. */
FileReadResult readRegularFileEnds (const juce::File& file, size_t maxBytes, size_t headBytes, size_t tailBytes,
                                    juce::MemoryBlock& head, juce::MemoryBlock& tail, FileStamp* stamp = nullptr);
