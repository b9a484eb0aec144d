#pragma once

#include <JuceHeader.h>

#include "ui/ThemeInterfaces.h"

#include <array>

/** The ten colours shared by the whole interface: slots 0-5 from the theme, 6-9 from the accent. */
using Palette = std::array<juce::Colour, 10>;

inline constexpr int themeCount = 8;
inline constexpr int accentCount = 6;

extern const std::array<const char*, themeCount> themeNames;
extern const std::array<const char*, accentCount> accentNames;

/** The palette of a theme (0-7) and an accent (0-5); out-of-range indices are clamped. */
Palette makeThemePalette (int theme, int accent) noexcept;

/** theme + 8 x accent: the key of one of the 48 palettes. */
inline int makeThemeKey (int theme, int accent) noexcept { return theme + themeCount * accent; }

/** True for the light themes (White, Grey, Sand), which take the light accent table. */
bool isLightTheme (int theme) noexcept;

// Process-wide theme state; message thread only.
extern int currentTheme;
extern int currentAccent;
extern Palette currentPalette;

// Named references to the slots of currentPalette, read by every painter at paint time.
extern const juce::Colour& paletteBackground; // 0: deepest background
extern const juce::Colour& paletteField;      // 1: combo boxes, menus, list boxes
extern const juce::Colour& palettePanel;      // 2: panel boxes, buttons, tooltips
extern const juce::Colour& paletteOutline;    // 3: outlines and tracks
extern const juce::Colour& paletteText;       // 4: main text
extern const juce::Colour& paletteMutedText;  // 5: secondary text
extern const juce::Colour& paletteAccent1;    // 6: highlight, rotary fill, MIDI-learn dot
extern const juce::Colour& paletteAccent2;    // 7
extern const juce::Colour& paletteAccent3;    // 8
extern const juce::Colour& paletteAccent4;    // 9: modulation rings and cables, MIDI-mapped dot

/** Every open editor of the process; told after each palette change, in the order they were added. */
extern juce::ListenerList<ui::ThemeObserver> themeObservers;

/** The colour of the slot of the previous palette that the colour (alpha ignored) equals, taken from
    the current palette with the colour's alpha; the lowest matching slot wins. Any other colour comes
    back unchanged. */
juce::Colour remapThemeColour (juce::Colour colour, int previousThemeKey);
