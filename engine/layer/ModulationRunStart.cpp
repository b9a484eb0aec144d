/*
 * Decides whether one layer may reuse the modulation another has just worked out, by checking that
 * both would compute the same bits. The source layer snapshots its voices and clocks before its
 * run moves them, and a later layer compares its own, still unmoved state with that snapshot.
 * Inputs that a run does not change are compared directly between the two layers. Even +0 against
 * -0 in a smoothed value refuses the reuse.
 */
#include "engine/layer/ModulationRunStart.h"

#include "engine/layer/EngineLayer.h"
#include "engine/dsp/SameBits.h"
#include "engine/layer/UnisonLayers.h"

namespace vorn
{

namespace
{
// An envelope record field by field (its padding is no part of it).
bool sameEnvelope (const EnvelopeState& a, const EnvelopeState& b) noexcept
{
    return sameBits (a.level, b.level) && sameBits (a.releaseStep, b.releaseStep) && sameBits (a.output, b.output)
        && sameBits (a.releaseStartLevel, b.releaseStartLevel) && sameBits (a.releaseStartOutput, b.releaseStartOutput)
        && a.stage == b.stage && sameBits (a.loopClock, b.loopClock) && sameBits (a.displayPosition, b.displayPosition)
        && a.looping == b.looping;
}

// Gathers one verdict over many field pairs, so it must be passed by reference: a copy would lose
// the result. Once alike is false it stays false. Envelopes pick the non-template overload, which
// keeps their padding out.
struct FieldsAlike
{
    bool alike = true;

    void operator() (const EnvelopeState& a, const EnvelopeState& b) noexcept { alike = alike && sameEnvelope (a, b); }

    template <typename T>
    void operator() (const T& a, const T& b) noexcept
    {
        alike = alike && sameBits (a, b);
    }
};

bool sameContour (const Breakpoints& a, const Breakpoints& b) noexcept
{
    // The points are compared without regard to count, so a difference in unused places can only
    // refuse sharing.
    return a.enabled == b.enabled && a.count == b.count && sameBits (a.points, b.points);
}

// The smoothed values alike but for the detuned semitones, which no modulation source reads.
bool sameValuesButSemitones (const float* a, const float* b) noexcept
{
    // The loop below compares the gaps between skipped parameters, so they must ascend: otherwise
    // skipped - from could go negative and become a huge size.
    static_assert (unisonDetunedParameters[0] < unisonDetunedParameters[1] && unisonDetunedParameters[1] < unisonDetunedParameters[2]
                   && unisonDetunedParameters[2] < unisonDetunedParameters[3] && unisonDetunedParameters[3] < unisonDetunedParameters[4]
                   && unisonDetunedParameters[4] < unisonDetunedParameters[5]);
    int from = 0;
    for (const int skipped : unisonDetunedParameters)
    {
        // If the first two skipped were 3 and 7, this would compare 0 to 2, then 4 to 6.
        // Neighbours give a size of 0, which compares equal.
        if (std::memcmp (a + from, b + from, sizeof (float) * (size_t) (skipped - from)) != 0)
            return false;
        from = skipped + 1;
    }
    return std::memcmp (a + from, b + from, sizeof (float) * (size_t) (parameterCount - from)) == 0;
}
} // namespace

void recordModulationRunStart (EngineLayer& layer) noexcept
{
    auto& start = layer.modulationStart;
    for (int v = 0; v < EngineLayer::numVoices; ++v)
    {
        const auto& voice = layer.voices[(size_t) v];
        auto& kept = start.voices[(size_t) v];
        // The snapshot goes first, as the lambda writes its first argument.
        forEachModulationField (kept, voice, [] (auto& to, const auto& from) { to = from; });
        kept.note = voice.note;
        kept.channel = voice.channel;
        kept.velocity = voice.velocity;
    }
    start.lfoClockPositions = layer.lfoClockPositions;
    start.freeSequencePosition = layer.freeSequencePosition;
    start.ppqPosition = layer.ppqPosition;
}

bool modulationStartsAlike (const EngineLayer& layer, const EngineLayer& source, int subCount) noexcept
{
    // The source's voices have already moved through the run, so its snapshot stands in for them.
    const auto& start = source.modulationStart;
    if (! start.valid || start.subCount != subCount)
        return false;

    // What the run starts from: the voices' state and the shared clocks.
    FieldsAlike fields;
    for (int v = 0; v < EngineLayer::numVoices && fields.alike; ++v)
    {
        const auto& voice = layer.voices[(size_t) v];
        const auto& kept = start.voices[(size_t) v];
        forEachModulationField (voice, kept, fields);
        fields (voice.note, kept.note);
        fields (voice.channel, kept.channel);
        fields (voice.velocity, kept.velocity);
    }
    if (! fields.alike || ! sameBits (layer.lfoClockPositions, start.lfoClockPositions)
        || ! sameBits (layer.freeSequencePosition, start.freeSequencePosition) || ! sameBits (layer.ppqPosition, start.ppqPosition))
        return false;

    // What it reads, which a run leaves as it is.
    for (int k = 0; k < 3; ++k)
        if (! sameContour (layer.contours[(size_t) k], source.contours[(size_t) k]))
            return false;
    // A mismatch in the leading scalars returns before the tables and parameters are compared.
    return sameBits (layer.sampleRate, source.sampleRate) && sameBits (layer.slowCoefficient, source.slowCoefficient)
        && sameBits (layer.hostTempo, source.hostTempo) && layer.ppqValid == source.ppqValid
        && layer.hostPlaying == source.hostPlaying && layer.sequenceRevision == source.sequenceRevision
        && sameBits (layer.lfoTables, source.lfoTables) && sameBits (layer.sequenceTable, source.sequenceTable)
        && sameBits (layer.modWheel, source.modWheel) && sameBits (layer.channelPressure, source.channelPressure)
        && sameValuesButSemitones (layer.currentValues.data(), source.currentValues.data());
}

} // namespace vorn
