/*
 * Shows the amplitude envelope as a curve view, an expand button and four knobs on a canvas passed
 * in: addTo attaches them, place positions them from the page layout, and tick repaints the view
 * when its key changes.
 */
#include "editor/AmpEnvelopeSection.h"

#include "ui/Palette.h"
#include "engine/VornProcessor.h"

AmpEnvelopeSection::AmpEnvelopeSection (VornProcessor& p, Listener& listener, ParameterWidgets::MenuOpener openMenu)
    : envelopeView (p, vorn::param::attack, paletteAccent1), knobs (p, std::move (openMenu))
{
    expand.setComponentID ("expandAmp");
    // Holds the listener by reference, so the listener must outlive any click on this button.
    expand.onClick = [&listener] { listener.ampEnvelopeWorkshopAsked(); };
}

AmpEnvelopeSection::~AmpEnvelopeSection() = default;

void AmpEnvelopeSection::addTo (juce::Component& canvas)
{
    canvas.addAndMakeVisible (envelopeView);
    canvas.addAndMakeVisible (expand);
    knobs.make ({ vorn::param::attack, vorn::param::decay, vorn::param::sustain, vorn::param::release }, canvas);
}

void AmpEnvelopeSection::place (const vorn::page::PageLayout& layout)
{
    using W = vorn::page::Widget;
    for (auto [c, w] : { std::pair<juce::Component*, W> { &envelopeView, W::ampEnvelopeView }, { &expand, W::expandAmp } })
        vorn::page::applyPlacement (*c, layout[w]);
    knobs.place (layout);
}

void AmpEnvelopeSection::tick (vorn::page::TickRepaintLog& log)
{
    vorn::page::repaintWhenChanged (viewGate, vorn::page::envelopeViewKey (envelopeView), envelopeView, log);
}
