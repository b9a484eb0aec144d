/*
 * Completes the end of the factory library in place. It gives the twelve records at 350 to 361 new
 * contours and shared performance routes, then builds 24 more from a table of banks, contour
 * shapes and parameter overrides and appends them. A last pass writes output levels over all 36.
 * Two numberings run side by side: library indexes, and entry numbers six higher, which select
 * names and categories.
 */
#include "library/FactoryLibrary.h"
#include "library/FactoryContours.h"

#include <JuceHeader.h>

namespace vorn
{

namespace
{
using namespace param;

constexpr int firstInteractionIndex = 350;
// An entry number, not a library index: entry 368 is the record at index 362, just as entry 356 is
// the one at 350.
constexpr int firstMotionEntry = 368;

// One motion sound: banks, contour shape and override list (empty for the six positions that the
// revision pass replaces; those records only need to be valid).
struct MotionDefinition
{
    // shape goes to makeMotionContour; the table uses 0 to 5, the same range that k % 6 yields for
    // the interaction records.
    int bankA, bankB, shape;
    std::vector<ParamOverride> overrides;
};

// Row order is part of the data: row d takes its name from entry 368 + d and its level from
// motionLevels[12 + d]. Row 17, for example, is entry 385 at library index 379. Inserting or
// moving a row shifts the names and levels of those after it.
std::vector<MotionDefinition> motionDefinitions()
{
    return {
        { 0, 0, 0, { { aScan, 0.28f }, { aBend, 0.3f }, { aPD, 0.22f }, { sub, 0.18f }, { sustain, 0.8f }, { lfo1Clock, 4.0f }, { depth1, 0.28f }, { dst2, 1.0f }, { depth2, 0.14f }, { modDecay, 0.21f } } },
        { 7, 0, 1, { { aScan, 0.35f }, { aFold, 0.4f }, { sub, 0.2f }, { lfo1Clock, 3.0f }, { depth1, 0.2f }, { aLevel, 0.58f }, { sustain, 0.85f } } },
        { 10, 0, 3, { { aScan, 0.4f }, { aBend, -0.25f }, { sub, 0.14f }, { lfo1Clock, 2.0f }, { depth1, 0.22f }, { env1Loop, 1.0f }, { modAttack, 0.3f }, { modDecay, 0.6f }, { depth2, 0.14f }, { dst2, 4.0f } } },
        { 0, 0, 4, {} },
        { 11, 0, 2, { { aScan, 0.28f }, { pm, 0.32f }, { bTune, 12.0f }, { aFold, 0.6f }, { lfo1Clock, 4.0f }, { depth1, 0.23f }, { dst2, 12.0f }, { depth2, 0.12f }, { modDecay, 0.12f }, { sub, 0.12f } } },
        { 4, 0, 0, {} },
        { 6, 0, 4, { { aScan, 0.42f }, { fm, 0.45f }, { bTune, 12.0f }, { lfo1Clock, 3.0f }, { depth1, 0.36f }, { aPD, 0.2f }, { sub, 0.1f }, { dst2, 13.0f }, { depth2, 0.08f } } },
        { 9, 0, 2, {} },
        { 0, 0, 3, {} },
        { 7, 0, 2, {} },
        { 3, 0, 4, { { aScan, 0.4f }, { pm, 0.22f }, { bTune, 19.0f }, { lfoRate, 0.37f }, { depth1, 0.27f }, { attack, 0.01f }, { release, 0.35f }, { sustain, 0.75f } } },
        { 8, 0, 5, { { aScan, 0.3f }, { lfo1Clock, 2.0f }, { depth1, 0.3f }, { aFold, 0.2f }, { dst2, 4.0f }, { depth2, 0.09f }, { modDecay, 0.26f }, { release, 0.18f } } },
        // The repeated dst2 is intended: the later pair (12) wins.
        { 3, 0, 4, { { aScan, 0.18f }, { pm, 0.12f }, { bTune, 12.0f }, { decay, 0.32f }, { dst2, 4.0f }, { release, 0.2f }, { lfoRate, 0.31f }, { depth1, 0.12f }, { dst2, 12.0f }, { depth2, 0.14f }, { modDecay, 0.09f } } },
        { 9, 0, 2, { { aScan, 0.24f }, { aFold, 0.5f }, { aBend, 0.2f }, { decay, 0.23f }, { sustain, 0.08f }, { release, 0.12f }, { depth1, 0.1f }, { lfo1Clock, 4.0f }, { dst2, 4.0f }, { depth2, 0.14f }, { modDecay, 0.08f } } },
        { 11, 2, 0, { { aScan, 0.22f }, { fm, 0.65f }, { bTune, 7.0f }, { decay, 0.6f }, { sustain, 0.08f }, { release, 0.3f }, { depth1, 0.12f }, { lfoRate, 0.27f }, { dst2, 13.0f }, { depth2, 0.12f }, { modDecay, 0.16f } } },
        // The repeated decay is intended: the later pair (0.6) wins.
        { 4, 0, 3, { { aScan, 0.1f }, { attack, 0.009f }, { decay, 0.42f }, { decay, 0.6f }, { release, 0.18f }, { sub, 0.08f }, { depth1, 0.08f }, { lfoRate, 0.15f }, { dst2, 13.0f }, { depth2, 0.2f }, { modDecay, 0.11f } } },
        { 12, 3, 0, { { aScan, 0.3f }, { bScan, 0.2f }, { bLevel, 0.18f }, { attack, 0.8f }, { decay, 1.2f }, { sustain, 0.85f }, { release, 1.6f }, { depth1, 0.22f }, { lfoRate, 0.09f }, { unisonVoices, 1.0f }, { unisonDetune, 7.0f }, { unisonSpread, 0.7f } } },
        { 5, 0, 3, {} },
        { 6, 10, 4, { { aScan, 0.25f }, { bScan, 0.35f }, { bLevel, 0.14f }, { bTune, 12.0f }, { attack, 0.65f }, { sustain, 0.8f }, { release, 1.4f }, { depth1, 0.2f }, { lfoRate, 0.11f }, { pm, 0.08f } } },
        { 15, 0, 4, { { aScan, 0.42f }, { attack, 0.45f }, { sustain, 0.9f }, { release, 1.8f }, { depth1, 0.25f }, { lfoRate, 0.13f }, { unisonVoices, 1.0f }, { unisonDetune, 11.0f }, { unisonSpread, 0.6f }, { aPD, -0.15f } } },
        { 8, 0, 5, { { aScan, 0.38f }, { lfo1Clock, 2.0f }, { depth1, 0.35f }, { aFold, 0.3f }, { sustain, 0.85f }, { src2, 1.0f }, { dst2, 17.0f }, { depth2, 0.28f }, { aLevel, 0.48f } } },
        { 7, 0, 1, { { aScan, 0.28f }, { lfo1Clock, 3.0f }, { depth1, 0.26f }, { src2, 1.0f }, { dst2, 4.0f }, { depth2, 0.17f }, { aFold, 1.1f }, { env1Loop, 1.0f }, { modAttack, 0.08f }, { modDecay, 0.28f }, { src3, 2.0f }, { dst3, 1.0f }, { depth3, 0.12f }, { sub, 0.12f } } },
        { 12, 0, 2, { { aScan, 0.4f }, { lfo1Clock, 2.0f }, { depth1, 0.3f }, { src2, 1.0f }, { dst2, 17.0f }, { depth2, 0.22f }, { aLevel, 0.5f }, { attack, 0.08f }, { release, 0.5f }, { pm, 0.15f }, { bTune, 12.0f } } },
        { 13, 0, 1, { { aScan, 0.3f }, { lfo1Clock, 4.0f }, { depth1, 0.2f }, { env1Loop, 1.0f }, { modAttack, 0.16f }, { modDecay, 0.34f }, { dst2, 4.0f }, { depth2, 0.18f }, { aFold, 0.35f }, { sub, 0.1f } } },
    };
}

// Output levels of entries 356-391 (records 350-385), in entry order.
constexpr std::array<float, 36> motionLevels {
    -16.0833f, -16.6081f, -15.1803f, -15.0051f, -14.0571f, -16.1877f, -15.5566f, -16.2496f, -15.6841f,
    -16.0957f, -15.3476f, -16.3955f, -17.4095f, -13.1762f, -16.4193f, -18.7206f, -15.931f, -16.996f,
    -15.3981f, -16.6152f, -16.6958f, -13.2032f, -16.8638f, -18.2167f, -16.2841f, -14.6527f, -15.9244f,
    -16.2787f, -16.4055f, -17.6188f, -16.1145f, -15.1034f, -14.7909f, -16.7254f, -14.1161f, -17.2346f
};

// Overwrites route slots 9 to 12 completely and leaves the lower slots alone, so a record's own
// routes there survive. In a motion record it must run after the parameter array is assigned,
// which would wipe these values.
void setPerformanceRoutes (FactoryPreset& record)
{
    auto& p = record.params;
    p[src9] = 11.0f;  p[dst9] = 0.0f;   p[depth9] = 0.2f;
    p[src10] = 12.0f; p[dst10] = 4.0f;  p[depth10] = 0.13f;
    p[src11] = 9.0f;  p[dst11] = 12.0f; p[depth11] = 0.08f;
    p[src12] = 10.0f; p[dst12] = 1.0f;  p[depth12] = 0.12f;
}
} // namespace

void addMotionPresets (FactoryLibrary& library)
{
    // The count must be exactly 362: indexes 350 to 361 are edited below, and the appended records
    // have to land at 362 to 385, where the level pass expects them. With fewer records, release
    // builds leave the library untouched.
    jassert (library.size() == 362);
    if (library.size() < 362)
        return;

    // The twelve interaction records, rewired for contour-driven modulation.
    for (int k = 0; k < 12; ++k)
    {
        auto& record = library[(size_t) (firstInteractionIndex + k)];
        record.contours[0] = makeMotionContour (k % 6);
        // The offset of 3 keeps the two contours of a record different: k = 4 gives shapes 4 and
        // 1. Records k and k + 6 share the same pair.
        record.contours[1] = makeMotionContour ((k + 3) % 6);
        setPerformanceRoutes (record);
        if (k >= 4 && k <= 7)
        {
            // These are records 354 to 357, entries 360 to 363. The other eight keep whatever
            // envelope 2 settings they came with.
            auto& p = record.params;
            p[env2Loop] = 1.0f; p[env2LoopStart] = 0.12f; p[env2LoopEnd] = 0.88f;
            p[mod2Attack] = 0.17f; p[mod2Decay] = 0.43f; p[mod2Sustain] = 0.25f;
        }
        record.description = "Refreshed interaction: editable LFO 1/2 contours. Macro 1 scans A; Macro 2 adds fold; wheel adds phase modulation; pressure bends A. Metal voices also loop Env 2. Hold a low note.";
    }

    // The 24 motion records, each with an editable LFO 1 contour.
    const auto definitions = motionDefinitions();
    // The level table has 36 values, 12 for the interaction records and 24 for these, so the row
    // count has to match.
    jassert (definitions.size() == 24);
    FactoryPreset record;
    for (int d = 0; d < (int) definitions.size(); ++d)
    {
        const auto& definition = definitions[(size_t) d];
        // Serves only to look up the tags; the record itself goes to index 362 + d.
        const int entry = firstMotionEntry + d;

        // The same object is reused for each row, so it starts fresh; otherwise a field not set
        // below would carry over from the previous sound.
        record = FactoryPreset {};
        record.category = factoryPresetTags[(size_t) entry].category;
        record.name = factoryPresetTags[(size_t) entry].name;
        record.bankA = definition.bankA;
        record.bankB = definition.bankB;
        record.lfo1Shape = 0;
        record.lfo2Shape = record.lfo3Shape = -1;
        record.contours[0] = makeMotionContour (definition.shape);
        // Replaces the whole parameter array, so everything written into params individually has
        // to come after this line.
        record.params = makeParamValues (definition.overrides);
        setPerformanceRoutes (record);
        // Set on every motion record, whether or not its row turns env1Loop on. Loop points given
        // in a row would be overwritten here.
        record.params[(size_t) env1LoopStart] = 0.1f;
        record.params[(size_t) env1LoopEnd] = 0.9f;
        record.description = "Editable LFO 1 motion. Macro 1: table scan. Macro 2: fold. Wheel: phase modulation. Pressure: bend. Pads bloom on held chords; plucks suit short notes; rhythmic sounds follow host tempo.";
        // Appends a copy whose gain is not final yet: the last loop sets it by library index, so
        // the first motion sound, at 362, gets motionLevels[12], -17.4095. A gain given in a row
        // would be replaced.
        library.push_back (record);
    }

    // Levels of all 36 records.
    for (int k = 0; k < (int) motionLevels.size() && firstInteractionIndex + k < (int) library.size(); ++k)
        library[(size_t) (firstInteractionIndex + k)].params[(size_t) gain] = motionLevels[(size_t) k];
}

} // namespace vorn
