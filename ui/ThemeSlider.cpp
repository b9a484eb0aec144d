/*
 * Refreshes the look-and-feel after the base class handles new parents.
 */
#include "ui/ThemeSlider.h"

namespace ui
{

void ThemeSlider::parentHierarchyChanged()
{
    juce::Slider::parentHierarchyChanged();
    sendLookAndFeelChange();
}

} // namespace ui
