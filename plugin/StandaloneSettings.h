#pragma once

#include <JuceHeader.h>

/** The standalone program's settings file ("Tindrel.settings" in ~/.config): the audio and MIDI set-up,
    the sound and the window's place, in JUCE's properties XML (root "PROPERTIES", one "VALUE" per key),
    so files written by earlier versions keep working.

    The file is read once, only when it is a regular file of at most maxFileBytes holding acceptable XML.
    A file that is there but cannot be read leaves the defaults and a one-sentence notice; the program
    then takes what its start-up writes as saved (markAsSaved), so that such a file is written over only
    when a setting changes. Changes are saved through the safe writer a few seconds after they happen and
    when the settings are destroyed. Reading takes linear time in the file's size, and what is written
    never grows past what the reader takes (beyond it, only the program's own keys are written).
    Message thread only. */
class StandaloneSettings : public juce::PropertySet,
                           private juce::Timer
{
public:
    static constexpr size_t maxFileBytes = 8u * 1024u * 1024u;

    /** How many keys that neither JUCE's standalone window nor the program uses are kept from the file
        (the first ones in it); the rest are dropped when it is read, and so when it is written again. */
    static constexpr size_t maxOtherKeys = 1000;

    explicit StandaloneSettings (const juce::File& file);
    ~StandaloneSettings() override;

    /** ~/.config/Tindrel.settings, where JUCE's standalone client has always kept it. */
    static juce::File getDefaultFile();

    /** Empty when the file was read or is not there yet; otherwise what the user is told. */
    const juce::String& getReadProblem() const noexcept { return readProblem; }

    /** Takes the current values as the ones on disk: nothing is written until one of them changes.
        The program calls it once it has started, so that start-up alone writes nothing. */
    void markAsSaved();

    bool needsToBeSaved() const noexcept { return needsWriting; }

    /** Writes the file when a value changed since it was read or saved; true when nothing is pending. */
    bool saveIfNeeded();

private:
    void propertyChanged() override;
    void timerCallback() override;
    void read();
    juce::MemoryBlock toXmlData();
    juce::String toXmlText (bool onlyProgramKeys);

    const juce::File file;
    juce::String readProblem;
    bool needsWriting = false;
};
