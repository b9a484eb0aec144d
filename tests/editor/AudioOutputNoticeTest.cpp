// The standalone program's notice that no audio output runs, as the page shows it: in the settings
// page's learn hint while a parameter waits for MIDI, and as MIDI learn's status line message;
// without a notice (and always in the plug-in) the usual texts.
#include "tests/editor/EditorTestSupport.h"

#include "editor/SettingsOverlay.h"

namespace
{
using edittest::EditorTest;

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
} // namespace
