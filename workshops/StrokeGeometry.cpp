/*
 * Turns mouse positions into edits of a sampled curve: x selects an entry, y gives its value, and
 * the segment fill joins it to the previous entry.
 */
#include "workshops/StrokeGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace vorn
{

int strokePointIndex (float x, juce::Rectangle<float> area, int points, bool equalCells) noexcept
{
    if (points <= 1)
        return 0;
    const float u = (x - area.getX()) / area.getWidth();
    // With 32 entries over a width of 320, x offset 315 gives cell 31 in equal cells, but 30.5 and
    // so entry 30 otherwise.
    const float steps = (float) (equalCells ? points : points - 1);
    const float scaled = steps * u;
    // NaN (an empty area) and values beyond int are clamped before the conversion.
    const float clamped = scaled >= 0.0f ? std::min (scaled, (float) (points - 1)) : 0.0f;
    return std::clamp ((int) clamped, 0, points - 1);
}

float strokePointValue (float y, juce::Rectangle<float> area) noexcept
{
    const float v = (area.getY() + area.getHeight() * 0.5f - y) / (area.getHeight() * 0.44f);
    // NaN arises when the area has no height and y lies on its centre.
    if (! (v == v))
        return 0.0f;
    return std::clamp (v, -1.0f, 1.0f);
}

void fillStrokeSegment (float* buffer, int lastIndex, int index, float value) noexcept
{
    if (lastIndex < 0)
    {
        buffer[index] = value;
        return;
    }
    const int d = std::abs (index - lastIndex);
    if (d == 0)
        return;
    const int direction = index > lastIndex ? 1 : -1;
    const float s0 = buffer[lastIndex];
    // From 0 at entry 2 to 1 at entry 6, entries 3 to 5 become 0.25, 0.5 and 0.75; s0 is read
    // beforehand because the loop writes its entry too.
    for (int i = 0; i <= d; ++i)
        buffer[lastIndex + direction * i] = s0 + (value - s0) * (float) i / (float) std::max (d, 1);
}

} // namespace vorn
