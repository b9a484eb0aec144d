/*
 * Shows one of two modulation envelopes and passes the user's choices to the listener. The
 * selector does not switch the picture itself: it asks for a page, and the picture follows when
 * showPage is called with the resulting state. Ticks repaint the picture through a gate.
 */
#include "editor/ModEnvelopeSection.h"

#include "ui/Palette.h"
#include "engine/VornProcessor.h"

ModEnvelopeSection::ModEnvelopeSection (VornProcessor& p, Listener& listener, ParameterWidgets::MenuOpener openMenu)
    : envelopeView (p, vorn::param::modAttack, paletteAccent3), knobs (p, std::move (openMenu))
{
    envSelect.setComponentID ("envSelect");
    envSelect.addItemList ({ "MOD ENVELOPE 1", "MOD ENVELOPE 2" }, 1);
    envSelect.setSelectedId (1, juce::dontSendNotification);
    // Item ids start at 1 because a combo box reserves 0 for no selection; pages start at 0.
    envSelect.onChange = [this, &listener] { listener.modEnvelopePageAsked (envSelect.getSelectedId() - 1); };
    expand.setComponentID ("expandMod");
    expand.onClick = [&listener] { listener.modEnvelopeWorkshopAsked(); };
}

ModEnvelopeSection::~ModEnvelopeSection() = default;

void ModEnvelopeSection::addTo (juce::Component& canvas)
{
    canvas.addAndMakeVisible (envelopeView);
    canvas.addAndMakeVisible (envSelect);
    canvas.addAndMakeVisible (expand);
    std::vector<int> parameters;
    // Relies on each envelope's four parameters having consecutive indexes from its attack on.
    // Knobs for both envelopes are made once.
    for (int first : { vorn::param::modAttack, vorn::param::mod2Attack })
        for (int k = 0; k < 4; ++k)
            parameters.push_back (first + k);
    knobs.make (parameters, canvas);
}

void ModEnvelopeSection::place (const vorn::page::PageLayout& layout)
{
    using W = vorn::page::Widget;
    for (auto [c, w] : { std::pair<juce::Component*, W> { &envSelect, W::envSelect }, { &expand, W::expandMod },
                         { &envelopeView, W::modEnvelopeView } })
        vorn::page::applyPlacement (*c, layout[w]);
    knobs.place (layout);
}

void ModEnvelopeSection::showPage (const vorn::page::PageState& state)
{
    envelopeView.showEnvelope (state.modEnvelopeFirstParameter());
}

void ModEnvelopeSection::tick (vorn::page::TickRepaintLog& log)
{
    // The gate keeps the last key, so an unchanged envelope costs no repaint.
    vorn::page::repaintWhenChanged (viewGate, vorn::page::envelopeViewKey (envelopeView), envelopeView, log);
}
