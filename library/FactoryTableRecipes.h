#pragma once

#include "library/FactoryTableRecord.h"

namespace vorn
{

/** Designs table record r for factory entry 86-301 from its family's recipe and the words of its name:
    oscillators, envelopes, LFO rates and clocks, voice mode, sequencer settings, the family's
    modulation routes and the four performance routes (mod wheel, pressure, Macro 1, Macro 2), the
    drawn LFO tables and, for the sequence families, the sequence. Parameters 94-342 and the texts are
    left to the caller; the output level is the calibrated one. The positions that the revision pass
    replaces get a minimal record of their family. */
void designTableRecord (FactoryTableRecord& r, int entry);

} // namespace vorn
