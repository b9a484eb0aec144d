#pragma once

#include <JuceHeader.h>

#include "editor/BrowserSection.h"
#include "editor/AmpEnvelopeSection.h"
#include "editor/CableOverlay.h"
#include "editor/EnvelopeView.h"
#include "editor/InteractionSection.h"
#include "editor/FilterFxPanel.h"
#include "editor/FooterSection.h"
#include "editor/HeaderSection.h"
#include "editor/LiveViewGates.h"
#include "editor/ModEnvelopeSection.h"
#include "editor/ModulationSection.h"
#include "editor/MotionSection.h"
#include "editor/OscillatorSection.h"
#include "editor/VoiceSection.h"
#include "editor/PageLayout.h"
#include "editor/ParameterWidgetLocator.h"
#include "editor/ParameterWidgets.h"
#include "editor/ReesePanel.h"
#include "editor/SettingsOverlay.h"
#include "ui/Canvas.h"
#include "ui/Look.h"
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

/** The instrument's window: the whole instrument on one 1380 x 940 page (the canvas), scaled and
    centred as a whole in the window. It owns every widget, panel and overlay of the page and never
    owns sound data: the controls read and write the processor's parameters. */
class VornEditor : public juce::AudioProcessorEditor,
                   public ui::ThemeObserver,
                   public juce::Timer,
                   public ParameterWidgetLocator,
                   private BrowserSection::Listener,
                   private CableOverlay::Listener,
                   private FooterSection::Listener,
                   private HeaderSection::Listener,
                   private OscillatorSection::Listener,
                   private InteractionSection::Listener,
                   private AmpEnvelopeSection::Listener,
                   private ModEnvelopeSection::Listener,
                   private MotionSection::Listener,
                   private ModulationSection::Listener
{
public:
    /** Empty files select the default favorites file and user preset folder. */
    VornEditor (VornProcessor& processor, const juce::File& favoritesFile, const juce::File& userPresetFolder);
    ~VornEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void themeChanged() override;

    /** Limits the window to the space it may take on the screen (the standalone program passes its
        display's user area less its frame; zero means no limit): a stored interface size that does not
        fit takes the largest size that fits, and the stored choice is kept for a larger display. */
    void setAvailableSpace (juce::Point<int> space);

    // Pages and overlays.
    void closeOverlay();
    void openDrawingOverlay (WaveView& view);
    void openModulationWorkshop (int source);
    void openMorphPanel (WaveView& view);
    void toggleSettings();
    void refreshOscillatorSelector();
    /** Shows oscillator page `page` (1 = B, 2-5 = C-F), or B when that oscillator is not active. */
    void selectOscillatorPage (int page);
    /** Shows route page 0-2 (routes 4 x page + 1 .. 4 x page + 4). */
    void showRoutePage (int page);
    void showFilterFxPanel();
    void showReesePanel();

    // Files.
    /** Imports a wavetable file into oscillator slot 0-5 with frames of `frameSize` samples. */
    void openWavetableImport (int slot, int frameSize);

    // Sound library (the preset session's patch files and the save panel).
    /** Redraws what a transition of the preset session changed: A/B buttons, header, list. */
    void followPresetSession (vorn::browser::SessionChange change);
    /** Loads a browser entry (factory or user preset) and follows the session's transition. */
    void loadPresetEntry (const PresetListEntry& entry);
    void launchPatchChooser (bool save);
    void showUserSavePanel();
    void saveUserVariation();
    /** What a user preset save that the library service finished changes here (message thread). */
    void finishUserVariationSave (const juce::String& error, const UserPresetInfo& saved, vorn::StateContent content);

    /** Which oscillator, LFO, envelope and route pages show. */
    const vorn::page::PageState& getPageState() const noexcept { return pageState; }

    /** The shown knob or choice box of a parameter: its section or panel answers. */
    juce::Component* findShownParameterWidget (int parameter) const override;
    /** The knob or choice box of a parameter wherever it lives, shown or not; nullptr when none. */
    juce::Component* findParameterWidget (int parameter) const;
    ParameterControl* findParameterKnob (int parameter) const;
    ui::MidiComboBox* findParameterBox (int parameter) const;

    //==============================================================================================
    // Core. Declaration order is destruction order reversed: the update manager outlives everything,
    // the look outlives the canvas and every widget.
    VornProcessor& processor;
    std::shared_ptr<vorn::updates::Manager> updateManager;
    ui::Look look;
    int themeKey = 0;
    ui::Canvas canvas;

    // The page's sections of oscillators, interaction row, envelopes and motion sources.
    OscillatorSection oscillators;
    InteractionSection interaction;
    AmpEnvelopeSection ampEnvelope;
    ModEnvelopeSection modEnvelope;
    MotionSection motion;
    VoiceSection voice;

    // Preset browser and header.
    BrowserSection browser;
    FooterSection footer; // keyboard, meter, spectrum and the status line every part posts to
    HeaderSection header { *this };

    juce::TextButton filterFxButton { "FILTER + FX" };
    juce::TextButton reeseButton { "Reese..." };

    // Route rows, routing buttons, wiring controls and the parameter menu; the cable layer and its jacks.
    ModulationSection modulation { processor, canvas, *this };
    CableOverlay cables { processor, canvas, pageState, *this, *this };

    // Tooltips.
    juce::TooltipWindow tooltipWindow { this, 700 };

    // Panels and overlays.
    std::unique_ptr<juce::FileChooser> activeFileChooser;
    std::unique_ptr<DrawingOverlay> drawingOverlay;
    std::unique_ptr<ModulationWorkshop> modulationWorkshop;
    std::unique_ptr<MorphPanel> morphPanel;
    std::unique_ptr<ReesePanel> reesePanel;
    std::unique_ptr<FilterFxPanel> filterFxPanel;
    std::unique_ptr<SettingsOverlay> settingsOverlay;
    std::unique_ptr<UserSavePanel> savePanel;

    // What the timer last drew, and what one tick repainted.
    vorn::page::ParameterMoves parameterMoves;
    vorn::page::TickRepaintLog tickRepaints;

    // Edit-detection state.
    vorn::browser::PresetSession presetSession; // title, edited mark and its baseline, A/B follow-ups
    bool savingUserVariation = false; // a save is on the library service's worker

    juce::Point<int> availableSpace; // zero: no limit

private:
    vorn::page::PageState pageState;

    void browserEntryChosen (const PresetListEntry& entry) override { loadPresetEntry (entry); }
    void browserStatus (const juce::String& text) override;
    int browserPlayingEntry() override { return presetSession.title().currentEntry; }
    void browserPlayingEntryMoved (int entry) override { presetSession.entryMoved (entry); }
    void footerSpectrumExpanded (bool expanded) override;

    void oscillatorPageAsked (int page) override { selectOscillatorPage (page); }
    void oscillatorImportAsked (int slot, int frameSize) override { openWavetableImport (slot, frameSize); }
    void oscillatorWorkshopAsked (WaveView& view) override { openDrawingOverlay (view); }
    void oscillatorMorphAsked (WaveView& view) override { openMorphPanel (view); }
    void oscillatorWaveEdited (const juce::String& status) override { setWaveStatus (status); }
    void oscillatorStatus (const juce::String& text) override { footer.post (text); }
    void interactionsViewToggleAsked() override { followPageRefresh (pageState.toggleInteractions()); }
    void ampEnvelopeWorkshopAsked() override;
    void modEnvelopePageAsked (int page) override { followPageRefresh (pageState.showEnvelope (page)); }
    void modEnvelopeWorkshopAsked() override;
    void motionPageAsked (int page) override { followPageRefresh (pageState.showLfo (page)); }
    void motionWorkshopAsked() override;
    void motionWaveEdited (const juce::String& status) override { setWaveStatus (status); }

    /** The header's title and category from the preset session. */
    void refreshPatchHeader();
    /** Switches the A/B comparison and refreshes the controls that depend on the restored sound. */
    void switchCompare (int slot);
    void copyCompareAToB();

    void headerNeighbourAsked (bool forward) override { browser.loadNeighbour (forward); }
    void headerCompareAsked (int slot) override { switchCompare (slot); }
    void headerCopyAToBAsked() override { copyCompareAToB(); }
    void headerSaveAsked() override { showUserSavePanel(); }
    void headerOpenAsked() override { launchPatchChooser (false); }
    void headerSettingsAsked() override { toggleSettings(); }

    void modulationRoutePageAsked (int page) override { showRoutePage (page); }
    void modulationStatus (const juce::String& text) override { footer.post (text); }
    void modulationRouteEditStarting() override { cables.finishAmountDrag(); }
    void modulationRoutesChanged() override { cables.repaintLayer(); }
    void modulationWiringChanged (bool dropSelection) override;

    void cableStatus (const juce::String& text) override { footer.post (text); }
    void cableRouteConnected (int route) override;
    void cableRoutePressed (int route) override { showRoutePage (route / 4); }
    void cableSourceWiresAsked (int source) override { modulation.showSourceWires (source); }
    void cableAmountDialogAsked (int route) override { modulation.openAmountDialog (route); }
    void cableRouteChanged() override { modulation.refreshButtons(); }

    void timerCallback() override;
    /** Points the wave, motion and envelope views at the pages the page state shows. */
    void showPageInViews();
    /** Does what a page switch requires: closes the old oscillator's tools, points the views at their
        pages, places the widgets and repaints what shows something else. */
    void followPageRefresh (const vorn::page::PageRefresh& refresh);
    void followInterfaceSize();

    /** Opens the parameter menu at a widget: what a right press on a knob or box asks. */
    ParameterWidgets::MenuOpener parameterMenuOpener();
    void buildRouteRows();
    void applyLayout (const vorn::page::PageLayout& layout);
    void paintBackground (juce::Graphics& g);
    void setWaveStatus (const juce::String& text);
    /** Each rate knob with a clock is enabled only while its clock is off. */
    void refreshRateKnobs();
    /** Every part of the page that owns knobs and boxes, in page order. */
    std::array<const ParameterWidgets*, 9> parameterWidgetOwners() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornEditor)
};

/** The editor a safe pointer refers to, or nullptr when it is gone or not a VornEditor. */
VornEditor* getEditorFromSafePointer (const juce::Component::SafePointer<juce::Component>& pointer);
