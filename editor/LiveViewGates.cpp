/*
 * Collects the values a live view's picture depends on into a key, so that a repaint gate can tell
 * whether anything moved since the last drawing.
 */
#include "editor/LiveViewGates.h"

#include "editor/EnvelopeView.h"
#include "engine/VornProcessor.h"
#include "workshops/WaveView.h"

namespace vorn::page
{

WaveViewGate::Key waveViewKey (const WaveView& view, const TickInputs& tick)
{
    const int layer = view.layer();
    double live = 0.0;
    // Layer -4 follows the sequencer and layers -1 to -3 read display values 0 to 2. Other layers
    // keep 0, so playback alone does not change their key.
    if (layer == -4)
        live = view.getProcessor().sequencerDisplayValue.load();
    else if (layer < 0 && layer >= -3)
        live = view.getProcessor().lfoDisplayValues[(size_t) (-layer - 1)].load();
    return { tick.revision, (double) layer, view.showsWarped() ? 1.0 : 0.0, live, tick.parameterMoves };
}

EnvelopeViewGate::Key envelopeViewKey (const EnvelopeView& view)
{
    const auto s = view.readShape();
    return { (double) view.getFirstParameter(), s.attack, s.decay, s.sustain, s.release,
             s.attackCurve, s.decayCurve, s.releaseCurve, view.readLevel() };
}

} // namespace vorn::page
