#pragma once

#include <JuceHeader.h>

#include <functional>

namespace ui
{

/** A combo box whose right press calls onRightClick (when set) instead of opening its list, with the
    MIDI-state dot left of its arrow. */
class MidiComboBox : public juce::ComboBox
{
public:
    MidiComboBox();
    ~MidiComboBox() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    std::function<void (const juce::MouseEvent&)> onRightClick;
    bool midiMapped = false;
    bool midiLearning = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiComboBox)
};

} // namespace ui
