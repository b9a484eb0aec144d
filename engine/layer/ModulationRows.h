#pragma once

#include <array>
#include <cstdint>

namespace vorn
{

/** The modulation results of a layer's voices over a run, row by row (per voice, per sub-sample), kept
    so that unison layers can take layer 0's envelopes, LFOs and sequencer instead of computing them
    again. A voice has results (and renders) in the run's sub-samples before its end: voices only
    end within a run. Values nothing reads are 0 (the LFOs and sequencer) where their voice renders. */
struct ModulationRows
{
    static constexpr int voices = 8;
    static constexpr int subSamples = 64;

    using Row = std::array<float, subSamples>;
    using Rows = std::array<Row, voices>;

    Rows ampEnvelope {};
    Rows modEnvelope {};
    Rows envelope2 {};
    Rows sequencer {};
    std::array<Rows, 3> lfo {};
    std::array<std::array<std::int32_t, subSamples>, voices> stepIndex {};
    std::array<int, voices> end {};
};

/** The random sources of a layer's voices over a run, per sub-sample and voice (what the routes read). */
struct RandomSourceRows
{
    float hold[ModulationRows::subSamples][ModulationRows::voices];
    float smooth[ModulationRows::subSamples][ModulationRows::voices];
};

} // namespace vorn
