#pragma once

#include <JuceHeader.h>

#include <vector>

// What each page of the modulation workshop shows: its undo parameter list, title, parameter
// controls, tool texts and hint. Source 0-2 LFO 1-3, 3 the sequencer, 4-5 mod envelopes, 6 the amp
// envelope.

/** The ten tempo names of an LFO clock (values 0-9). */
extern const juce::StringArray lfoRateModeNames;

/** The nine step lengths of the sequencer clock (values 0-8). */
extern const juce::StringArray sequencerStepRateNames;

/** The route source code that a source feeds: {1, 5, 6, 13, 2, 14, 0}; 0 for the amp envelope. */
int getWorkshopRouteSource (int source) noexcept;

/** The page's undo list: the preset list plus the shared legato switch (LFOs: lfoRetrigger last;
    envelopes: envRetrigger before the mod envelopes' loop parameters). */
std::vector<int> getPageParameters (int source);

/** One parameter control of a page: label, parameter index, choice names (empty: a slider). */
struct PageControl
{
    juce::String label;
    int parameter = -1;
    juce::StringArray choices;
};

/** The controls of a source's page in order; the sequencer's step controls follow selectedStep. */
std::vector<PageControl> getPageControls (int source, int selectedStep);

juce::String getPageTitle (int source);

/** The six tool texts of a page; the envelope pages use only the first. */
juce::StringArray getPageToolNames (int source);

/** The fixed hint of the sequencer and envelope pages; the LFO pages' hint depends on the mode. */
juce::String getPageHint (int source);
juce::String getLfoHint (bool breakpointMode);

/** Attack, decay, sustain, release, the three curves and (mod envelopes) loop, start, end of an
    envelope source (4-6); -1 for the loop of the amp envelope. */
struct EnvelopeParameters
{
    int attack, decay, sustain, release, attackCurve, decayCurve, releaseCurve, loop, loopStart, loopEnd;
};
EnvelopeParameters getEnvelopeParameters (int source) noexcept;
