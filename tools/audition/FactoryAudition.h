#pragma once

#include "SoundMeasures.h"

#include <optional>
#include <utility>
#include <vector>

class VornProcessor;

namespace vorn::audition
{

/** How a factory entry is auditioned: which notes, held how long, then released. */
struct AuditionPlan
{
    std::vector<int> notes;
    double holdSeconds = 3.0;
    double tailSeconds = 1.0;
};

/** The audition of a category: basses MIDI 40 held 3 s; pads and atmospheres MIDI 48, 55 and 60 held
    4 s; sequences MIDI 48 held for two cycles of the loaded sequence (at the default 120 BPM); the
    others MIDI 60 held 3 s. The tail after the release follows the amplifier release, 0.5-3 s. The
    time scale shortens hold and tail alike (1 is the full audition). */
AuditionPlan auditionPlanFor (const VornProcessor& loaded, const char* category, double timeScale = 1.0);

/** Renders factory entry 0-447 on a fresh processor: 48 kHz, 512-sample blocks, velocity 100, the
    entry's audition plan; the gain, when given, replaces the entry's output level (dB). */
Rendering renderFactoryEntry (int entry, std::optional<float> gainDb = std::nullopt, double timeScale = 1.0);

/** Parameter values (index, plain value) that replace the loaded entry's before it plays: a variant of
    a sound auditioned without rebuilding the library. */
using ParameterValues = std::vector<std::pair<int, float>>;
Rendering renderFactoryEntry (int entry, std::optional<float> gainDb, double timeScale, const ParameterValues& replaced);

/** The entries whose sound and output level are given in full by the design documents, not chosen by
    this project: their median loudness is the target of every calibrated level. */
const std::vector<int>& referenceEntries();

/** The calibration's loudness target: the median loudness of the reference entries (LUFS). */
double loudnessTarget (const std::vector<double>& referenceLoudness);

} // namespace vorn::audition
