#pragma once

#include "engine/sounddata/StepTable.h"

#include <JuceHeader.h>

#include <functional>
#include <utility>
#include <vector>

/** What one tool button writes, in order: the parameters (each through the workshop edit), then the
    table when writesTable is set. */
struct ModulationToolWrites
{
    std::vector<std::pair<int, float>> parameters; // {parameter index, plain value}
    bool writesTable = false;
    vorn::StepTable table {};
};

/** The writes of tool 0-5 on the page of source: envelope pages set their three curves to 0 (every
    tool); LFO pages transform all 32 values (invert, reverse, smooth, curve -, curve +, reset sine);
    the sequencer transforms its first n = seqSteps values (invert, reverse, shift <, shift >,
    randomize, clear), and reverse and the shifts move the first n gates, probabilities and ties with
    them. valueOf reads a parameter's current value; random draws from [0, 1). */
ModulationToolWrites planModulationTool (int source, int tool, const vorn::StepTable& current,
                                         const std::function<float (int)>& valueOf, const std::function<double()>& random);

/** The sequencer's step count from the seqSteps value: truncated and limited to 1..32. */
int sequencerStepCount (float seqStepsValue) noexcept;
