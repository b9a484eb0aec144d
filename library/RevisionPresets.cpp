/*
 * Replaces 33 records of the factory library with newly designed sounds and then sets the output
 * gain of every record. reviseFactoryPresets walks the row table and builds each record from
 * helpers that switch on the same entry number, one each for parameters, description, contour,
 * step sequence and LFO tables. A sound is therefore spread over several switches that have to
 * agree. The gain pass comes last, because each new record brings its own parameter values.
 */
#include "library/FactoryLibrary.h"
#include "library/FactoryContours.h"

#include <JuceHeader.h>

#include <algorithm>
#include <cmath>

namespace vorn
{

namespace
{
using namespace param;

// Links a position in the library to the entry number that the switches and factoryPresetTags use.
// In each row entry is libraryIndex + 6, as in 18 and 24. A row that broke this would take its
// name and sound from one entry and its place from another.
struct RevisionRow
{
    int libraryIndex;
    int entry;
    int bankA;
    int bankB;
    float finalGain; // the level table's value for the entry; step 2 writes it
};

// The highest libraryIndex is 379, which is why reviseFactoryPresets asks for at least 380
// records. Each entry listed here needs a case in revisionOverrides and in revisionDescription;
// the contour, sequence and LFO table switches have defaults that serve the rows without a case of
// their own.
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

// One sine cycle in 32 samples. Dividing by 32 and not by 31 leaves out the end point, which would
// equal sample 0, so the cycle repeats without a doubled value. Sample 8 is 1 and sample 24 is -1.
StepTable sineTable()
{
    StepTable t {};
    for (int j = 0; j < 32; ++j)
        t[(size_t) j] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * (double) j / 32.0);
    return t;
}

// Starts at the bottom of its swing, where sineTable starts in the middle. Samples 0, 8, 16 and 24
// are -1, 0, 1 and 0, and sample 31 is -0.875, one step short of the next cycle's start.
StepTable triangleTable()
{
    StepTable t {};
    // Both formulas give 1 at sample 16, so the slopes join in a single peak: samples 15 and 17
    // are both 0.875.
    for (int j = 0; j < 32; ++j)
        t[(size_t) j] = j <= 16 ? -1.0f + (float) j / 8.0f : 3.0f - (float) j / 8.0f;
    return t;
}

// Falls by 1/16 a sample, from 1 through 0 at sample 16 to -0.9375 at sample 31. The value -1 is
// not reached; the jump back to 1 lies between two cycles.
StepTable fallingRampTable()
{
    StepTable t {};
    for (int j = 0; j < 32; ++j)
        t[(size_t) j] = 1.0f - (float) j / 16.0f;
    return t;
}

// High for 8 of the 32 samples, a quarter of the cycle, so the mean is -0.5 and not 0. A route
// with a positive depth is pulled down by it more than it is pushed up.
StepTable pulseTable()
{
    StepTable t {};
    for (int j = 0; j < 32; ++j)
        t[(size_t) j] = j < 8 ? 1.0f : -1.0f;
    return t;
}

// Fills the 32 steps by repeating the pattern. The pattern must hold at least one value, since its
// size is the divisor in the remainder, and values past the 32nd would be dropped. With five
// values step 30 holds the first and step 31 the second, so the end of the table cuts the phrase
// short and the loop length has to come from seqSteps.
StepTable repeatPattern (std::initializer_list<float> pattern)
{
    StepTable t {};
    const auto* values = pattern.begin();
    const int period = (int) pattern.size();
    for (int j = 0; j < 32; ++j)
        t[(size_t) j] = values[j % period];
    return t;
}

// A designed override list in ascending parameter order, each parameter once.
std::vector<ParamOverride> designedRevisionList (std::vector<ParamOverride> list)
{
    // Sorting here lets a list be written in whatever order reads well. It also brings equal
    // indices side by side, which the check below depends on.
    std::stable_sort (list.begin(), list.end(), [] (const ParamOverride& a, const ParamOverride& b) { return a.index < b.index; });
    // This check runs in debug builds only. In other builds a parameter named twice stays in the
    // list twice, in the order it was written.
    jassert (std::adjacent_find (list.begin(), list.end(), [] (const ParamOverride& a, const ParamOverride& b) { return a.index == b.index; }) == list.end());
    return list;
}

// The decided override lists (ascending parameter order, gain left to step 2).
std::vector<ParamOverride> revisionOverrides (int entry)
{
    // A parameter that a list leaves out gets whatever makeParamValues gives it. Entry 24, for
    // one, sets dst1 and depth1 but not src1, so a change to that starting value changes the sound
    // too. The first four lists are returned as written, without the sort and the duplicate check,
    // so an edit has to keep their order by hand.
    switch (entry)
    {
        // The texts show that the tune values count semitones: -12 here is the "lower voice", and
        // 7 in other lists is a fifth. Sources 11 and 12 sit in slots 5 and 6, where the designed
        // lists further down use slots 3 and 4.
        case 24:
            return { { aScan, 0.12f }, { aLevel, 0.55f }, { bTune, -12.0f }, { bLevel, 0.17f }, { sub, 0.06f }, { attack, 0.12f },
                     { decay, 0.6f }, { sustain, 0.7f }, { release, 0.22f }, { lfoRate, 0.19f }, { dst1, 5.0f }, { depth1, 0.19f },
                     { dst2, 0.0f }, { depth2, 0.2f }, { src5, 11.0f }, { dst5, 4.0f }, { depth5, 0.12f }, { src6, 12.0f },
                     { dst6, 18.0f }, { depth6, 0.25f } };
        // Only a part of the sound is set here. Entry 112 also has its own contour and its own LFO
        // tables, so a change of its rhythm has to look at all three places.
        case 112:
            return { { aScan, 0.15f }, { aLevel, 0.4f }, { sub, 0.14f }, { attack, 0.004f }, { decay, 0.3f }, { release, 0.09f },
                     { dst1, 17.0f }, { depth1, 0.35f }, { src2, 5.0f }, { dst2, 0.0f }, { depth2, 0.18f }, { src3, 11.0f },
                     { dst3, 5.0f }, { depth3, 0.22f }, { src4, 12.0f }, { dst4, 4.0f }, { depth4, 0.16f }, { lfo1Clock, 4.0f } };
        // seqSteps 5 matches the five values that revisionSequence repeats for this entry. Slots 1
        // and 2 both read source 13, so one phrase moves destinations 15 and 0 together.
        case 225:
            return { { aScan, 0.25f }, { aLevel, 0.45f }, { attack, 0.01f }, { decay, 0.2f }, { sustain, 0.85f }, { release, 0.12f },
                     { src1, 13.0f }, { dst1, 15.0f }, { depth1, 0.25f }, { src2, 13.0f }, { dst2, 0.0f }, { depth2, 0.18f },
                     { src3, 11.0f }, { dst3, 5.0f }, { depth3, 0.25f }, { src4, 12.0f }, { dst4, 18.0f }, { depth4, 0.2f },
                     { seqSteps, 5.0f }, { seqClock, 5.0f }, { seqSmooth, 0.018f }, { seqQuant, 1.0f }, { seqDirection, 2.0f },
                     { seqSwing, 0.18f } };
        // Slot 5 names extDst5 and no dst5, while slot 2 sets both dst2 and extDst2. Layer C is
        // switched on and tuned 19 semitones up, an octave and a fifth, which is the "upper
        // partial" of the text.
        case 377:
            return { { aScan, 0.4f }, { aPD, 0.15f }, { aLevel, 0.46f }, { attack, 0.004f }, { decay, 0.4f }, { sustain, 0.65f },
                     { lfoRate, 1.2f }, { dst1, 15.0f }, { depth1, 0.025f }, { src2, 14.0f }, { dst2, 0.0f }, { depth2, 0.14f },
                     { src3, 3.0f }, { dst3, 5.0f }, { depth3, 0.08f }, { src4, 11.0f }, { dst4, 1.0f }, { depth4, 0.22f },
                     { src5, 12.0f }, { depth5, 0.1041667f }, { voiceMode, 1.0f }, { glide, 0.045f }, { lfo1Mode, 3.0f },
                     { cScan, 0.2f }, { cTune, 19.0f }, { cLevel, 0.12f }, { cEnabled, 1.0f }, { extDst2, 8.0f }, { extDst5, 7.0f } };
        // The designed lists (sorted into ascending order by designedRevisionList).
        case 25: return designedRevisionList ({ { aScan, 0.35f }, { aLevel, 0.6f }, { bTune, 19.0f }, { pm, 0.5f }, { sub, 0.4f },
            { attack, 0.001f }, { decay, 0.22f }, { sustain, 0.0f }, { release, 0.08f }, { modDecay, 0.05f },
            { src1, 2.0f }, { dst1, 12.0f }, { depth1, 0.3f }, { src2, 2.0f }, { dst2, 15.0f }, { depth2, 0.02f },
            { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.25f }, { src4, 12.0f }, { dst4, 14.0f }, { depth4, 0.3f }, { voiceMode, 1.0f } });
        // Slots 1 and 3 meet in destination 0, so a new depth in one changes how far the pair can
        // take the same target. voiceMode 2 comes with a glide time here, as in each of the other
        // lists that use it.
        case 28: return designedRevisionList ({ { aScan, 0.35f }, { aAsym, 0.2f }, { aLevel, 0.65f }, { bScan, 0.5f }, { bTune, 12.0f },
            { bLevel, 0.2f }, { attack, 0.03f }, { decay, 0.4f }, { sustain, 0.8f }, { release, 0.2f }, { modAttack, 0.06f },
            { modDecay, 0.35f }, { lfoRate, 5.0f }, { src1, 2.0f }, { dst1, 0.0f }, { depth1, 0.3f }, { src2, 1.0f }, { dst2, 15.0f },
            { depth2, 0.002f }, { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.25f }, { src4, 12.0f }, { dst4, 4.0f }, { depth4, 0.2f },
            { voiceMode, 2.0f }, { glide, 0.04f } });
        // Layer B at -12 gives the two octaves of the text. Slots 2 and 4 both reach destination
        // 14, so the starting ring of 0.25 and the two depths have to be balanced together.
        case 34: return designedRevisionList ({ { aScan, 0.5f }, { aLevel, 0.55f }, { bScan, 0.5f }, { bTune, -12.0f }, { bLevel, 0.45f },
            { ring, 0.25f }, { attack, 0.01f }, { sustain, 0.85f }, { release, 0.2f }, { modDecay, 0.4f }, { lfoRate, 5.5f },
            { src1, 1.0f }, { dst1, 15.0f }, { depth1, 0.002f }, { src2, 2.0f }, { dst2, 14.0f }, { depth2, 0.2f },
            { src3, 11.0f }, { dst3, 2.0f }, { depth3, 0.3f }, { src4, 12.0f }, { dst4, 14.0f }, { depth4, 0.3f }, { voiceMode, 2.0f }, { glide, 0.05f } });
        // Layer B lies two octaves up and is faint at 0.12. Slot 4 takes source 12 to destination
        // 18, which the text describes as lifting the bead.
        case 41: return designedRevisionList ({ { aScan, 0.1f }, { aLevel, 0.7f }, { bScan, 0.4f }, { bTune, 24.0f }, { bLevel, 0.12f },
            { pm, 0.2f }, { attack, 0.004f }, { decay, 1.1f }, { sustain, 0.3f }, { release, 0.4f }, { modDecay, 0.25f },
            { src1, 3.0f }, { dst1, 12.0f }, { depth1, 0.15f }, { src2, 2.0f }, { dst2, 12.0f }, { depth2, 0.1f },
            { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.2f }, { src4, 12.0f }, { dst4, 18.0f }, { depth4, 0.2f } });
        // Seven semitones are a ratio of 2^(7/12), about 1.498, the fifth of the text. Slots 1, 2
        // and 3 all end in destination 0, with depths 0.05, 0.15 and 0.25.
        case 47: return designedRevisionList ({ { aScan, 0.5f }, { aLevel, 0.6f }, { bScan, 0.6666667f }, { bTune, 7.0f }, { bLevel, 0.35f },
            { sub, 0.15f }, { attack, 0.005f }, { decay, 0.8f }, { sustain, 0.55f }, { release, 0.25f }, { modDecay, 0.3f },
            { lfoRate, 6.0f }, { src1, 1.0f }, { dst1, 0.0f }, { depth1, 0.05f }, { src2, 2.0f }, { dst2, 0.0f }, { depth2, 0.15f },
            { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.25f }, { src4, 12.0f }, { dst4, 18.0f }, { depth4, 0.25f } });
        // 19 semitones are a ratio of about 2.997, so layer B sits close to the third harmonic.
        // The two LFO rates, 0.08 and 0.13, differ, so the slow movements drift against each other
        // and do not run in step.
        case 58: return designedRevisionList ({ { aScan, 0.2f }, { aLevel, 0.3f }, { bScan, 0.5f }, { bTune, 19.0f }, { bLevel, 0.17f },
            { pm, 0.15f }, { attack, 1.4f }, { decay, 2.0f }, { sustain, 0.8f }, { release, 3.0f }, { lfoRate, 0.08f },
            { src1, 1.0f }, { dst1, 6.0f }, { depth1, 0.3f }, { src2, 5.0f }, { dst2, 0.0f }, { depth2, 0.15f },
            { src3, 11.0f }, { dst3, 6.0f }, { depth3, 0.3f }, { src4, 12.0f }, { dst4, 12.0f }, { depth4, 0.3f }, { lfo2Rate, 0.13f } });
        // Four slots, 1, 2, 3 and 7, share destination 4. Sources 9 and 10 sit in slots 7 and 8
        // here, not in 5 and 6 as in entries 302, 329, 330 and 333.
        case 119: return designedRevisionList ({ { aScan, 0.3333333f }, { aFold, 1.3f }, { aLevel, 0.7f }, { sub, 0.3f },
            { attack, 0.02f }, { decay, 0.5f }, { sustain, 0.85f }, { release, 0.15f }, { modDecay, 0.4f }, { lfoRate, 0.6f },
            { src1, 1.0f }, { dst1, 4.0f }, { depth1, 0.08f }, { src2, 2.0f }, { dst2, 4.0f }, { depth2, 0.1f },
            { src3, 11.0f }, { dst3, 4.0f }, { depth3, 0.3f }, { src4, 12.0f }, { dst4, 12.0f }, { depth4, 0.25f },
            { src7, 9.0f }, { dst7, 4.0f }, { depth7, 0.2f }, { src8, 10.0f }, { dst8, 0.0f }, { depth8, 0.1f }, { voiceMode, 1.0f } });
        // Source 1 feeds slots 1 and 2, so the contour drawn for entry 128 moves destinations 0
        // and 5 at once, and a new shape is heard in both.
        case 128: return designedRevisionList ({ { aScan, 0.4f }, { aLevel, 0.7f }, { sub, 0.2f }, { attack, 0.005f }, { decay, 0.4f },
            { sustain, 0.9f }, { release, 0.15f }, { lfoRate, 0.8f }, { src1, 1.0f }, { dst1, 0.0f }, { depth1, 0.35f },
            { src2, 1.0f }, { dst2, 5.0f }, { depth2, 0.1f }, { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.3f },
            { src4, 12.0f }, { dst4, 4.0f }, { depth4, 0.2f }, { voiceMode, 1.0f } });
        // With sustain 0 a held note still dies away, over the decay of 2.5. Slots 1, 2 and 4
        // share destination 13, so their depths have to be judged together.
        case 145: return designedRevisionList ({ { aLevel, 0.75f }, { bTune, 12.0f }, { fm, 0.9f }, { attack, 0.002f }, { decay, 2.5f },
            { sustain, 0.0f }, { release, 1.0f }, { modDecay, 0.3f }, { src1, 2.0f }, { dst1, 13.0f }, { depth1, 0.08f },
            { src2, 3.0f }, { dst2, 13.0f }, { depth2, 0.05f }, { src3, 11.0f }, { dst3, 1.0f }, { depth3, 0.2f },
            { src4, 12.0f }, { dst4, 13.0f }, { depth4, 0.2f } });
        case 161: return designedRevisionList ({ { aScan, 0.6f }, { aLevel, 1.0f }, { bTune, 7.0f }, { ring, 0.6f }, { sub, 0.5f },
            { attack, 0.001f }, { decay, 0.45f }, { sustain, 0.3f }, { release, 0.06f }, { modDecay, 0.04f },
            { src1, 2.0f }, { dst1, 14.0f }, { depth1, 0.3f }, { src2, 2.0f }, { dst2, 15.0f }, { depth2, 0.02f },
            { src3, 11.0f }, { dst3, 2.0f }, { depth3, 0.3f }, { src4, 12.0f }, { dst4, 14.0f }, { depth4, 0.3f }, { voiceMode, 1.0f } });
        // The text describes a sine ring-mixed with its fifth. For 440 Hz the fifth is near 659
        // Hz, and ring modulation turns the pair into their sum and difference, about 1099 and 219
        // Hz.
        case 167: return designedRevisionList ({ { aScan, 0.1f }, { aLevel, 1.0f }, { bTune, 7.0f }, { ring, 0.5f }, { attack, 0.005f },
            { decay, 1.0f }, { sustain, 0.7f }, { release, 0.3f }, { modDecay, 0.3f }, { lfoRate, 6.0f },
            { src1, 1.0f }, { dst1, 17.0f }, { depth1, 0.15f }, { src2, 2.0f }, { dst2, 14.0f }, { depth2, 0.2f },
            { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.3f }, { src4, 12.0f }, { dst4, 14.0f }, { depth4, 0.3f } });
        // Sustain 0 keeps this to one stroke however long the key is held. Slots 1, 2 and 4 go to
        // destination 20, which entry 376 also uses for its breath noise.
        case 205: return designedRevisionList ({ { aScan, 0.3333333f }, { aLevel, 0.3f }, { noise, 0.5f }, { attack, 0.01f },
            { decay, 0.6f }, { sustain, 0.0f }, { release, 0.3f }, { modDecay, 0.2f }, { lfoRate, 12.0f },
            { src1, 1.0f }, { dst1, 20.0f }, { depth1, 0.15f }, { src2, 2.0f }, { dst2, 20.0f }, { depth2, 0.2f },
            { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.3f }, { src4, 12.0f }, { dst4, 20.0f }, { depth4, 0.25f } });
        // unisonVoices is 1 here and in entries 333, 366, 371 and 385, and each of their texts
        // speaks of two layers, so the value is not a plain count of layers.
        case 215: return designedRevisionList ({ { aScan, 0.4f }, { aLevel, 0.3f }, { bScan, 0.5f }, { bTune, 12.0f }, { bLevel, 0.14f },
            { attack, 1.5f }, { decay, 2.0f }, { sustain, 0.85f }, { release, 3.0f }, { lfoRate, 0.07f },
            { src1, 1.0f }, { dst1, 0.0f }, { depth1, 0.25f }, { src2, 5.0f }, { dst2, 6.0f }, { depth2, 0.25f },
            { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.3f }, { src4, 12.0f }, { dst4, 12.0f }, { depth4, 0.2f },
            { lfo2Rate, 0.11f }, { unisonVoices, 1.0f }, { unisonDetune, 9.0f }, { unisonSpread, 0.6f } });
        case 218: return designedRevisionList ({ { aScan, 0.2f }, { aFold, 0.4f }, { aLevel, 0.65f }, { bTune, -12.0f }, { bLevel, 0.35f },
            { attack, 1.8f }, { decay, 2.5f }, { sustain, 0.85f }, { release, 3.0f }, { lfoRate, 0.05f },
            { src1, 1.0f }, { dst1, 4.0f }, { depth1, 0.06f }, { src2, 5.0f }, { dst2, 0.0f }, { depth2, 0.2f },
            { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.3f }, { src4, 12.0f }, { dst4, 4.0f }, { depth4, 0.15f }, { lfo2Rate, 0.09f } });
        // seqSteps has to stay equal to the five values in revisionSequence. The text sets five
        // steps against a pulse of six, which line up again after 30 steps; the pulse is the first
        // table that revisionLfoTables returns for this entry.
        case 252: return designedRevisionList ({ { aScan, 0.35f }, { aLevel, 0.55f }, { bTune, 7.0f }, { pm, 0.25f }, { attack, 0.005f },
            { decay, 0.4f }, { sustain, 0.8f }, { release, 0.2f }, { src1, 13.0f }, { dst1, 15.0f }, { depth1, 0.25f },
            { src2, 1.0f }, { dst2, 17.0f }, { depth2, 0.3f }, { src3, 11.0f }, { dst3, 4.0f }, { depth3, 0.25f },
            { src4, 12.0f }, { dst4, 14.0f }, { depth4, 0.25f }, { lfo1Clock, 3.0f }, { voiceMode, 1.0f },
            { seqSteps, 5.0f }, { seqClock, 6.0f }, { seqSmooth, 0.005f }, { seqQuant, 1.0f } });
        // The -0.4 is the one negative depth in these lists. The envelope moves the frame down
        // from aScan 0.8, so a low aScan would leave it little room. bLevel is 0, so the upper
        // layer of the text depends on slot 5 raising destination 18.
        case 302: return designedRevisionList ({ { aScan, 0.8f }, { aLevel, 1.0f }, { bScan, 0.3f }, { bTune, 12.0f }, { bLevel, 0.0f },
            { sub, 0.5f }, { attack, 0.001f }, { decay, 0.5f }, { sustain, 0.3f }, { release, 0.08f }, { modDecay, 0.15f },
            { src1, 2.0f }, { dst1, 0.0f }, { depth1, -0.4f }, { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.25f },
            { src4, 12.0f }, { dst4, 4.0f }, { depth4, 0.2f }, { src5, 9.0f }, { dst5, 18.0f }, { depth5, 0.3f },
            { src6, 10.0f }, { dst6, 17.0f }, { depth6, 0.1f }, { voiceMode, 1.0f } });
        // Slot 2 is left to makeParamValues, as in entry 302. Slots 5 and 6 with sources 9 and 10
        // are what the last sentence of the text describes.
        case 329: return designedRevisionList ({ { aScan, 0.4f }, { aPD, 0.2f }, { aLevel, 0.6f }, { bScan, 0.5f }, { bTune, 7.0f },
            { bLevel, 0.3f }, { attack, 0.02f }, { decay, 0.5f }, { sustain, 0.85f }, { release, 0.25f }, { lfoRate, 5.0f },
            { src1, 1.0f }, { dst1, 15.0f }, { depth1, 0.002f }, { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.25f },
            { src4, 12.0f }, { dst4, 12.0f }, { depth4, 0.2f }, { src5, 9.0f }, { dst5, 18.0f }, { depth5, 0.25f },
            { src6, 10.0f }, { dst6, 5.0f }, { depth6, 0.15f }, { voiceMode, 2.0f }, { glide, 0.07f } });
        // Source 1 into destination 17 is the tremolo of the text, as in entry 167, but with a
        // depth of 0.06 against 0.15 there.
        case 330: return designedRevisionList ({ { aScan, 0.3f }, { aLevel, 0.6f }, { bScan, 0.6f }, { bTune, 12.0f }, { bLevel, 0.3f },
            { sub, 0.15f }, { attack, 0.005f }, { decay, 0.4f }, { sustain, 0.9f }, { release, 0.12f }, { lfoRate, 6.5f },
            { src1, 1.0f }, { dst1, 17.0f }, { depth1, 0.06f }, { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.3f },
            { src4, 12.0f }, { dst4, 12.0f }, { depth4, 0.15f }, { src5, 9.0f }, { dst5, 18.0f }, { depth5, 0.3f },
            { src6, 10.0f }, { dst6, 0.0f }, { depth6, 0.1f } });
        case 333: return designedRevisionList ({ { aScan, 0.4f }, { aLevel, 0.3f }, { bScan, 0.4f }, { bTune, 12.0f }, { bLevel, 0.12f },
            { attack, 1.3f }, { decay, 2.0f }, { sustain, 0.85f }, { release, 3.0f }, { lfoRate, 0.09f },
            { src1, 1.0f }, { dst1, 0.0f }, { depth1, 0.25f }, { src2, 5.0f }, { dst2, 6.0f }, { depth2, 0.2f },
            { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.25f }, { src4, 12.0f }, { dst4, 4.0f }, { depth4, 0.15f },
            { lfo2Rate, 0.06f }, { src5, 9.0f }, { dst5, 18.0f }, { depth5, 0.3f }, { src6, 10.0f }, { dst6, 17.0f }, { depth6, 0.1f },
            { unisonVoices, 1.0f }, { unisonDetune, 10.0f }, { unisonSpread, 0.7f } });
        // bTune 0.15 is a small detune, not an interval: a ratio of about 1.0087. At 55 Hz the two
        // layers differ by about 0.48 Hz, one slow beat in roughly two seconds. A value such as 1
        // would be heard as a semitone.
        case 359: return designedRevisionList ({ { aScan, 0.6666667f }, { aLevel, 0.3f }, { bScan, 0.6666667f }, { bTune, 0.15f },
            { bLevel, 0.3f }, { sub, 0.55f }, { attack, 0.005f }, { decay, 0.4f }, { sustain, 0.9f }, { release, 0.15f },
            { lfoRate, 0.2f }, { src1, 1.0f }, { dst1, 16.0f }, { depth1, 0.002f }, { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.25f },
            { src4, 12.0f }, { dst4, 19.0f }, { depth4, 0.25f }, { voiceMode, 1.0f } });
        // Layer C gets its scan, tune and level together with cEnabled, the same set that entry
        // 366 gives layer E. The -12 is the octave below that the text names.
        case 360: return designedRevisionList ({ { aScan, 0.3f }, { aLevel, 1.0f }, { bTune, 19.0f }, { pm, 0.3f }, { sub, 0.35f },
            { attack, 0.001f }, { decay, 0.4f }, { sustain, 0.25f }, { release, 0.08f }, { modDecay, 0.05f },
            { src1, 2.0f }, { dst1, 12.0f }, { depth1, 0.3f }, { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.25f },
            { src4, 12.0f }, { dst4, 4.0f }, { depth4, 0.25f }, { voiceMode, 1.0f },
            { cScan, 0.2f }, { cTune, -12.0f }, { cLevel, 0.4f }, { cEnabled, 1.0f } });
        // Slots 1, 2 and 4 share destination 13. Slot 3 takes source 11 to destination 21, which
        // the text describes as a faster swing.
        case 365: return designedRevisionList ({ { aScan, 0.05f }, { aLevel, 0.7f }, { bTune, 24.0f }, { fm, 1.2f }, { attack, 0.002f },
            { decay, 2.4f }, { sustain, 0.0f }, { release, 1.2f }, { modDecay, 0.8f }, { lfoRate, 0.8f },
            { src1, 1.0f }, { dst1, 13.0f }, { depth1, 0.03f }, { src2, 2.0f }, { dst2, 13.0f }, { depth2, 0.08f },
            { src3, 11.0f }, { dst3, 21.0f }, { depth3, 0.1f }, { src4, 12.0f }, { dst4, 13.0f }, { depth4, 0.2f } });
        // The levels 0.15, 0.08 and 0.04 set the balance, each layer about half as strong as the
        // one before. The overall loudness is set by the gain step, so scaling all three is not
        // the way to correct it.
        case 366: return designedRevisionList ({ { aScan, 0.5f }, { aLevel, 0.15f }, { bScan, 0.6666667f }, { bTune, 7.0f }, { bLevel, 0.08f },
            { attack, 1.1f }, { decay, 2.0f }, { sustain, 0.85f }, { release, 2.8f }, { lfoRate, 0.1f },
            { src1, 1.0f }, { dst1, 0.0f }, { depth1, 0.2f }, { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.25f },
            { src4, 12.0f }, { dst4, 4.0f }, { depth4, 0.15f }, { unisonVoices, 1.0f }, { unisonDetune, 12.0f }, { unisonSpread, 0.8f },
            { eScan, 0.3f }, { eTune, 24.0f }, { eLevel, 0.04f }, { eEnabled, 1.0f } });
        // Slots 1 and 2 both read source 7, so each random step of the text hits destinations 0
        // and 16 at the same moment.
        case 367: return designedRevisionList ({ { aScan, 0.4f }, { aLevel, 0.4f }, { bTune, 7.0f }, { pm, 0.3f }, { ring, 0.3f },
            { attack, 0.3f }, { decay, 1.5f }, { sustain, 0.7f }, { release, 1.5f }, { lfoRate, 3.0f },
            { src1, 7.0f }, { dst1, 0.0f }, { depth1, 0.3f }, { src2, 7.0f }, { dst2, 16.0f }, { depth2, 0.03f },
            { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.25f }, { src4, 12.0f }, { dst4, 14.0f }, { depth4, 0.25f } });
        // The contour of entry 371 reaches destinations 4 and 0 through slots 1 and 2, so each
        // uneven step moves both. Slot 3 adds source 11 to destination 4 as well.
        case 371: return designedRevisionList ({ { aScan, 0.4f }, { aFold, 0.8f }, { aLevel, 0.4f }, { sub, 0.3f }, { attack, 0.004f },
            { decay, 0.3f }, { sustain, 0.85f }, { release, 0.1f }, { src1, 1.0f }, { dst1, 4.0f }, { depth1, 0.1f },
            { src2, 1.0f }, { dst2, 0.0f }, { depth2, 0.2f }, { src3, 11.0f }, { dst3, 4.0f }, { depth3, 0.25f },
            { src4, 12.0f }, { dst4, 12.0f }, { depth4, 0.2f }, { lfo1Clock, 3.0f }, { voiceMode, 1.0f },
            { unisonVoices, 1.0f }, { unisonDetune, 8.0f }, { unisonSpread, 0.3f } });
        // Seven steps match the seven values in revisionSequence. seqQuant is 2 here but 1 in
        // entries 225 and 252, so a pattern cannot be carried over between them unchanged.
        case 373: return designedRevisionList ({ { aScan, 0.35f }, { aPD, 0.3f }, { aLevel, 0.6f }, { attack, 0.005f }, { decay, 0.3f },
            { sustain, 0.8f }, { release, 0.12f }, { lfoRate, 1.1f }, { src1, 13.0f }, { dst1, 15.0f }, { depth1, 0.25f },
            { src2, 1.0f }, { dst2, 5.0f }, { depth2, 0.15f }, { src3, 11.0f }, { dst3, 5.0f }, { depth3, 0.25f },
            { src4, 12.0f }, { dst4, 4.0f }, { depth4, 0.2f }, { voiceMode, 1.0f },
            { seqSteps, 7.0f }, { seqClock, 5.0f }, { seqSmooth, 0.01f }, { seqQuant, 2.0f } });
        // Depth 0.002 on destination 15 is the vibrato. The phrases of entries 225, 252 and 373
        // use 0.25 on the same destination, 125 times as much, so the third decimal matters here.
        case 375: return designedRevisionList ({ { aScan, 0.35f }, { aPD, 0.15f }, { aLevel, 0.7f }, { sub, 0.25f }, { attack, 0.12f },
            { decay, 0.5f }, { sustain, 0.9f }, { release, 0.3f }, { modAttack, 0.15f }, { modDecay, 0.6f }, { lfoRate, 5.0f },
            { src1, 1.0f }, { dst1, 15.0f }, { depth1, 0.002f }, { src2, 2.0f }, { dst2, 0.0f }, { depth2, 0.2f },
            { src3, 11.0f }, { dst3, 5.0f }, { depth3, 0.25f }, { src4, 12.0f }, { dst4, 12.0f }, { depth4, 0.2f },
            { voiceMode, 2.0f }, { glide, 0.06f } });
        case 376: return designedRevisionList ({ { aScan, 0.2f }, { aLevel, 0.65f }, { noise, 0.06f }, { attack, 0.06f }, { decay, 0.4f },
            { sustain, 0.85f }, { release, 0.25f }, { modDecay, 0.3f }, { lfoRate, 4.8f },
            { src1, 1.0f }, { dst1, 15.0f }, { depth1, 0.002f }, { src2, 2.0f }, { dst2, 20.0f }, { depth2, 0.1f },
            { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.3f }, { src4, 12.0f }, { dst4, 20.0f }, { depth4, 0.1f },
            { voiceMode, 2.0f }, { glide, 0.05f } });
        // The LFO rates 0.12 and 0.08 stand as 3 to 2, so the combined movement repeats after
        // three cycles of the first and two of the second.
        case 385: return designedRevisionList ({ { aScan, 0.7f }, { aLevel, 0.28f }, { bScan, 0.4f }, { bTune, 12.0f }, { bLevel, 0.17f },
            { attack, 1.0f }, { decay, 2.0f }, { sustain, 0.8f }, { release, 3.0f }, { lfoRate, 0.12f },
            { src1, 1.0f }, { dst1, 0.0f }, { depth1, 0.2f }, { src2, 5.0f }, { dst2, 6.0f }, { depth2, 0.2f },
            { src3, 11.0f }, { dst3, 0.0f }, { depth3, 0.25f }, { src4, 12.0f }, { dst4, 4.0f }, { depth4, 0.15f },
            { lfo2Rate, 0.08f }, { unisonVoices, 1.0f }, { unisonDetune, 14.0f }, { unisonSpread, 0.9f } });
        // Reached when a row has no list above. Debug builds stop here; other builds go on with an
        // empty list, and the record then holds nothing but the values makeParamValues starts
        // from.
        default:
            jassertfalse;
            return {};
    }
}

// The texts promise what the routes do, so both have to change together. Where Macro 2 adds fold,
// the list sends source 12 to destination 4; where it adds phase modulation, to 12; where it adds
// or raises ring, to 14. The sentence about wheel and pressure belongs to entries 302, 329, 330
// and 333.
const char* revisionDescription (int entry)
{
    switch (entry)
    {
        case 24: return "Slow hollow bass breathing against a stable sine octave. Macro 1 adds edge; Macro 2 brings up the lower voice.";
        case 112: return "Offbeat pulse bass with held steps and a stable sub. Macro 1 changes vowel colour; Macro 2 adds grit.";
        case 225: return "Five-note pendulum phrase with swing and a quiet root below. Macro 1 changes tone; Macro 2 adds the root.";
        case 377: return "One-shot pitch hook above a plucked upper partial. Macro 1 bends the reed; Macro 2 changes the upper interval.";
        case 25: return "Short copper knock: sparse metallic partials over a sub thump. Macro 1 brightens the strike; Macro 2 adds ring.";
        case 28: return "Small brassy lead whose pulse swells brighter on each note. Macro 1 opens the brass; Macro 2 adds growl.";
        case 34: return "A lead split across two octaves with a ring edge on the attack. Macro 1 widens the pulse; Macro 2 raises the ring.";
        case 41: return "Soft felt key with a glassy bead of partials on top. Macro 1 hardens the felt; Macro 2 lifts the bead.";
        case 47: return "Organ-like key of a saw and its fifth with a gentle shimmer. Macro 1 opens the register; Macro 2 adds the fifth.";
        case 58: return "Distant harmonic pad whose upper partials drift in and out. Macro 1 brings the harmonics closer; Macro 2 adds phase modulation.";
        case 119: return "Bowed fold bass: a slow LFO bows the fold up and down. Macro 1 folds deeper; Macro 2 adds phase modulation.";
        case 128: return "A vowel that rises like a question, drawn in the LFO 1 contour. Macro 1 moves the vowel; Macro 2 adds fold.";
        case 145: return "Pure tuning-fork tone: FM at the octave fades to a sine. Macro 1 bends the tine; Macro 2 deepens the FM.";
        case 161: return "Relay click bass: a ring-modulated pluck that snaps shut. Macro 1 skews the wave; Macro 2 raises the ring.";
        case 167: return "Two-tone dial key: a sine ring-mixed with its fifth, with a tremolo. Macro 1 moves the frame; Macro 2 raises the ring.";
        case 205: return "One brushed stroke of noise over a faint triangle. Macro 1 moves the body; Macro 2 adds more noise.";
        case 215: return "Two unison layers drift like water in a tide pool. Macro 1 scans the frames; Macro 2 deepens the tide.";
        case 218: return "Dark drone with a slow fault of fold opening under it. Macro 1 scans the frames; Macro 2 opens the fault.";
        case 252: return "A five-step phrase in triplets against a pulse LFO of six. Macro 1 folds; Macro 2 adds ring.";
        case 302: return "Plucked morph bass: the envelope screws the frame down on each note. Macro 1 turns the screw; Macro 2 adds fold. Wheel opens an upper layer; pressure adds presence.";
        case 329: return "Two reeds a fifth apart crossing in a legato line. Macro 1 moves the reed; Macro 2 adds phase modulation. Wheel opens an upper layer; pressure adds presence.";
        case 330: return "Drawbar keys: procedural frames pulled like organ drawbars, with a tremolo. Macro 1 pulls the drawbars; Macro 2 adds phase modulation. Wheel opens an upper layer; pressure adds presence.";
        case 333: return "A front of two unison layers rolling in slowly. Macro 1 moves the weather; Macro 2 adds fold. Wheel opens an upper layer; pressure adds presence.";
        case 359: return "Sub bearing with a slow reese beating above it. Macro 1 moves the saws; Macro 2 adds weight below.";
        case 360: return "Rivet press: a sparse metallic strike with C an octave below. Macro 1 presses the frame; Macro 2 adds fold.";
        case 365: return "A glass bell swinging between two FM partials. Macro 1 swings faster; Macro 2 deepens the FM.";
        case 366: return "Open, airy pad of two unison layers with E shimmering two octaves up. Macro 1 opens the frame; Macro 2 adds fold.";
        case 367: return "Loose gears clatter: stepped random motion on sparse metallic partials. Macro 1 shifts the gears; Macro 2 adds ring.";
        case 371: return "Staggered teeth: a stepped LFO 1 contour bites the fold in uneven steps on two layers. Macro 1 sharpens the teeth; Macro 2 adds phase modulation.";
        case 373: return "Seven-step minor walk through a moving vowel. Macro 1 moves the vowel; Macro 2 adds fold.";
        case 375: return "Bowed cello bass: the bow grips with a slow swell and vibrato. Macro 1 presses the bow; Macro 2 adds phase modulation.";
        case 376: return "Breathy air-column lead with noise on the breath. Macro 1 opens the column; Macro 2 adds breath.";
        case 385: return "High, bright pad of two unison layers, light moving across it. Macro 1 moves the light; Macro 2 adds fold.";
        // An entry without a text gets an empty description and no assertion, unlike in
        // revisionOverrides, so a forgotten case is easy to miss.
        default: return "";
    }
}

// The first number of each point rises from 0 to 1 along the contour. Entries 112, 128 and 371 end
// on the value they start with, so the cycle closes without a jump; whoever changes the first
// point has to change the last one too.
FactoryPreset::ContourHandle revisionContour (int entry)
{
    switch (entry)
    {
        case 112: return makeFactoryContour ({ { 0.0f, -1.0f, 2.0f }, { 0.18f, 1.0f, 2.0f }, { 0.36f, -1.0f, 2.0f }, { 0.62f, 0.5f, 2.0f }, { 0.8f, -1.0f, 2.0f }, { 1.0f, -1.0f, 0.0f } });
        case 128: return makeFactoryContour ({ { 0.0f, -0.1f, 0.4f }, { 0.16f, 0.9f, -0.6f }, { 0.3f, 0.1f, 2.0f }, { 0.55f, 0.1f, -0.3f }, { 0.7f, 0.5f, 0.8f }, { 1.0f, -0.1f, 0.0f } });
        case 371: return makeFactoryContour ({ { 0.0f, -0.6f, 2.0f }, { 0.12f, 0.8f, 2.0f }, { 0.3f, -0.3f, 2.0f }, { 0.5f, 0.2f, 2.0f }, { 0.78f, -0.8f, 2.0f }, { 1.0f, -0.6f, 0.0f } });
        // Starts at 0.55 and ends at 0, so this contour does not close like the others. It has
        // come to rest at position 0.35, which suits the one-shot hook of the text.
        case 377: return makeFactoryContour ({ { 0.0f, 0.55f, -0.6f }, { 0.12f, -0.12f, 0.6f }, { 0.35f, 0.0f, 2.0f }, { 1.0f, 0.0f, 0.0f } });
        default: return {};
    }
}

// The number of values has to equal seqSteps in the entry's override list: 5, 5 and 7. More steps
// would begin the pattern again inside the loop, and fewer would cut it off.
StepTable revisionSequence (int entry)
{
    switch (entry)
    {
        // These are twelfths: 0, 7, 12, 3 and 10, with 0.25 standing for 3/12.
        case 225: return repeatPattern ({ 0.0f, 7.0f / 12.0f, 1.0f, 0.25f, 10.0f / 12.0f });
        case 252: return repeatPattern ({ 0.0f, 0.5f, 0.15f, 0.8f, 0.3f });
        case 373: return repeatPattern ({ 0.0f, 0.8f, -0.5f, 0.2f, 1.0f, -0.8f, 0.4f });
        // All steps are zero. Source 13 is routed only in the lists of the three entries above, so
        // the remaining sounds do not miss a pattern.
        default: return StepTable {};
    }
}

// The order of the three tables matters. Entry 252 routes source 1 for the pulse its text speaks
// of, so pulseTable has to stay first there.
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

// Works in place and finds records by position, so the library must already be complete and in its
// final order when this is called.
void reviseFactoryPresets (FactoryLibrary& library)
{
    // Tested before the first write, so a library that is too short keeps all its records and
    // gains as they were and is not half revised.
    jassert (library.size() >= 380);
    if (library.size() < 380)
        return;

    // Step 1: new records moved over the old ones, which release everything they held.
    for (const auto& row : revisionRows)
    {
        // A fresh record and not an edit of the old one: a field that is not set below keeps the
        // initial value of FactoryPreset, and nothing of the replaced sound shines through.
        FactoryPreset record;
        // The tag table is indexed by entry. Using libraryIndex would read the name and category
        // six places too early.
        record.category = factoryPresetTags[(size_t) row.entry].category;
        record.name = factoryPresetTags[(size_t) row.entry].name;
        record.bankA = row.bankA;
        record.bankB = row.bankB;
        record.lfo1Shape = 0;
        record.lfo2Shape = record.lfo3Shape = -1;
        // None of the lists names gain, so its value here is provisional until step 2.
        record.params = makeParamValues (revisionOverrides (row.entry));
        record.description = revisionDescription (row.entry);
        // Set for each revised record, also where revisionSequence returns zeros.
        record.hasSeqTable = true;
        record.seq = revisionSequence (row.entry);
        record.hasLfoTables = true;
        record.lfoTables = revisionLfoTables (row.entry);
        // Only the first contour is filled, and for entries without a case in revisionContour it
        // gets a default-constructed handle.
        record.contours[0] = revisionContour (row.entry);

        library[(size_t) row.libraryIndex] = std::move (record);
    }

    // Step 2: absolute levels from the level table.
    for (std::size_t i = 0; i < library.size(); ++i)
    {
        // This pass covers the whole library, not just the 33 new records. Run before step 1, its
        // result would be lost for those 33, because the move replaces their parameters.
        auto& value = library[i].params[(size_t) gain];
        // factoryOutputGain is asked by entry number, so the position is shifted by
        // factoryInitEntryCount. The present gain is handed in as the second argument.
        value = factoryOutputGain ((int) i + factoryInitEntryCount, value);
    }
}

} // namespace vorn
