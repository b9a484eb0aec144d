#include "ui/ThemeFile.h"

#include "ui/Palette.h"
#include "engine/state/RegularFileReader.h"
#include "userfiles/SafeFileWriter.h"
#include "userfiles/UserDataFolder.h"

#include <algorithm>

namespace
{
// A valid file holds a few characters; anything longer than this is not read at all, so that a
// damaged or hostile file cannot make the editor load an arbitrary amount of data.
constexpr size_t maximumThemeFileBytes = 4096;

void takeTheme (int theme, int accent)
{
    currentTheme = std::clamp (theme, 0, themeCount - 1);
    currentAccent = std::clamp (accent, 0, accentCount - 1);
    currentPalette = makeThemePalette (currentTheme, currentAccent);
    // In the order the observers were added (JUCE 7's ListenerList::call runs backwards); one removed
    // during the broadcast is not called, one added during it neither.
    const auto observers = themeObservers.getListeners();

    for (auto* observer : observers)
        if (themeObservers.contains (observer))
            observer->themeChanged();
}
} // namespace

juce::File getUiThemeFolder()
{
    return getUserDataFolder();
}

juce::File getUiThemeFile()
{
    return getUiThemeFolder().getChildFile ("ui-theme.txt");
}

std::pair<int, int> parseThemeFile (const juce::File& file)
{
    constexpr std::pair<int, int> fallback { 0, 0 };

    // Regular files only, never blocking: a FIFO or a link to a device reads as no theme.
    juce::MemoryBlock bytes;

    if (readRegularFile (file, maximumThemeFileBytes, bytes) != FileReadResult::read)
        return fallback;

    const auto text = juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()).trim();

    juce::StringArray tokens;
    tokens.addTokens (text, " \r\n\t", "");
    tokens.removeEmptyStrings (false);

    if (tokens.size() < 1 || tokens.size() > 2)
        return fallback;

    for (const auto& token : tokens)
        if (token.length() != 1 || ! token.containsOnly ("0123456789"))
            return fallback;

    const int theme = tokens[0][0] - '0';
    const int accent = tokens.size() == 2 ? tokens[1][0] - '0' : 0;

    if (theme >= themeCount || accent >= accentCount)
        return fallback;

    return { theme, accent };
}

bool loadUiThemeFrom (const juce::File& file)
{
    const auto [theme, accent] = parseThemeFile (file);
    takeTheme (theme, accent);
    return true;
}

bool loadUiTheme()
{
    return loadUiThemeFrom (getUiThemeFile());
}

void setUiTheme (int theme, int accent, bool persist)
{
    takeTheme (theme, accent);

    if (! persist)
        return;

    const auto folder = getUiThemeFolder();

    if (! folder.isDirectory() && (folder.createDirectory().failed() || ! folder.isDirectory()))
        return;

    // Replaced whole or left as it was (a full disk, a read-only file); no byte-order mark, no line
    // end. A failed write is not reported: the theme stays in force for this process.
    writeTextFileSafely (getUiThemeFile(), juce::String (currentTheme) + " " + juce::String (currentAccent));
}
