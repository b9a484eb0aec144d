#include "editor/RouteAmountText.h"

#include "engine/state/StateNumber.h"

#include <cmath>

namespace vorn
{

std::optional<float> parseRouteAmountText (const juce::String& typed)
{
    auto text = typed.trim();
    if (text.endsWithChar ('%'))
        text = text.dropLastCharacters (1).trimEnd();

    if (text.isEmpty() || ! text.containsOnly ("+-0123456789.eE"))
        return std::nullopt;

    // The decimal reader takes one leading "+" only before the number itself, so "+15" passes and
    // "+-5" stays refused; it reads the whole text or nothing, independently of the locale.
    double value = 0.0;
    if (! parseDecimalNumber (text, value) || ! std::isfinite (value) || value < -100.0 || value > 100.0)
        return std::nullopt;

    return (float) (value / 100.0);
}

} // namespace vorn
