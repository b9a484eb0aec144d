#pragma once

#include "ui/ThemeSlider.h"

#include <functional>
#include <optional>
#include <memory>

namespace ui
{

/** The slider inside every parameter knob: rotary vertical drag with an editable text box below.
    A right press never drags: it calls onRightClick when set. Keyboard focus from the Tab key shows
    the tooltip below the dial. It draws the modulation ring (through ui::Look) and a MIDI-state dot. */
class Dial : public ThemeSlider
{
public:
    Dial();
    ~Dial() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

    // Shown only between a focus gain by the Tab key and the next focus loss or mouse press.
    std::unique_ptr<juce::TooltipWindow> focusTip;
    // Modulated value minus base value, in the slider's units; written by the editor's timer.
    float modulationOffset = 0.0f;
    std::function<void()> onRightClick;
    // MIDI state written by the editor's timer: a controller is assigned / this is the learn target.
    bool midiMapped = false;
    bool midiLearning = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dial)
};

/** The colour of the MIDI-state dot (learning before mapped), or nothing. */
std::optional<juce::Colour> getMidiStateColour (bool mapped, bool learning);

} // namespace ui
