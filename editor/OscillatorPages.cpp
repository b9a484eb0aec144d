/*
 * Pure functions that turn the enable values of oscillators C-F into a mask, and the mask into
 * selector items, the page to show and the next page to add.
 */
#include "editor/OscillatorPages.h"

namespace vorn::page
{

namespace
{
juce::String letterOfPage (int page) { return juce::String::charToString ((juce::juce_wchar) ('A' + page)); }
// Page p is bit p - 2: mask 5 means C (page 2) and E (page 4). Other pages give false, which also
// keeps the shift in range.
bool isActive (int page, int mask) noexcept { return page >= 2 && page <= 5 && (mask & (1 << (page - 2))) != 0; }
} // namespace

int oscillatorMaskFromEnables (const std::array<float, 4>& enableValues) noexcept
{
    int mask = 0;
    for (size_t k = 0; k < enableValues.size(); ++k)
        if (enableValues[k] >= 0.5f)
            mask |= 1 << k;
    return mask;
}

std::vector<SelectorItem> oscillatorSelectorItems (int mask)
{
    std::vector<SelectorItem> items { { "OSC B", 2 } };
    // Mask 5 lists ids 2, 3 and 5: B, C and E.
    for (int page = 2; page <= 5; ++page)
        if (isActive (page, mask))
            items.push_back ({ "OSC " + letterOfPage (page), page + 1 });
    return items;
}

int shownOscillatorPage (int requestedPage, int mask) noexcept
{
    if (requestedPage < 1 || requestedPage > 5 || (requestedPage >= 2 && ! isActive (requestedPage, mask)))
        return 1;
    return requestedPage;
}

int oscillatorToAdd (int mask) noexcept
{
    // Mask 5 gives page 3, D: the lowest gap is filled first.
    for (int page = 2; page <= 5; ++page)
        if (! isActive (page, mask))
            return page;
    return -1;
}

juce::String oscillatorAddedText (int page)
{
    return "Oscillator " + letterOfPage (page) + " added. Choose Shape, tune or draw its wave.";
}

} // namespace vorn::page
