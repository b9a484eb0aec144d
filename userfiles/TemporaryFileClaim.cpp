#include "userfiles/TemporaryFileClaim.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr int namesToTry = 8;
} // namespace

juce::File TemporaryFileClaim::makeCandidate (const juce::File& target, int randomNumber)
{
    return target.getSiblingFile ("." + target.getFileNameWithoutExtension() + "_temp"
                                  + juce::String::toHexString (randomNumber) + target.getFileExtension());
}

TemporaryFileClaim::TemporaryFileClaim (const juce::File& target, juce::Random& random)
{
    for (int attempt = 0; attempt < namesToTry; ++attempt)
    {
        const auto candidate = makeCandidate (target, random.nextInt());
        // The mode of a new file (the umask applies); the writer sets an existing target's mode.
        descriptor = FileDescriptor (::open (candidate.getFullPathName().toRawUTF8(),
                                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));

        if (descriptor.isOpen())
        {
            file = candidate;
            return;
        }

        if (errno != EEXIST)
            return;
    }
}

TemporaryFileClaim::~TemporaryFileClaim()
{
    descriptor.close();

    if (file != juce::File() && ! moved)
        ::unlink (file.getFullPathName().toRawUTF8());
}

bool TemporaryFileClaim::closeAndMoveOver (const juce::File& target)
{
    // A direct rename: JUCE's replacement falls back to deleting target and copying, which can
    // destroy it.
    moved = descriptor.close()
         && ::rename (file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
    return moved;
}
