#pragma once

#include <JuceHeader.h>

#include "updates/UpdatePanel.h"

#include <functional>
#include <memory>

class VornProcessor;

/** The settings page: a full-page overlay with the instance and interface settings. The editor
    creates it on first opening and then shows and hides it. */
class SettingsOverlay : public juce::Component
{
public:
    explicit SettingsOverlay (VornProcessor& processor);
    ~SettingsOverlay() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    /** Brings every control and text up to date with the processor and the theme. */
    void refresh();

    VornProcessor& processor;
    // Declared before the panel, so that the manager outlives it.
    std::shared_ptr<vorn::updates::Manager> updateManager;
    UpdatePanel updatePanel;
    std::function<void()> onClose;
    std::function<void (int)> onInterfaceScale;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsOverlay)
};
