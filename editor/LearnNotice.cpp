/*
 * Splits a controller key into controller and channel for the notice; key 135 reads "CC 7 / ch 1".
 */
#include "editor/LearnNotice.h"

namespace vorn::page
{

juce::String learnNoticeText (int parameter, int controllerKey)
{
    if (parameter < 0 || parameter >= vorn::parameterCount || controllerKey < 0)
        return {};
    return "MIDI CC " + juce::String (controllerKey % 128) + " / ch " + juce::String (controllerKey / 128) + " learned.";
}

} // namespace vorn::page
