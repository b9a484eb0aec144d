#pragma once

#include <JuceHeader.h>

#include "editor/LiveViewGates.h"
#include "editor/PageLayout.h"
#include "editor/PageState.h"
#include "editor/ParameterWidgets.h"
#include "workshops/WaveView.h"

#include <array>

class VornProcessor;

/** Oscillator A and the page of oscillators B-F: the two wave views with their shape boxes and
    Import, Undo, Warped, Expand and Morph buttons, the page selector with + and -, the import frame
    size box and the knobs of all six oscillators. Its widgets lie on the canvas; it tells its listener
    what the user asked for. */
class OscillatorSection
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        /** The selector or + asks for oscillator page 1-5. */
        virtual void oscillatorPageAsked (int page) = 0;
        /** Import into oscillator slot 0-5 with frames of `frameSize` samples. */
        virtual void oscillatorImportAsked (int slot, int frameSize) = 0;
        virtual void oscillatorWorkshopAsked (WaveView& view) = 0;
        virtual void oscillatorMorphAsked (WaveView& view) = 0;
        /** A wave view edited its source and says so. */
        virtual void oscillatorWaveEdited (const juce::String& status) = 0;
        /** + or - changed the oscillators that play. */
        virtual void oscillatorStatus (const juce::String& text) = 0;
    };

    OscillatorSection (VornProcessor& processor, Listener& listener, ParameterWidgets::MenuOpener openMenu);
    ~OscillatorSection();

    /** Adds the widgets to the canvas, above what it holds already. */
    void addTo (juce::Component& canvas);
    void place (const vorn::page::PageLayout& layout);
    /** Points the lower view and the selector at the oscillator page shown. */
    void showPage (const vorn::page::PageState& state);
    /** Lists the active oscillators when they changed; true when they did (the shown page may have
        to change). */
    bool refreshSelector();
    /** The active oscillators C-F (bit k for C + k) as the processor holds them now. */
    int activeMask() const;
    /** Repaints the wave views whose picture moved and enables Undo where there is a step. */
    void tick (const vorn::page::TickInputs& inputs, vorn::page::TickRepaintLog& log);
    /** Hides a view on the page while the wave workshop shows its source larger; nullptr shows it
        again. */
    void showViewInWorkshop (const WaveView* view);
    /** Repaints both views (the sound they show was replaced). */
    void repaintViews();

    /** The view holding the history of oscillator slot 0-5: A's for slot 0, the page's for 1-5. */
    WaveView& viewForSlot (int slot) noexcept { return slot == 0 ? upper : lower; }
    /** The samples per frame a new import reads. */
    int importFrameSize() const;

    ParameterWidgets& widgets() noexcept { return knobs; }
    const ParameterWidgets& widgets() const noexcept { return knobs; }

    /** The wave views A and B-F (the page repaints them; the workshops open on them). */
    WaveView& upperView() noexcept { return upper; }
    WaveView& lowerView() noexcept { return lower; }
    const WaveView& upperView() const noexcept { return upper; }
    const WaveView& lowerView() const noexcept { return lower; }

private:
    WaveView& viewAt (int k) noexcept { return k == 0 ? upper : lower; }

    VornProcessor& processor;
    Listener& listener;
    WaveView upper;
    WaveView lower;
    std::array<juce::TextButton, 2> import { juce::TextButton { "Import" }, juce::TextButton { "Import" } };
    std::array<juce::TextButton, 2> undo { juce::TextButton { "Undo" }, juce::TextButton { "Undo" } };
    std::array<juce::TextButton, 2> warped { juce::TextButton { "Warped" }, juce::TextButton { "Warped" } };
    std::array<juce::TextButton, 2> expand { juce::TextButton { "Expand" }, juce::TextButton { "Expand" } };
    std::array<juce::TextButton, 2> morph { juce::TextButton { "Morph..." }, juce::TextButton { "Morph..." } };
    std::array<juce::ComboBox, 2> shape;
    juce::ComboBox importSize;
    juce::ComboBox oscillatorSelect;
    juce::TextButton addOscillator { "+" };
    juce::TextButton removeOscillator { "-" };
    ParameterWidgets knobs;
    int listedMask = -1; // the oscillators the selector lists
    int shownPage = 1;
    const WaveView* viewInWorkshop = nullptr;
    vorn::page::Placement upperPlace, lowerPlace; // where the layout last put the views
    std::array<vorn::page::WaveViewGate, 2> viewGates;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscillatorSection)
};
