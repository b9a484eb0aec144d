/*
 * Shows the processor's settings and writes the user's choices back to it. Box and button
 * callbacks store values in the processor or call its MIDI functions, and refresh carries the
 * state the other way, at construction, after mapping edits and on each timer tick. Refresh sets
 * the boxes without notification, so the two directions do not trigger each other. The headings
 * and some live texts are painted rather than held in labels, so their positions in paint must
 * match the control bounds in resized.
 */
#include "editor/SettingsOverlay.h"

#include "editor/MidiAssignments.h"
#include "editor/SettingsTexts.h"
#include "ui/PanelBox.h"
#include "ui/Palette.h"
#include "ui/ThemeFile.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/ParameterTable.h"
#include "updates/SharedUpdateManager.h"

#include <algorithm>
#include <iterator>

namespace
{
// These values double as combo box item ids, so a callback reads the percentage or note count
// straight from the selected id. An id must not be 0, which JUCE uses for no selection.
constexpr int scalePercents[] = { 70, 85, 100, 115, 125 };
constexpr int polyphonyChoices[] = { 1, 2, 4, 8 };

// Tells refresh whether the scale can be selected as an item or has to be shown as custom text.
bool isScaleChoice (int percent)
{
    return std::find (std::begin (scalePercents), std::end (scalePercents), percent) != std::end (scalePercents);
}

// Also rejects 0, the id of an empty selection, before it could become the polyphony limit.
bool isPolyphonyChoice (int notes)
{
    return std::find (std::begin (polyphonyChoices), std::end (polyphonyChoices), notes) != std::end (polyphonyChoices);
}
} // namespace

// The manager is initialised before the update panel, which takes a reference to it; the member
// declaration order ensures this.
SettingsOverlay::SettingsOverlay (VornProcessor& p)
    : processor (p), updateManager (vorn::updates::getSharedUpdateManager()), updatesPanel (*updateManager)
{
    buildControls();
    attachCallbacks();
    // Comes last because it selects entries by id, which needs boxes that are already filled.
    refresh();
}

SettingsOverlay::~SettingsOverlay() = default;

void SettingsOverlay::buildControls()
{
    setComponentID ("settingsPanel");
    setWantsKeyboardFocus (true);

    for (const int percent : scalePercents)
        scaleChoice.addItem (juce::String (percent) + "%", percent);
    for (const int notes : polyphonyChoices)
        polyphonyChoice.addItem (juce::String (notes) + (notes == 1 ? " note" : " notes"), notes);
    // The item id is the semitone count itself, 1 to 24.
    for (int semitones = 1; semitones <= 24; ++semitones)
        pitchBendChoice.addItem ("+/- " + juce::String (semitones) + (semitones == 1 ? " semitone" : " semitones"), semitones);
    // Theme and accent indices start at 0, so their ids are shifted by one: index 2 becomes id 3,
    // and the callbacks subtract the 1 again.
    for (int t = 0; t < themeCount; ++t)
        themeChoice.addItem (themeNames[(size_t) t], t + 1);
    for (int a = 0; a < accentCount; ++a)
        accentChoice.addItem (accentNames[(size_t) a], a + 1);
    mappingsChoice.setTextWhenNothingSelected ("No MIDI assignments");

    scaleChoice.setComponentID ("settingsScale");
    mappingsChoice.setComponentID ("settingsMappings");
    polyphonyChoice.setComponentID ("settingsPolyphony");
    pitchBendChoice.setComponentID ("settingsPitchBend");
    themeChoice.setComponentID ("settingsTheme");
    accentChoice.setComponentID ("settingsAccent");
    panicNotesButton.setComponentID ("settingsPanic");
    copySystemInfoButton.setComponentID ("copySystemInfo");
    statusText.setComponentID ("settingsAudioStatus");
    closePageButton.setComponentID ("closeSettings");
    removeSelectedButton.setComponentID ("removeMapping");
    clearAllMappingsButton.setComponentID ("clearMappings");
    cancelLearningButton.setComponentID ("cancelLearning");

    statusText.setFont (makeUiFont (12.0f, juce::Font::plain));
    statusText.setColour (juce::Label::textColourId, paletteText);
    learnHintText.setFont (makeUiFont (12.0f, juce::Font::plain));
    learnHintText.setColour (juce::Label::textColourId, paletteMutedText);
    learnHintText.setJustificationType (juce::Justification::centredLeft);

    polyphonyChoice.setTooltip ("Maximum played notes in Poly mode. Fewer notes reduce worst-case CPU use. Lowering this can cut existing notes. Mono modes remain one note.");
    pitchBendChoice.setTooltip ("Pitch-wheel range in semitones for every oscillator and MIDI channel. Changing this while the wheel is held retunes the note immediately.");
    panicNotesButton.setTooltip ("Stop this instance's notes, sustain and queued MIDI for one audio block. Reset pitch wheel, mod wheel and pressure; preserve patch and MIDI assignments.");
    copySystemInfoButton.setTooltip ("Copy version, build, host detection, OS and audio details for a bug report. Nothing is sent or saved.");
    statusText.setTooltip ("Smoothed processing time for this plugin as a percentage of one audio block's available time. 100% means the block deadline. Not total system CPU; includes scheduling delays. Active notes include release tails.");
    accentChoice.setTooltip ("Colours for oscillator waves, envelopes, LFOs, routing and controls. Choose independently of the background; Monochrome keeps neutral accents.");
    themeChoice.setTooltip ("Appearance only. Remembered across sessions for Tindrel windows; sound presets are unaffected.");

    // The casts give the braced list a single element type, which the range-for needs in order to
    // deduce it from pointers to different classes.
    for (juce::Component* c : { (juce::Component*) &scaleChoice, (juce::Component*) &mappingsChoice, (juce::Component*) &polyphonyChoice,
                                (juce::Component*) &pitchBendChoice, (juce::Component*) &themeChoice, (juce::Component*) &accentChoice,
                                (juce::Component*) &panicNotesButton, (juce::Component*) &copySystemInfoButton, (juce::Component*) &updatesPanel,
                                (juce::Component*) &statusText, (juce::Component*) &closePageButton,
                                (juce::Component*) &removeSelectedButton, (juce::Component*) &clearAllMappingsButton,
                                (juce::Component*) &cancelLearningButton, (juce::Component*) &learnHintText })
        addAndMakeVisible (c);
}

void SettingsOverlay::attachCallbacks()
{
    scaleChoice.onChange = [this]
    {
        const int id = scaleChoice.getSelectedId();
        // The smallest choice is 70, so this passes the listed sizes and drops 0, the id while a
        // custom size is shown as text. The overlay does not store the size: refresh reads it back
        // from processor.uiScale, so the box keeps the new choice only if the callback's receiver
        // has updated that value.
        if (id > 69 && onInterfaceScale)
            onInterfaceScale (id);
    };
    themeChoice.onChange = [this]
    {
        // The accent in use is passed along unchanged, so choosing a theme does not reset it; the
        // accent callback below does the same for the theme.
        setUiTheme (themeChoice.getSelectedId() - 1, currentAccent, true);
        repaint();
    };
    accentChoice.onChange = [this]
    {
        setUiTheme (currentTheme, accentChoice.getSelectedId() - 1, true);
        repaint();
    };
    polyphonyChoice.onChange = [this]
    {
        const int id = polyphonyChoice.getSelectedId();
        if (! isPolyphonyChoice (id))
            return;
        // The previous value that exchange returns is not needed. The host is told afterwards, so
        // a state it reads in response already holds the new limit.
        processor.maxPolyphony.exchange (id);
        announceNonParameterChange();
    };
    pitchBendChoice.onChange = [this]
    {
        const int id = pitchBendChoice.getSelectedId();
        // An empty selection has id 0 and is dropped here, so the stored range stays within 1 to
        // 24.
        if (id < 1 || id > 24)
            return;
        processor.pitchBendRange.exchange (id);
        announceNonParameterChange();
    };
    panicNotesButton.onClick = [this]
    {
        // Keys held on the on-screen keyboard are released first, so the reset block does not see them.
        processor.keyboardState.reset();
        // Only raises a request flag; this handler does not touch the voices from the message
        // thread.
        processor.resetRequested.exchange (true);
    };
    copySystemInfoButton.onClick = [this]
    {
        juce::SystemClipboard::copyTextToClipboard (processor.buildSystemInfo());
        copySystemInfoButton.setButtonText ("Copied");
    };
    // Covers a choice made by the user. Silent selections skip this callback, so refresh sets the
    // same enabled state itself.
    mappingsChoice.onChange = [this] { removeSelectedButton.setEnabled (mappingsChoice.getSelectedId() > 0); };
    removeSelectedButton.onClick = [this]
    {
        const int id = mappingsChoice.getSelectedId();
        // Mapping ids are parameter index + 1, so id 13 removes the assignment of parameter 12.
        // The range check keeps an empty selection from becoming index -1.
        if (id >= 1 && id <= vorn::parameterCount)
            vorn::midi::removeMidiAssignment (processor, id - 1);
        // Updates the list, the painted count and the buttons at once instead of at the next tick.
        refresh();
    };
    clearAllMappingsButton.onClick = [this]
    {
        vorn::midi::clearMidiMappings (processor);
        refresh();
    };
    cancelLearningButton.onClick = [this]
    {
        vorn::midi::cancelMidiLearn (processor);
        refresh();
    };
    closePageButton.onClick = [this] { requestClose(); };
}

// Polyphony and pitch-bend range are not host parameters, so the host gets no parameter change for
// them. This notice tells it that other saved state has changed, which lets it mark the project as
// modified.
void SettingsOverlay::announceNonParameterChange()
{
    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));
}

void SettingsOverlay::refresh()
{
    themeChoice.setSelectedId (currentTheme + 1, juce::dontSendNotification);
    accentChoice.setSelectedId (currentAccent + 1, juce::dontSendNotification);
    polyphonyChoice.setSelectedId (processor.maxPolyphony.load(), juce::dontSendNotification);
    pitchBendChoice.setSelectedId (processor.pitchBendRange.load(), juce::dontSendNotification);

    // Read once, so the figure in the text and the colour chosen below come from the same value.
    const float load = processor.cpuLoad.load();
    statusText.setText (vorn::settings::audioStatusText (load, processor.activeVoiceCount.load(),
                                                          processor.lastBlockSize.load()),
                         juce::dontSendNotification);
    // The colour changes at exactly 100 %, where processing takes the whole time available for a
    // block: 99.9 still uses entry 4, 100 uses entry 6.
    statusText.setColour (juce::Label::textColourId, currentPalette[load >= 100.0f ? 6 : 4]);

    const int scale = processor.uiScale.load();
    // A size outside the five choices, such as 90, has no item to select, so it is written into
    // the box as text.
    if (isScaleChoice (scale))
        scaleChoice.setSelectedId (scale, juce::dontSendNotification);
    else
        scaleChoice.setText (vorn::settings::customScaleText (scale), juce::dontSendNotification);

    // Must run before the button states below, which depend on the box's selection and on
    // listedMappings.
    refreshMappings();

    const int armed = processor.midiLearnArmed.load();
    removeSelectedButton.setEnabled (mappingsChoice.getSelectedId() > 0);
    clearAllMappingsButton.setEnabled (! listedMappings.isEmpty());
    // Any armed value from 0 up can be cancelled, while a negative one means that nothing is being
    // learned.
    cancelLearningButton.setEnabled (armed >= 0);

    // A label keeps the colour it was given, so it is set again here to take up the palette's
    // present value.
    learnHintText.setColour (juce::Label::textColourId, paletteMutedText);
    // The upper bound protects the parameterTable lookup in the text below.
    const bool waiting = armed >= 0 && armed < vorn::parameterCount;
    // The notice replaces the hint only while a control is waiting for a controller; otherwise the
    // right-click hint stays, even with a notice set.
    learnHintText.setText (waiting && audioOutputNotice.isNotEmpty()
                               ? audioOutputNotice
                               : waiting ? "Waiting for a MIDI CC: " + juce::String (vorn::parameterTable[(size_t) armed].name)
                                         : juce::String ("Right-click a sound control to learn a new assignment."),
                           juce::dontSendNotification);
    // The assignment count and the audio information are drawn by paint, so setting the labels
    // alone would leave them out of date.
    repaint();
}

// Rebuilds the mapping box only when the snapshot differs from the last one listed, so an ordinary
// tick leaves the box and its selection alone.
void SettingsOverlay::refreshMappings()
{
    const auto current = vorn::midi::makeMappingSnapshot (processor);
    if (current == listedMappings)
        return;

    // Saved before clear, which drops the selection. The id stands for a parameter and not a row,
    // so the choice survives when other rows come or go.
    const int selected = mappingsChoice.getSelectedId();
    mappingsChoice.clear (juce::dontSendNotification);
    for (const auto& entry : current)
    {
        // Each entry is "index:key", both written by makeMappingSnapshot from valid values.
        const int index = entry.upToFirstOccurrenceOf (":", false, false).getIntValue();
        const int key = entry.fromFirstOccurrenceOf (":", false, false).getIntValue();
        // An entry "12:74" becomes an item with id 13, labelled from index 12 and key 74.
        mappingsChoice.addItem (vorn::midi::mappingItemText (index, key), index + 1);
    }

    // When the selected assignment is gone, the first remaining one takes its place. With an empty
    // list nothing is selected and the box shows its "No MIDI assignments" text.
    if (mappingsChoice.indexOfItemId (selected) >= 0)
        mappingsChoice.setSelectedId (selected, juce::dontSendNotification);
    else if (mappingsChoice.getNumItems() > 0)
        mappingsChoice.setSelectedId (mappingsChoice.getItemId (0), juce::dontSendNotification);

    // Stored after the box is filled; paint counts its entries and refresh enables the clear
    // button from it.
    listedMappings = current;
}

void SettingsOverlay::timerCallback()
{
    if (isVisible())
        refresh();
}

// JUCE calls this when the component's own visible flag changes. The first tick comes about 250 ms
// after showing, so a caller that needs current figures at once calls refresh itself.
void SettingsOverlay::visibilityChanged()
{
    if (isVisible())
        startTimerHz (4);
    else
        stopTimer();

    // The update panel's refreshing starts and stops together with the page's timer.
    updatesPanel.setRefreshing (isVisible());
}

// The box spans x 300 to 1080 and y 90 to 850, with the content between 326 and 1056. Each label
// is drawn at the height of the control that resized puts beside it: "Maximum polyphony" at y 316
// belongs to the box at 315.
void SettingsOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.72f));
    drawPanelBox (g, 300, 90, 780, 760);

    auto text = [&g] (const juce::String& s, float height, bool bold, juce::Colour colour, int x, int y, int w, int h)
    {
        g.setColour (colour);
        g.setFont (makeUiFont (height, bold ? juce::Font::bold : juce::Font::plain));
        g.drawText (s, x, y, w, h, juce::Justification::centredLeft, true);
    };

    text ("SETTINGS", 22.0f, true, paletteText, 326, 109, 580, 32);

    g.setColour (paletteMutedText);
    g.setFont (makeUiFont (12.0f, juce::Font::plain));
    g.drawFittedText (vorn::settings::versionLineText(), 326, 148, 690, 24, juce::Justification::centredLeft, 1);

    g.setColour (paletteOutline);
    // Four one-pixel lines separate the sections, each 1056 - 326 = 730 wide; a section that grows
    // needs the lines below it moved too.
    for (const int y : { 186, 276, 440, 628 })
        g.fillRect (326, y, 1056 - 326, 1);

    text ("INTERFACE", 12.0f, true, paletteAccent1, 326, 198, 340, 22);
    text ("Interface size", 14.0f, false, paletteText, 326, 229, 110, 26);
    text ("Theme", 14.0f, false, paletteText, 560, 229, 62, 26);
    text ("Colours", 14.0f, false, paletteText, 824, 229, 88, 26);

    text ("AUDIO / PERFORMANCE", 12.0f, true, paletteAccent2, 326, 287, 540, 23);
    text ("Maximum polyphony", 14.0f, false, paletteText, 326, 316, 400, 28);
    text ("Pitch-bend range", 14.0f, false, paletteText, 326, 354, 400, 28);
    text ("Lower polyphony reduces CPU for dense chords.", 12.0f, false, paletteMutedText, 510, 393, 540, 23);
    text ("Mono modes still play one note. Lowering the limit can cut held notes.", 11.0f, false, paletteMutedText,
          326, 418, 730, 18);

    text ("MIDI CONTROLLER", 12.0f, true, paletteAccent4, 326, 452, 450, 23);
    // Counts the assignments as last listed, so the number agrees with the box even if the
    // processor has changed since the last refresh.
    text (juce::String (listedMappings.size()) + " assignments saved with this project", 12.0f, false, paletteMutedText,
          326, 479, 730, 23);

    text ("AUDIO INFORMATION", 12.0f, true, paletteAccent2, 326, 640, 700, 23);
    // A notice takes this line over completely; the sample rate and latency return once it is
    // empty.
    text (audioOutputNotice.isNotEmpty() ? audioOutputNotice
                                         : vorn::settings::audioInformationText (processor.currentSampleRate.load(),
                                                                                 processor.getLatencySamples()),
          13.0f, false, paletteText, 326, 669, 730, 24);
    text (vorn::settings::capabilitiesText(), 13.0f, false, paletteText, 326, 728, 730, 24);
}

// An unchanged text returns early, so repeated calls cost no refresh. A new one needs the refresh
// because it can affect both the learn hint and the painted audio line.
void SettingsOverlay::setAudioOutputNotice (const juce::String& text)
{
    if (text == audioOutputNotice)
        return;
    audioOutputNotice = text;
    refresh();
}

// The positions are absolute and ignore the component's size. The right-hand controls end at 1056,
// for example 968 + 88, 846 + 210 and 872 + 184.
void SettingsOverlay::resized()
{
    closePageButton.setBounds (968, 110, 88, 30);
    scaleChoice.setBounds (440, 226, 100, 32);
    themeChoice.setBounds (626, 226, 180, 32);
    accentChoice.setBounds (914, 226, 142, 32);
    polyphonyChoice.setBounds (846, 315, 210, 30);
    pitchBendChoice.setBounds (846, 353, 210, 30);
    panicNotesButton.setBounds (326, 392, 172, 28);
    mappingsChoice.setBounds (326, 509, 500, 34);
    removeSelectedButton.setBounds (838, 509, 218, 34);
    cancelLearningButton.setBounds (326, 556, 180, 32);
    clearAllMappingsButton.setBounds (518, 556, 180, 32);
    // Starts 4 px left of the margin because a juce::Label insets its text; the status label below
    // does the same. Both still end at 322 + 734 = 1056.
    learnHintText.setBounds (322, 594, 734, 26);
    copySystemInfoButton.setBounds (872, 638, 184, 28);
    statusText.setBounds (322, 698, 734, 26);
    // Ends at 756 + 84 = 840, which leaves 10 px above the bottom of the painted box.
    updatesPanel.setBounds (326, 756, 730, 84);
}
