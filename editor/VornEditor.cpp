#include "editor/VornEditor.h"

#include "editor/CanvasScale.h"
#include "editor/X11WindowLinks.h"
#include "editor/WindowFit.h"
#include "ui/ApplyTheme.h"
#include "ui/Palette.h"
#include "engine/VornProcessor.h"

VornEditor::VornEditor (VornProcessor& p, const juce::File& favoritesFile, const juce::File& userPresetFolder)
    : juce::AudioProcessorEditor (p),
      processor (p),
      themeKey (makeThemeKey (currentTheme, currentAccent))
{
    // The interface size, read before the resize limits: JUCE's setResizeLimits ends with
    // setBoundsConstrained, which gives the empty editor the minimum size and stores 70 through resized.
    const int initialScale = processor.uiScale.load();

    setLookAndFeel (&look);
    addAndMakeVisible (canvas);
    OverlayHost::Listener& overlayListener = *this;
    overlayHost = std::make_unique<OverlayHost> (processor, canvas, overlayListener);
    mainPage = std::make_unique<MainPage> (processor, *this, canvas, *overlayHost, favoritesFile, userPresetFolder);
    focusRing = std::make_unique<ui::FocusRing> (*this, canvas);

    setResizable (true, true);
    setResizeLimits (966, 658, 1725, 1175);
    const auto size = vorn::page::windowSizeForScale (initialScale);
    setSize (size.x, size.y);
    themeObservers.add (this);
    tickFrames = juce::VBlankAttachment (this, [this] { displayFrame(); });
}

VornEditor::~VornEditor()
{
    mainPage->closing();
    themeObservers.remove (this);
    stopTicking();
    focusRing.reset();
    overlayHost.reset(); // the overlays go before the page whose views and panels they show
    mainPage.reset();
    setLookAndFeel (nullptr);
}

void VornEditor::paint (juce::Graphics& g)
{
    g.fillAll (paletteBackground);
}

void VornEditor::resized()
{
    const auto scale = vorn::page::computeCanvasScale (getWidth(), getHeight());
    if (scale.storedScale > 0
        && ! vorn::page::keepsStoredScale (processor.uiScale.load(), getWidth(), getHeight(), availableSpace))
        processor.uiScale.exchange (scale.storedScale);
    canvas.setBounds (0, 0, vorn::page::canvasWidth, vorn::page::canvasHeight);
    canvas.setTransform (scale.transform);
    if (mainPage != nullptr)
        mainPage->place();
}

void VornEditor::setAvailableSpace (juce::Point<int> space)
{
    availableSpace = space;
    const auto limits = vorn::page::sizeLimitsWithin (space);
    setResizeLimits (limits.minimum.x, limits.minimum.y, limits.maximum.x, limits.maximum.y);
    followInterfaceSize();
}

void VornEditor::overlayInterfaceScaleChosen (int percent)
{
    // The choice is stored even where the window can only show it cut to the screen.
    processor.uiScale.exchange (percent);
    followInterfaceSize();
}

void VornEditor::followInterfaceSize()
{
    if (const auto size = vorn::page::requestedWindowSize (processor.uiScale.load(), getWidth(), getHeight(), availableSpace))
        setSize (size->x, size->y);
}

void VornEditor::displayFrame()
{
    // An uncovered area's expose event may wait in the connection's queue with nothing to wake the loop.
    dispatchQueuedWindowEvents();

    // A menu or dialog window of this process that closed may leave the keyboard focus nowhere (without a
    // window manager nothing gives it back): the window takes it again, and JUCE gives it to the control
    // that had it. A window closing while another program has the focus leaves it there.
    const int windows = juce::ComponentPeer::getNumPeers();
    if (windows < processWindows)
        if (auto* peer = getPeer(); peer != nullptr && isShowing() && keyboardFocusIsNowhere())
            peer->grabFocus();
    processWindows = windows;
    if (tickPacing.frame (juce::Time::getMillisecondCounterHiRes()))
        tick();
}

void VornEditor::stopTicking()
{
    tickFrames = {};
}

void VornEditor::tick()
{
    // A window the host holds outside the size limits is left alone.
    followInterfaceSize();
    mainPage->tick();
}

void VornEditor::themeChanged()
{
    const int key = makeThemeKey (currentTheme, currentAccent);
    if (key == themeKey)
        return;
    look.applyPalette();
    applyThemeToComponent (*this, themeKey);
    themeKey = key;
    sendLookAndFeelChange();
    repaint();
}

void VornEditor::postStatus (const juce::String& text)
{
    mainPage->footer().post (text);
}

MainPage* getPageFromSafePointer (const juce::Component::SafePointer<juce::Component>& pointer)
{
    auto* editor = dynamic_cast<VornEditor*> (pointer.getComponent());
    return editor != nullptr ? &editor->page() : nullptr;
}
