#pragma once

#include "engine/banks/Bank.h"

#include <JuceHeader.h>

#include <functional>

/** One endpoint wave of the morph builder: a 1024-sample draft that the user draws or loads a shape
    into. Nothing reaches the sound until the panel builds the morph. */
class MorphEndpoint : public juce::Component
{
public:
    MorphEndpoint();
    ~MorphEndpoint() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Loads wave shape 0-9 into the draft (other codes do nothing), then normalises it. */
    void loadShape (int code);
    /** Removes the mean, then scales the draft down (never up) to a peak of at most 1. */
    void normalise();
    /** Replaces the draft (no callback). */
    void setSamples (const vorn::Bank::Frame& frame);
    /** The draft's 1024 samples. */
    const vorn::Bank::Frame& getSamples() const noexcept { return samples; }
    /** Told after every drawn stroke and loaded shape. */
    void setOnEdited (std::function<void()> callback) { onEdited = std::move (callback); }

private:
    vorn::Bank::Frame samples {};
    std::function<void()> onEdited;
    int lastIndex = -1;
    float lastValue = 0.0f;

    void drawPoint (juce::Point<float> position);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorphEndpoint)
};
