#pragma once

#include <JuceHeader.h>

#include "updates/UpdatePanel.h"

#include <functional>
#include <memory>

class VornProcessor;

/** The settings page: a full-page overlay with the instance settings (polyphony, pitch-bend range,
    panic), the interface settings (size, theme, accent), the MIDI controller assignments, a copy of
    the diagnostics text, live audio figures and the update panel. The editor creates it on first
    opening and then shows and hides it. Message thread only. */
class SettingsOverlay : public juce::Component, private juce::Timer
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

    std::function<void()> onClose;
    std::function<void (int)> onInterfaceScale;
    VornProcessor& processor;
    juce::ComboBox scaleBox;
    juce::ComboBox mappingsBox;
    juce::ComboBox polyphonyBox;
    juce::ComboBox pitchBendBox;
    juce::ComboBox themeBox;
    juce::ComboBox accentBox;
    juce::TextButton panicButton { "Panic / stop notes" };
    juce::TextButton copyInfoButton { "Copy System Info" };
    // Declared before the panel, so that the manager outlives it.
    std::shared_ptr<vorn::updates::Manager> updateManager;
    UpdatePanel updatePanel;
    juce::Label statusLabel;
    juce::TextButton closeButton { "Close" };
    juce::TextButton removeMappingButton { "Remove selected" };
    juce::TextButton clearMappingsButton { "Clear MIDI mappings" };
    juce::TextButton cancelLearnButton { "Cancel MIDI Learn" };
    juce::Label learnHintLabel;
    /** The assignments as last listed: "index:key" per assigned parameter, in parameter order. */
    juce::StringArray mappingSnapshot;

private:
    void buildControls();
    void attachCallbacks();
    void refreshMappings();
    void announceNonParameterChange();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsOverlay)
};
