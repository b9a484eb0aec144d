#pragma once

#include <JuceHeader.h>

#include "editor/SpectrumAnalysis.h"

#include <functional>

class VornProcessor;

/** The live spectrum of the stereo output: compact in its corner of the page, or expanded over the
    whole page with a level and frequency grid and a peak read-out. While it exists the processor
    feeds the meters and the analyzer queue; it analyses the queue 30 times a second, and stops its
    timer while the output is silent and the curve rests on the floor until `wakeOnSound` finds sound. */
class SpectrumView : public juce::Component, public juce::SettableTooltipClient, public juce::Timer
{
public:
    explicit SpectrumView (VornProcessor& processor);
    ~SpectrumView() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void timerCallback() override;

    /** Expands or collapses the view and tells the owner to lay the page out again. */
    void setExpanded (bool shouldExpand);

    /** One analysis step of the processor's queue; repaints when the curve moved. */
    void analyseQueue();

    /** Asked by the editor's tick: a resting view takes the silence that waits in the queue, or, when
        sound or a new sample rate arrived, analyses at once and runs its timer again. */
    void wakeOnSound();

    /** The plot rectangle for the current state and size. */
    juce::Rectangle<float> plotArea() const noexcept;

    bool isExpanded() const noexcept { return expanded; }
    /** Told after every expansion and collapse. */
    void setOnExpandChanged (std::function<void()> callback) { onExpandChanged = std::move (callback); }
    /** The analysis the view shows. */
    const vorn::SpectrumAnalysis& getAnalysis() const noexcept { return analysis; }
    /** "Close", shown while expanded. */
    juce::TextButton& closeButton() noexcept { return closeExpandedButton; }

private:
    VornProcessor& processor;
    vorn::SpectrumAnalysis analysis;
    bool expanded = false;
    juce::TextButton closeExpandedButton { "Close" };
    std::function<void()> onExpandChanged;
    std::array<float, vorn::SpectrumAnalysis::binCount> shownLevels {};
    double shownSampleRate = -1.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumView)
};
