#include "editor/StatusLineModel.h"

#include <algorithm>

namespace vorn::page
{

double StatusLineModel::standingMs (const juce::String& text) noexcept
{
    return std::clamp (2000.0 + 62.5 * text.length(), 6000.0, 15000.0);
}

void StatusLineModel::post (const juce::String& text, const std::optional<juce::String>& tooltip, double nowMs)
{
    shownText = text;
    if (tooltip.has_value())
        shownTooltip = *tooltip;
    standing = true;
    standsUntil = nowMs + standingMs (text);
}

void StatusLineModel::describeSound (const juce::String& newDescription)
{
    description = newDescription;
    if (! standing)
        showDescription();
}

void StatusLineModel::setNotice (const juce::String& text)
{
    if (text == notice)
        return;
    notice = text;
    // A new condition is news: it shows at once, ending a message that stands (one that may even
    // say the opposite, such as an earlier "Audio output is back").
    if (notice.isNotEmpty())
        standing = false;
    if (! standing)
        showDescription();
}

void StatusLineModel::tick (double nowMs)
{
    if (standing && nowMs >= standsUntil)
    {
        standing = false;
        showDescription();
    }
}

void StatusLineModel::showDescription()
{
    if (notice.isNotEmpty())
    {
        shownText = notice;
        shownTooltip = notice;
        return;
    }
    // On one line, each line break as two spaces, as a load shows it.
    shownText = description.isEmpty() ? juce::String (hintText)
                                      : description.replace ("\r\n", "  ").replace ("\r", "  ").replace ("\n", "  ");
    shownTooltip = description;
}

} // namespace vorn::page
