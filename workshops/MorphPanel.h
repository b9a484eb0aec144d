#pragma once

#include "ui/ThemeSlider.h"
#include "engine/banks/Bank.h"
#include "workshops/MorphEndpoint.h"

#include <JuceHeader.h>

#include <functional>
#include <memory>

class VornProcessor;
class WaveView;

/** The morph builder: a full-page overlay in which the user picks a frame range of one oscillator,
    draws or loads a start and an end wave (drafts held here) and builds a morph that replaces the
    range through the view (one undo step). A slider moves the scan across the built range and
    Animate adds a slow LFO route that sweeps it. Done calls onClose; the editor deletes
    the panel later. */
class MorphPanel : public juce::Component, private juce::Timer
{
public:
    explicit MorphPanel (WaveView& view);
    ~MorphPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** One step back or forward in the view's edit history. */
    void undo();
    void redo();

    /** True when the oscillator still holds the bank the panel refers to; otherwise reloads the range
        and drafts from the new bank, says so and returns false. */
    bool checkTable();
    void reloadFromTable();
    void loadEndpointsFromRange();
    void refresh();
    void build();
    void animate();
    void stopAddedRoute();

    std::function<void()> onClose;
    WaveView& view;
    VornProcessor& processor;

    MorphEndpoint startEndpoint, endEndpoint;
    std::shared_ptr<const vorn::Bank> tableSnapshot;
    int rangeStart = 0, rangeEnd = 1;
    int animationRoute = -1;
    int animationSource = 0;
    bool settingsDirty = false;

    juce::ComboBox startFrameBox, endFrameBox, startShapeBox, endShapeBox, styleBox, countBox;
    juce::ToggleButton matchToggle { "Match frame RMS" };
    juce::TextButton buildButton { "Build morph" };
    juce::TextButton animateButton { "Animate" };
    juce::TextButton stopButton { "Stop added route" };
    juce::TextButton doneButton { "Done" };
    juce::TextButton undoButton { "Undo" };
    juce::TextButton redoButton { "Redo" };
    ui::ThemeSlider positionSlider;
    juce::Label messageLabel;

private:
    void timerCallback() override;
    void showMessage (const juce::String& text);
    void markDirty (const juce::String& text);
    void fillFrameBoxes();
    int frameCountOfSnapshot() const;
    int oscillator() const;
    int scanParameter() const;
    bool animationRouteHolds() const;
    void beginPositionGesture();
    void endPositionGesture();

    int positionGestureParameter = -1; // the scan parameter while the position slider holds a gesture

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorphPanel)
};
