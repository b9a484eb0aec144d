#pragma once

#include <JuceHeader.h>

#include <functional>

class VornProcessor;

/** The modulation workshop: the full-page editor of one modulation source (0-2 LFO 1-3, 3 sequencer,
    4 mod envelope 1, 5 envelope 2, 6 amplitude envelope). Done and Escape call onClose; the editor
    deletes the workshop later. */
class ModulationWorkshop : public juce::Component
{
public:
    ModulationWorkshop (VornProcessor& processor, int source);
    ~ModulationWorkshop() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    VornProcessor& processor;
    int source = 0;
    juce::TextButton doneButton { "Done" };
    std::function<void()> onClose;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationWorkshop)
};
