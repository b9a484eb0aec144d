#pragma once

#include <JuceHeader.h>

#include <functional>

namespace ui
{

/** A combo box whose right press calls its right-click callback (when set) instead of opening its list, with the
    MIDI-state dot left of its arrow. */
class MidiComboBox : public juce::ComboBox
{
public:
    MidiComboBox();
    ~MidiComboBox() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Called by a right press instead of opening the list. */
    void setRightClickCallback (std::function<void (const juce::MouseEvent&)> callback) { onRightClick = std::move (callback); }

    /** The MIDI state set by the editor's tick: a controller is assigned / this is the learn target. */
    void setMidiState (bool mapped, bool learning) noexcept
    {
        midiMapped = mapped;
        midiLearning = learning;
    }
    bool isMidiMapped() const noexcept { return midiMapped; }
    bool isMidiLearning() const noexcept { return midiLearning; }

private:
    std::function<void (const juce::MouseEvent&)> onRightClick;
    bool midiMapped = false;
    bool midiLearning = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiComboBox)
};

} // namespace ui
