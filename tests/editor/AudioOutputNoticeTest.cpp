// The standalone program's notice that no audio output runs, as the page shows it: in the settings
// page's learn hint while a parameter waits for MIDI, and as MIDI learn's status line message;
// without a notice (and always in the plug-in) the usual texts.
#include "tests/editor/EditorTestSupport.h"

#include "editor/CanvasScale.h"
#include "editor/SettingsOverlay.h"
#include "ui/ThemeFile.h"

namespace
{
using edittest::EditorTest;
using edittest::firstLightTheme;

constexpr const char* noAudioOutputNotice = "No audio output: choose one in Options > Audio/MIDI Settings.";

TEST_F (EditorTest, TheNoAudioOutputNoticeStandsWhereThePageSpeaksOfMidiInput)
{
    auto& e = openEditor();
    e.overlays().toggleSettings();
    auto* settings = e.overlays().settingsPage();
    ASSERT_NE (settings, nullptr);
    const auto waiting = "Waiting for a MIDI CC: " + juce::String (vorn::parameterTable[12].name);

    e.page().setAudioOutputNotice (noAudioOutputNotice);
    e.page().modulation().parameterMenuCallback (12, {}) (1);
    EXPECT_EQ (processor->midiLearnArmed.load(), 12) << "learning still arms";
    EXPECT_EQ (e.page().footer().statusText(), noAudioOutputNotice);
    settings->refresh();
    EXPECT_EQ (settings->learnHintLabel().getText(), noAudioOutputNotice);

    e.page().setAudioOutputNotice ({});
    EXPECT_EQ (settings->learnHintLabel().getText(), waiting) << "the page follows at once";
    e.page().modulation().parameterMenuCallback (12, {}) (1);
    EXPECT_EQ (e.page().footer().statusText(), "MIDI Learn: move a controller knob or fader.");

    processor->midiLearnArmed = -1;
    e.page().setAudioOutputNotice (noAudioOutputNotice);
    EXPECT_EQ (settings->learnHintLabel().getText(), "Right-click a sound control to learn a new assignment.")
        << "nothing waits for MIDI";
}
// The notice in the status line at the interface's sizes, dark and light: the page and the line
// itself are saved to be looked at (build/screenshots/no-audio-output-*.png).
TEST_F (EditorTest, TheNoAudioOutputNoticeScreenshots)
{
    auto& e = openEditor();
    e.page().setAudioOutputNotice (noAudioOutputNotice);
    ASSERT_EQ (e.page().footer().statusText(), noAudioOutputNotice);

    for (const bool light : { false, true })
    {
        setUiTheme (light ? firstLightTheme() : 0, light ? 1 : 0, false);
        for (const int scale : { 100, 125 })
        {
            const auto size = vorn::page::windowSizeForScale (scale);
            e.setSize (size.x, size.y);
            const auto name = "no-audio-output-" + juce::String (scale) + (light ? "-light" : "-dark");
            const auto image = guitest::paintToImage (e);
            guitest::saveScreenshot (image, name);
            auto& line = e.page().footer().statusLine();
            const auto area = e.getLocalArea (&line, line.getLocalBounds()).expanded (20, 6).getIntersection (e.getLocalBounds());
            guitest::saveScreenshot (image.getClippedImage (area), "status-" + name);
        }
    }
    setUiTheme (0, 0, false);
}
} // namespace
