#pragma once

#include <JuceHeader.h>

#include "engine/parameters/ParameterTable.h"

#include <atomic>

namespace vorn::page
{

/** "MIDI CC " + controller + " / ch " + channel + " learned." for a controller key (channel x 128 +
    controller); empty when the parameter is outside 0..342 or its key is negative (cleared since). */
juce::String learnNoticeText (int parameter, int controllerKey);

/** Takes the last learned parameter by exchange with -1 (so each learn is announced once) and gives
    its notice; `keyOf` reads the parameter's controller key and is called only for a valid index. */
template <typename KeyOf>
juce::String takeLearnNotice (std::atomic<int>& lastLearnedParameter, KeyOf&& keyOf)
{
    const int parameter = lastLearnedParameter.exchange (-1);
    if (parameter < 0 || parameter >= vorn::parameterCount)
        return {};
    return learnNoticeText (parameter, keyOf (parameter));
}

} // namespace vorn::page
