#pragma once

#include <JuceHeader.h>

/** The instrument's folder in the user's application data: "Vorn Zidirozorez/Tindrel". */
juce::File getUserDataFolder();
