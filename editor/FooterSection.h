#pragma once

#include <JuceHeader.h>

#include "editor/OnScreenKeyboard.h"
#include "editor/OutputMeter.h"
#include "editor/PageLayout.h"
#include "editor/SpectrumView.h"
#include "editor/StatusLine.h"

class VornProcessor;

/** The page's bottom row: the on-screen keyboard, the output meter, the spectrum and the status line.
    Its widgets lie on the canvas itself, since the expanded spectrum covers the whole page. */
class FooterSection
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        /** The spectrum was expanded over the page or went back to its corner. */
        virtual void footerSpectrumExpanded (bool expanded) = 0;
    };

    FooterSection (VornProcessor& processor, Listener& listener);

    /** Adds the widgets to the canvas, above what it holds already. */
    void addTo (juce::Component& canvas);
    /** Takes the widgets' places from the page layout. */
    void place (const vorn::page::PageLayout& layout);
    /** Every tick: the host's notes on the keyboard, the meter and spectrum woken by sound (they
        rest while the output is silent), and a status message whose time is up giving way. */
    void tick();

    /** Shows a message on the status line; without a tooltip the shown one stays. It stands for some
        seconds, then the sound's description comes back. */
    void post (const juce::String& text) { status.post (text); }
    void post (const juce::String& text, const juce::String& tooltip) { status.post (text, tooltip); }
    /** The description of the sound now playing (empty for none), which the status line shows when
        no message stands. */
    void describeSound (const juce::String& description) { status.describeSound (description); }
    void setNotice (const juce::String& text) { status.setNotice (text); }
    juce::String statusText() const { return status.text(); }
    juce::String statusTooltip() { return status.tooltip(); }

    // The views, for the tick's tests and benchmarks.
    StatusLine& statusLine() noexcept { return status; }
    SpectrumView& spectrum() noexcept { return spectrumView; }
    OutputMeter& meter() noexcept { return outputMeter; }
    juce::MidiKeyboardComponent& keyboard() noexcept { return keys; }

private:
    VornProcessor& processor;
    StatusLine status;
    OnScreenKeyboard keys;
    SpectrumView spectrumView;
    OutputMeter outputMeter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FooterSection)
};
