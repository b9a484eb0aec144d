#pragma once

#include "editor/RepaintGate.h"
#include "engine/parameters/ParameterTable.h"

#include <array>

namespace vorn::page
{

/** What the editor's tick last drew of its live views: the three wave views (source revision, layer,
    preview mode, play position and a count of parameter moves, since a warped preview follows any
    parameter) and the two envelope views (their seven parameters, the first parameter and the live
    level). A view is repainted only when its key differs. */
struct LiveViewGates
{
    RepaintGate<5> waveA, waveB, lfoDraw;
    RepaintGate<9> ampEnvelope, modEnvelope;

    /** The parameter values of the last tick and how often they have moved since the editor opened. */
    std::array<float, vorn::parameterCount> lastValues {};
    double parameterMoves = 0.0;
};

} // namespace vorn::page
