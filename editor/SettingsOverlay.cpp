#include "editor/SettingsOverlay.h"

#include "editor/ui/Palette.h"
#include "editor/ui/UiFont.h"
#include "updates/SharedUpdateManager.h"

SettingsOverlay::SettingsOverlay (VornProcessor& p)
    : processor (p), updateManager (vorn::updates::getSharedUpdateManager())
{
    setComponentID ("settingsOverlay");
    setWantsKeyboardFocus (true);
    refresh();
}

SettingsOverlay::~SettingsOverlay() = default;

void SettingsOverlay::refresh()
{
    repaint();
}

void SettingsOverlay::paint (juce::Graphics& g)
{
    g.fillAll (paletteBackground);
    g.setColour (paletteText);
    g.setFont (makeUiFont (22.0f, juce::Font::bold));
    g.drawText ("SETTINGS", 326, 90, 690, 32, juce::Justification::centredLeft, true);
}

bool SettingsOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        if (onClose)
            onClose();
        return true;
    }
    return false;
}
