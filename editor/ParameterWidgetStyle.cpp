/*
 * Supplies the wording of the parameter widgets: item lists and tooltips for choice boxes,
 * captions and style values for knobs. Everything is chosen from the parameter index by a chain of
 * tests in which the first match wins, so specific cases must stand before the broad ones near the
 * end. Several captions are picked by subtracting a group's first index, which ties their arrays
 * to the parameter order.
 */
#include "editor/ParameterWidgetStyle.h"

#include "engine/parameters/ParameterPredicates.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/routes/RouteCodes.h"

namespace vorn::page
{
namespace
{
// Both ends are included.
bool inRange (int i, int first, int last) noexcept { return i >= first && i <= last; }

juce::StringArray fromList (std::initializer_list<const char*> items)
{
    juce::StringArray a;
    for (auto* s : items)
        a.add (s);
    return a;
}

// In the order of the eight oscillator fields; the knob captions in knobStyleFor follow the same
// order.
const char* const fieldWords[] = { "position", "bend", "asymmetry", "sync", "fold", "phase", "pitch", "level" };
// Shared by the LFO, sequencer, modulation effect and delay clocks. Those that can run without the
// host tempo put their own free entry in front, which shifts these items by one.
const char* const clockItems[] = { "2 bars", "1 bar", "1/2", "1/4", "1/8 dot", "1/8", "1/8 trip", "1/16", "1/32" };

// Takes the tail of the route target list, from the first effect target to the end, and reads the
// names from the parameter table so that both stay in step.
juce::StringArray fxTargetNames()
{
    juce::StringArray a;
    for (int k = vorn::fxTargetListStart; k < vorn::routeTargetListSize; ++k)
        a.add (vorn::parameterTable[(size_t) vorn::routeTargetParameters[(size_t) k]].name);
    return a;
}
} // namespace

juce::String polyphonyItemText (int maxPolyphony)
{
    return "Poly / " + juce::String (maxPolyphony) + (maxPolyphony == 1 ? " voice" : " voices");
}

// Returns an empty list for a parameter that is not stepped, and also for a stepped one that no
// test below recognises. Only the voice mode list depends on maxPolyphony.
juce::StringArray choiceItemsFor (int i, int maxPolyphony)
{
    if (! vorn::isSteppedParameter (i))
        return {};

    if (i == param::route)
        return fromList ({ "B  >  A", "A  >  B" });
    if (vorn::isRouteSourceParameter (i))
    {
        juce::StringArray a;
        for (auto* s : vorn::modSourceNames)
            a.add (s);
        return a;
    }
    // The route number is tested first because routeParameters needs a valid route; -1 never
    // reaches it. A route has several stepped parameters, so the comparison with mainTarget
    // singles out the one that uses this list.
    if (vorn::routeOfParameter (i) >= 0 && i < param::voiceMode && i == vorn::routeParameters (vorn::routeOfParameter (i)).mainTarget)
    {
        juce::StringArray a;
        for (auto* s : vorn::routeTargetNames)
            a.add (s);
        return a;
    }
    if (inRange (i, param::lfo1Clock, param::lfo3Clock))
    {
        juce::StringArray a { "Free Hz" };
        for (auto* s : clockItems)
            a.add (s);
        return a;
    }
    if (i == param::voiceMode)
        return { polyphonyItemText (maxPolyphony), "Mono / retrigger", "Mono / legato" };
    if (i == param::envRetrigger)
        return fromList ({ "Legato: hold ENV", "Legato: restart ENV" });
    if (i == param::lfoRetrigger)
        return fromList ({ "Legato: hold LFO", "Legato: restart LFO" });
    if (inRange (i, param::lfo1Mode, param::lfo3Mode))
        return fromList ({ "Note retrigger", "Free running", "Transport", "One shot" });
    if (i == param::seqSteps)
    {
        juce::StringArray a;
        for (int n = 1; n <= 32; ++n)
            a.add (juce::String (n) + " steps");
        return a;
    }
    // Unlike the LFO clocks there is no free entry, so the first item is already a tempo division.
    if (i == param::seqClock)
    {
        juce::StringArray a;
        for (auto* s : clockItems)
            a.add (juce::String (s) + " / step");
        return a;
    }
    if (i == param::seqQuant)
        return fromList ({ "Pitch: smooth", "Pitch: semitone", "Pitch: minor" });
    if (i == param::seqMode)
        return fromList ({ "Seq: note retrigger", "Seq: transport" });
    if (i == param::unisonVoices)
        return fromList ({ "1 voice / original", "2 voices / Reese", "7 voices / Reese" });
    if (vorn::isExtraOscEnabledParameter (i))
        return fromList ({ "Removed", "Enabled" });
    // One entry for no target and then eight fields for each of four oscillators, 33 items in all.
    // "D / bend" is item 1 + 8 + 1 = 10, counted from 0.
    if (inRange (i, param::extDst1, param::extDst12))
    {
        juce::StringArray a { vorn::extraTargetNoneName };
        for (const char* letter : { "C", "D", "E", "F" })
            for (auto* w : fieldWords)
                a.add (juce::String (letter) + " / " + w);
        return a;
    }
    // Both boxes offer the same four sources, and only the target letter differs. Item 0 switches
    // the extra modulation off.
    if (i == param::aModSource || i == param::bModSource)
    {
        const juce::String target = i == param::aModSource ? "A" : "B";
        juce::StringArray a { "Extra > " + target + ": Off" };
        for (const char* letter : { "C", "D", "E", "F" })
            a.add (juce::String (letter) + " > " + target);
        return a;
    }
    // Item 0 leaves the choice to the route's previous target, and the effect target list further
    // down begins the same way.
    if (inRange (i, param::depthDst1, param::depthDst12))
        return fromList ({ "Use previous target", "A extra PM", "A extra FM", "B extra PM", "B extra FM" });
    if (inRange (i, param::mute1, param::mute12))
        return fromList ({ "Active", "Muted" });
    if (i == param::seqDirection)
        return fromList ({ "Forward", "Reverse", "Ping-pong", "Random" });
    if (inRange (i, param::seqTie1, param::seqTie32))
        return fromList ({ "Off", "Tie" });
    if (i == param::env1Loop || i == param::env2Loop) // never shown: the modulation workshop edits the loops
        return fromList ({ "Loop off", "Loop on" });
    if (i == param::filter1Type || i == param::filter2Type)
        return fromList ({ "Low pass 12", "Low pass 24", "High pass 12", "High pass 24", "Band pass", "Notch" });
    if (i == param::filterRouting)
        return fromList ({ "Serial: F1 > F2", "Parallel: (F1 + F2) / 2" });
    if (i == param::distMode)
        return fromList ({ "Soft / tanh", "Hard clip", "Sine fold" });
    if (i == param::modFxMode)
        return fromList ({ "Chorus", "Flanger", "Phaser" });
    if (i == param::modFxClock || i == param::delayClock)
    {
        juce::StringArray a { "Free" };
        for (auto* s : clockItems)
            a.add (s);
        return a;
    }
    if (i == param::delayPing)
        return fromList ({ "Stereo", "Ping pong" });
    // The effect names start at item 1, after the entry that keeps the previous target.
    if (inRange (i, param::fxDst1, param::fxDst12))
    {
        juce::StringArray a { "Use previous target" };
        a.addArray (fxTargetNames());
        return a;
    }
    // Catches the on/off switches of the filters and effects. It would also match the filter
    // types, routing, effect modes and clocks, so their tests have to come earlier.
    if (i >= param::filter1On)
        return fromList ({ "Bypass", "Enabled" });
    return {};
}

// Only the LFO clocks have an explanation of their own; other parameters show their table name.
// The index is not checked, so it must lie within the table.
juce::String choiceTooltipFor (int i)
{
    if (inRange (i, param::lfo1Clock, param::lfo3Clock))
        return "Host-tempo division. Choose playback mode separately. Free Hz enables rate modulation. Standalone uses 120 BPM. Random sources follow LFO 3.";
    return vorn::parameterTable[(size_t) i].name;
}

// Picks the caption and the two style values that go with it. Groups with a short caption of their
// own come first, and the table name is the last resort.
KnobStyle knobStyleFor (int i)
{
    static const char* const fieldCaptions[] = { "POSITION", "BEND", "ASYMMETRY", "SYNC", "FOLD", "PHASE", "TUNE", "LEVEL" };
    // A result outside 0-7 means the parameter is not one of the eight oscillator controls, and
    // the search goes on. Indices below 8 take 6 and the other oscillators 7; the position control
    // alone sets the flag.
    const int field = vorn::oscillatorFieldIndex (i);
    if (field >= 0 && field < 8)
        return { fieldCaptions[field], i < 8 ? 6 : 7, field == 0 };
    if (inRange (i, param::pm, param::noise))
    {
        static const char* const c[] = { "PHASE MOD", "LINEAR FM", "RING", "SUB", "NOISE" };
        // The array must list the names in parameter order from pm to noise, since the offset is
        // used without a further check.
        return { c[i - param::pm], 6, false };
    }
    // One set of captions serves the three envelopes, each counted from its own attack parameter.
    static const char* const adsr[] = { "ATTACK", "DECAY", "SUSTAIN", "RELEASE" };
    if (inRange (i, param::attack, param::release))
        return { adsr[i - param::attack], 6, false };
    if (inRange (i, param::modAttack, param::modRelease))
        return { adsr[i - param::modAttack], 8, false };
    if (inRange (i, param::mod2Attack, param::mod2Release))
        return { adsr[i - param::mod2Attack], 8, false };
    if (i == param::lfoRate || i == param::lfo2Rate || i == param::lfo3Rate)
        return { "RATE", 9, false };
    // A route's depth control has no caption.
    if (vorn::routeOfParameter (i) >= 0 && i == vorn::routeParameters (vorn::routeOfParameter (i)).depth)
        return { {}, 9, true };
    if (i == param::gain)
        return { "OUTPUT", 6, false };
    if (i == param::macro1 || i == param::macro2)
        return { i == param::macro1 ? "MACRO 1" : "MACRO 2", 9, true };
    if (i == param::glide)
        return { "GLIDE", 6, true };
    if (inRange (i, param::lfo1Phase, param::lfo3Phase))
        return { "START", 9, false };
    if (i == param::seqSmooth)
        return { "SMOOTH", 9, false };
    if (i == param::unisonDetune || i == param::unisonSpread)
        return { i == param::unisonDetune ? "DETUNE" : "SPREAD", 6, false };
    if (inRange (i, param::aExtraPM, param::bExtraFM))
    {
        static const char* const c[] = { "A PM", "A FM", "B PM", "B FM" };
        return { c[i - param::aExtraPM], 6, false };
    }
    // Each filter has seven parameters and the second follows the first directly, so the remainder
    // gives the same caption for both: the cutoff of filter 2 is offset 9, and 9 % 7 = 2 is
    // "CUTOFF".
    if (inRange (i, param::filter1On, param::filter2Key))
    {
        static const char* const c[] = { "POWER", "TYPE", "CUTOFF", "RESONANCE", "DRIVE", "MIX", "KEY TRACK" };
        return { c[(i - param::filter1On) % 7], 6, false };
    }
    // Shortens the table name for the effect knobs: a name of the form "Delay X ms" becomes "X".
    // The column already tells which effect it is.
    if (i >= param::filterRouting)
    {
        juce::String s (vorn::parameterTable[(size_t) i].name);
        // Each replacement removes the word wherever it occurs, not just at the start, so a new
        // parameter name should not contain these words elsewhere.
        for (const char* w : { "Distortion ", "Mod FX ", "Delay ", "Reverb " })
            s = s.replace (w, "");
        // The leading space is part of the match, which keeps a unit from being cut out of the
        // middle of a word and leaves no blank at the end.
        for (const char* w : { " seconds", " Hz", " dB", " ms" })
            s = s.replace (w, "");
        return { s.toUpperCase(), 6, false };
    }
    // Reached by parameters without a group above; the name is used as written, without capitals.
    return { vorn::parameterTable[(size_t) i].name, 6, false };
}

} // namespace vorn::page
