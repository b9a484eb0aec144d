#pragma once

#include "engine/state/FileDescriptor.h"

#include <JuceHeader.h>

/** A new hidden file beside a target ("." + name + "_temp" + random hex + extension) that no one else
    had: created with O_EXCL and held open for writing, so that two writers never share one and a
    name that is taken (whatever stands there) is left alone. Removed when this object goes, unless
    it was moved over its target. */
class TemporaryFileClaim
{
public:
    /** Tries a few random names from random; isValid() tells whether one was claimed. */
    TemporaryFileClaim (const juce::File& target, juce::Random& random);
    ~TemporaryFileClaim();

    bool isValid() const noexcept { return descriptor.isOpen(); }
    int getDescriptor() const noexcept { return descriptor.get(); }
    const juce::File& getFile() const noexcept { return file; }

    /** The name tried for target with one random number. */
    static juce::File makeCandidate (const juce::File& target, int randomNumber);

    /** Closes the file, then renames it over target. False when closing reported an error or the
        rename failed; the claimed file is then removed when this object goes. */
    bool closeAndMoveOver (const juce::File& target);

private:
    juce::File file;
    FileDescriptor descriptor;
    bool moved = false;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFileClaim)
};
