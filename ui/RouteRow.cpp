/*
 * Reads a route's seven raw parameter values into a RouteValues and derives its source, target,
 * list item and texts from that copy. A route keeps its target in four parameters, one for each
 * section of the target list, and a fixed priority decides which one counts. targetItemId turns
 * them into a list item, and targetChoiceWrites turns a chosen item back into parameter writes.
 * Nothing here changes a parameter: the writes are returned to the caller.
 */
#include "ui/RouteRow.h"

#include "engine/VornProcessor.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/routes/RouteCodes.h"

#include <cstring>

namespace vorn::routerow
{

bool RouteValues::operator== (const RouteValues& o) const noexcept
{
    // Bitwise, so that a NaN compares equal to itself and a cache keyed on these values still hits.
    auto same = [] (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; };
    // Every field must be compared here, or a change in it would go unnoticed by a cache. 0 and -0
    // differ in their bits and so count as a change.
    return same (source, o.source) && same (mainTarget, o.mainTarget) && same (depth, o.depth)
           && same (extraTarget, o.extraTarget) && same (interactionTarget, o.interactionTarget)
           && same (mute, o.mute) && same (fxTarget, o.fxTarget);
}

RouteValues readRouteValues (const VornProcessor& processor, int route)
{
    // A route outside the table is clamped, so -1 reads route 0.
    const auto p = vorn::routeParameters (juce::jlimit (0, vorn::routeCount - 1, route));
    auto value = [&processor] (int index) { return processor.rawParameters[(size_t) index]->load(); };
    // The order must match the members of RouteValues; all are floats, so a swap would still
    // compile. The loads are separate, so a write between them can mix old and new values.
    return { value (p.source), value (p.mainTarget), value (p.depth), value (p.extraTarget),
             value (p.interactionTarget), value (p.mute), value (p.fxTarget) };
}

std::array<RouteValues, 12> readAllRouteValues (const VornProcessor& processor)
{
    // The array's size is fixed at 12, so routeCount must not exceed it.
    std::array<RouteValues, 12> all;
    for (int r = 0; r < vorn::routeCount; ++r)
        all[(size_t) r] = readRouteValues (processor, r);
    return all;
}

int sourceOf (const RouteValues& route) noexcept
{
    return vorn::routeCode (route.source, vorn::modSourceCount - 1);
}

int targetOf (const RouteValues& route) noexcept
{
    return vorn::routeTargetParameter (route.mainTarget, route.extraTarget, route.interactionTarget, route.fxTarget);
}

bool isMuted (const RouteValues& route) noexcept
{
    return route.mute > 0.5f;
}

// Codes in the later sections are 1-based, so code + start is already the item id: extra code 9 is
// entry start + 8, item start + 9. Main codes begin at 0 and need the + 1. The order of the tests
// is the priority, so a main target left set under another section does not show.
int targetItemId (const RouteValues& route) noexcept
{
    const int ext = vorn::routeCode (route.extraTarget, 32);
    const int inter = vorn::routeCode (route.interactionTarget, 4);
    if (route.fxTarget > 0.5f)
        return vorn::routeCode (route.fxTarget, 20) + vorn::fxTargetListStart;
    if (inter != 0)
        return inter + vorn::interactionTargetListStart;
    if (ext != 0)
        return ext + vorn::extraTargetListStart;
    return vorn::routeCode (route.mainTarget, 23) + 1;
}

juce::StringArray targetItemTexts()
{
    static const char* const fieldWords[] = { "position", "bend", "asymmetry", "sync", "fold", "phase", "pitch", "level" };
    juce::StringArray texts;
    for (int k = 0; k < vorn::routeTargetListSize; ++k)
    {
        if (k < vorn::extraTargetListStart)
            texts.add (vorn::routeTargetNames[(size_t) k]);
        else if (k < vorn::interactionTargetListStart)
        {
            // Eight fields for each oscillator: field 13 gives 'C' + 1 and word 5, "D / phase".
            const int field = k - vorn::extraTargetListStart;
            texts.add (juce::String::charToString ((juce::juce_wchar) ('C' + field / 8)) + " / " + fieldWords[field % 8]);
        }
        else if (k < vorn::fxTargetListStart)
            texts.add (vorn::interactionTargetNames[(size_t) (k - vorn::interactionTargetListStart + 1)]);
        else
            texts.add (vorn::parameterTable[(size_t) vorn::routeTargetParameters[(size_t) k]].name);
    }
    return texts;
}

int targetOscillator (int parameter) noexcept
{
    // Oscillator p (2-5) has its parameters at 9 p + 79 .. 9 p + 87, the enable switch last.
    for (int p = 2; p <= 5; ++p)
        if (parameter >= 9 * p + 79 && parameter <= 9 * p + 87)
            return p;
    return -1;
}

// Holds for 2-5 only and is not checked. The -1 that targetOscillator returns for a miss would
// give 78, so test for it first.
int oscillatorEnableParameter (int oscillator) noexcept
{
    return 9 * oscillator + 87;
}

juce::StringArray extraSourceItemTexts (bool toB, int removedMask)
{
    juce::StringArray texts;
    // Bit 0 is C: a mask of 5 marks C and E as removed.
    for (int k = 0; k < 4; ++k)
        texts.add (juce::String::charToString ((juce::juce_wchar) ('C' + k)) + " > " + (toB ? "B" : "A")
                   + ((removedMask & (1 << k)) != 0 ? " (removed)" : ""));
    return texts;
}

std::vector<ParameterWrite> targetChoiceWrites (int route, int b)
{
    if (b < 0 || b >= vorn::routeTargetListSize || route < 0 || route >= vorn::routeCount)
        return {};
    const auto p = vorn::routeParameters (route);
    std::vector<ParameterWrite> writes;
    // Each list section writes its own target parameter (1-based codes); the others are cleared.
    const auto codeIn = [b] (int start, int end) { return b >= start && b < end ? (float) (b - start + 1) : 0.0f; };
    // A choice in a later section leaves the main target as it was, since that section outranks
    // it. A main choice works only because the three writes below then set the others to 0. For
    // the ninth C-F entry they are 0, 0 and 9, which targetItemId maps back to the same item.
    if (b < vorn::extraTargetListStart)
        writes.push_back ({ p.mainTarget, (float) b });
    writes.push_back ({ p.fxTarget, codeIn (vorn::fxTargetListStart, vorn::routeTargetListSize) });
    writes.push_back ({ p.interactionTarget, codeIn (vorn::interactionTargetListStart, vorn::fxTargetListStart) });
    writes.push_back ({ p.extraTarget, codeIn (vorn::extraTargetListStart, vorn::interactionTargetListStart) });
    return writes;
}

juce::String depthPercentText (float depth)
{
    return juce::String (depth * 100.0f, 1);
}

juce::String depthEntryText (float depth)
{
    // Three decimals keep more of the depth when the text is read back: 0.12345 gives "12.345",
    // not "12.3".
    return juce::String (depth * 100.0f, 3);
}

juce::String cableLabelText (int route, int source, float depth, bool selected, bool muted)
{
    // Routes count from 0 but are shown from 1. The clamp keeps an odd source code within the
    // names.
    auto text = juce::String (route + 1) + ": " + vorn::sourceShortNames[(size_t) juce::jlimit (0, 14, source)];
    if (selected)
        text << " / " << depthPercentText (depth) << "%";
    if (muted)
        text << " [muted]";
    return text;
}

juce::String routeMenuTitle (int route, int source, float depth, bool muted)
{
    // Gives the same text as the label of a selected cable.
    return juce::String (route + 1) + ": " + vorn::sourceShortNames[(size_t) juce::jlimit (0, 14, source)] + " / "
           + depthPercentText (depth) + "%" + (muted ? " [muted]" : "");
}

juce::String routeCaption (int route, int targetParameter)
{
    // A target outside the table leaves the name empty, so route 2 gives "3 / ".
    const auto name = targetParameter >= 0 && targetParameter < vorn::parameterCount
                          ? juce::String (vorn::parameterTable[(size_t) targetParameter].name) : juce::String();
    return juce::String (route + 1) + " / " + name;
}

} // namespace vorn::routerow
