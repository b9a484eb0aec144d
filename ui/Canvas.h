#pragma once

#include <JuceHeader.h>

#include <functional>

namespace ui
{

/** A component painted by its owner's callback (nothing when none is set). */
class Canvas : public juce::Component
{
public:
    Canvas() = default;

    void paint (juce::Graphics& g) override;

    /** What the canvas paints beneath its children. */
    void setOnPaint (std::function<void (juce::Graphics&)> painter) { onPaint = std::move (painter); }

private:
    std::function<void (juce::Graphics&)> onPaint;
};

} // namespace ui
