#pragma once

#include <JuceHeader.h>

/** The user's own data folder, "Vorn Zidirozorez/Tindrel" in the user application-data folder: the
    user presets, the favorites, the theme file and the update state live in it. Not created here. */
juce::File getUserDataFolder();
