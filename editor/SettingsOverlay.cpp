#include "editor/SettingsOverlay.h"

#include "editor/ui/Palette.h"
#include "editor/ui/UiFont.h"
#include "updates/SharedUpdateManager.h"
#include "updates/UpdateConfiguration.h"

SettingsOverlay::SettingsOverlay (VornProcessor& p)
    : processor (p), updateManager (vorn::updates::getSharedUpdateManager()), updatePanel (*updateManager)
{
    setComponentID ("settingsOverlay");
    addAndMakeVisible (updatePanel);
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

    g.setColour (paletteMutedText);
    g.setFont (makeUiFont (12.0f, juce::Font::plain));
    g.drawFittedText ("Tindrel " + vorn::updates::getBuildConfiguration().getDisplayVersion(),
                      326, 148, 690, 24, juce::Justification::centredLeft, 1);
}

void SettingsOverlay::resized()
{
    updatePanel.setBounds (326, 756, 730, 84);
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
