#pragma once

#include <JuceHeader.h>

#include <utility>

/** The folder "Vorn Zidirozorez/Tindrel" of the user application-data folder. */
juce::File getUiThemeFolder();

/** "ui-theme.txt" in that folder: the theme index, one space, the accent index. */
juce::File getUiThemeFile();

/** (theme, accent) read from a theme file: one or two tokens of one digit each, theme 0-7 and accent
    0-5; (0, 0) for a missing, unreadable or ill-formed file. */
std::pair<int, int> parseThemeFile (const juce::File& file);

/** Takes the theme of a theme file into the process-wide state and tells the theme observers.
    Returns true. */
bool loadUiThemeFrom (const juce::File& file);

/** loadUiThemeFrom the user's theme file. The first ui::Look of the process calls it, once. */
bool loadUiTheme();

/** Changes the process-wide theme (indices clamped), tells every theme observer, then, when persist
    is set, writes "theme accent" into the user's theme file when its folder exists or can be made.
    Write failures are silent: the theme stays in force for this process. */
void setUiTheme (int theme, int accent, bool persist);
