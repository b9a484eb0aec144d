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

    std::function<void (juce::Graphics&)> onPaint;
};

} // namespace ui
