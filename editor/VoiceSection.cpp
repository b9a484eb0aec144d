/*
 * Creates and places the voice controls and keeps the first voice mode item's text in step with
 * the processor's polyphony. addTo must run before tick, which uses the box made there.
 */
#include "editor/VoiceSection.h"

#include "editor/ParameterWidgetStyle.h"
#include "engine/VornProcessor.h"

VoiceSection::VoiceSection (VornProcessor& p, ParameterWidgets::MenuOpener openMenu) : processor (p), knobs (p, std::move (openMenu)) {}

VoiceSection::~VoiceSection() = default;

void VoiceSection::addTo (juce::Component& canvas)
{
    namespace param = vorn::param;
    knobs.make ({ param::voiceMode, param::glide, param::envRetrigger, param::lfoRetrigger }, canvas);
    namedPolyphony = processor.maxPolyphony.load(); // the factory named it when it made the box
}

void VoiceSection::place (const vorn::page::PageLayout& layout)
{
    knobs.place (layout);
}

void VoiceSection::tick()
{
    const int polyphony = processor.maxPolyphony.load();
    if (polyphony == namedPolyphony)
        return;
    namedPolyphony = polyphony;
    auto& voiceMode = *knobs.box (vorn::param::voiceMode);
    const auto text = vorn::page::polyphonyItemText (polyphony);
    // Item texts are read by index but changed by id: index 0 is the item with id 1.
    if (voiceMode.getItemText (0) != text)
    {
        const bool shown = voiceMode.getSelectedId() == 1; // asked before the item text changes
        voiceMode.changeItemText (1, text);
        // Changing an item does not refresh the text the box displays, so it is selected again,
        // without notifying listeners of a choice nobody made.
        if (shown)
            voiceMode.setSelectedId (1, juce::dontSendNotification);
    }
}
