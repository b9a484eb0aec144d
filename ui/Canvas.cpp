/*
 * Forwards painting to the owner's callback and adds nothing itself.
 */
#include "ui/Canvas.h"

namespace ui
{

void Canvas::paint (juce::Graphics& g)
{
    if (onPaint)
        onPaint (g);
}

} // namespace ui
