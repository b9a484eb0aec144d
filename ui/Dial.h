#pragma once

#include "ui/ThemeSlider.h"

#include <functional>
#include <optional>
#include <memory>

namespace ui
{

/** The slider inside every parameter knob: rotary vertical drag with an editable text box below.
    A right press never drags: it calls the right-click callback when set. Keyboard focus from the Tab key shows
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

    /** Called by a right press. */
    void setRightClickCallback (std::function<void()> callback) { onRightClick = std::move (callback); }
    /** Calls the right-click callback (a right press on the knob around the dial does too). */
    void callRightClick();

    /** Modulated value minus base value, in the slider's units; set by the editor's tick. */
    void setModulationOffset (float offset) noexcept { modulationOffset = offset; }
    float getModulationOffset() const noexcept { return modulationOffset; }
    /** The MIDI state set by the editor's tick: a controller is assigned / this is the learn target. */
    void setMidiState (bool mapped, bool learning) noexcept;
    bool isMidiMapped() const noexcept { return midiMapped; }
    bool isMidiLearning() const noexcept { return midiLearning; }

    /** The tooltip shown from a focus gain by the Tab key to the next focus loss or mouse press; null otherwise. */
    const juce::TooltipWindow* focusTooltip() const noexcept { return focusTip.get(); }

private:
    std::unique_ptr<juce::TooltipWindow> focusTip;
    float modulationOffset = 0.0f;
    std::function<void()> onRightClick;
    bool midiMapped = false;
    bool midiLearning = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dial)
};

/** The colour of the MIDI-state dot (learning before mapped), or nothing. */
std::optional<juce::Colour> getMidiStateColour (bool mapped, bool learning);

} // namespace ui
