// The factory sound audition: renders factory entries as the audition plays them and prints what it
// measures; writes a WAV and a spectrogram PNG of one entry; calibrates the open output levels.
//
//   tindrel_factory_audition [--short] [entry ...]         measure the entries (all when none given);
//                                                          "render" is seconds of audio per second of
//                                                          the audio callback's processor time
//   tindrel_factory_audition --wav FILE --png FILE entry    also write the rendering and its spectrogram
//   tindrel_factory_audition --calibrate [entry ...]       iterate each open level to the loudness
//                                                          target; prints "{ entry, gain }," lines
//   tindrel_factory_audition --reference-table             print the table of every entry's loudness,
//                                                          peak and centroid that the factory sweep
//                                                          holds the engine to (a C++ header)
//   tindrel_factory_audition --dump FOLDER [entry ...]     write each entry's rendering into FOLDER as
//                                                          raw floats ("NNN.f32": 32-bit, little-endian,
//                                                          left and right interleaved, 48 kHz)
//   tindrel_factory_audition --compare A B [entry ...]     the null residual of each entry's rendering in
//                                                          folder B against folder A (RMS of the
//                                                          difference over the RMS of A's, in dB), then
//                                                          the worst, how many are over -60 dB and the
//                                                          share at or below -80 dB
//   --level NAME                                           renders at that instruction level (baseline,
//                                                          avx2, avx2Fma, avx512; never above what the
//                                                          processor offers)
//   --set ID=VALUE (repeatable)                            plays the entries with that parameter
//                                                          replaced: a variant measured before the
//                                                          library changes
#include "audition/FactoryAudition.h"
#include "audition/NullResidual.h"
#include "audition/RawRendering.h"
#include "audition/ReferenceMeasures.h"
#include "audition/RenderingFiles.h"

#include "library/FactoryCalibratedGains.h"
#include "library/FactoryCatalogue.h"
#include "library/FactoryLibrary.h"
#include "engine/dsp/InstructionLevel.h"
#include "engine/parameters/ParameterTable.h"

#include <JuceHeader.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace vorn;
using namespace vorn::audition;

// Runs work (index) for 0..count-1 on a few threads.
template <typename Work>
void forEachParallel (int count, int jobs, Work&& work)
{
    std::atomic<int> next { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < std::max (1, jobs); ++t)
        threads.emplace_back ([&] { for (int i = next++; i < count; i = next++) work (i); });
    for (auto& t : threads)
        t.join();
}

float libraryGain (int entry)
{
    return entry >= factoryInitEntryCount ? getFactoryLibrary()[(size_t) (entry - factoryInitEntryCount)].params[(size_t) param::gain] : -12.0f;
}

double measureTarget (int jobs, double timeScale)
{
    const auto& refs = referenceEntries();
    std::vector<double> loudness (refs.size());
    forEachParallel ((int) refs.size(), jobs, [&] (int i) { loudness[(size_t) i] = measure (renderFactoryEntry (refs[(size_t) i], std::nullopt, timeScale)).loudness; });
    return loudnessTarget (loudness);
}

int calibrate (const std::vector<int>& entries, int jobs, double timeScale, const ParameterValues& replaced)
{
    const double target = measureTarget (jobs, timeScale);
    std::printf ("// target %.3f LUFS\n", target);
    std::vector<std::string> lines (entries.size());
    forEachParallel ((int) entries.size(), jobs, [&] (int i)
    {
        const int entry = entries[(size_t) i];
        const auto range = calibratedGainRange (entry);
        if (! range.has_value())
        {
            lines[(size_t) i] = "// " + std::to_string (entry) + " has a given level";
            return;
        }
        // Loudness follows the output level one to one until distortion after it bends the curve, so
        // a few corrections settle it.
        float gain = libraryGain (entry);
        double loudness = 0.0;
        for (int step = 0; step < 6; ++step)
        {
            loudness = measure (renderFactoryEntry (entry, gain, timeScale, replaced)).loudness;
            const double error = target - loudness;
            if (std::abs (error) < 0.05)
                break;
            gain = (float) juce::jlimit ((double) range->low, (double) range->high, (double) gain + error);
            if (gain == range->low || gain == range->high)
            {
                loudness = measure (renderFactoryEntry (entry, gain, timeScale, replaced)).loudness;
                break;
            }
        }
        // A level stopped at the end of its range has not met the target even inside the band: the
        // sound's own levels are to move.
        const bool atRangeEnd = std::abs (loudness - target) >= 0.05 && (gain == range->low || gain == range->high);
        char line[200];
        std::snprintf (line, sizeof (line), "{ %d, %.6ff },%s // %s: %.2f LUFS%s", entry, (double) gain,
                       std::abs (loudness - target) > 1.0 ? " OUT OF BAND" : "", factoryEntryName (entry), loudness,
                       atRangeEnd ? " AT THE RANGE'S END" : "");
        lines[(size_t) i] = line;
    });
    for (const auto& line : lines)
        std::printf ("%s\n", line.c_str());
    return 0;
}

int list (const std::vector<int>& entries, int jobs, double timeScale, const ParameterValues& replaced)
{
    std::vector<std::string> lines (entries.size());
    forEachParallel ((int) entries.size(), jobs, [&] (int i)
    {
        const int entry = entries[(size_t) i];
        const auto rendering = renderFactoryEntry (entry, std::nullopt, timeScale, replaced);
        const double seconds = rendering.processSeconds;
        const double audioSeconds = (double) rendering.left.size() / rendering.sampleRate;
        const auto m = measure (rendering);
        char line[340];
        std::snprintf (line, sizeof (line), "%3d  %-30s %-24s gain %8.3f  loud %7.2f  peak %7.2f  centroid %7.0f  attack %5.2f  width %6.3f  drop %6.2f/%6.2f  render %5.2fx%s",
                       entry, factoryEntryName (entry), factoryPresetTags[(size_t) entry].category, (double) libraryGain (entry),
                       m.loudness, m.peak, m.centroid, m.attack, m.width, m.levelDropFirstSecond, m.centroidDropFirstSecond,
                       audioSeconds / std::max (1.0e-9, seconds), m.finite ? "" : "  NOT FINITE");
        lines[(size_t) i] = line;
    });
    for (const auto& line : lines)
        std::printf ("%s\n", line.c_str());
    std::printf ("target %.3f LUFS\n", measureTarget (jobs, timeScale));
    return 0;
}
int referenceTable (int jobs)
{
    std::vector<SoundMeasures> measures ((size_t) factoryEntryCount);
    forEachParallel (factoryEntryCount, jobs, [&] (int e) { measures[(size_t) e] = measure (renderFactoryEntry (e)); });
    std::fputs (referenceTableHeader (measures).c_str(), stdout);
    return 0;
}

juce::File folderArgument (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

int dump (const std::vector<int>& entries, int jobs, double timeScale, const ParameterValues& replaced, const juce::File& folder)
{
    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "could not make the folder %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }
    std::atomic<int> failures { 0 };
    forEachParallel ((int) entries.size(), jobs, [&] (int i)
    {
        const int entry = entries[(size_t) i];
        const auto file = rawRenderingFile (folder, entry);
        if (! writeRawRendering (renderFactoryEntry (entry, std::nullopt, timeScale, replaced), file))
        {
            std::fprintf (stderr, "could not write %s\n", file.getFullPathName().toRawUTF8());
            ++failures;
        }
    });
    return failures == 0 ? 0 : 1;
}

int compare (const std::vector<int>& entries, const juce::File& reference, const juce::File& other)
{
    std::vector<std::pair<int, double>> residuals;
    for (const int entry : entries)
    {
        const auto a = readRawRendering (rawRenderingFile (reference, entry));
        const auto b = readRawRendering (rawRenderingFile (other, entry));
        if (! a.has_value() || ! b.has_value())
        {
            std::fprintf (stderr, "%3d  no readable rendering in %s\n", entry,
                          (a.has_value() ? other : reference).getFullPathName().toRawUTF8());
            return 1;
        }
        const double db = nullResidualDb (*a, *b);
        residuals.emplace_back (entry, db);
        std::printf ("%3d  %-30s %9.2f dB%s\n", entry, factoryEntryName (entry), db,
                     a->size() != b->size() ? "  (lengths differ)" : "");
    }
    const auto s = summariseNullResiduals (residuals);
    std::printf ("worst %d %s: %.2f dB\n", s.worstEntry, factoryEntryName (s.worstEntry), s.worstDb);
    std::printf ("over -60 dB: %d of %d\n", s.aboveMinus60, (int) residuals.size());
    std::printf ("at or below -80 dB: %.1f %%\n", 100.0 * s.shareAtOrBelowMinus80);
    return 0;
}

// A whole number, or nothing when the text is not one.
std::optional<int> parseWhole (const char* text)
{
    const char* end = text + std::strlen (text);
    int value = 0;
    if (const auto [ptr, ec] = std::from_chars (text, end, value); ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// "ID=VALUE": the parameter's index and plain value, or nothing when the text names no parameter or
// holds no number.
std::optional<std::pair<int, float>> parseReplacement (const char* text)
{
    const char* equals = std::strchr (text, '=');
    if (equals == nullptr)
        return std::nullopt;
    const std::string id (text, equals);
    const char* end = text + std::strlen (text);
    float value = 0.0f;
    if (const auto [ptr, ec] = std::from_chars (equals + 1, end, value); ec != std::errc() || ptr != end)
        return std::nullopt;
    for (int i = 0; i < parameterCount; ++i)
        if (id == parameterTable[(size_t) i].id)
            return std::pair<int, float> { i, value };
    return std::nullopt;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    std::vector<int> entries;
    bool calibrateMode = false;
    bool referenceTableMode = false;
    juce::String dumpFolder, compareFolderA, compareFolderB;
    double timeScale = 1.0;
    int jobs = 2;
    juce::String wavPath, pngPath;
    ParameterValues replaced;
    std::optional<vorn::InstructionLevelSetting> level;
    for (int a = 1; a < argc; ++a)
    {
        const std::string arg = argv[a];
        if (arg == "--calibrate") calibrateMode = true;
        else if (arg == "--reference-table") referenceTableMode = true;
        else if (arg == "--dump" && a + 1 < argc) dumpFolder = argv[++a];
        else if (arg == "--compare" && a + 2 < argc)
        {
            compareFolderA = argv[++a];
            compareFolderB = argv[++a];
        }
        else if (arg == "--short") timeScale = 0.5;
        else if (arg == "--jobs" && a + 1 < argc) jobs = parseWhole (argv[++a]).value_or (jobs);
        else if (arg == "--wav" && a + 1 < argc) wavPath = argv[++a];
        else if (arg == "--png" && a + 1 < argc) pngPath = argv[++a];
        else if (arg == "--level" && a + 1 < argc)
        {
            const std::string name = argv[++a];
            bool known = false;
            for (int l = 0; l <= (int) vorn::InstructionLevel::avx512; ++l)
                if (name == vorn::instructionLevelName ((vorn::InstructionLevel) l))
                {
                    level.emplace ((vorn::InstructionLevel) l);
                    known = true;
                }
            if (! known)
            {
                std::fprintf (stderr, "--level takes baseline, avx2, avx2Fma or avx512: %s\n", name.c_str());
                return 1;
            }
        }
        else if (arg == "--set" && a + 1 < argc)
        {
            const auto pair = parseReplacement (argv[++a]);
            if (! pair.has_value())
            {
                std::fprintf (stderr, "--set takes ID=VALUE with a parameter id: %s\n", argv[a]);
                return 1;
            }
            replaced.push_back (*pair);
        }
        else if (const auto entry = parseWhole (argv[a]); entry.has_value() && *entry >= 0 && *entry < factoryEntryCount)
            entries.push_back (*entry);
        else
        {
            std::fprintf (stderr, "not an option or a factory entry (0-%d): %s\n", factoryEntryCount - 1, argv[a]);
            return 1;
        }
    }

    if (entries.empty())
    {
        if (calibrateMode)
            entries = calibratedGainEntries();
        else
            for (int e = 0; e < factoryEntryCount; ++e)
                entries.push_back (e);
    }

    if (referenceTableMode)
        return referenceTable (jobs);
    if (dumpFolder.isNotEmpty())
        return dump (entries, jobs, timeScale, replaced, folderArgument (dumpFolder));
    if (compareFolderA.isNotEmpty())
        return compare (entries, folderArgument (compareFolderA), folderArgument (compareFolderB));

    if (wavPath.isNotEmpty() || pngPath.isNotEmpty())
    {
        const auto rendering = renderFactoryEntry (entries.front(), std::nullopt, timeScale, replaced);
        if (wavPath.isNotEmpty() && ! writeWav (rendering, juce::File::getCurrentWorkingDirectory().getChildFile (wavPath)))
            std::fprintf (stderr, "could not write %s\n", wavPath.toRawUTF8());
        if (pngPath.isNotEmpty() && ! writeSpectrogramPng (rendering, juce::File::getCurrentWorkingDirectory().getChildFile (pngPath)))
            std::fprintf (stderr, "could not write %s\n", pngPath.toRawUTF8());
    }

    return calibrateMode ? calibrate (entries, jobs, timeScale, replaced) : list (entries, jobs, timeScale, replaced);
}
