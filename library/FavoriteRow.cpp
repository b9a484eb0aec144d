/*
 * Draws a browser row's star button and keeps it near the right end of a component that lets other
 * clicks through.
 */
#include "library/FavoriteRow.h"

#include "ui/Palette.h"

FavoriteStar::FavoriteStar() : juce::Button ("Favorite preset")
{
}

void FavoriteStar::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const bool on = getToggleState();
    juce::Path star;
    const auto centre = getLocalBounds().toFloat().getCentre();
    star.addStar (centre, 5, 4.2f, 9.0f, 0.0f);

    g.setColour (on ? paletteAccent1 : (highlighted || hasKeyboardFocus (true)) ? paletteText : paletteMutedText);

    if (on || down)
        g.fillPath (star);
    else
        g.strokePath (star, juce::PathStrokeType (1.3f));
}

FavoriteRow::FavoriteRow()
{
    setInterceptsMouseClicks (false, true);
    star.setWantsKeyboardFocus (true);
    addAndMakeVisible (star);
}

void FavoriteRow::resized()
{
    // The 28-pixel strip ends 3 pixels short of the right edge: in a 300-wide row it spans 269 to
    // 297.
    star.setBounds (getWidth() - 31, 4, 28, getHeight() - 8);
}
