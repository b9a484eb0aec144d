#pragma once

#include <JuceHeader.h>

#include "editor/PageLayout.h"
#include "editor/RepaintGate.h"
#include "ui/MidiComboBox.h"
#include "ui/ParameterControl.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class VornProcessor;

/** The knobs and choice boxes of one part of the page, each made where it lives by one factory: a
    stepped parameter gets a choice box attached to its parameter (a route source writes through the
    routing), any other a knob with its caption, accent and form. A right press on either asks for the
    parameter menu. */
class ParameterWidgets
{
public:
    /** Opens the parameter menu of a parameter at its widget. */
    using MenuOpener = std::function<void (int parameter, juce::Component& target)>;

    /** `page` is the panel the widgets live on when it is shown and hidden as a whole (nullptr: the
        main page, where each widget is shown or hidden on its own). */
    ParameterWidgets (VornProcessor& processor, MenuOpener openMenu, const juce::Component* page = nullptr);
    ~ParameterWidgets();

    /** Makes the widget of each parameter in order and adds it to parent, above what it holds. */
    void make (const std::vector<int>& parameters, juce::Component& parent);

    /** The parameter's knob or choice box; nullptr when this part has none. */
    juce::Component* find (int parameter) const noexcept;
    ParameterControl* knob (int parameter) const noexcept;
    ui::MidiComboBox* box (int parameter) const noexcept;
    /** The widget when it is visible and so is its panel; otherwise nullptr. */
    juce::Component* findShown (int parameter) const noexcept;

    /** Takes each widget's bounds and visibility from the layout. */
    void place (const vorn::page::PageLayout& layout);
    /** Each rate knob with a clock is enabled only while its clock is off. */
    void refreshRateKnobs() const;
    /** The MIDI and modulation marks: a widget is repainted (and logged) only when one of its marks
        changed. `learning` is the parameter armed for MIDI learn, or -1. */
    void showMarks (int learning, vorn::page::TickRepaintLog& log) const;

private:
    struct Entry
    {
        int parameter = -1;
        std::unique_ptr<ParameterControl> knob;
        std::unique_ptr<ui::MidiComboBox> box;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> boxAttachment;
        std::unique_ptr<juce::ParameterAttachment> sourceAttachment;
    };

    const Entry* entryOf (int parameter) const noexcept;
    Entry makeEntry (int parameter);

    VornProcessor& processor;
    MenuOpener openMenu;
    const juce::Component* page;
    std::vector<Entry> entries;
    std::array<std::int16_t, vorn::parameterCount> entryIndex; // each parameter's entry, or -1

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterWidgets)
};
