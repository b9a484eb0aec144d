#include "engine/VornProcessor.h"

// The plug-in entry that JUCE's VST3 and standalone clients call.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VornProcessor();
}
