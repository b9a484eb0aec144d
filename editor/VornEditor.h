#pragma once

#include <JuceHeader.h>

#include "editor/HoverTooltips.h"
#include "editor/MainPage.h"
#include "editor/OverlayHost.h"
#include "editor/TickPacing.h"
#include "ui/Canvas.h"
#include "ui/FocusRing.h"
#include "ui/Look.h"
#include "ui/StatusPoster.h"
#include "ui/ThemeInterfaces.h"

#include <memory>

class VornProcessor;

/** The instrument's window: the whole instrument on one 1380 x 940 canvas, scaled and centred as a
    whole in the window, with the main page on it and the overlays over it. It keeps the look, the
    scale, and the one tick that refreshes the page; it never owns sound data. */
class VornEditor : public juce::AudioProcessorEditor,
                   public ui::ThemeObserver,
                   public ui::StatusPoster,
                   private OverlayHost::Listener
{
public:
    /** Empty files select the default favorites file and user preset folder. */
    VornEditor (VornProcessor& processor, const juce::File& favoritesFile, const juce::File& userPresetFolder);
    ~VornEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void themeChanged() override;
    /** Shows a message on the page's status line (a knob's refused entry). */
    void postStatus (const juce::String& text) override;

    /** Limits the window to the space it may take on the screen (the standalone program passes its
        display's user area less its frame; zero means no limit): a stored interface size that does not
        fit takes the largest size that fits, and the stored choice is kept for a larger display. */
    void setAvailableSpace (juce::Point<int> space);

    /** The editor's refresh, about 24 times a second on the display's refresh frames while the window
        is on screen: the window follows an interface size chosen elsewhere, and each part of the page
        redraws what changed since the last tick. */
    void tick();
    /** Stops the ticks on screen (tests and benchmarks tick by hand). */
    void stopTicking();
    bool isTicking() noexcept { return ! tickFrames.isEmpty(); }

    MainPage& page() noexcept { return *mainPage; }
    /** The overlays over the page: opening, closing, their order and their keys. */
    OverlayHost& overlays() noexcept { return *overlayHost; }
    /** The 1380 x 940 page every widget lives on. */
    ui::Canvas& pageCanvas() noexcept { return canvas; }
    /** The ring around the control the keyboard moved the focus to. */
    ui::FocusRing& keyboardFocusRing() noexcept { return *focusRing; }
    /** The look's palette and accent, as the last theme change applied them. */
    int appliedThemeKey() const noexcept { return themeKey; }

private:
    void overlaySettingsShown (bool shown) override { mainPage->header().showSettingsOpen (shown); }
    void overlayInterfaceScaleChosen (int percent) override;
    void overlayWaveWorkshopShows (WaveView* pageView) override { mainPage->oscillators().showViewInWorkshop (pageView); }

    void displayFrame();
    void followInterfaceSize();

    // Declaration order is destruction order reversed: the look outlives the canvas and every widget.
    VornProcessor& processor;
    ui::Look look;
    int themeKey = 0;
    ui::Canvas canvas;
    HoverTooltips tooltips { *this, 700 };
    std::unique_ptr<OverlayHost> overlayHost; // made before the page, which asks it for every overlay
    std::unique_ptr<MainPage> mainPage;
    std::unique_ptr<ui::FocusRing> focusRing; // over the page and its overlays
    juce::Point<int> availableSpace; // zero: no limit
    vorn::page::TickPacing tickPacing { 24.0 };
    int processWindows = 0; // the process's windows at the last display frame
    juce::VBlankAttachment tickFrames; // last: no frame reaches a half-destroyed editor

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornEditor)
};
