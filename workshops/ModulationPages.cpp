/*
 * Turns a source number into what its editor page shows: controls, texts, tool names, route code
 * and parameter list. The functions keep no mutable state and choose a branch with the predicates
 * from ModulationSources.h, so a result depends on the arguments alone. Controls name parameters
 * by index: LFO and step controls mostly add an offset to the first index of a row, while envelope
 * controls go through getEnvelopeParameters. getPageParameters starts from the preset list and
 * adds a legato switch that presets do not store.
 */
#include "workshops/ModulationPages.h"

#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/routes/RouteCodes.h"
#include "workshops/ModulationSources.h"

#include <algorithm>

using namespace vorn::param;

// A name's position is the clock value it labels, so value 4 reads "1/4". Inserting or reordering
// names would relabel existing settings.
const juce::StringArray lfoRateModeNames { "Free Hz", "2 bars", "1 bar", "1/2", "1/4", "1/8 dotted", "1/8",
                                           "1/8 triplet", "1/16", "1/32" };

const juce::StringArray sequencerStepRateNames { "2 bars / step", "1 bar / step", "1/2 / step", "1/4 / step", "1/8 dotted",
                                                 "1/8 / step", "1/8 triplet", "1/16 / step", "1/32 / step" };

int getWorkshopRouteSource (int source) noexcept
{
    using M = vorn::ModSource;
    // Indexed by source, so the order must follow the source numbers. The range test below keeps
    // other values out of the array and gives them 0.
    constexpr M codes[] = { M::lfo1, M::lfo2, M::lfo3, M::sequencer, M::modEnvelope, M::modEnvelope2, M::off };
    return isModulationSource (source) ? (int) codes[source] : 0;
}

EnvelopeParameters getEnvelopeParameters (int source) noexcept
{
    if (source == firstModEnvelopeSource)
        return { modAttack, modDecay, modSustain, modRelease, env1AttackCurve, env1DecayCurve, env1ReleaseCurve,
                 env1Loop, env1LoopStart, env1LoopEnd };
    if (source == firstModEnvelopeSource + 1)
        return { mod2Attack, mod2Decay, mod2Sustain, mod2Release, env2AttackCurve, env2DecayCurve, env2ReleaseCurve,
                 env2Loop, env2LoopStart, env2LoopEnd };
    // Reached for any source other than 4 or 5. The three -1 entries are not parameter indices, so
    // test for a mod envelope before using them.
    return { attack, decay, sustain, release, ampAttackCurve, ampDecayCurve, ampReleaseCurve, -1, -1, -1 };
}

std::vector<int> getPageParameters (int source)
{
    auto list = getModulationParameters (source);
    // Inserting at 7 puts the switch behind the four stages and three curves of a mod envelope and
    // moves its loop, start and end from positions 7, 8, 9 to 8, 9, 10. Positions in this list
    // therefore differ from those in a preset. The sequencer's list stays unchanged, and an
    // unknown source keeps its empty one.
    if (isLfoSource (source))
        list.push_back (lfoRetrigger);
    else if (isModEnvelopeSource (source))
        list.insert (list.begin() + 7, envRetrigger);
    else if (source == ampEnvelopeSource)
        list.push_back (envRetrigger);
    return list;
}

std::vector<PageControl> getPageControls (int source, int selectedStep)
{
    // Out-of-range sources land on the nearest page: -1 shows LFO 1 and 9 shows the amp envelope.
    source = std::clamp (source, 0, modulationSourceCount - 1);

    // Clock, mode and phase add the source to LFO 1's index, for example lfo1Clock + 2 for LFO 3,
    // so these parameters must stay consecutive across the LFOs. The rate comes from a lookup
    // table instead and needs no such order.
    if (isLfoSource (source))
        return { { "RATE / Hz", vorn::lfoRateParameters[(size_t) source], {} },
                 { "TEMPO", lfo1Clock + source, lfoRateModeNames },
                 { "PLAYBACK", lfo1Mode + source, { "Note retrigger", "Free running", "Transport", "One shot" } },
                 { "START PHASE", lfo1Phase + source, {} },
                 { "LEGATO / ALL LFOs", lfoRetrigger, { "Keep phase", "Restart phase" } } };

    if (source == sequencerSource)
    {
        juce::StringArray stepCounts;
        for (int i = 1; i <= 32; ++i)
            stepCounts.add (juce::String (i));
        // A selected step of 40 becomes 31, which keeps the offsets below inside the rows of 32
        // gates, chances and ties. Step 0 selects seqGate1.
        const int s = std::clamp (selectedStep, 0, 31);
        return { { "STEPS", seqSteps, stepCounts },
                 { "STEP LENGTH", seqClock, sequencerStepRateNames },
                 { "DIRECTION", seqDirection, { "Forward", "Reverse", "Ping-pong", "Random" } },
                 { "SWING / 0-0.75", seqSwing, {} },
                 { "START", seqMode, { "Note retrigger", "Transport" } },
                 { "PITCH", seqQuant, { "Continuous", "Semitones", "Minor scale" } },
                 { "SMOOTH / seconds", seqSmooth, {} },
                 { "STEP GATE / 0-1", seqGate1 + s, {} },
                 { "PROBABILITY / 0-1", seqChance1 + s, {} },
                 { "TIE TO NEXT", seqTie1 + s, { "Off", "Tie" } } };
    }

    const auto e = getEnvelopeParameters (source);
    std::vector<PageControl> controls { { "ATTACK / seconds", e.attack, {} },
                                        { "DECAY / seconds", e.decay, {} },
                                        { "SUSTAIN / 0-1", e.sustain, {} },
                                        { "RELEASE / seconds", e.release, {} },
                                        { "ATTACK CURVE", e.attackCurve, {} },
                                        { "DECAY CURVE", e.decayCurve, {} },
                                        { "RELEASE CURVE", e.releaseCurve, {} },
                                        { "LEGATO / ALL ENVs", envRetrigger, { "Hold envelope", "Restart envelope" } } };
    // The amp envelope holds -1 for these three parameters, so its page must end with the legato
    // switch.
    if (isModEnvelopeSource (source))
    {
        controls.push_back ({ "LOOP / ATTACK + DECAY", e.loop, { "Off", "While held" } });
        controls.push_back ({ "LOOP START / 0-1", e.loopStart, {} });
        controls.push_back ({ "LOOP END / 0-1", e.loopEnd, {} });
    }
    return controls;
}

juce::String getPageTitle (int source)
{
    if (isLfoSource (source))
        return "LFO / MOTION EDITOR";
    if (source == sequencerSource)
        return "SEQUENCER / STEP EDITOR";
    if (isModEnvelopeSource (source))
        return "MODULATION / ENVELOPE EDITOR";
    return "AMPLITUDE / ENVELOPE EDITOR";
}

juce::StringArray getPageToolNames (int source)
{
    if (isLfoSource (source))
        return { "Invert", "Reverse", "Smooth", "Curve -", "Curve +", "Reset sine" };
    if (source == sequencerSource)
        return { "Invert", "Reverse", "Shift <", "Shift >", "Randomize", "Clear" };
    // The empty names keep the list at six entries, the same length as on the other pages.
    return { "Linear curves", "", "", "", "", "" };
}

juce::String getPageHint (int source)
{
    if (source == sequencerSource)
        return "Modulation, not MIDI notes. Draw values, gate and probability; click ties to hold into the next step. "
               "Ties restart at each cycle.";
    if (isEnvelopeSource (source))
        return "Drag attack, decay/sustain or release nodes. Curve 0 is linear. Sustain hold is illustrated as 1 second; "
               "release starts on note-off.";
    return getLfoHint (false);
}

juce::String getLfoHint (bool breakpointMode)
{
    if (breakpointMode)
        return "Click to add/select; drag to move; right-click/Delete removes an interior point. Time / Value / Curve "
               "below; purple selects, amber plays.";
    return "Draw 32 samples, or convert to editable breakpoints. Tempo determines cycle length; phase and playback "
           "settings are retained.";
}
