#pragma once

#include "ui/CloseRequest.h"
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
    Animate adds a slow LFO route that sweeps it. Done asks to close; the editor deletes
    the panel later. */
class MorphPanel : public juce::Component,
                   public ui::CloseRequest,
                   private juce::Timer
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

    // The frame range, the route Animate added (-1: none) and its source, and unbuilt setting changes.
    int rangeStart() const noexcept { return rangeFirst; }
    int rangeEnd() const noexcept { return rangeLast; }
    int animationRoute() const noexcept { return addedRoute; }
    int animationSource() const noexcept { return addedSource; }
    bool settingsDirty() const noexcept { return dirtySettings; }
    // The two endpoint drafts and the controls the user works.
    MorphEndpoint& startEndpoint() noexcept { return startDraft; }
    MorphEndpoint& endEndpoint() noexcept { return endDraft; }
    juce::ComboBox& startFrameBox() noexcept { return startFrameChoice; }
    juce::ComboBox& endFrameBox() noexcept { return endFrameChoice; }
    juce::ComboBox& startShapeBox() noexcept { return startShapeChoice; }
    juce::ComboBox& endShapeBox() noexcept { return endShapeChoice; }
    juce::ComboBox& countBox() noexcept { return countChoice; }
    juce::TextButton& buildButton() noexcept { return buildMorphButton; }
    juce::TextButton& animateButton() noexcept { return animateScanButton; }
    juce::TextButton& stopButton() noexcept { return stopRouteButton; }
    juce::TextButton& doneButton() noexcept { return finishButton; }
    juce::TextButton& undoButton() noexcept { return undoStepButton; }
    juce::TextButton& redoButton() noexcept { return redoStepButton; }
    ui::ThemeSlider& positionSlider() noexcept { return positionControl; }
    const juce::Label& messageLabel() const noexcept { return messageText; }

private:
    WaveView& view;
    VornProcessor& processor;

    MorphEndpoint startDraft, endDraft;
    std::shared_ptr<const vorn::Bank> tableSnapshot;
    int rangeFirst = 0, rangeLast = 1;
    int addedRoute = -1;
    int addedSource = 0;
    bool dirtySettings = false;

    juce::ComboBox startFrameChoice, endFrameChoice, startShapeChoice, endShapeChoice, styleChoice, countChoice;
    juce::ToggleButton matchRmsToggle { "Match frame RMS" };
    juce::TextButton buildMorphButton { "Build morph" };
    juce::TextButton animateScanButton { "Animate" };
    juce::TextButton stopRouteButton { "Stop added route" };
    juce::TextButton finishButton { "Done" };
    juce::TextButton undoStepButton { "Undo" };
    juce::TextButton redoStepButton { "Redo" };
    ui::ThemeSlider positionControl;
    juce::Label messageText;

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
