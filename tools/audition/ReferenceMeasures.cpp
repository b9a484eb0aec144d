/*
 * Checks fresh measurements against recorded ones and generates the C++ table those records come
 * from. referenceDrift returns an empty text when loudness, peak and centroid are all within
 * tolerance, otherwise a list of what moved. referenceTableHeader writes the same three measures
 * in a row per entry.
 */
#include "ReferenceMeasures.h"

#include "library/FactoryCatalogue.h"

#include <cmath>
#include <cstdio>

namespace vorn::audition
{

namespace
{
// The separator goes in only when an earlier drift is already in the text, so the list has no
// leading comma.
void appendDrift (std::string& text, const char* what, double recorded, double measured)
{
    char part[120];
    std::snprintf (part, sizeof (part), "%s%s %.4f -> %.4f", text.empty() ? "" : ", ", what, recorded, measured);
    text += part;
}
} // namespace

std::string referenceDrift (const SoundMeasures& measured, const ReferenceMeasures& reference)
{
    std::string text;
    // Written as "not within" so that a NaN measure drifts.
    if (! (std::abs (measured.loudness - reference.loudness) <= referenceLoudnessTolerance))
        appendDrift (text, "loudness", reference.loudness, measured.loudness);
    if (! (std::abs (measured.peak - reference.peak) <= referencePeakTolerance))
        appendDrift (text, "peak", reference.peak, measured.peak);
    // The centroid's tolerance is a share of the recorded value, so it widens with frequency,
    // while loudness and peak use fixed ones.
    if (! (std::abs (measured.centroid - reference.centroid) <= referenceCentroidShare * std::abs (reference.centroid)))
        appendDrift (text, "centroid", reference.centroid, measured.centroid);
    return text;
}

std::string referenceTableHeader (const std::vector<SoundMeasures>& measures)
{
    std::string text =
        "#pragma once\n"
        "// What every factory entry's audition measures on the engine this table was recorded from:\n"
        "// entry, loudness (LUFS), peak (dBFS), spectral centroid (Hz). The factory sweep holds every\n"
        "// entry to it. Recorded by\n"
        "//   build/tindrel_factory_audition --reference-table > tests/library/sweep/FactoryReferenceMeasures.h\n"
        "#include \"audition/ReferenceMeasures.h\"\n"
        "\n"
        "namespace vorn::audition\n"
        "{\n"
        "inline constexpr ReferenceMeasures factoryReferenceMeasures[] {\n";
    // The position in the vector is written as the entry number, so the measures must start at
    // entry 0 and leave no gaps.
    for (size_t e = 0; e < measures.size(); ++e)
    {
        const auto& m = measures[e];
        char row[200];
        // The name sits in a line comment that the newline ends, so the whole row must fit in 199
        // characters.
        std::snprintf (row, sizeof (row), "    { %d, %.4f, %.4f, %.3f }, // %s\n", (int) e, m.loudness, m.peak, m.centroid,
                       factoryEntryName ((int) e));
        text += row;
    }
    text += "};\n} // namespace vorn::audition\n";
    return text;
}

} // namespace vorn::audition
