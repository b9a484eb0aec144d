// The header's widgets; the title's rules are PresetTitle's and the A/B rules the preset session's.
#include "editor/HeaderSection.h"

#include "ui/Palette.h"
#include "ui/UiFont.h"

// Each button handler only calls the listener, which is kept by reference and so must outlive the
// section. The section changes none of its own state on a click; what the buttons show comes back
// through the show methods.
HeaderSection::HeaderSection (Listener& listenerToUse) : listener (listenerToUse)
{
    // The section spans the modulation section's wiring widgets between its own: clicks go to its children only.
    setInterceptsMouseClicks (false, true);

    // Adding order is z-order.
    for (juce::Component* c : std::initializer_list<juce::Component*> { &settings, &title, &category, &previous, &next,
                                                                        &savePatch, &openPatch, &compareA, &compareB, &copyAToB })
        addAndMakeVisible (c);

    settings.setComponentID ("settingsButton");
    settings.setTooltip ("Polyphony, pitch-bend range, Panic, processing load, interface size and MIDI assignments");
    settings.onClick = [this] { listener.headerSettingsAsked(); };

    compareA.setComponentID ("compareA");
    compareB.setComponentID ("compareB");
    copyAToB.setComponentID ("copyAtoB");
    compareA.setTooltip ("Compare A: starts as the loaded sound. Edits in each slot are retained.");
    compareB.setTooltip ("Compare B: working copy. Loading another preset resets both slots.");
    copyAToB.setTooltip ("Replace B with A, then select B. This overwrites the previous B comparison.");
    // The buttons do not toggle themselves, since JUCE leaves that off by default. A click only
    // asks for slot 0 or 1, and the lit button changes when showCompareSlot() is called.
    compareA.onClick = [this] { listener.headerCompareAsked (0); };
    compareB.onClick = [this] { listener.headerCompareAsked (1); };
    copyAToB.onClick = [this] { listener.headerCopyAToBAsked(); };

    title.setComponentID ("patchTitle");
    title.setFont (makeUiFont (22.0f, juce::Font::bold));
    title.setColour (juce::Label::textColourId, paletteText);
    category.setComponentID ("patchCategoryLabel");
    category.setFont (makeUiFont (10.0f, juce::Font::bold));
    category.setColour (juce::Label::textColourId, paletteMutedText);

    previous.setComponentID ("previousPreset");
    next.setComponentID ("nextPreset");
    previous.setTooltip ("Previous preset in the filtered library");
    next.setTooltip ("Next preset in the filtered library");
    savePatch.setComponentID ("savePatch");
    openPatch.setComponentID ("openPatch");
    previous.onClick = [this] { listener.headerNeighbourAsked (false); };
    next.onClick = [this] { listener.headerNeighbourAsked (true); };
    savePatch.onClick = [this] { listener.headerSaveAsked(); };
    openPatch.onClick = [this] { listener.headerOpenAsked(); };
}

HeaderSection::~HeaderSection() = default;

// Goes through the widgets twice: first to find how far right and down they reach, then to hand
// each its bounds and visibility.
void HeaderSection::place (const vorn::page::PageLayout& layout)
{
    using W = vorn::page::Widget;
    const std::initializer_list<std::pair<juce::Component*, W>> widgets {
        { &previous, W::previousPresetButton }, { &title, W::patchTitle }, { &category, W::patchCategoryLabel },
        { &compareA, W::compareA }, { &compareB, W::compareB }, { &copyAToB, W::copyAtoB }, { &next, W::nextPresetButton },
        { &settings, W::settingsButton }, { &savePatch, W::savePatch }, { &openPatch, W::openPatch } };

    // The section starts at the page's origin, so its widgets keep their page positions: scaled text
    // lands on the same sub-pixels as when the widgets were the page's own.
    juce::Rectangle<int> area;
    // An empty rectangle does not count in a JUCE union, so the area starts as the first widget's
    // bounds instead of reaching back to 0, 0. Hidden widgets count as well.
    for (const auto& [component, widget] : widgets)
        area = area.getUnion (layout[widget].bounds);
    // Only the right and bottom edges are used. Widgets covering x 230 to 1300 and y 10 to 50
    // would give a section of 1300 by 50 at the origin.
    setBounds (0, 0, area.getRight(), area.getBottom());

    for (const auto& [component, widget] : widgets)
    {
        component->setBounds (layout[widget].bounds);
        component->setVisible (layout[widget].visible);
    }
}

void HeaderSection::showTitle (const vorn::browser::PatchHeaderText& header)
{
    title.setTooltip (header.tooltip);
    title.setText (header.title, juce::dontSendNotification);
    category.setText (header.category, juce::dontSendNotification);
}

void HeaderSection::showCompareSlot (int activeSlot)
{
    // Without a notification the toggle does not run onClick, so showing a slot cannot ask the
    // listener to switch again. A slot other than 0 or 1 lights neither button.
    compareA.setToggleState (activeSlot == 0, juce::dontSendNotification);
    compareB.setToggleState (activeSlot == 1, juce::dontSendNotification);
}

void HeaderSection::showUpdateAvailable (bool available)
{
    settings.setButtonText (available ? "Update!" : "Settings");
}

void HeaderSection::showSettingsOpen (bool open)
{
    settings.setToggleState (open, juce::dontSendNotification);
    // JUCE can focus only a component that is on screen, hence the isShowing() test. Every call
    // with false takes the focus, even when the button was already unlit, so call it only when the
    // page really closes.
    if (! open && settings.isShowing())
        settings.grabKeyboardFocus();
}
