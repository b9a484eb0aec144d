/*
 * Supplies the morph style labels; their order fixes each style's number.
 */
#include "workshops/MorphStyleNames.h"

namespace vorn
{

juce::StringArray getMorphStyleNames()
{
    return { "Linear blend", "Spectral blend", "Harmonic sweep", "Spectral switch" };
}

} // namespace vorn
