#include "editor/InterfaceSizeCheck.h"

#include <algorithm>
#include <cmath>

namespace vorn::page
{

bool interfaceSizeNeedsResize (int uiScale, int width, int height) noexcept
{
    if (width <= 0 || height <= 0)
        return true;
    constexpr int lowest = 70, highest = 125;
    // The same float arithmetic as the window scale rule, so that both agree on every size.
    const float s = std::min ((float) height / 940.0f, (float) width / 1380.0f);
    const int shown = std::clamp ((int) std::lround (s * 100.0f), lowest, highest);
    return std::clamp (uiScale, lowest, highest) != shown;
}

} // namespace vorn::page
