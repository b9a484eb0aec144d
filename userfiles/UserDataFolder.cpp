/*
 * Appends two nested folder names to JUCE's application-data location on each call.
 */
#include "userfiles/UserDataFolder.h"

juce::File getUserDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Vorn Zidirozorez")
        .getChildFile ("Tindrel");
}
