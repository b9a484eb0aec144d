/*
 * Builds twenty character sounds, appends them to the factory library and, in a separate pass,
 * raises their gain by fixed trims. characterSounds returns one row per sound; addCharacterPresets
 * walks the rows in order, takes name and category from the tag table, hands the row to
 * addFactoryPreset and then writes the sequence into the new record. applyCharacterGainTrims finds
 * records by library position, so they must already be there, in the same order as the trims.
 */
#include "library/FactoryLibrary.h"

#include <JuceHeader.h>

#include <vector>

namespace vorn
{

namespace
{
using namespace param;

constexpr int firstCharacterEntry = 66;
// Sizes the trim table and bounds the trim loop, so it has to equal the number of rows in
// characterSounds (entries 66 to 85, which is 20). Raising it without adding a trim still
// compiles, because std::array fills the missing element with 0.0f.
constexpr int characterCount = 20;

// Loudness trims in dB for library records 60-79, added in single precision after the stage.
constexpr std::array<float, characterCount> characterGainTrims {
    6.480617f, 12.983747f, 6.529155f, 14.368622f, 9.987766f, 4.262595f, 15.800374f, 10.851054f, 8.122535f, 3.050944f,
    19.416325f, 7.318974f, 3.929647f, 9.171392f, 7.087389f, 10.385983f, 14.15419f, 9.458284f, 7.698734f, 10.752088f
};

// Each pair is a parameter and the value it gets. The array size is written by hand: one pair too
// many fails to compile, while one too few leaves a zero-filled pair at the end that would count
// as a real override.
constexpr std::array<ParamOverride, 6> floorPressure {{
    { aLevel, 0.7f }, { sub, 0.15f }, { attack, 0.012f }, { decay, 0.4f }, { sustain, 0.9f }, { release, 0.22f }
}};
// Because the table is constexpr, overridesInRange runs at compile time, and a value it rejects
// stops the build.
static_assert (overridesInRange (floorPressure));

// src, dst and depth with the same number form one modulation route. Routes 1 and 3 are set here;
// route 2 has no override and stays as addFactoryPreset sets it up.
constexpr std::array<ParamOverride, 12> talkingThroat {{
    { aScan, 0.35f }, { aPD, -0.16f }, { pm, 0.08f }, { lfoRate, 2.1f }, { lfo2Rate, 0.27f }, { sustain, 0.85f },
    { src1, 1.0f }, { dst1, 0.0f }, { depth1, 0.3f }, { src3, 5.0f }, { dst3, 5.0f }, { depth3, 0.13f }
}};
static_assert (overridesInRange (talkingThroat));

// seqSteps is 16 because the row for entry 83 supplies 16 sequence values; the two are kept equal
// by hand.
constexpr std::array<ParamOverride, 16> minorMachine {{
    { voiceMode, 2.0f }, { glide, 0.06f }, { aScan, 0.3f }, { pm, 0.55f }, { bTune, 12.0f }, { sustain, 0.55f },
    { seqSteps, 16.0f }, { seqClock, 5.0f }, { seqQuant, 2.0f }, { src1, 13.0f }, { dst1, 15.0f }, { depth1, 0.25f },
    { src2, 14.0f }, { dst2, 14.0f }, { depth2, 0.45f }, { mod2Decay, 0.08f }
}};
static_assert (overridesInRange (minorMachine));

// The index goes into factoryPresetTags with no bounds check, so entry must be valid there. A
// negative value would turn into a huge one in the cast to size_t.
const char* entryName (int entry) { return factoryPresetTags[(size_t) entry].name; }
const char* entryCategory (int entry) { return factoryPresetTags[(size_t) entry].category; }

// One character sound: its description, banks, LFO 1 and LFO 2 table codes, override list, Macro
// targets and sequence. The sounds whose lists are given in full are the constant arrays above.
struct CharacterSound
{
    // Index into factoryPresetTags, not the position in the library: entries 66 to 85 are trimmed
    // as records 60 to 79.
    int entry;
    const char* description;
    int bankA, bankB, lfo1Shape, lfo2Shape;
    std::vector<ParamOverride> overrides;
    int macro1, macro2;
    // At most 32 values. Left empty, it leaves the record's steps as addFactoryPreset made them.
    std::vector<float> sequence;
};

// Converts semitones to the octave fractions the sequences use: semitone (7) is 0.5833333, the
// value entry 83 writes out, and semitone (-12) is -1. The cast comes before the division, since 7
// / 12 in integers would be 0.
constexpr float semitone (int k) { return (float) k / 12.0f; }

std::vector<CharacterSound> characterSounds()
{
    // Rows are appended in this order and trimmed by position, so inserting, removing or moving
    // one also means moving its value in characterGainTrims. A row with a sequence sets seqSteps
    // to the same count, for example 8 for entry 78.
    return {
        { 66, "Clean low end. Hold notes; Macro 1 bends the sine, Macro 2 adds fold.", 0, 0, 0, 0,
          { floorPressure.begin(), floorPressure.end() }, 1, 4, {} },
        { 67, "Long sub body whose pitch drops an octave into place. Macro 1 bends the sine; Macro 2 adds fold.", 0, 0, 0, 0,
          { { aScan, 0.03f }, { sub, 0.5f }, { attack, 0.002f }, { decay, 1.6f }, { sustain, 0.2f }, { release, 0.3f },
            { modDecay, 0.12f }, { dst2, 15.0f }, { depth2, 0.25f }, { voiceMode, 1.0f } }, 1, 4, {} },
        { 68, "Two saws a fraction of a semitone apart beat slowly against each other. Macro 1 moves them towards square; Macro 2 adds phase modulation.", 0, 0, 0, 1,
          { { aScan, 0.6666667f }, { aLevel, 0.6f }, { bScan, 0.6666667f }, { bTune, 0.18f }, { bLevel, 0.6f }, { sub, 0.2f },
            { sustain, 0.9f }, { lfoRate, 0.2f }, { dst1, 16.0f }, { depth1, 0.002f }, { voiceMode, 1.0f } }, 0, 12, {} },
        { 69, "Hard sync swept by the envelope like a mouth opening. Macro 1 raises the sync; Macro 2 adds fold.", 4, 0, 0, 0,
          { { aScan, 0.5f }, { aSync, 2.4f }, { sub, 0.2f }, { sustain, 0.85f }, { modDecay, 0.35f }, { dst2, 3.0f }, { depth2, 0.3f },
            { voiceMode, 1.0f } }, 3, 4, {} },
        { 70, "Formant-frame sweeps with slow phase movement. Hold a note to hear the vowel cycle.", 2, 0, 4, 1,
          { talkingThroat.begin(), talkingThroat.end() }, 0, 12, {} },
        { 71, "Linear FM from a twelfth above turns a sine into rusty wire; the envelope opens the index. Macro 1 scans the carrier; Macro 2 deepens the FM.", 0, 0, 0, 0,
          { { aScan, 0.2f }, { bTune, 19.0f }, { fm, 2.2f }, { sub, 0.25f }, { modDecay, 0.4f }, { dst2, 13.0f }, { depth2, 0.1f },
            { voiceMode, 1.0f } }, 0, 13, {} },
        { 72, "Ring modulation at a tritone with a stepped chatter on the upper voice. Macro 1 skews the wave; Macro 2 raises the ring.", 0, 0, 3, 0,
          { { aScan, 0.6f }, { bTune, 6.0f }, { ring, 0.75f }, { sub, 0.2f }, { lfoRate, 7.0f }, { dst1, 16.0f }, { depth1, 0.03f },
            { voiceMode, 1.0f } }, 2, 14, {} },
        { 73, "Short woody knock on a hollow odd-harmonic body. Macro 1 opens the frame; Macro 2 adds fold.", 1, 0, 0, 0,
          { { aScan, 0.25f }, { sub, 0.3f }, { attack, 0.001f }, { decay, 0.2f }, { sustain, 0.0f }, { release, 0.08f },
            { modDecay, 0.03f }, { dst2, 4.0f }, { depth2, 0.2f } }, 0, 4, {} },
        { 74, "Dark slow drone an octave deep, pulled by a slow LFO. Macro 1 scans the frames; Macro 2 adds phase modulation.", 1, 1, 0, 1,
          { { aScan, 0.2f }, { aLevel, 0.35f }, { bScan, 0.5f }, { bTune, -12.0f }, { bLevel, 0.18f }, { pm, 0.15f }, { attack, 1.5f }, { release, 3.0f },
            { lfoRate, 0.07f }, { depth1, 0.25f } }, 0, 12, {} },
        { 75, "A square chopped in sixteenths by a tempo-locked square LFO on its level. Macro 1 skews the pulse; Macro 2 adds fold.", 5, 0, 5, 0,
          { { aScan, 0.4f }, { aLevel, 0.5f }, { sub, 0.2f }, { lfo1Clock, 8.0f }, { dst1, 17.0f }, { depth1, 0.4f }, { voiceMode, 1.0f } },
          2, 4, {} },
        { 76, "A synced saw under a noise blast that a fast LFO sands. Macro 1 moves the frame; Macro 2 adds ring.", 0, 0, 0, 0,
          { { aScan, 0.6666667f }, { aSync, 2.0f }, { sub, 0.25f }, { noise, 0.35f }, { lfoRate, 9.0f }, { dst1, 20.0f }, { depth1, 0.15f },
            { voiceMode, 1.0f } }, 0, 14, {} },
        { 77, "A triangle folded until it tears; the envelope pushes the fold further on each note. Macro 1 folds further; Macro 2 adds phase modulation.", 0, 0, 0, 0,
          { { aScan, 0.3333333f }, { aFold, 2.6f }, { sub, 0.3f }, { modDecay, 0.3f }, { dst2, 4.0f }, { depth2, 0.15f }, { voiceMode, 1.0f } },
          4, 12, {} },
        { 78, "Octave stairs from one held note. Macro 1 opens the frame; Macro 2 adds fold.", 4, 0, 0, 0,
          { { aScan, 0.5f }, { sustain, 0.85f }, { src1, 13.0f }, { dst1, 15.0f }, { depth1, 0.25f }, { voiceMode, 1.0f },
            { seqSteps, 8.0f }, { seqClock, 5.0f }, { seqQuant, 1.0f } }, 0, 4,
          { semitone (0), semitone (12), semitone (0), semitone (12), semitone (-12), semitone (0), semitone (12), semitone (7) } },
        { 79, "Ratcheting sixteenth gates on a folded saw. Hold one note. Macro 1 folds; Macro 2 adds ring.", 0, 0, 4, 0,
          { { aScan, 0.6666667f }, { aFold, 0.8f }, { aLevel, 0.45f }, { src1, 13.0f }, { dst1, 17.0f }, { depth1, 0.45f },
            { voiceMode, 1.0f }, { seqSteps, 16.0f }, { seqClock, 7.0f } }, 4, 14,
          { 1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 0.4f, 1.0f, -1.0f, 1.0f, 0.4f, 0.4f, -1.0f, 1.0f, -1.0f, 0.4f, 1.0f } },
        { 80, "A legato sub that glides between overlapping notes. Macro 1 bends; Macro 2 adds fold.", 0, 0, 0, 0,
          { { aScan, 0.1f }, { aFold, 0.3f }, { sub, 0.45f }, { sustain, 0.9f }, { release, 0.15f }, { voiceMode, 2.0f }, { glide, 0.18f } },
          1, 4, {} },
        { 81, "A minor call answered an octave up. Hold one note. Macro 1 opens the frame; Macro 2 adds phase modulation.", 2, 0, 0, 0,
          { { aScan, 0.4f }, { sustain, 0.8f }, { src1, 13.0f }, { dst1, 15.0f }, { depth1, 0.25f }, { voiceMode, 1.0f },
            { seqSteps, 8.0f }, { seqClock, 5.0f }, { seqQuant, 2.0f } }, 0, 12,
          { semitone (0), semitone (3), semitone (7), semitone (3), semitone (12), semitone (10), semitone (7), semitone (5) } },
        { 82, "One-shot kick: a sine dives two octaves in a laser sweep. Macro 1 bends; Macro 2 adds fold.", 0, 0, 0, 0,
          { { aFold, 0.6f }, { aLevel, 0.35f }, { sub, 0.3f }, { attack, 0.001f }, { decay, 0.35f }, { sustain, 0.0f }, { release, 0.1f },
            { modDecay, 0.06f }, { dst2, 15.0f }, { depth2, 0.5f }, { voiceMode, 1.0f } }, 1, 4, {} },
        { 83, "An articulated minor pitch pattern with a metallic body. Hold one root note to play the phrase.", 3, 0, 0, 0,
          { minorMachine.begin(), minorMachine.end() }, 12, 13,
          { 0.0f, 0.0f, 0.25f, 0.5833333f, 0.0f, 0.8333333f, 0.5833333f, 0.25f,
            0.0f, -0.1666667f, 0.0f, 0.25f, 0.5833333f, 0.25f, 0.0f, -0.4166667f } },
        { 84, "A reed whose frame orbits on a free-running LFO that ignores new notes. Macro 1 moves the phase; Macro 2 adds phase modulation.", 2, 0, 1, 1,
          { { aScan, 0.45f }, { aPD, 0.2f }, { sub, 0.2f }, { sustain, 0.9f }, { lfoRate, 0.35f }, { dst1, 0.0f }, { depth1, 0.3f },
            { voiceMode, 1.0f }, { lfo1Mode, 1.0f } }, 5, 12, {} },
        { 85, "A folded beast that channel pressure drives wild: more fold and FM the harder you press. Macro 1 folds; Macro 2 adds FM.", 0, 0, 6, 0,
          { { aScan, 0.5f }, { aFold, 1.4f }, { aLevel, 0.4f }, { sub, 0.2f }, { src3, 10.0f }, { dst3, 4.0f }, { depth3, 0.15f }, { src4, 10.0f },
            { dst4, 13.0f }, { depth4, 0.1f }, { voiceMode, 1.0f } }, 4, 13, {} },
    };
}
} // namespace

void addCharacterPresets (FactoryLibrary& library)
{
    for (const auto& sound : characterSounds())
    {
        // Checked in debug builds; in a release build the loop below drops the values that do not
        // fit.
        jassert (sound.sequence.size() <= 32);
        addFactoryPreset (library, entryCategory (sound.entry), entryName (sound.entry), sound.description, sound.bankA, sound.bankB,
                          sound.lfo1Shape, sound.lfo2Shape, sound.overrides, sound.macro1, sound.macro2, {});
        // Relies on addFactoryPreset having put its record at the end, so nothing may be added to
        // library between the two.
        auto& record = library.back();
        // Both bounds matter: a short sequence leaves the later steps untouched, and a long one
        // stops at the end of seq.
        for (std::size_t j = 0; j < sound.sequence.size() && j < record.seq.size(); ++j)
            record.seq[j] = sound.sequence[j];
    }
}

// Adds to gain rather than setting it, so a second call would trim twice: the first record would
// get 12.961234 dB instead of 6.480617 dB.
void applyCharacterGainTrims (FactoryLibrary& library)
{
    // Stops early on a short library: with 65 records, k = 0 to 4 are trimmed and the rest
    // skipped.
    for (int k = 0; k < characterCount && 60 + k < (int) library.size(); ++k)
        library[(size_t) (60 + k)].params[(size_t) gain] += characterGainTrims[(size_t) k];
}

} // namespace vorn
