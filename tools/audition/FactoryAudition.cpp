/*
 * Plays a factory entry through its own VornProcessor, faster or slower than real time, and
 * collects the stereo samples with the processor time they cost. Loading comes first, then the
 * replaced parameters, then the gain; only after that does auditionPlanFor pick notes and
 * durations, because it reads sequence length and release back from the loaded processor. The plan
 * then drives a block loop that sends the notes and appends the output. A fixed list of entries
 * and the median of their loudness give the calibration its target.
 */
#include "FactoryAudition.h"

#include "engine/VornProcessor.h"
#include "engine/modulation/ClockDivisions.h"
#include "engine/parameters/ParameterTable.h"
#include "library/FactoryCatalogue.h"

#include <JuceHeader.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>

namespace vorn::audition
{

namespace
{
constexpr double auditionRate = 48000.0;
constexpr int auditionBlock = 512;
constexpr int auditionVelocity = 100;
constexpr double auditionTempo = 120.0; // the processor's tempo when the host gives none

bool startsWith (const char* text, const char* prefix)
{
    // Searching backwards from position 0 can only match at the very start, so the rest of the
    // text is never scanned.
    return std::string (text).rfind (prefix, 0) == 0;
}

// Counts the calling thread's processor time, not wall time, so renderings running in parallel or
// a preempted thread do not inflate the figure.
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

float plainValue (const VornProcessor& p, int index)
{
    return p.rawParameters[(size_t) index]->load();
}
} // namespace

AuditionPlan auditionPlanFor (const VornProcessor& loaded, const char* category, double timeScale)
{
    AuditionPlan plan;
    const std::string c = category;
    if (startsWith (category, "Bass / "))
        plan = { { 40 }, 3.0, 1.0 };
    else if (c == "Pads" || c == "Atmospheres & Textures")
        plan = { { 48, 55, 60 }, 4.0, 1.0 };
    else if (c == "Sequences")
    {
        // The hold covers two cycles: 16 steps of 0.25 beats at 120 BPM last 2 s, so the notes are
        // held 4 s. The limits keep it between 2 and 12 s before scaling.
        const int steps = juce::jlimit (1, 32, (int) plainValue (loaded, param::seqSteps));
        const double beats = stepRateBeats ((int) plainValue (loaded, param::seqClock));
        const double cycle = steps * beats * 60.0 / auditionTempo;
        plan = { { 48 }, juce::jlimit (2.0, 12.0, 2.0 * cycle), 1.0 };
    }
    else
        plan = { { 60 }, 3.0, 1.0 };

    // A release of 0.8 s gives a 1.3 s tail. The time scale is applied after the limits, so at 0.5
    // a tail can be as short as 0.25 s.
    plan.tailSeconds = juce::jlimit (0.5, 3.0, (double) plainValue (loaded, param::release) + 0.5);
    plan.holdSeconds *= timeScale;
    plan.tailSeconds *= timeScale;
    return plan;
}

Rendering renderFactoryEntry (int entry, std::optional<float> gainDb, double timeScale)
{
    return renderFactoryEntry (entry, gainDb, timeScale, {});
}

Rendering renderFactoryEntry (int entry, std::optional<float> gainDb, double timeScale, const ParameterValues& replaced)
{
    auto processor = std::make_unique<VornProcessor>();
    processor->setPlayConfigDetails (0, 2, auditionRate, auditionBlock);
    processor->prepareToPlay (auditionRate, auditionBlock);
    processor->loadFactoryPreset (entry);
    // Values are applied in order, so the last of a repeated index wins. The setter expects a 0 to
    // 1 value, hence the conversion from the plain one. The index is not checked here and must be
    // a valid parameter index.
    for (const auto& [index, value] : replaced)
    {
        auto* parameter = processor->parameterObjects[(size_t) index];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
    // Set last, so that a given gain wins over a replacement of the same parameter.
    if (gainDb.has_value())
    {
        auto* parameter = processor->parameterObjects[(size_t) param::gain];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (*gainDb));
    }

    const char* category = entry >= 0 && entry < factoryEntryCount ? factoryPresetTags[(size_t) entry].category : "";
    const auto plan = auditionPlanFor (*processor, category, timeScale);

    Rendering r;
    r.sampleRate = auditionRate;
    const int holdSamples = (int) std::lround (plan.holdSeconds * auditionRate);
    const int total = holdSamples + (int) std::lround (plan.tailSeconds * auditionRate);
    r.releaseSample = holdSamples;
    r.left.reserve ((size_t) total);
    r.right.reserve ((size_t) total);

    juce::AudioBuffer<float> buffer (2, auditionBlock);
    // The last block is cut to the samples left, so the rendering is exactly total samples long.
    for (int start = 0; start < total; start += auditionBlock)
    {
        const int n = std::min (auditionBlock, total - start);
        juce::MidiBuffer midi;
        for (const int note : plan.notes)
        {
            if (start == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) auditionVelocity), 0);
            // The release falls on its exact sample: a 3 s hold is 144000 samples, which lands in
            // the block starting at 143872, at offset 128.
            if (holdSamples >= start && holdSamples < start + n)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), holdSamples - start);
        }
        buffer.setSize (2, n, false, false, true);
        buffer.clear();
        // Only processBlock is timed; building the MIDI and copying the output stay out of the
        // sum.
        const double cpuStart = threadCpuSeconds();
        processor->processBlock (buffer, midi);
        r.processSeconds += threadCpuSeconds() - cpuStart;
        r.left.insert (r.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
        r.right.insert (r.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + n);
    }
    processor->releaseResources();
    return r;
}

const std::vector<int>& referenceEntries()
{
    // Base rows 6, 11, 21, 54 and 64; "SEQ - Minor Machine"; "ODD - Glass Reed"; "TEXTURE - Wire
    // Pollen"; "UNISON - Wide Twin"; the interaction and motion sounds that keep the motion set's
    // levels; the four revised rows given in full; the three bass rows given in full.
    static const std::vector<int> entries { 6, 11, 21, 24, 54, 64, 83, 112, 225, 255, 345, 354, 361, 362, 363, 364,
                                            368, 369, 370, 372, 374, 377, 378, 379, 384, 386, 387, 388, 389, 390, 391,
                                            392, 408, 418 };
    return entries;
}

double loudnessTarget (const std::vector<double>& referenceLoudness)
{
    auto values = referenceLoudness;
    if (values.empty())
        return -200.0;
    std::sort (values.begin(), values.end());
    // With an even count the two middle values are averaged: -20, -18, -15 and -14 give -16.5.
    const auto n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

} // namespace vorn::audition
