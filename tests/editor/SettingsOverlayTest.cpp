// The settings page on a real processor: what refresh shows, what each control does, and how the
// editor opens it, resizes with it and follows its theme. No update check runs (an idle manager is
// put into the process-wide cache first).
#include "tests/editor/EditorTestSupport.h"

#include "editor/SettingsOverlay.h"
#include "editor/SettingsTexts.h"
#include "ui/ThemeFile.h"
#include "engine/parameters/RoutingTable.h"

#include <regex>

namespace
{
using edittest::EditorTest;

// Fixture for a settings page without an editor around it. Tests put values into the processor,
// build the page with makePage and call its controls directly. The last tests leave `page` empty
// and use the page that the editor's overlays own.
class SettingsPageTest : public EditorTest
{
protected:
    // Call this after the processor has been given its starting values: several tests read the
    // page straight after it, with no refresh of their own. The returned reference is valid until
    // the next call or TearDown.
    SettingsOverlay& makePage()
    {
        page = std::make_unique<SettingsOverlay> (*processor);
        page->setBounds (0, 0, 1380, 940);
        return *page;
    }

    void TearDown() override
    {
        // The page was built on *processor, so it has to go before the base class tears down what
        // the page refers to.
        page.reset();
        EditorTest::TearDown();
    }

    std::unique_ptr<SettingsOverlay> page;
};

// Reads by index, so the result also fixes the order of the items and not just their presence.
juce::StringArray itemTexts (const juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (box.getItemText (i));
    return texts;
}

TEST_F (SettingsPageTest, MappingListFollowsTheAssignmentsAndKeepsTheSelection)
{
    // An assignment is stored as channel * 128 + controller, with channels counted from 1: 130 = 1
    // * 128 + 2 is CC 2 on channel 1. The value -1 stands for no assignment.
    processor->midiCcMap[0] = 130;
    processor->midiCcMap[1] = 16 * 128 + 119;
    auto& p = makePage();

    // The third name belongs to parameter 5, which gets its assignment later in the test.
    const juce::String a = vorn::parameterTable[0].name, b = vorn::parameterTable[1].name, c = vorn::parameterTable[5].name;
    EXPECT_EQ (itemTexts (p.mappingsBox()), (juce::StringArray { a + "  /  CC 2  /  ch 1", b + "  /  CC 119  /  ch 16" }));
    EXPECT_EQ (p.mappingsBox().getSelectedId(), 1); // the first
    // Each snapshot entry is the parameter index and the raw stored value: 16 * 128 + 119 = 2167.
    EXPECT_EQ (p.mappingSnapshot(), (juce::StringArray { "0:130", "1:2167" }));

    // A new assignment keeps the chosen item.
    p.mappingsBox().setSelectedId (2, juce::dontSendNotification);
    // 129 = 1 * 128 + 1, so CC 1 on channel 1. Parameter 5 comes after 0 and 1 in the list, so
    // item 2 still stands for parameter 1 and the selection check means the same assignment as
    // before.
    processor->midiCcMap[5] = 129;
    p.refresh();
    EXPECT_EQ (p.mappingsBox().getNumItems(), 3);
    EXPECT_EQ (p.mappingsBox().getItemText (2), c + "  /  CC 1  /  ch 1");
    EXPECT_EQ (p.mappingsBox().getSelectedId(), 2);

    // Removing the chosen one selects the first again; the armed parameter it had is disarmed.
    processor->midiLearnArmed = 1;
    // Calling onClick directly runs the handler at once, so the results can be checked without
    // pumping messages. The chosen item is parameter 1, which is also the armed one.
    p.removeMappingButton().onClick();
    EXPECT_EQ (processor->midiCcMap[1].load(), -1);
    EXPECT_EQ (processor->midiLearnArmed.load(), -1);
    EXPECT_EQ (p.mappingsBox().getSelectedId(), 1);
    EXPECT_EQ (p.mappingsBox().getNumItems(), 2);

    // Removing the rest leaves the empty text and nothing to remove or clear.
    p.removeMappingButton().onClick();
    // Two assignments are left, for parameters 0 and 5. Each removal selects the first remaining
    // item, so a second click needs no new selection.
    p.removeMappingButton().onClick();
    EXPECT_EQ (p.mappingsBox().getNumItems(), 0);
    EXPECT_EQ (p.mappingsBox().getSelectedId(), 0);
    EXPECT_EQ (p.mappingsBox().getTextWhenNothingSelected(), "No MIDI assignments");
    EXPECT_FALSE (p.removeMappingButton().isEnabled());
    EXPECT_FALSE (p.clearMappingsButton().isEnabled());
    EXPECT_TRUE (p.mappingSnapshot().isEmpty());
}

TEST_F (SettingsPageTest, ClearAndCancelButtons)
{
    // Two assignments far apart in the map, at 0 and 300, so that clearing has to reach beyond the
    // first few parameters.
    processor->midiCcMap[0] = 130;
    processor->midiCcMap[300] = 131;
    processor->midiLearnArmed = 7;
    auto& p = makePage();

    EXPECT_TRUE (p.cancelLearnButton().isEnabled());
    EXPECT_EQ (p.learnHintLabel().getText(), "Waiting for a MIDI CC: " + juce::String (vorn::parameterTable[7].name));
    p.cancelLearnButton().onClick();
    EXPECT_EQ (processor->midiLearnArmed.load(), -1);
    EXPECT_FALSE (p.cancelLearnButton().isEnabled());
    EXPECT_EQ (p.learnHintLabel().getText(), "Right-click a sound control to learn a new assignment.");

    // Armed again behind the page's back, with no refresh in between: clearing must disarm
    // learning as well as empty the map.
    processor->midiLearnArmed = 7;
    p.clearMappingsButton().onClick();
    EXPECT_EQ (processor->midiLearnArmed.load(), -1);
    EXPECT_EQ (processor->midiCcMap[0].load(), -1);
    EXPECT_EQ (processor->midiCcMap[300].load(), -1);
    EXPECT_EQ (p.mappingsBox().getNumItems(), 0);
    EXPECT_FALSE (p.clearMappingsButton().isEnabled());
}

TEST_F (SettingsPageTest, RefreshSetsEveryBoxWithoutCallingItsCallback)
{
    processor->maxPolyphony = 2;
    processor->pitchBendRange = 12;
    processor->uiScale = 115;
    auto& p = makePage();
    int scaleCalls = 0;
    p.setOnInterfaceScale ([&] (int) { ++scaleCalls; });
    // Theme and accent are counted from 0 but box ids from 1, because a ComboBox uses id 0 for no
    // selection. Theme 3 is therefore expected as id 4 and accent 2 as id 3.
    setUiTheme (3, 2, false);

    p.refresh();
    EXPECT_EQ (p.polyphonyBox().getSelectedId(), 2);
    EXPECT_EQ (p.polyphonyBox().getText(), "2 notes");
    EXPECT_EQ (p.pitchBendBox().getText(), "+/- 12 semitones");
    EXPECT_EQ (p.scaleBox().getText(), "115%");
    EXPECT_EQ (p.themeBox().getSelectedId(), 4);
    EXPECT_EQ (p.accentBox().getSelectedId(), 3);

    // A size that is none of the five shows as custom, with no item selected.
    processor->uiScale = 93;
    p.refresh();
    EXPECT_EQ (p.scaleBox().getText(), "93% (custom)");
    EXPECT_EQ (p.scaleBox().getSelectedId(), 0);
    // Counts over both refreshes. If refresh sent notifications, merely showing a value would call
    // back as though the user had picked it.
    EXPECT_EQ (scaleCalls, 0);
    EXPECT_EQ (processor->maxPolyphony.load(), 2);
}

TEST_F (SettingsPageTest, AudioStatusTextAndColour)
{
    // `slot` is the index into currentPalette of the colour expected for the text.
    struct Row { float load; juce::String text; int slot; };
    const Row rows[] {
        { 100.0f, "Processing load: 100.0%   /   Active notes: 3   /   Block: 256 samples", 6 },
        { 99.94f, "Processing load: 99.9%   /   Active notes: 3   /   Block: 256 samples", 4 },
        { 250.0f, "Processing load: 250.0%   /   Active notes: 3   /   Block: 256 samples", 6 },
        { 0.0f, "Processing load: 0.0%   /   Active notes: 3   /   Block: 256 samples", 4 },
    };
    // The voice count and block size stay the same for all rows, so only the load can change the
    // text and colour.
    processor->activeVoiceCount = 3;
    processor->lastBlockSize = 256;
    auto& p = makePage();

    for (const auto& row : rows)
    {
        processor->cpuLoad = row.load;
        p.refresh();
        EXPECT_EQ (p.statusLabel().getText(), row.text);
        // The colour changes between 99.94 and 100: the first is still slot 4, the second slot 6.
        // A load of 250 is shown as it is, not cut off at 100.
        EXPECT_EQ (p.statusLabel().findColour (juce::Label::textColourId), currentPalette[(size_t) row.slot]) << row.load;
    }
}

TEST_F (SettingsPageTest, ComputedTexts)
{
    // A sample rate of 0 means the engine is not running, and the latency passed with it is then
    // left out of the text.
    EXPECT_EQ (vorn::settings::audioInformationText (0.0, 32), "Audio engine is not running");
    EXPECT_EQ (vorn::settings::audioInformationText (48000.0, 32), "Sample rate: 48000 Hz   /   Latency: 32 samples");
    EXPECT_EQ (vorn::settings::audioInformationText (44100.0, 0), "Sample rate: 44100 Hz   /   Latency: 0 samples");
    EXPECT_EQ (vorn::settings::capabilitiesText(), "Up to 6 oscillators / 4x oversampling / 448 factory presets");

    // The build identifier changes with every commit: only its shape is fixed.
    const auto version = vorn::settings::versionLineText().toStdString();
    EXPECT_TRUE (std::regex_match (version, std::regex (R"(Tindrel 0\.19\.1( / build [0-9A-Za-z]{1,8})? \[beta\])")))
        << version;
}

TEST_F (SettingsPageTest, PolyphonyAndPitchBendAreAnnouncedToTheHost)
{
    // Counts the processor's change announcements. `nonParameter` starts true and is combined with
    // each call's flag, so a single announcement without that flag leaves it false for good.
    struct Listener final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            ++calls;
            nonParameter = nonParameter && details.nonParameterStateChanged;
        }
        int calls = 0;
        bool nonParameter = true;
    } listener;

    auto& p = makePage();
    // Added after the page is built, so that nothing announced during construction is counted.
    processor->addListener (&listener);

    p.polyphonyBox().setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (processor->maxPolyphony.load(), 4);
    EXPECT_EQ (listener.calls, 1);

    p.pitchBendBox().setSelectedId (24, juce::sendNotificationSync);
    EXPECT_EQ (processor->pitchBendRange.load(), 24);
    EXPECT_EQ (listener.calls, 2);
    EXPECT_TRUE (listener.nonParameter);

    // Ids that are not items change nothing and announce nothing.
    for (const int id : { 3, 16, 0 })
        p.polyphonyBox().setSelectedId (id, juce::sendNotificationSync);
    // Pitch bend ids are the semitones themselves, 1 to 24, so 25 is just past the end. Polyphony
    // ids are the note counts 1, 2, 4 and 8, which makes 3 and 16 unknown there.
    for (const int id : { 25, 0 })
        p.pitchBendBox().setSelectedId (id, juce::sendNotificationSync);
    EXPECT_EQ (processor->maxPolyphony.load(), 4);
    EXPECT_EQ (processor->pitchBendRange.load(), 24);
    EXPECT_EQ (listener.calls, 2);

    // The listener is a local object and the processor outlives this test body, so it must be
    // taken off before it goes out of scope.
    processor->removeListener (&listener);
}

TEST_F (SettingsPageTest, PanicReleasesTheKeyboardAndRequestsAReset)
{
    processor->keyboardState.noteOn (1, 60, 1.0f);
    auto& p = makePage();
    p.panicButton().onClick();
    // The mask 0xffff has one bit for each of the 16 MIDI channels, so the note must be released
    // on all of them.
    EXPECT_FALSE (processor->keyboardState.isNoteOnForChannels (0xffff, 60));
    EXPECT_TRUE (processor->resetRequested.load());
}

TEST_F (SettingsPageTest, CloseCallsOnClose)
{
    auto& p = makePage();
    int closes = 0;
    p.setOnClose ([&] { ++closes; });
    p.closeButton().onClick();
    EXPECT_EQ (closes, 1);
    p.setOnClose (nullptr);
    // There is nothing to compare here: the step passes if a click without a callback gets
    // through.
    p.closeButton().onClick();
}

TEST_F (SettingsPageTest, TimerRefreshesOnlyWhileVisible)
{
    auto& p = makePage();
    p.setVisible (false);
    processor->midiCcMap[3] = 130;
    // The callback is called by hand, so the test does not depend on a running timer or on elapsed
    // time.
    p.timerCallback();
    EXPECT_TRUE (p.mappingSnapshot().isEmpty());
    EXPECT_FALSE (p.updatePanel().isRefreshing());

    p.setVisible (true);
    p.timerCallback();
    EXPECT_EQ (p.mappingSnapshot(), (juce::StringArray { "3:130" }));
    EXPECT_TRUE (p.updatePanel().isRefreshing());

    p.setVisible (false);
    // No timer call comes before this check: hiding the page must stop the update panel by itself.
    EXPECT_FALSE (p.updatePanel().isRefreshing());
}

TEST_F (SettingsPageTest, CopiesTheSystemInformationToTheClipboard)
{
    auto& p = makePage();
    // Puts a known text in first, so that the right content left over from elsewhere cannot make
    // the test pass.
    juce::SystemClipboard::copyTextToClipboard ("before");
    p.copyInfoButton().onClick();
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), processor->buildSystemInfo());
    EXPECT_EQ (p.copyInfoButton().getButtonText(), "Copied");
}

TEST_F (SettingsPageTest, ControlsAndLayout)
{
    auto& p = makePage();
    EXPECT_EQ (p.getComponentID(), "settingsPanel");
    EXPECT_TRUE (p.getWantsKeyboardFocus());
    EXPECT_EQ (itemTexts (p.scaleBox()), (juce::StringArray { "70%", "85%", "100%", "115%", "125%" }));
    EXPECT_EQ (itemTexts (p.polyphonyBox()), (juce::StringArray { "1 note", "2 notes", "4 notes", "8 notes" }));
    EXPECT_EQ (p.pitchBendBox().getNumItems(), 24);
    EXPECT_EQ (p.pitchBendBox().getItemText (0), "+/- 1 semitone");
    EXPECT_EQ (p.themeBox().getNumItems(), themeCount);
    EXPECT_EQ (p.accentBox().getNumItems(), accentCount);
    // These bounds hold for the 1380 x 940 page that makePage sets up; another size there would
    // need other numbers here.
    EXPECT_EQ (p.updatePanel().getBounds(), juce::Rectangle<int> (326, 756, 730, 84));
    EXPECT_EQ (p.learnHintLabel().getBounds(), juce::Rectangle<int> (322, 594, 734, 26));
    EXPECT_EQ (p.mappingsBox().getBounds(), juce::Rectangle<int> (326, 509, 500, 34));
}

//==================================================================================================
// With the editor.

TEST_F (SettingsPageTest, ScaleItemResizesTheEditor)
{
    auto& e = openEditor();
    e.overlays().toggleSettings();
    ASSERT_NE (e.overlays().settingsPage(), nullptr);
    e.overlays().settingsPage()->scaleBox().setSelectedId (85, juce::sendNotificationSync);
    // 85% of the full size: 1380 * 0.85 = 1173 and 940 * 0.85 = 799.
    EXPECT_EQ (e.getWidth(), 1173);
    EXPECT_EQ (e.getHeight(), 799);
}

TEST_F (SettingsPageTest, ThemeBoxRemembersTheThemeAndRecoloursTheOpenEditor)
{
    auto& e = openEditor();
    e.overlays().toggleSettings();
    const auto file = getUiThemeFile();
    // With the old file gone, whatever is parsed further down must have been written by the two
    // boxes.
    file.deleteFile();
    const auto mutedBefore = e.page().footer().statusLine().textColour();

    // Box ids are one above the indices: id 3 is theme 2, and id 2 in the accent box is accent 1.
    e.overlays().settingsPage()->themeBox().setSelectedId (3, juce::sendNotificationSync);
    e.overlays().settingsPage()->accentBox().setSelectedId (2, juce::sendNotificationSync);

    EXPECT_EQ (currentTheme, 2);
    EXPECT_EQ (currentAccent, 1);
    EXPECT_EQ (parseThemeFile (file), std::make_pair (2, 1));
    EXPECT_EQ (e.appliedThemeKey(), makeThemeKey (2, 1));
    EXPECT_EQ (e.page().footer().statusLine().textColour(), currentPalette[5]);
    // Without this the colour check above could pass on an editor that was never recoloured, if
    // both themes happened to share the colour.
    EXPECT_NE (currentPalette[5], mutedBefore);
    // Removed again so that the theme chosen here is not left on disk for whatever reads the file
    // next.
    file.deleteFile();
}

TEST_F (SettingsPageTest, MenuResultsReachTheEditorWhileItExists)
{
    auto& e = openEditor();
    // The returned function takes the chosen menu result: 1 arms learning for parameter 12, and 4
    // further down removes all assignments.
    auto learn = e.page().modulation().parameterMenuCallback (12, {});
    learn (1);
    EXPECT_EQ (processor->midiLearnArmed.load(), 12);
    EXPECT_EQ (e.page().footer().statusText(), "MIDI Learn: move a controller knob or fader.");

    processor->midiCcMap[12] = 130;
    e.page().modulation().parameterMenuCallback (12, {}) (4);
    EXPECT_EQ (processor->midiLearnArmed.load(), -1);
    EXPECT_EQ (processor->midiCcMap[12].load(), -1);
    EXPECT_EQ (e.page().footer().statusText(), "All MIDI assignments removed.");

    // A menu that outlives its editor does nothing.
    auto late = e.page().modulation().parameterMenuCallback (12, {});
    editor.reset();
    late (1);
    // Learning was already disarmed by result 4, so a value of 12 here would show that the late
    // call still had an effect.
    EXPECT_EQ (processor->midiLearnArmed.load(), -1);
}

TEST_F (SettingsPageTest, RouteMenuResultThroughTheEditor)
{
    // Setting every route's source to 0 frees them all, so the connection made below lands in
    // route 0, as the checks on route 0 expect.
    for (int r = 0; r < vorn::routeCount; ++r)
        processor->setParameterViaHost (vorn::routeParameters (r).source, 0.0f);
    auto& e = openEditor();
    const int target = vorn::routeTargetParameters[1];
    ASSERT_EQ (processor->connectRoute (5, target), 0);
    // The entry holds route 0, source 5, the target and the state revision. The revision is read
    // after connecting, so the entry describes the state with the route in it.
    RouteMenuEntry entry { 0, 5, target, processor->stateRevision.load(), false };
    const auto mute = vorn::routeParameters (0).mute;

    e.page().modulation().parameterMenuCallback (target, { entry }) (101);
    EXPECT_GT (processor->rawParameters[(size_t) mute]->load(), 0.5f);
    EXPECT_TRUE (e.page().modulation().muteButton (0).getToggleState()); // routing buttons refreshed

    // "Show only this source" selects the source's wiring.
    e.page().modulation().parameterMenuCallback (target, { entry }) (103);
    // Source 5 appears as id 6, again one above the index.
    EXPECT_EQ (e.page().modulation().sourceFilterBox().getSelectedId(), 6);
    EXPECT_TRUE (e.page().modulation().wiringButton().getToggleState());

    // After a new revision the captured entry is stale: nothing happens.
    processor->setContour (0, vorn::Breakpoints {});
    // Sends the same result 101 that muted the route before; the mute must still be on afterwards.
    e.page().modulation().parameterMenuCallback (target, { entry }) (101);
    EXPECT_GT (processor->rawParameters[(size_t) mute]->load(), 0.5f);
}
} // namespace
