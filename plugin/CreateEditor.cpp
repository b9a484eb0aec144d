// The processor's editor lives in editor/, which the engine never includes, so the processor's
// createEditor is defined here with the plug-in entry.
#include "editor/VornEditor.h"
#include "engine/VornProcessor.h"

juce::AudioProcessorEditor* VornProcessor::createEditor()
{
    return new VornEditor (*this, {}, {});
}
