// The standalone program's application: JUCE's standalone window on a settings file read and written by
// the project's own rules, and quitting on SIGINT and SIGTERM.
#include <JuceHeader.h>

#include "plugin/QuitSignals.h"
#include "plugin/StandaloneSettings.h"
#include "plugin/StandaloneWindow.h"

#include <cstdio>

namespace
{
// JUCE's key of the audio set-up in the settings file.
constexpr const char* audioSetupKey = "audioSetup";

// JUCE's window centres itself on the primary display and fails without one. A display server that
// has not told its screens yet is asked again for up to two seconds.
bool primaryDisplayKnown()
{
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    for (int attempt = 0; attempt < 40 && displays.getPrimaryDisplay() == nullptr; ++attempt)
    {
        juce::Thread::sleep (50);
        displays.refresh();
    }
    return displays.getPrimaryDisplay() != nullptr;
}

class StandaloneApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        quitSignals = std::make_unique<QuitSignals>();
        settings = std::make_unique<StandaloneSettings> (StandaloneSettings::getDefaultFile());

        if (! primaryDisplayKnown())
        {
            std::fputs ("Tindrel: no display to show the window on.\n", stderr);
            setApplicationReturnValue (1);
            quit();
            return;
        }

        // JUCE's window would open the saved audio set-up with JUCE's own device types: it is kept
        // out of its sight (quietly, not as a change) and opened by the window with the program's.
        const auto savedAudioSetup = settings->getXmlValue (audioSetupKey);
        const auto savedAudioSetupText = settings->getValue (audioSetupKey);
        settings->getAllProperties().remove (audioSetupKey);
        window = std::make_unique<StandaloneWindow> (getApplicationName(), *settings);
        if (savedAudioSetupText.isNotEmpty())
            settings->getAllProperties().set (audioSetupKey, savedAudioSetupText);
        window->openAudio (savedAudioSetup.get());
        window->setVisible (true);

        if (settings->getReadProblem().isNotEmpty())
        {
            // What start-up alone would write counts as saved: the file that could not be read stays
            // as it is until the user changes a setting.
            auto* holder = window->getPluginHolder();
            holder->savePluginState();
            holder->saveAudioDeviceState();
            settings->setValue ("windowX", window->getX());
            settings->setValue ("windowY", window->getY());
            settings->markAsSaved();
            window->showStatus (settings->getReadProblem());
        }
    }

    void shutdown() override
    {
        // Everything is written before the audio device is closed (with the window).
        if (window != nullptr)
            window->saveSettings();
        window = nullptr;
        settings = nullptr; // saved when a setting changed
        quitSignals = nullptr;
    }

    void systemRequestedQuit() override
    {
        // The sound is saved with everything else at shutdown (StandaloneWindow::saveSettings).
        // Open dialogs and menus close first; then the request comes again.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, []
            {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        }
        else
        {
            quit();
        }
    }

private:
    std::unique_ptr<QuitSignals> quitSignals;
    std::unique_ptr<StandaloneSettings> settings;
    std::unique_ptr<StandaloneWindow> window;
};
} // namespace

// JUCE's standalone client asks for the application through this function.
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new StandaloneApp();
}
