/*
 * Chooses a save status's ending: none, a note on left-out data from another version, or one that
 * also mentions the lost name, category and notes.
 */
#include "library/LeftOutText.h"

juce::String statusWithLeftOut (const juce::String& status, vorn::StateContent content, bool withOwnIdentity)
{
    if (content == vorn::StateContent::whole)
        return status;
    if (content == vorn::StateContent::withoutIdentity && ! withOwnIdentity)
        return status + " Its name, category and notes and data from another version that this one does not use"
                        " were left out to stay within 2 MiB.";
    return status + " Data from another version that this one does not use was left out to stay within 2 MiB.";
}
