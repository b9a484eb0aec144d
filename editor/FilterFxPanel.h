#pragma once

#include <JuceHeader.h>

#include "editor/ParameterWidgets.h"
#include "ui/CloseRequest.h"

#include <functional>

class VornProcessor;

/** The filter and effects page: the two voice filters, the filter routing and the four global effects,
    whose knobs and boxes it owns, and the effects connector. The editor shows and hides it; the
    Oscillators button asks it to close. */
class FilterFxPanel : public juce::Component,
                      public ui::CloseRequest
{
public:
    FilterFxPanel (VornProcessor& processor, ParameterWidgets::MenuOpener openMenu);
    ~FilterFxPanel() override;

    void paint (juce::Graphics&) override;

    /** "Connect": routes the chosen source to the chosen effects parameter (an existing route between
        them is reused) and says which route it took, or that all 12 are used. */
    void connectSelected();

    /** The connector's report for the result of a connection (a route, or negative when refused). */
    static juce::String connectResultText (int route);

    ParameterWidgets& widgets() noexcept { return knobs; }
    const ParameterWidgets& widgets() const noexcept { return knobs; }

    /** The button back to the oscillators, which closes the panel. */
    juce::TextButton& oscillatorsButton() noexcept { return backButton; }
    // The connector: source, effects target, "Connect" and its report.
    juce::ComboBox& modSourceBox() noexcept { return sourceChoice; }
    juce::ComboBox& modTargetBox() noexcept { return targetChoice; }
    juce::TextButton& connectButton() noexcept { return connectRouteButton; }
    const juce::Label& connectStatus() const noexcept { return connectReport; }

private:
    VornProcessor& processor;
    juce::TextButton backButton { "Oscillators" };
    juce::TextButton connectRouteButton { "Connect" };
    juce::ComboBox sourceChoice;
    juce::ComboBox targetChoice;
    juce::Label connectReport;
    ParameterWidgets knobs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterFxPanel)
};
