#pragma once

#include <JuceHeader.h>

#include "ui/CloseRequest.h"
#include "updates/UpdatePanel.h"

#include <functional>
#include <memory>

class VornProcessor;

/** The settings page: a full-page overlay with the instance settings (polyphony, pitch-bend range,
    panic), the interface settings (size, theme, accent), the MIDI controller assignments, a copy of
    the diagnostics text, live audio figures and the update panel. The editor creates it on first
    opening and then shows and hides it. Message thread only. */
class SettingsOverlay : public juce::Component,
                        public ui::CloseRequest,
                        private juce::Timer
{
public:
    explicit SettingsOverlay (VornProcessor& processor);
    ~SettingsOverlay() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Brings every control and text up to date with the processor and the theme. Boxes change
        without notification, so no change callback runs. */
    void refresh();

    /** The 4 Hz tick: refreshes while the page is visible, nothing while it is hidden. */
    void timerCallback() override;
    /** The tick's timer runs only while the page is visible. */
    void visibilityChanged() override;

    /** The standalone program's notice that no audio output runs, shown in place of the audio
        information and the learn hint; empty while one runs. */
    void setAudioOutputNotice (const juce::String& text);

    /** Told the interface size (percent) the user chose. */
    void setOnInterfaceScale (std::function<void (int)> callback) { onInterfaceScale = std::move (callback); }

    // The controls the user works, the texts the page shows and the listed MIDI assignments.
    juce::ComboBox& scaleBox() noexcept { return scaleChoice; }
    juce::ComboBox& mappingsBox() noexcept { return mappingsChoice; }
    juce::ComboBox& polyphonyBox() noexcept { return polyphonyChoice; }
    juce::ComboBox& pitchBendBox() noexcept { return pitchBendChoice; }
    juce::ComboBox& themeBox() noexcept { return themeChoice; }
    juce::ComboBox& accentBox() noexcept { return accentChoice; }
    juce::TextButton& panicButton() noexcept { return panicNotesButton; }
    juce::TextButton& copyInfoButton() noexcept { return copySystemInfoButton; }
    UpdatePanel& updatePanel() noexcept { return updatesPanel; }
    const juce::Label& statusLabel() const noexcept { return statusText; }
    juce::TextButton& closeButton() noexcept { return closePageButton; }
    juce::TextButton& removeMappingButton() noexcept { return removeSelectedButton; }
    juce::TextButton& clearMappingsButton() noexcept { return clearAllMappingsButton; }
    juce::TextButton& cancelLearnButton() noexcept { return cancelLearningButton; }
    const juce::Label& learnHintLabel() const noexcept { return learnHintText; }
    const juce::StringArray& mappingSnapshot() const noexcept { return listedMappings; }

private:
    VornProcessor& processor;
    std::function<void (int)> onInterfaceScale;
    juce::String audioOutputNotice;
    juce::ComboBox scaleChoice;
    juce::ComboBox mappingsChoice;
    juce::ComboBox polyphonyChoice;
    juce::ComboBox pitchBendChoice;
    juce::ComboBox themeChoice;
    juce::ComboBox accentChoice;
    juce::TextButton panicNotesButton { "Panic / stop notes" };
    juce::TextButton copySystemInfoButton { "Copy System Info" };
    // Declared before the panel, so that the manager outlives it.
    std::shared_ptr<vorn::updates::Manager> updateManager;
    UpdatePanel updatesPanel;
    juce::Label statusText;
    juce::TextButton closePageButton { "Close" };
    juce::TextButton removeSelectedButton { "Remove selected" };
    juce::TextButton clearAllMappingsButton { "Clear MIDI mappings" };
    juce::TextButton cancelLearningButton { "Cancel MIDI Learn" };
    juce::Label learnHintText;
    /** The assignments as last listed: "index:key" per assigned parameter, in parameter order. */
    juce::StringArray listedMappings;

    void buildControls();
    void attachCallbacks();
    void refreshMappings();
    void announceNonParameterChange();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsOverlay)
};
