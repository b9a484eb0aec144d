/*
 * Builds ready-made modulation content from a source and a starter type. A snapshot begins with
 * the table defaults of the source's parameters, then the branch for its kind overwrites chosen
 * settings by position. LFOs get a contour from which their drawing is sampled, the sequencer gets
 * computed step values, and envelopes change settings alone. The name lists follow the same type
 * order, so a name and its content must be changed together.
 */
#include "workshops/StarterLibrary.h"

#include "engine/parameters/ParameterTable.h"
#include "workshops/ContourSampling.h"
#include "workshops/ModulationSources.h"

#include <cmath>
#include <initializer_list>

namespace
{
// Keeps the points in the order given; the list must fit into contour.points.
vorn::Breakpoints makeStarterContour (std::initializer_list<vorn::BreakpointPoint> points)
{
    vorn::Breakpoints contour;
    contour.enabled = true;
    contour.count = (std::int32_t) points.size();
    contour.points = {};
    size_t i = 0;
    for (const auto& point : points)
        contour.points[i++] = point;
    return contour;
}

vorn::Breakpoints makeLfoStarterContour (int type)
{
    // Each LFO shape ends on the value it starts with, here 1 and below -1, so a repeated cycle
    // has no jump at the seam.
    if (type == 2)
        return makeStarterContour ({ { 0.0f, 1.0f, 2.0f }, { 0.25f, -1.0f, 2.0f }, { 0.5f, 0.6f, 2.0f },
                              { 0.75f, -0.6f, 2.0f }, { 1.0f, 1.0f, 0.0f } });
    if (type == 3)
        return makeStarterContour ({ { 0.0f, -1.0f, 0.7f }, { 0.5f, 1.0f, -0.7f }, { 1.0f, -1.0f, 0.0f } });
    return makeStarterContour ({ { 0.0f, -1.0f, 0.0f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, -1.0f, 0.0f } });
}

float sequenceStarterValue (int type, int step)
{
    // One sine cycle spans eight steps: step 2 gives 1 and step 6 gives -1.
    if (type == 1)
        return (float) std::sin ((double) step * juce::MathConstants<double>::pi / 4.0);
    if (type == 2)
        return step % 2 == 0 ? 0.8f : -0.5f;
    // Dividing by 7 makes step 0 give -1 and step 7 exactly 1; step 8 starts the staircase again
    // at -1.
    return 2.0f * ((float) (step % 8) / 7.0f) - 1.0f;
}
} // namespace

juce::StringArray getStarterNames (int source)
{
    if (isLfoSource (source))
        return { "Gentle triangle", "Stepped pulse", "Curved rise" };
    if (source == sequencerSource)
        return { "Eight-step wave", "Alternating pulse", "Rising staircase" };
    if (isModulationSource (source))
        return { "Soft contour", "Short pluck", "Looping swell" };
    return {};
}

ModulationSnapshot makeStarterSnapshot (int source, int type)
{
    ModulationSnapshot s;
    // The order of this list defines what each settings index below refers to, so reordering the
    // parameters means revising those indices.
    for (const auto index : getModulationParameters (source))
        s.settings.push_back (vorn::parameterTable[(size_t) index].defaultValue);

    if (isLfoSource (source))
    {
        s.contour = makeLfoStarterContour (type);
        s.settings[1] = 4.0f; // clock "1/4"
        // Sampling has to follow the contour assignment, or the drawing would not match the
        // contour.
        s.drawing = sampleBreakpoints (s.contour);
    }
    else if (source == sequencerSource)
    {
        s.settings[0] = 8.0f; // seqSteps
        s.settings[1] = 5.0f; // seqClock "1/8 / step"
        // Fills the entries past the eight active steps too, repeating the pattern.
        for (int j = 0; j < ModulationSnapshot::drawingSize; ++j)
            s.drawing[(size_t) j] = sequenceStarterValue (type, j);
    }
    else if (isModulationSource (source))
    {
        const bool pluck = type == 2;
        s.settings[0] = pluck ? 0.002f : 0.25f;
        s.settings[1] = pluck ? 0.15f : 0.5f;
        s.settings[2] = pluck ? 0.1f : 0.6f;
        s.settings[3] = 0.3f;

        // For another envelope source, type 3 ends up with the same values as type 1.
        if (isModEnvelopeSource (source) && type == 3)
        {
            s.settings[7] = 1.0f;
            s.settings[8] = 0.1f;
            s.settings[9] = 0.9f;
        }
    }

    return s;
}
