#include "library/FactoryLibrary.h"
#include "library/FactoryContours.h"

#include <JuceHeader.h>

#include <cmath>

namespace vorn
{

namespace
{
using namespace param;

struct RevisionRow
{
    int libraryIndex;
    int entry;
    int bankA;
    int bankB;
    float finalGain; // the level table's value for the entry; step 2 writes it
};

constexpr std::array<RevisionRow, 33> revisionRows {{
    { 18, 24, 1, 0, -15.669027f },
    { 19, 25, 3, 0, -7.4442f },
    { 22, 28, 5, 0, -17.07446f },
    { 28, 34, 5, 0, -13.18848f },
    { 35, 41, 0, 3, -11.517333f },
    { 41, 47, 0, 0, -12.98445f },
    { 52, 58, 0, 3, -11.51435f },
    { 106, 112, 7, 0, -10.1165f },
    { 113, 119, 0, 0, -13.805021f },
    { 122, 128, 10, 0, -10.530184f },
    { 139, 145, 0, 0, -13.196434f },
    { 155, 161, 0, 0, -4.465057f },
    { 161, 167, 0, 0, -13.687558f },
    { 199, 205, 0, 0, -10.8301f },
    { 209, 215, 0, 0, -9.998447f },
    { 212, 218, 1, 0, -14.832696f },
    { 219, 225, 0, 0, -10.658f },
    { 246, 252, 3, 0, -11.200223f },
    { 296, 302, 100, 101, -6.4723f },
    { 323, 329, 154, 155, -8.686705f },
    { 324, 330, 156, 157, -14.4227f },
    { 327, 333, 162, 163, -8.663904f },
    { 353, 359, 0, 0, -10.046843f },
    { 354, 360, 11, 0, -6.4923f },
    { 359, 365, 0, 0, -12.2479f },
    { 360, 366, 0, 0, -6.324721f },
    { 361, 367, 3, 0, -10.175126f },
    { 365, 371, 7, 0, -4.6961f },
    { 367, 373, 0, 0, -12.630823f },
    { 369, 375, 1, 0, -15.103377f },
    { 370, 376, 0, 0, -13.207551f },
    { 371, 377, 11, 0, -6.877393f },
    { 379, 385, 0, 0, -9.692764f },
}};

StepTable sineTable()
{
    StepTable t {};
    for (int j = 0; j < 32; ++j)
        t[(size_t) j] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * (double) j / 32.0);
    return t;
}

StepTable triangleTable()
{
    StepTable t {};
    for (int j = 0; j < 32; ++j)
        t[(size_t) j] = j <= 16 ? -1.0f + (float) j / 8.0f : 3.0f - (float) j / 8.0f;
    return t;
}

StepTable fallingRampTable()
{
    StepTable t {};
    for (int j = 0; j < 32; ++j)
        t[(size_t) j] = 1.0f - (float) j / 16.0f;
    return t;
}

StepTable pulseTable()
{
    StepTable t {};
    for (int j = 0; j < 32; ++j)
        t[(size_t) j] = j < 8 ? 1.0f : -1.0f;
    return t;
}

StepTable repeatPattern (std::initializer_list<float> pattern)
{
    StepTable t {};
    const auto* values = pattern.begin();
    const int period = (int) pattern.size();
    for (int j = 0; j < 32; ++j)
        t[(size_t) j] = values[j % period];
    return t;
}

// The decided override lists (ascending parameter order, gain left to step 2).
std::vector<ParamOverride> revisionOverrides (int entry)
{
    switch (entry)
    {
        case 24:
            return { { aScan, 0.12f }, { aLevel, 0.55f }, { bTune, -12.0f }, { bLevel, 0.17f }, { sub, 0.06f }, { attack, 0.12f },
                     { decay, 0.6f }, { sustain, 0.7f }, { release, 0.22f }, { lfoRate, 0.19f }, { dst1, 5.0f }, { depth1, 0.19f },
                     { dst2, 0.0f }, { depth2, 0.2f }, { src5, 11.0f }, { dst5, 4.0f }, { depth5, 0.12f }, { src6, 12.0f },
                     { dst6, 18.0f }, { depth6, 0.25f } };
        case 112:
            return { { aScan, 0.15f }, { aLevel, 0.4f }, { sub, 0.14f }, { attack, 0.004f }, { decay, 0.3f }, { release, 0.09f },
                     { dst1, 17.0f }, { depth1, 0.35f }, { src2, 5.0f }, { dst2, 0.0f }, { depth2, 0.18f }, { src3, 11.0f },
                     { dst3, 5.0f }, { depth3, 0.22f }, { src4, 12.0f }, { dst4, 4.0f }, { depth4, 0.16f }, { lfo1Clock, 4.0f } };
        case 225:
            return { { aScan, 0.25f }, { aLevel, 0.45f }, { attack, 0.01f }, { decay, 0.2f }, { sustain, 0.85f }, { release, 0.12f },
                     { src1, 13.0f }, { dst1, 15.0f }, { depth1, 0.25f }, { src2, 13.0f }, { dst2, 0.0f }, { depth2, 0.18f },
                     { src3, 11.0f }, { dst3, 5.0f }, { depth3, 0.25f }, { src4, 12.0f }, { dst4, 18.0f }, { depth4, 0.2f },
                     { seqSteps, 5.0f }, { seqClock, 5.0f }, { seqSmooth, 0.018f }, { seqQuant, 1.0f }, { seqDirection, 2.0f },
                     { seqSwing, 0.18f } };
        case 377:
            return { { aScan, 0.4f }, { aPD, 0.15f }, { aLevel, 0.46f }, { attack, 0.004f }, { decay, 0.4f }, { sustain, 0.65f },
                     { lfoRate, 1.2f }, { dst1, 15.0f }, { depth1, 0.025f }, { src2, 14.0f }, { dst2, 0.0f }, { depth2, 0.14f },
                     { src3, 3.0f }, { dst3, 5.0f }, { depth3, 0.08f }, { src4, 11.0f }, { dst4, 1.0f }, { depth4, 0.22f },
                     { src5, 12.0f }, { depth5, 0.1041667f }, { voiceMode, 1.0f }, { glide, 0.045f }, { lfo1Mode, 3.0f },
                     { cScan, 0.2f }, { cTune, 19.0f }, { cLevel, 0.12f }, { cEnabled, 1.0f }, { extDst2, 8.0f }, { extDst5, 7.0f } };
        default:
            // Stand-in: a plain valid list of the same kind (aLevel, attack and depth1 included).
            return { { aScan, 0.2f }, { aLevel, 0.6f }, { sub, 0.1f }, { attack, 0.01f }, { decay, 0.4f }, { sustain, 0.7f },
                     { release, 0.2f }, { modDecay, 0.3f }, { lfoRate, 1.0f }, { dst1, 0.0f }, { depth1, 0.15f }, { dst2, 12.0f },
                     { depth2, 0.1f }, { src3, 11.0f }, { dst3, 5.0f }, { depth3, 0.2f }, { src4, 12.0f }, { dst4, 4.0f },
                     { depth4, 0.15f } };
    }
}

const char* revisionDescription (int entry)
{
    switch (entry)
    {
        case 24: return "Slow hollow bass breathing against a stable sine octave. Macro 1 adds edge; Macro 2 brings up the lower voice.";
        case 112: return "Offbeat pulse bass with held steps and a stable sub. Macro 1 changes vowel colour; Macro 2 adds grit.";
        case 225: return "Five-note pendulum phrase with swing and a quiet root below. Macro 1 changes tone; Macro 2 adds the root.";
        case 377: return "One-shot pitch hook above a plucked upper partial. Macro 1 bends the reed; Macro 2 changes the upper interval.";
        case 302: case 329: case 330: case 333:
            return "Revised factory sound. Macro 1 opens the tone; Macro 2 adds movement. Wheel opens an upper layer; pressure adds presence.";
        default: return "Revised factory sound. Macro 1 opens the tone; Macro 2 adds movement.";
    }
}

FactoryPreset::ContourHandle revisionContour (int entry)
{
    switch (entry)
    {
        case 112: return makeFactoryContour ({ { 0.0f, -1.0f, 2.0f }, { 0.18f, 1.0f, 2.0f }, { 0.36f, -1.0f, 2.0f }, { 0.62f, 0.5f, 2.0f }, { 0.8f, -1.0f, 2.0f }, { 1.0f, -1.0f, 0.0f } });
        case 128: return makeFactoryContour ({ { 0.0f, -0.1f, 0.4f }, { 0.16f, 0.9f, -0.6f }, { 0.3f, 0.1f, 2.0f }, { 0.55f, 0.1f, -0.3f }, { 0.7f, 0.5f, 0.8f }, { 1.0f, -0.1f, 0.0f } });
        case 371: return makeFactoryContour ({ { 0.0f, -0.6f, 2.0f }, { 0.12f, 0.8f, 2.0f }, { 0.3f, -0.3f, 2.0f }, { 0.5f, 0.2f, 2.0f }, { 0.78f, -0.8f, 2.0f }, { 1.0f, -0.6f, 0.0f } });
        case 377: return makeFactoryContour ({ { 0.0f, 0.55f, -0.6f }, { 0.12f, -0.12f, 0.6f }, { 0.35f, 0.0f, 2.0f }, { 1.0f, 0.0f, 0.0f } });
        default: return {};
    }
}

StepTable revisionSequence (int entry)
{
    switch (entry)
    {
        case 225: return repeatPattern ({ 0.0f, 7.0f / 12.0f, 1.0f, 0.25f, 10.0f / 12.0f });
        case 252: return repeatPattern ({ 0.0f, 0.5f, 0.15f, 0.8f, 0.3f });
        case 373: return repeatPattern ({ 0.0f, 0.8f, -0.5f, 0.2f, 1.0f, -0.8f, 0.4f });
        default: return StepTable {};
    }
}

std::array<StepTable, 3> revisionLfoTables (int entry)
{
    switch (entry)
    {
        case 112: return { pulseTable(), triangleTable(), sineTable() };
        case 252: return { pulseTable(), fallingRampTable(), triangleTable() };
        default: return { sineTable(), triangleTable(), fallingRampTable() };
    }
}
} // namespace

void reviseFactoryPresets (FactoryLibrary& library)
{
    jassert (library.size() >= 380);
    if (library.size() < 380)
        return;

    // Step 1: new records moved over the old ones, which release everything they held.
    for (const auto& row : revisionRows)
    {
        FactoryPreset record;
        record.category = factoryPresetTags[(size_t) row.entry].category;
        record.name = factoryPresetTags[(size_t) row.entry].name;
        record.bankA = row.bankA;
        record.bankB = row.bankB;
        record.lfo1Shape = 0;
        record.lfo2Shape = record.lfo3Shape = -1;
        record.params = makeParamValues (revisionOverrides (row.entry));
        record.description = revisionDescription (row.entry);
        record.hasSeqTable = true;
        record.seq = revisionSequence (row.entry);
        record.hasLfoTables = true;
        record.lfoTables = revisionLfoTables (row.entry);
        record.contours[0] = revisionContour (row.entry);

        library[(size_t) row.libraryIndex] = std::move (record);
    }

    // Step 2: absolute levels from the level table.
    for (std::size_t i = 0; i < library.size(); ++i)
    {
        auto& value = library[i].params[(size_t) gain];
        value = factoryOutputGain ((int) i + factoryInitEntryCount, value);
    }
}

} // namespace vorn
