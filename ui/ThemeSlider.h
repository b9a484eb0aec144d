#pragma once

#include <JuceHeader.h>

namespace ui
{

/** A slider that takes the look-and-feel of its new parents whenever its chain of parents changes
    (its text box is rebuilt by the new look when it moves into the editor or a panel). */
class ThemeSlider : public juce::Slider
{
public:
    ThemeSlider() = default;

    void parentHierarchyChanged() override;
};

} // namespace ui
