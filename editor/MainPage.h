#pragma once

#include <JuceHeader.h>

#include "editor/BrowserSection.h"
#include "editor/CableOverlay.h"
#include "editor/AmpEnvelopeSection.h"
#include "editor/InteractionSection.h"
#include "editor/FilterFxPanel.h"
#include "editor/FooterSection.h"
#include "editor/HeaderSection.h"
#include "editor/LiveViewGates.h"
#include "editor/OverlayHost.h"
#include "editor/ModEnvelopeSection.h"
#include "editor/ModulationSection.h"
#include "editor/MotionSection.h"
#include "editor/OscillatorSection.h"
#include "editor/VoiceSection.h"
#include "editor/PageLayout.h"
#include "editor/PresetSessionController.h"
#include "editor/ParameterWidgetLocator.h"
#include "editor/ParameterWidgets.h"
#include "editor/ReesePanel.h"
#include "editor/SettingsOverlay.h"
#include "ui/Canvas.h"
#include "ui/MidiComboBox.h"
#include "ui/ThemeInterfaces.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/state/StateBlobWriter.h"
#include "library/PresetListEntry.h"
#include "library/PresetSession.h"
#include "library/UserSavePanel.h"
#include "workshops/DrawingOverlay.h"
#include "workshops/ModulationWorkshop.h"
#include "workshops/MorphPanel.h"
#include "workshops/WaveView.h"

#include <array>
#include <memory>
#include <vector>

class VornProcessor;
namespace vorn::updates { class Manager; }

/** The main page of the window: owns its sections (header, browser, oscillators, interaction row,
    envelopes, motion, voice row, route rows and cables, footer) and the filter/effects and unison
    panels, places them on the canvas from the page layout, paints the page's background, wires the
    sections to each other and refreshes them on the editor's tick. It asks the overlay host for every
    overlay. The controls read and write the processor's parameters; the page owns no sound data. */
class MainPage : public ParameterWidgetLocator,
                 private BrowserSection::Listener,
                 private FooterSection::Listener,
                 private CableOverlay::Listener,
                 private HeaderSection::Listener,
                 private ModulationSection::Listener,
                 private OscillatorSection::Listener,
                 private InteractionSection::Listener,
                 private AmpEnvelopeSection::Listener,
                 private ModEnvelopeSection::Listener,
                 private MotionSection::Listener
{
public:
    /** Builds the page on `canvas` inside `window` (the editor, which safe pointers of posted calls
        refer to). Empty files select the default favorites file and user preset folder. */
    MainPage (VornProcessor& processor, juce::Component& window, ui::Canvas& canvas, OverlayHost& overlays,
              const juce::File& favoritesFile, const juce::File& userPresetFolder);
    ~MainPage() override;

    /** What the page ends before the window goes: the preset session, an open route edit and cable
        drag, MIDI learn. */
    void closing();

    /** Places every widget from the page layout of the shown pages. */
    void place();
    /** One refresh of the editor's tick: each section redraws what changed since the last. */
    void tick();

    // Pages.
    void refreshOscillatorSelector();
    /** Shows oscillator page `page` (1 = B, 2-5 = C-F), or B when that oscillator is not active. */
    void selectOscillatorPage (int page);
    /** Shows route page 0-2 (routes 4 x page + 1 .. 4 x page + 4). */
    void showRoutePage (int page);

    // Files.
    /** Imports a wavetable file into oscillator slot 0-5 with frames of `frameSize` samples. */
    void openWavetableImport (int slot, int frameSize);

    /** The standalone program's notice that no audio output runs (empty while one runs, and always in the
        plug-in): the settings page and MIDI learn show it where they speak of audio or MIDI input. */
    void setAudioOutputNotice (const juce::String& text);

    /** Which oscillator, LFO, envelope and route pages show. */
    const vorn::page::PageState& getPageState() const noexcept { return pageState; }

    /** The shown knob or choice box of a parameter: its section or panel answers. */
    juce::Component* findShownParameterWidget (int parameter) const override;
    /** The knob or choice box of a parameter wherever it lives, shown or not; nullptr when none. */
    juce::Component* findParameterWidget (int parameter) const;
    ParameterControl* findParameterKnob (int parameter) const;
    ui::MidiComboBox* findParameterBox (int parameter) const;

    // The sections and panels, for the editor and for what tests must read or click.
    OscillatorSection& oscillators() noexcept { return oscillatorSection; }
    InteractionSection& interaction() noexcept { return interactionSection; }
    AmpEnvelopeSection& ampEnvelope() noexcept { return ampEnvelopeSection; }
    ModEnvelopeSection& modEnvelope() noexcept { return modEnvelopeSection; }
    MotionSection& motion() noexcept { return motionSection; }
    VoiceSection& voice() noexcept { return voiceSection; }
    BrowserSection& browser() noexcept { return browserSection; }
    FooterSection& footer() noexcept { return footerSection; }
    HeaderSection& header() noexcept { return headerSection; }
    ModulationSection& modulation() noexcept { return modulationSection; }
    CableOverlay& cables() noexcept { return cableOverlay; }
    /** The filter/effects and unison panels; nullptr until the page builds them. */
    FilterFxPanel* filterFxPanel() const noexcept { return filterFxPanelView.get(); }
    ReesePanel* reesePanel() const noexcept { return reesePanelView.get(); }

    /** The playing sound's session: loads, the header's title, A/B, patch files and the save panel. */
    PresetSessionController& presets() noexcept { return presetController; }
    /** The title, edited mark and A/B follow-ups of the sound that is playing. */
    const vorn::browser::PresetSession& presetSession() const noexcept { return presetController.presetSession(); }
    /** The widgets the last tick repainted. */
    const vorn::page::TickRepaintLog& tickRepaints() const noexcept { return tickRepaintLog; }
    const std::shared_ptr<vorn::updates::Manager>& updateManager() const noexcept { return updates; }

private:
    //==============================================================================================
    // Declaration order is destruction order reversed: the update manager outlives the sections.
    VornProcessor& processor;
    juce::Component& window;
    ui::Canvas& canvas;
    OverlayHost& overlayHost;
    std::shared_ptr<vorn::updates::Manager> updates;

    // The page's sections of oscillators, interaction row, envelopes and motion sources.
    OscillatorSection oscillatorSection;
    InteractionSection interactionSection;
    AmpEnvelopeSection ampEnvelopeSection;
    ModEnvelopeSection modEnvelopeSection;
    MotionSection motionSection;
    VoiceSection voiceSection;

    // Preset browser and header.
    BrowserSection browserSection;
    FooterSection footerSection; // keyboard, meter, spectrum and the status line every part posts to
    HeaderSection headerSection { *this };

    juce::TextButton filterFxButton { "FILTER + FX" };
    juce::TextButton reeseButton { "Reese..." };

    // Route rows, routing buttons, wiring controls and the parameter menu; the cable layer and its jacks.
    ModulationSection modulationSection { processor, canvas, *this };
    CableOverlay cableOverlay { processor, canvas, pageState, *this, *this };

    // Panels and overlays.
    std::unique_ptr<ReesePanel> reesePanelView;
    std::unique_ptr<FilterFxPanel> filterFxPanelView;

    // What the timer last drew, and what one tick repainted.
    vorn::page::ParameterMoves parameterMoves;
    vorn::page::TickRepaintLog tickRepaintLog;

    // The playing sound's session and its follow-ups in the header, browser and footer.
    PresetSessionController presetController { processor, window, overlayHost, headerSection, browserSection, footerSection };

    vorn::page::PageState pageState;

    void browserEntryChosen (const PresetListEntry& entry) override { presetController.loadPresetEntry (entry); }
    // The whole sentence as the tooltip too: one that names a folder is longer than the line shows.
    void browserStatus (const juce::String& text) override { footerSection.post (text, text); }
    int browserPlayingEntry() override { return presetController.presetSession().title().currentEntry; }
    void browserPlayingEntryMoved (int entry) override { presetController.presetSession().entryMoved (entry); }
    void footerSpectrumExpanded (bool expanded) override;

    void oscillatorPageAsked (int page) override { selectOscillatorPage (page); }
    void oscillatorImportAsked (int slot, int frameSize) override { openWavetableImport (slot, frameSize); }
    void oscillatorWorkshopAsked (WaveView& view) override { overlayHost.openWaveWorkshop (view); }
    void oscillatorMorphAsked (WaveView& view) override { overlayHost.openMorphPanel (view); }
    void oscillatorWaveEdited (const juce::String& status) override { setWaveStatus (status); }
    void oscillatorStatus (const juce::String& text) override { footerSection.post (text); }
    void interactionsViewToggleAsked() override { followPageRefresh (pageState.toggleInteractions()); }
    void ampEnvelopeWorkshopAsked() override;
    void modEnvelopePageAsked (int page) override { followPageRefresh (pageState.showEnvelope (page)); }
    void modEnvelopeWorkshopAsked() override;
    void motionPageAsked (int page) override { followPageRefresh (pageState.showLfo (page)); }
    void motionWorkshopAsked() override;
    void motionWaveEdited (const juce::String& status) override { setWaveStatus (status); }

    /** Refreshes the controls that depend on the sound an A/B switch restored. */
    void refreshRestoredSound();

    void headerNeighbourAsked (bool forward) override { browserSection.loadNeighbour (forward); }
    void headerCompareAsked (int slot) override { presetController.switchCompare (slot); }
    void headerCopyAToBAsked() override { presetController.copyCompareAToB(); }
    void headerSaveAsked() override { presetController.showUserSavePanel(); }
    void headerOpenAsked() override { presetController.launchPatchChooser (false); }
    void headerSettingsAsked() override { overlayHost.toggleSettings(); }

    void modulationRoutePageAsked (int page) override { showRoutePage (page); }
    void modulationStatus (const juce::String& text) override { footerSection.post (text); }
    void modulationRouteEditStarting() override { cableOverlay.finishAmountDrag(); }
    void modulationRoutesChanged() override { cableOverlay.repaintLayer(); }
    void modulationWiringChanged (bool dropSelection) override;

    void cableStatus (const juce::String& text) override { footerSection.post (text); }
    void cableRouteConnected (int route) override;
    void cableRoutePressed (int route) override { showRoutePage (route / 4); }
    void cableSourceWiresAsked (int source) override { modulationSection.showSourceWires (source); }
    void cableAmountDialogAsked (int route) override { modulationSection.openAmountDialog (route); }
    void cableRouteChanged() override { modulationSection.refreshButtons(); }

    /** Points the wave, motion and envelope views at the pages the page state shows. */
    void showPageInViews();
    /** Does what a page switch requires: closes the old oscillator's tools, points the views at their
        pages, places the widgets and repaints what shows something else. */
    void followPageRefresh (const vorn::page::PageRefresh& refresh);

    /** Opens the parameter menu at a widget: what a right press on a knob or box asks. */
    ParameterWidgets::MenuOpener parameterMenuOpener();
    void applyLayout (const vorn::page::PageLayout& layout);
    void paintBackground (juce::Graphics& g);
    void setWaveStatus (const juce::String& text);
    /** Each rate knob with a clock is enabled only while its clock is off. */
    void refreshRateKnobs();
    /** Every part of the page that owns knobs and boxes, in page order. */
    std::array<const ParameterWidgets*, 9> parameterWidgetOwners() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPage)
};

/** The main page of the editor window a safe pointer refers to, or nullptr when the window is gone. */
MainPage* getPageFromSafePointer (const juce::Component::SafePointer<juce::Component>& pointer);
