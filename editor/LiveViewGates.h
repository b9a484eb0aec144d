#pragma once

#include "editor/RepaintGate.h"
#include "engine/parameters/ParameterTable.h"

#include <array>

class EnvelopeView;
class WaveView;

namespace vorn::page
{

/** What every section's tick compares its live views against: the sound data's revision, a count of
    parameter moves (a warped preview follows any parameter) and the parameter armed for MIDI learn. */
struct TickInputs
{
    double revision = 0.0;
    double parameterMoves = 0.0;
    int learning = -1;
};

/** The parameter values of the last tick and how often they have moved since the editor opened. */
struct ParameterMoves
{
    std::array<float, vorn::parameterCount> lastValues {};
    double count = 0.0;
};

/** A wave view's key: source revision, layer, preview mode, play position and parameter moves. */
using WaveViewGate = RepaintGate<5>;
WaveViewGate::Key waveViewKey (const WaveView& view, const TickInputs& tick);

/** An envelope view's key: its first parameter, its seven shape values and the live level. */
using EnvelopeViewGate = RepaintGate<9>;
EnvelopeViewGate::Key envelopeViewKey (const EnvelopeView& view);

/** Repaints a live view when its key differs from what it last drew, and notes it in the tick's log. */
template <std::size_t N>
void repaintWhenChanged (RepaintGate<N>& gate, const typename RepaintGate<N>::Key& key, juce::Component& view,
                         TickRepaintLog& log)
{
    if (gate.changed (key))
    {
        view.repaint();
        log.note (view);
    }
}

} // namespace vorn::page
