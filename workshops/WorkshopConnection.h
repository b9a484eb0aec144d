#pragma once

#include "ui/ThemeSlider.h"

#include <JuceHeader.h>

class VornProcessor;

/** One route row of the modulation workshop: the route's number and target, its amount, mute and
    remove. Every action goes through the processor's route operations and only while the route is
    still the one the row showed at its last refresh (source, target and content revision); an
    amount drag is one route edit and one host gesture, ended by the drag end, a stale route, a
    source switch, hiding the row or the row's destruction. */
class WorkshopConnection : public juce::Component
{
public:
    WorkshopConnection (VornProcessor& processor, int route);
    ~WorkshopConnection() override;

    void refreshRow();
    void finishAmountEdit();
    void resized() override;

    /** True while an amount drag holds its route edit and host gesture. */
    bool isAmountEditOpen() const noexcept { return amountEditOpen; }

private:
    VornProcessor* processor;
    const int route;
    int expectedSource = 0;
    int expectedTarget = 0;
    int expectedRevision = 0;
    juce::Label label;
    ui::ThemeSlider amountSlider;
    juce::TextButton muteButton { "M" };
    juce::TextButton removeButton { "X" };
    bool refreshing = false;
    bool amountEditOpen = false;

    bool stillMatches() const;
    int depthParameter() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WorkshopConnection)
};
