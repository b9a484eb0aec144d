#pragma once

#include <unistd.h>
#include <utility>

/** An open POSIX file descriptor, closed when this object goes. */
class FileDescriptor
{
public:
    FileDescriptor() noexcept = default;
    explicit FileDescriptor (int descriptor) noexcept : value (descriptor) {}
    ~FileDescriptor() { close(); }

    FileDescriptor (FileDescriptor&& other) noexcept : value (std::exchange (other.value, -1)) {}
    FileDescriptor& operator= (FileDescriptor&& other) noexcept
    {
        if (this != &other)
        {
            close();
            value = std::exchange (other.value, -1);
        }
        return *this;
    }

    FileDescriptor (const FileDescriptor&) = delete;
    FileDescriptor& operator= (const FileDescriptor&) = delete;

    bool isOpen() const noexcept { return value >= 0; }
    int get() const noexcept { return value; }

    /** Hands the descriptor over; this object no longer closes it. */
    int release() noexcept { return std::exchange (value, -1); }

    /** Closes the descriptor; false when close reported an error (on some file systems the first
        sign that written data could not be kept). */
    bool close() noexcept { return value < 0 || ::close (std::exchange (value, -1)) == 0; }

private:
    int value = -1;
};
