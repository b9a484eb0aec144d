#pragma once

#include <JuceHeader.h>

/** The star on a browser row: filled in the highlight colour for a favorite, outlined otherwise. */
class FavoriteStar : public juce::Button
{
public:
    FavoriteStar();

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FavoriteStar)
};

/** The component over one browser row. It takes no clicks itself, so a click beside the star reaches
    the list and selects the row; only the star takes its own. */
class FavoriteRow : public juce::Component
{
public:
    FavoriteRow();

    void resized() override;

    /** The row's star button, which its list model sets up. */
    FavoriteStar& starButton() noexcept { return star; }

private:
    FavoriteStar star;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FavoriteRow)
};
