#pragma once

#include <JuceHeader.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

class StandaloneSettings;
class VornEditor;
class VornProcessor;

/** The standalone program's window: JUCE's standalone window with its title bar, "Options" menu and
    audio and MIDI settings, whose state files are read and written by the rules of patch files, and
    whose size never exceeds the user area of the display it is on. */
class StandaloneWindow : public juce::StandaloneFilterWindow
{
public:
    StandaloneWindow (const juce::String& title, StandaloneSettings& settings);

    /** A sentence in the editor's status line. */
    void showStatus (const juce::String& text);

    /** What "Load a saved state..." and "Save current state..." do with the file the user chose. */
    void completeStateChoice (bool save, const juce::File& chosen);

    /** Gives the editor the space of the display the window is on and keeps the window inside it. */
    void fitToDisplay();

private:
    void buttonClicked (juce::Button*) override; // the Options button
    void moved() override;
    void handleOptionsItem (int item);
    void askForStateFile (bool save);
    VornEditor* getEditor() const;
    VornProcessor* getProcessor() const;

    std::unique_ptr<juce::FileChooser> stateChooser;
    juce::Rectangle<int> fittedUserArea;
    bool fitting = false;
};
