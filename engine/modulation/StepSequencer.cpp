#include "engine/modulation/StepSequencer.h"

#include "engine/dsp/PhaseWrap.h"
#include "engine/dsp/SubSampling.h"
#include "engine/modulation/ClockDivisions.h"
#include "engine/parameters/ParameterCode.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/modulation/SequenceStepIndex.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vorn
{

SequencerSettings makeSequencerSettings (const float* smoothedValues, const float* sequenceTable,
                                         std::int64_t sequenceRevision, double hostTempo, double sampleRate) noexcept
{
    SequencerSettings s;
    s.steps = parameterCode (smoothedValues[param::seqSteps], 1, 32);
    s.swing = smoothedValues[param::seqSwing];
    s.direction = parameterCode (smoothedValues[param::seqDirection], 0, 3);
    s.transport = smoothedValues[param::seqMode] > 0.5f;
    s.stepBeats = stepRateBeats (parameterCode (smoothedValues[param::seqClock], 0, 8));
    s.stepsPerSubSample = hostTempo / (s.stepBeats * 60.0 * subSampleRateOf (sampleRate));

    const float smoothTime = smoothedValues[param::seqSmooth];
    s.smoothing = smoothTime > 0.0f;
    if (s.smoothing)
        s.smoothCoefficient = (float) (1.0 - std::exp (-1.0 / ((double) smoothTime * subSampleRateOf (sampleRate))));

    s.gates = smoothedValues + param::seqGate1;
    s.chances = smoothedValues + param::seqChance1;
    s.ties = smoothedValues + param::seqTie1;
    s.values = sequenceTable;
    s.revision = sequenceRevision;
    return s;
}

bool sequencerStepFires (float chance, std::int64_t groupStart) noexcept
{
    if (chance >= 1.0f)
        return true;
    if (chance <= 0.0f)
        return false;
    const auto hash = splitMix64 ((std::uint64_t) groupStart + 0x12345678ull);
    const double u = (double) (std::uint32_t) (hash >> 32) * (1.0 / 4294967296.0);
    return (double) chance > u;
}

void stepSequencerDetail::enterStep (const SequencerSettings& s, std::int64_t stepCounter, int idx,
                                     const SequencerVoiceState& voice) noexcept
{
    const int n = s.steps;
    const int dir = s.direction;
    const std::int64_t period = (dir == (int) SequenceDirection::pingPong && n > 1) ? 2 * n - 2 : n;
    const std::int64_t cycleStart = floorDivide (stepCounter, period) * period;

    // Walk back to the first step of the tied group, not past the start of this cycle.
    std::int64_t start = stepCounter;
    int g = idx;
    while (start > cycleStart)
    {
        const int j = sequenceStepIndex (start - 1, n, dir);
        if (s.ties[j] < 0.5f)
            break;
        start -= 1;
        g = j;
    }

    voice.tieContinues = start != stepCounter;
    voice.groupStep = g;
    voice.stepFires = sequencerStepFires (s.chances[g], start);
    voice.lastStepCounter = stepCounter;
    voice.lastSequenceRevision = s.revision;
}

namespace
{
// One sub-sample of the sequencer; without withReading only the value (and the state) is worked out:
// the fraction only where the gate needs it, the display position not at all.
template <bool withReading>
SequencerReading stepSequencer (const SequencerSettings& s, double sharedPosition, const SequencerVoiceState& voice) noexcept
{
    using namespace stepSequencerDetail;
    const auto place = stepPlaceAt (s, s.transport ? sharedPosition : voice.position);
    const double pos = place.pos;
    const int n = s.steps;
    const double r = place.r;
    const double longStep = place.longStep;
    const bool second = place.second;
    const std::int64_t stepCounter = place.counter;
    const auto fraction = [&] { return second ? (r - longStep) / (2.0 - longStep) : r / longStep; };

    const int idx = stepIndexAt (s, pos, stepCounter);

    if (stepCounter != voice.lastStepCounter || s.revision != voice.lastSequenceRevision || ! voice.started)
        enterStep (s, stepCounter, idx, voice);

    SequencerReading reading;
    if constexpr (withReading)
        reading.fraction = fraction();

    const bool held = voice.tieContinues || s.ties[idx] > 0.5f;
    const float gate = s.gates[idx];
    float value = 0.0f;
    if (voice.stepFires && (held || gate >= 1.0f || (double) gate > (withReading ? reading.fraction : fraction())))
        value = s.values[voice.tieContinues ? ((unsigned) voice.groupStep % 32u) : (unsigned) idx];

    if (voice.started && s.smoothing)
        value = voice.output + (value - voice.output) * s.smoothCoefficient;

    voice.output = value;
    voice.started = true;
    voice.position += s.stepsPerSubSample;

    reading.value = value;
    if constexpr (withReading)
    {
        reading.stepIndex = idx;
        reading.stepCounter = stepCounter;
        reading.displayPosition = (float) ((idx + reading.fraction) / n);
    }
    return reading;
}
} // namespace

SequencerReading renderSequencer (const SequencerSettings& s, double sharedPosition, const SequencerVoiceState& voice) noexcept
{
    return stepSequencer<true> (s, sharedPosition, voice);
}

float renderSequencerValue (const SequencerSettings& s, double sharedPosition, const SequencerVoiceState& voice) noexcept
{
    return stepSequencer<false> (s, sharedPosition, voice).value;
}

namespace
{
// The step that each of count additions of step to position adds once rounded, where it is the same
// for all: position positive and normal, every sum below the next power of two, step neither below
// the spacing of the doubles there nor halfway between two multiples of it. 0 where it is not.
double steadyRoundedStep (double position, double step, int count) noexcept
{
    std::uint64_t bits;
    std::memcpy (&bits, &position, sizeof bits);
    const int exponent = (int) (bits >> 52); // the biased exponent; the sign bit makes it 2048 or more
    if (! (exponent > 53 && exponent < 2046 && step > 0.0))
        return 0.0;

    // position lies in [2^e, 2^(e + 1)), where the doubles are spaced by 2^(e - 52).
    const auto powerOfTwo = [] (int biased)
    {
        const std::uint64_t b = (std::uint64_t) biased << 52;
        double x;
        std::memcpy (&x, &b, sizeof x);
        return x;
    };
    const double spacing = powerOfTwo (exponent - 52);
    const double top = powerOfTwo (exponent + 1);
    const double rounded = (position + step) - position; // exact while the sum stays below top
    const double end = position + (double) count * rounded;
    return step >= spacing && std::abs (step - rounded) * 2.0 != spacing && end < top ? rounded : 0.0;
}

// What places a position among the steps, in values that never fall while the position grows: the
// step counter and, for the forward walk without swing (whose step is worked out from the position
// within the cycle), the cycle and the step within it as stepIndexAt computes it. Two positions with
// the same key play the same step, and so does every position between them.
struct StepKey
{
    std::int64_t counter;
    double cycle;
    double stepInCycle;

    bool operator== (const StepKey& o) const noexcept
    {
        return counter == o.counter && cycle == o.cycle && stepInCycle == o.stepInCycle;
    }
};

StepKey stepKeyAt (const SequencerSettings& s, double position) noexcept
{
    using namespace stepSequencerDetail;
    const auto place = stepPlaceAt (s, position);
    if (! (s.direction == 0 && s.swing == 0.0f))
        return { place.counter, 0.0, 0.0 };
    const int n = s.steps;
    const double q = place.pos / n;
    return { place.counter, std::floor (q), std::floor (wrapPhase (q) * n) };
}

// renderSequencerRun over at most runChunk calls.
constexpr int runChunk = 64;

float renderSequencerChunk (const SequencerSettings& s, const double* sharedPositions, int count,
                            const SequencerVoiceState& voice, float* values, std::int32_t* stepIndices, int stride) noexcept
{
    using namespace stepSequencerDetail;
    constexpr int chunk = runChunk;
    // The positions read, and the voice's own position after each call (the same additions, in one
    // go where each adds the same).
    double positions[chunk];
    double own = voice.position;
    if (s.transport)
    {
        std::copy (sharedPositions, sharedPositions + count, positions);
        own = advancePositionBy (own, s.stepsPerSubSample, count);
    }
    else if (const double rounded = steadyRoundedStep (own, s.stepsPerSubSample, count); rounded > 0.0)
    {
        for (int i = 0; i < count; ++i)
            positions[i] = own + (double) i * rounded;
        own += (double) count * rounded;
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            positions[i] = own;
            own += s.stepsPerSubSample;
        }
    }
    bool grows = true;
    for (int i = 1; i < count; ++i)
        grows = grows && positions[i - 1] <= positions[i];

    if (! grows)
    {
        SequencerReading reading;
        for (int i = 0; i < count; ++i)
        {
            reading = renderSequencer (s, sharedPositions[i], voice);
            values[(std::ptrdiff_t) i * stride] = reading.value;
            stepIndices[(std::ptrdiff_t) i * stride] = reading.stepIndex;
        }
        return reading.displayPosition;
    }

    // Stretch by stretch of one step: its end found by halving (the keys never fall), the step entered
    // at its start, then only the gate and smoothing per sub-sample.
    float output = voice.output;
    bool started = voice.started;
    double lastFraction = 0.0;
    int lastStep = 0;
    for (int a = 0; a < count;)
    {
        const StepKey key = stepKeyAt (s, positions[a]);
        int b = count - 1;
        if (! (stepKeyAt (s, positions[b]) == key))
        {
            int lo = a, hi = b; // key holds at lo, not at hi
            while (hi - lo > 1)
            {
                const int mid = (lo + hi) / 2;
                (stepKeyAt (s, positions[mid]) == key ? lo : hi) = mid;
            }
            b = lo;
        }

        const auto place = stepPlaceAt (s, positions[a]);
        const int idx = stepIndexAt (s, place.pos, place.counter);
        if (place.counter != voice.lastStepCounter || s.revision != voice.lastSequenceRevision || ! started)
            enterStep (s, place.counter, idx, voice);

        const double pairStart = 2.0 * std::floor (place.pos * 0.5); // as stepPlaceAt subtracts it
        const double longStep = place.longStep;
        const bool second = place.second;
        const auto fractionAt = [&] (int i)
        {
            const double r = std::clamp (positions[i], -positionLimit, positionLimit) - pairStart;
            return second ? (r - longStep) / (2.0 - longStep) : r / longStep;
        };

        const bool held = voice.tieContinues || s.ties[idx] > 0.5f;
        const float gate = s.gates[idx];
        const float stepValue = s.values[voice.tieContinues ? ((unsigned) voice.groupStep % 32u) : (unsigned) idx];
        const bool gated = voice.stepFires && ! (held || gate >= 1.0f); // the gate decides sub-sample by sub-sample
        const float fixedValue = voice.stepFires ? stepValue : 0.0f;
        for (int i = a; i <= b; ++i)
        {
            float value = gated ? ((double) gate > fractionAt (i) ? stepValue : 0.0f) : fixedValue;
            if (started && s.smoothing)
                value = output + (value - output) * s.smoothCoefficient;
            output = value;
            started = true;
            values[(std::ptrdiff_t) i * stride] = value;
            stepIndices[(std::ptrdiff_t) i * stride] = idx;
        }
        lastFraction = fractionAt (b);
        lastStep = idx;
        a = b + 1;
    }

    voice.output = output;
    voice.started = true;
    voice.position = own;
    return (float) ((lastStep + lastFraction) / s.steps);
}
} // namespace

float renderSequencerRun (const SequencerSettings& s, const double* sharedPositions, int count,
                          const SequencerVoiceState& voice, float* values, std::int32_t* stepIndices, int stride) noexcept
{
    float display = 0.0f;
    for (int start = 0; start < count; start += runChunk)
    {
        const std::ptrdiff_t at = (std::ptrdiff_t) start * stride;
        display = renderSequencerChunk (s, sharedPositions + start, std::min (runChunk, count - start), voice,
                                        values + at, stepIndices + at, stride);
    }
    return display;
}

double advancePositionBy (double position, double step, int count) noexcept
{
    if (count <= 0)
        return position;
    if (const double rounded = steadyRoundedStep (position, step, count); rounded > 0.0)
        return position + (double) count * rounded;

    for (int i = 0; i < count; ++i)
        position += step;
    return position;
}

void advanceSequencerQuietlyBy (const SequencerSettings& s, const double* sharedPositions, int count,
                                const SequencerVoiceState& voice) noexcept
{
    using namespace stepSequencerDetail;
    if (count <= 0)
        return;

    // The own position read by the last call, reached by the same additions the calls make.
    const double position = advancePositionBy (voice.position, s.stepsPerSubSample, count - 1);

    bool grows;
    double first, last;
    if (s.transport)
    {
        grows = true;
        for (int i = 1; i < count; ++i)
            grows = grows && sharedPositions[i - 1] <= sharedPositions[i];
        first = sharedPositions[0];
        last = sharedPositions[count - 1];
    }
    else
    {
        grows = s.stepsPerSubSample >= 0.0;
        first = voice.position;
        last = position;
    }

    if (grows && first <= last && voice.started && s.revision == voice.lastSequenceRevision
        && stepPlaceAt (s, first).counter == voice.lastStepCounter && stepPlaceAt (s, last).counter == voice.lastStepCounter)
    {
        voice.position = position + s.stepsPerSubSample;
        return;
    }

    for (int i = 0; i < count; ++i)
        advanceSequencerQuietly (s, sharedPositions[i], voice);
}

} // namespace vorn
