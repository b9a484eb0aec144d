#pragma once

#include <JuceHeader.h>

#include "editor/ParameterWidgets.h"
#include "ui/CloseRequest.h"

#include <functional>

class VornProcessor;

/** The unison page: a full-page panel holding the unison voice count, detune and spread controls and a
    Done button. */
class ReesePanel : public juce::Component,
                   public ui::CloseRequest
{
public:
    ReesePanel (VornProcessor& processor, ParameterWidgets::MenuOpener openMenu);
    ~ReesePanel() override;

    void paint (juce::Graphics&) override;

    ParameterWidgets& widgets() noexcept { return knobs; }
    const ParameterWidgets& widgets() const noexcept { return knobs; }
    /** "Done", which closes the panel. */
    juce::TextButton& doneButton() noexcept { return closeButton; }

private:
    juce::TextButton closeButton { "Done" };
    ParameterWidgets knobs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReesePanel)
};
