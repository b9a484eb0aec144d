/*
 * Keeps the bottom row's widgets as members and hands them to the canvas as children without
 * giving up ownership. addTo fixes their stacking, place takes their bounds from the page layout,
 * and tick drives what changes over time. The spectrum's expansion is passed on to the listener.
 */
#include "editor/FooterSection.h"

#include "engine/VornProcessor.h"
#include "ui/Palette.h"

FooterSection::FooterSection (VornProcessor& p, Listener& listener)
    : processor (p),
      keys (p.keyboardState),
      spectrumView (p),
      outputMeter (p)
{
    // The callback keeps a reference to the listener, so the listener must live as long as the
    // spectrum view can call it.
    spectrumView.setOnExpandChanged ([this, &listener] { listener.footerSpectrumExpanded (spectrumView.isExpanded()); });

    keys.setAvailableRange (24, 108);
    // The keyboard opens at note 36; the octave below, 24 to 35, is reached by scrolling.
    keys.setLowestVisibleKey (36);
    keys.setKeyWidth (20.0f);
    keys.setScrollButtonsVisible (true);
    keys.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xFFDDDDDD));
    keys.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xFF222222));
    keys.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, paletteAccent1);
    keys.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, paletteAccent1.withAlpha (0.3f));
    keys.setColour (juce::MidiKeyboardComponent::textLabelColourId, juce::Colour (0xFF555555));
}

void FooterSection::addTo (juce::Component& canvas)
{
    // Adding order is z-order: the expanded spectrum lies over the page, the meter over its corner.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &status, &keys, &spectrumView, &outputMeter })
        canvas.addAndMakeVisible (c);
}

void FooterSection::place (const vorn::page::PageLayout& layout)
{
    using W = vorn::page::Widget;
    const auto put = vorn::page::applyPlacement;
    put (status, layout[W::statusMessage]);
    put (keys, layout[W::keyboard]);
    put (outputMeter, layout[W::outputMeter]);
    put (spectrumView, layout[W::spectrumView]);
}

void FooterSection::tick()
{
    processor.keyboardLink.updateDisplay();
    outputMeter.wakeOnSound();
    spectrumView.wakeOnSound();
    status.tick();
}
