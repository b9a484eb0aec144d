/*
 * Builds the row's parameter widgets on the canvas, places them and keeps the texts of the two
 * extra source boxes in step with the oscillators. The widgets are made in addTo(), which must run
 * before refreshSourceItems(), because that looks up both boxes and uses them without a null
 * check.
 */
#include "editor/InteractionSection.h"

#include "ui/RouteRow.h"
#include "engine/VornProcessor.h"

InteractionSection::InteractionSection (VornProcessor& p, Listener& listener, ParameterWidgets::MenuOpener openMenu)
    : processor (p), knobs (p, std::move (openMenu))
{
    interactionsButton.setComponentID ("interactions");
    interactionsButton.setTooltip ("Choose independent C-F sources for A and B. Removed sources fade out; routes resume when re-added. No feedback loops.");
    // Captures the listener by reference, so it must live as long as the button.
    interactionsButton.onClick = [&listener] { listener.interactionsViewToggleAsked(); };
}

InteractionSection::~InteractionSection() = default;

void InteractionSection::addTo (juce::Component& canvas)
{
    namespace param = vorn::param;
    knobs.make ({ param::route, param::pm, param::fm, param::ring, param::sub, param::noise, param::gain,
                  param::aModSource, param::bModSource, param::aExtraPM, param::aExtraFM, param::bExtraPM,
                  param::bExtraFM },
                canvas);
    knobs.box (param::route)->setTooltip ("Choose which oscillator modulates the other. Modulation remains active when the modulator level is zero.");
    canvas.addAndMakeVisible (interactionsButton);
}

void InteractionSection::place (const vorn::page::PageLayout& layout)
{
    vorn::page::applyPlacement (interactionsButton, layout[vorn::page::Widget::interactionsButton]);
    knobs.place (layout);
}

void InteractionSection::showPage (const vorn::page::PageState& state)
{
    interactionsButton.setButtonText (state.interactionsView() ? "A/B + sources" : "C-F > A/B...");
}

void InteractionSection::refreshSourceItems()
{
    // Bit k stands for oscillator 2 + k, that is C to F: with only D removed the mask is 2. The
    // stored mask starts at -1, which no result from 0 to 15 equals, so the first call always
    // compares the texts.
    int removedMask = 0;
    for (int k = 0; k < 4; ++k)
        if (processor.rawParameters[(size_t) vorn::routerow::oscillatorEnableParameter (2 + k)]->load() < 0.5f)
            removedMask |= 1 << k;
    if (removedMask == shownRemovedMask)
        return;
    shownRemovedMask = removedMask;
    for (const bool toB : { false, true })
    {
        auto& box = *knobs.box (toB ? vorn::param::bModSource : vorn::param::aModSource);
        const auto texts = vorn::routerow::extraSourceItemTexts (toB, removedMask);
        // getItemText() takes an index and changeItemText() an item ID. The source for k sits at
        // index k + 1 with ID k + 2.
        for (int k = 0; k < 4; ++k)
            if (box.getItemText (k + 1) != texts[k])
                box.changeItemText (k + 2, texts[k]);
    }
}
