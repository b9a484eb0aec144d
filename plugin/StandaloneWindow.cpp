/*
 * Extends JUCE's standalone window with its own state file handling, a watch on the audio output
 * and fitting to the display. A click on Options leads through handleOptionsItem to
 * askForStateFile, whose dialog ends in completeStateChoice; the other items go on to JUCE.
 * openAudio comes after construction and starts what the destructor stops. Processor and editor
 * are looked up at each use, because a reset replaces both.
 */
#include "plugin/StandaloneWindow.h"

#include "editor/VornEditor.h"
#include "engine/VornProcessor.h"
#include "plugin/AudioOutputWatch.h"
#include "plugin/StandaloneAudioDevices.h"
#include "plugin/StandaloneSettings.h"
#include "plugin/StandaloneStateFile.h"

namespace
{
// The items of the Options menu, as JUCE's standalone window numbers them.
enum OptionsItem
{
    // Audio settings and reset are passed on to JUCE by these numbers, so they must match its
    // handleMenuResult; 0 is taken, as the menu returns it when dismissed.
    audioSettingsItem = 1,
    saveStateItem = 2,
    loadStateItem = 3,
    resetStateItem = 4
};
} // namespace

// The false leaves the settings owned by the caller, who must keep them alive longer than the
// window: JUCE's destructor still writes the window's place into them.
StandaloneWindow::StandaloneWindow (const juce::String& title, StandaloneSettings& settings)
    : juce::StandaloneFilterWindow (title,
                                    juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                                    &settings, false, {}, &standaloneaudio::nothingOpenedSetup()),
      settingsFile (settings)
{
    fitToDisplay();
}

StandaloneWindow::~StandaloneWindow()
{
    // The watch goes first: its callbacks hold this window and it was given the device manager,
    // which JUCE's base class destroys after this body.
    outputWatch = nullptr;
    getDeviceManager().removeChangeListener (this);
}

void StandaloneWindow::openAudio (const juce::XmlElement* savedSetup)
{
    auto* holder = getPluginHolder();
    auto& manager = getDeviceManager();
    standaloneaudio::openDevices (manager, holder->getNumOutputChannels(), savedSetup);
    manager.addChangeListener (this);

    AudioOutputWatch::Page page;
    page.post = [this] (const juce::String& text) { showStatus (text); };
    page.notice = [this] (const juce::String& text)
    {
        if (auto* editor = getEditor())
            editor->page().setAudioOutputNotice (text);
    };
    outputWatch = std::make_unique<AudioOutputWatch> (manager, [this]
    {
        auto* processor = getProcessor();
        return processor != nullptr ? processor->audioBlockCounter.load() : std::uint64_t { 0 };
    }, holder->getNumOutputChannels(), std::move (page));
}

void StandaloneWindow::changeListenerCallback (juce::ChangeBroadcaster*)
{
    getPluginHolder()->saveAudioDeviceState();
    settingsFile.saveIfNeeded();
}

void StandaloneWindow::saveSettings()
{
    auto* holder = getPluginHolder();
    holder->savePluginState();
    holder->saveAudioDeviceState();
    // JUCE's standalone window reads these two keys at the next start to place itself, so the
    // names must stay.
    settingsFile.setValue ("windowX", getX());
    settingsFile.setValue ("windowY", getY());
    settingsFile.saveIfNeeded();
}

VornProcessor* StandaloneWindow::getProcessor() const
{
    return dynamic_cast<VornProcessor*> (getAudioProcessor());
}

VornEditor* StandaloneWindow::getEditor() const
{
    auto* processor = getAudioProcessor();
    return processor != nullptr ? dynamic_cast<VornEditor*> (processor->getActiveEditor()) : nullptr;
}

void StandaloneWindow::showStatus (const juce::String& text)
{
    if (auto* editor = getEditor())
        editor->page().footer().post (text);
}

void StandaloneWindow::fitToDisplay()
{
    auto* editor = getEditor();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds());
    // fitting is true while the calls below resize the window, which can bring moved back here.
    if (editor == nullptr || display == nullptr || fitting)
        return;

    const juce::ScopedValueSetter<bool> guard (fitting, true);
    fittedUserArea = display->userArea;

    // The window's own frame: JUCE's title bar and border, and the system's frame once it is known.
    auto frame = getContentComponentBorder();
    if (auto* peer = getPeer())
        if (const auto systemFrame = peer->getFrameSizeIfPresent())
            frame = frame.addedTo (*systemFrame);

    // With a user area of 1920 x 1040 and a frame taking 2 across and 30 down, the editor gets
    // 1918 x 1010.
    editor->setAvailableSpace ({ fittedUserArea.getWidth() - frame.getLeftAndRight(),
                                 fittedUserArea.getHeight() - frame.getTopAndBottom() });
    // Moves the window and shrinks it only when it is larger than the area: at x 1500 and 1000
    // wide in an area from 0 to 1920, it goes to x 920 at full width.
    setBounds (getBounds().constrainedWithin (fittedUserArea));
}

void StandaloneWindow::moved()
{
    juce::StandaloneFilterWindow::moved();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds());
    // The area includes its position, so a drag within one display does nothing here, while
    // another display or a changed desktop panel refits the window.
    if (display != nullptr && display->userArea != fittedUserArea)
        fitToDisplay();
}

void StandaloneWindow::buttonClicked (juce::Button*)
{
    juce::PopupMenu m;
    m.addItem (audioSettingsItem, TRANS ("Audio/MIDI Settings..."));
    m.addSeparator();
    m.addItem (saveStateItem, TRANS ("Save current state..."));
    m.addItem (loadStateItem, TRANS ("Load a saved state..."));
    m.addSeparator();
    m.addItem (resetStateItem, TRANS ("Reset to default state"));

    m.showMenuAsync (juce::PopupMenu::Options(),
                     [safe = juce::Component::SafePointer<StandaloneWindow> (this)] (int item)
                     {
                         // The menu outlives buttonClicked, so the window may be gone by the time
                         // of the choice; 0 means dismissed without one.
                         if (safe != nullptr && item != 0)
                             safe->handleOptionsItem (item);
                     });
}

void StandaloneWindow::handleOptionsItem (int item)
{
    switch (item)
    {
        case saveStateItem: askForStateFile (true); break;
        case loadStateItem: askForStateFile (false); break;
        case resetStateItem:
            handleMenuResult (item);
            fitToDisplay(); // a new editor
            break;
        default: handleMenuResult (item); break;
    }
}

void StandaloneWindow::askForStateFile (bool save)
{
    auto* holder = getPluginHolder();
    // A member, because launchAsync returns at once and the chooser must live until its callback;
    // a second request replaces the first.
    stateChooser = std::make_unique<juce::FileChooser> (save ? TRANS ("Save current state") : TRANS ("Load a saved state"),
                                                        holder->getLastFile());
    const int chooserFlags = save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                 | juce::FileBrowserComponent::warnAboutOverwriting
                           : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    stateChooser->launchAsync (chooserFlags, [safe = juce::Component::SafePointer<StandaloneWindow> (this), save] (const juce::FileChooser& chooser)
    {
        if (safe == nullptr || chooser.getResult() == juce::File())
            return;
        // Remembered before the outcome is known, so that the next dialog starts here even after a
        // failure.
        safe->getPluginHolder()->setLastFile (chooser);
        safe->completeStateChoice (save, chooser.getResult());
    });
}

void StandaloneWindow::completeStateChoice (bool save, const juce::File& chosen)
{
    auto* processor = getProcessor();
    if (processor == nullptr)
        return;

    const auto result = save ? saveStateFile (*processor, chosen) : loadStateFile (*processor, chosen);
    showStatus (result.status);
    // showStatus drops its text when no editor is open; the box makes a failure visible even then.
    if (! result.done)
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                save ? TRANS ("Error whilst saving") : TRANS ("Error whilst loading"),
                                                result.status);
}
