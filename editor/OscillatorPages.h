#pragma once

#include <JuceHeader.h>

#include "engine/parameters/ParameterTable.h"

#include <array>
#include <vector>

namespace vorn::page
{

/** The oscillator pages: 1 = B, 2-5 = C-F. Oscillators C-F have an enable parameter each and are
    active when it is at least 0.5; the active ones form a mask, bit k for oscillator C + k. */
inline constexpr int allExtraOscillators = 15;

/** The enable parameter of oscillator page 2-5. */
constexpr int oscillatorEnableParameter (int page) noexcept
{
    constexpr std::array<int, 4> enables { vorn::param::cEnabled, vorn::param::dEnabled, vorn::param::eEnabled,
                                           vorn::param::fEnabled };
    return enables[(size_t) (page - 2)];
}

/** The mask from the enable values of C, D, E and F. */
int oscillatorMaskFromEnables (const std::array<float, 4>& enableValues) noexcept;

/** The mask from current parameter values; `valueOf` (int parameter) -> float. */
template <typename ValueOf>
int oscillatorMaskOf (ValueOf&& valueOf)
{
    std::array<float, 4> enables {};
    for (int page = 2; page <= 5; ++page)
        enables[(size_t) (page - 2)] = valueOf (oscillatorEnableParameter (page));
    return oscillatorMaskFromEnables (enables);
}

struct SelectorItem
{
    juce::String text;
    int id = 0;

    bool operator== (const SelectorItem& other) const { return text == other.text && id == other.id; }
};

/** The oscillator selector's items: "OSC B" (id 2), then "OSC C" .. "OSC F" (ids 3-6) when active. */
std::vector<SelectorItem> oscillatorSelectorItems (int mask);

/** The page actually shown for a requested page: B when it is outside 1-5 or not active. */
int shownOscillatorPage (int requestedPage, int mask) noexcept;

/** The page that "+" activates: the first inactive of C-F, or -1 when all four are active. */
int oscillatorToAdd (int mask) noexcept;

/** The status line after adding oscillator `page`. */
juce::String oscillatorAddedText (int page);

inline const char* const oscillatorRemovedText = "Oscillator removed. + restores the first available slot with its settings.";

} // namespace vorn::page
