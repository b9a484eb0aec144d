#pragma once

#include <JuceHeader.h>

#include "editor/MeterBallistics.h"

class VornProcessor;

/** The stereo output meter: sample peaks of the output in dB (-60..0) with one-second peak markers
    and a latching clip light. It takes the peaks the audio thread publishes 30 times a second; a
    click, Return or Space resets the markers and the clip light. A meter at rest on the floor stops
    its timer until `wakeOnSound` finds a peak or clip that would move it. */
class OutputMeter : public juce::Component, public juce::SettableTooltipClient, public juce::Timer
{
public:
    explicit OutputMeter (VornProcessor& processor);
    ~OutputMeter() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void timerCallback() override;

    /** One meter step at the given time (the timer passes the high-resolution clock). */
    void tickAt (double nowMs);
    /** Asked by the editor's tick: a resting meter that the published peaks or clip bits would move
        ticks at once and runs its timer again. */
    void wakeOnSound();
    /** Markers to the levels, clip light and the processor's clip flags off. */
    void resetMeter();

    /** The levels, peak markers and clip light shown. */
    const vorn::MeterBallistics& getBallistics() const noexcept { return ballistics; }

private:
    VornProcessor& processor;
    vorn::MeterBallistics ballistics;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputMeter)
};
