#pragma once

#include <JuceHeader.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

class AudioOutputWatch;
class StandaloneSettings;
class VornEditor;
class VornProcessor;

/** The standalone program's window: JUCE's standalone window with its title bar, "Options" menu and
    audio and MIDI settings, whose state files are read and written by the rules of patch files, and
    whose size never exceeds the user area of the display it is on. */
class StandaloneWindow : public juce::StandaloneFilterWindow,
                         private juce::ChangeListener
{
public:
    /** Opens no audio device: openAudio does, once the window is made. */
    StandaloneWindow (const juce::String& title, StandaloneSettings& settings);
    ~StandaloneWindow() override;

    /** Opens the saved audio set-up (the default device when there is none, see
        standaloneaudio::openDevices), then watches the output and writes the settings whenever the
        audio set-up changes. */
    void openAudio (const juce::XmlElement* savedSetup);

    /** Writes the sound, the audio set-up and the window's place into the settings file now: done
        before the audio device is closed at quit, so that nothing is lost if closing it fails. */
    void saveSettings();

    /** A sentence in the editor's status line. */
    void showStatus (const juce::String& text);

    /** What "Load a saved state..." and "Save current state..." do with the file the user chose. */
    void completeStateChoice (bool save, const juce::File& chosen);

    /** Gives the editor the space of the display the window is on and keeps the window inside it. */
    void fitToDisplay();

private:
    void buttonClicked (juce::Button*) override; // the Options button
    void changeListenerCallback (juce::ChangeBroadcaster*) override; // the audio set-up changed
    void moved() override;
    void handleOptionsItem (int item);
    void askForStateFile (bool save);
    VornEditor* getEditor() const;
    VornProcessor* getProcessor() const;

    StandaloneSettings& settingsFile;
    std::unique_ptr<AudioOutputWatch> outputWatch;
    std::unique_ptr<juce::FileChooser> stateChooser;
    juce::Rectangle<int> fittedUserArea;
    bool fitting = false;
};
