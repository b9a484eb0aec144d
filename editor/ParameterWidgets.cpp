/*
 * Builds the knobs and choice boxes for a set of parameters and keeps them in step with the
 * processor. make() runs first: it creates one entry per parameter and records its position in
 * entryIndex, which the lookups read. Parameter values then travel through the JUCE attachments or
 * the knob itself, while place(), refreshRateKnobs() and showMarks() are called from outside to
 * bring in layout, clock state and marks.
 */
#include "editor/ParameterWidgets.h"

#include "editor/ParameterWidgetStyle.h"
#include "ui/Palette.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/ClockedRates.h"
#include "engine/parameters/ParameterPredicates.h"

ParameterWidgets::ParameterWidgets (VornProcessor& p, MenuOpener opener, const juce::Component* panel)
    : processor (p), openMenu (std::move (opener)), page (panel)
{
    // -1 means no widget here; entryOf() depends on it, since the array has no initializer of its
    // own.
    entryIndex.fill (-1);
}

ParameterWidgets::~ParameterWidgets() = default;

ParameterWidgets::Entry ParameterWidgets::makeEntry (int i)
{
    // Entry declares its attachments after the widgets, so they are destroyed first, while the box
    // they refer to still exists.
    Entry entry;
    entry.parameter = i;
    const auto& info = vorn::parameterTable[(size_t) i];
    if (vorn::isSteppedParameter (i))
    {
        entry.box = std::make_unique<ui::MidiComboBox>();
        auto& box = *entry.box;
        box.setComponentID (info.id);
        // Capturing the box by reference holds up when the entry moves into the vector or the
        // vector grows, because the box itself stays at its heap address.
        box.setRightClickCallback ([this, i, &box] (const juce::MouseEvent&) { openMenu (i, box); });
        // The items must be in place before either attachment below sets the initial selection.
        box.addItemList (vorn::page::choiceItemsFor (i, processor.maxPolyphony.load()), 1);
        box.setTooltip (vorn::page::choiceTooltipFor (i));

        if (vorn::isRouteSourceParameter (i))
        {
            // A route source is one route edit through the routing, not a plain parameter write.
            box.onChange = [this, i, &box]
            {
                // Id 0 is JUCE's "nothing selected" and writes nothing; id 3 writes value 2.
                if (box.getSelectedId() > 0)
                    processor.setRouteParameter (i, (float) (box.getSelectedId() - 1));
            };
            // The parameter-to-box direction only: value 2 selects id 3, without notification, so
            // the change isn't sent back through onChange as another route edit.
            entry.sourceAttachment = std::make_unique<juce::ParameterAttachment> (
                *processor.parameterObjects[(size_t) i],
                [&box] (float value) { box.setSelectedId (juce::roundToInt (value) + 1, juce::dontSendNotification); });
            // The attachment otherwise reports only later changes, leaving the box blank until the
            // first one.
            entry.sourceAttachment->sendInitialUpdate();
        }
        else
            entry.boxAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
                processor.parameters, info.id, box);
        return entry;
    }

    const auto style = vorn::page::knobStyleFor (i);
    entry.knob = std::make_unique<ParameterControl> (processor, i, style.caption,
                                                     currentPalette[(size_t) juce::jlimit (0, 9, style.accentSlot)],
                                                     style.horizontal);
    auto& knob = *entry.knob;
    knob.dial().setRightClickCallback ([this, i, &knob] { openMenu (i, knob.dial()); });
    return entry;
}

void ParameterWidgets::make (const std::vector<int>& parameters, juce::Component& parent)
{
    entries.reserve (entries.size() + parameters.size());
    for (int i : parameters)
    {
        jassert (i >= 0 && i < vorn::parameterCount && entryIndex[(size_t) i] < 0);
        // Taken before the push, so the size is the new entry's position: with four entries
        // present, the fifth gets 4.
        entryIndex[(size_t) i] = (std::int16_t) entries.size();
        entries.push_back (makeEntry (i));
        const auto& entry = entries.back();
        parent.addAndMakeVisible (entry.knob != nullptr ? (juce::Component*) entry.knob.get() : entry.box.get());
    }
}

const ParameterWidgets::Entry* ParameterWidgets::entryOf (int parameter) const noexcept
{
    if (parameter < 0 || parameter >= vorn::parameterCount || entryIndex[(size_t) parameter] < 0)
        return nullptr;
    // Points into the vector, so a later make() can invalidate it.
    return &entries[(size_t) entryIndex[(size_t) parameter]];
}

juce::Component* ParameterWidgets::find (int parameter) const noexcept
{
    if (const auto* entry = entryOf (parameter))
        return entry->knob != nullptr ? (juce::Component*) entry->knob.get() : entry->box.get();
    return nullptr;
}

ParameterControl* ParameterWidgets::knob (int parameter) const noexcept
{
    const auto* entry = entryOf (parameter);
    return entry != nullptr ? entry->knob.get() : nullptr;
}

ui::MidiComboBox* ParameterWidgets::box (int parameter) const noexcept
{
    const auto* entry = entryOf (parameter);
    return entry != nullptr ? entry->box.get() : nullptr;
}

juce::Component* ParameterWidgets::findShown (int parameter) const noexcept
{
    auto* widget = find (parameter);
    // isVisible() reports a component's own flag and not its parents', so a hidden panel has to be
    // checked separately.
    return widget != nullptr && widget->isVisible() && (page == nullptr || page->isVisible()) ? widget : nullptr;
}

void ParameterWidgets::place (const vorn::page::PageLayout& layout)
{
    for (const auto& entry : entries)
    {
        auto* widget = entry.knob != nullptr ? (juce::Component*) entry.knob.get() : entry.box.get();
        vorn::page::applyPlacement (*widget, layout.parameters[(size_t) entry.parameter]);
    }
}

void ParameterWidgets::refreshRateKnobs() const
{
    // A part holds just some of the rate knobs; knob() returns nullptr for the others and they are
    // skipped.
    for (const auto& r : vorn::clockedRates)
        if (auto* rateKnob = knob (r.rate))
            rateKnob->setEnabled (vorn::rateRunsFree (processor.rawParameters[(size_t) r.clock]->load()));
}

void ParameterWidgets::showMarks (int learning, vorn::page::TickRepaintLog& log) const
{
    for (const auto& entry : entries)
    {
        const int i = entry.parameter;
        // A negative controller number means unmapped, so CC 0 counts as mapped.
        const bool mapped = processor.midiCcMap[(size_t) i].load() >= 0;
        const bool armed = learning == i;
        if (entry.knob != nullptr)
        {
            auto& dial = entry.knob->dial();
            const float offset = processor.modulationDisplay[(size_t) i].load();
            // The dial holds the marks last shown, so comparing against it is enough to detect a
            // change; no separate copy is kept.
            if (dial.isMidiMapped() != mapped || dial.isMidiLearning() != armed
                || vorn::page::floatBitsDiffer (dial.getModulationOffset(), offset))
            {
                dial.setMidiState (mapped, armed);
                dial.setModulationOffset (offset);
                dial.repaint();
                log.note (dial);
            }
        }
        else if (entry.box->isMidiMapped() != mapped || entry.box->isMidiLearning() != armed)
        {
            entry.box->setMidiState (mapped, armed);
            entry.box->repaint();
            log.note (*entry.box);
        }
    }
}
