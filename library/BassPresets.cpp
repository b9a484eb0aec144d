/*
 * Builds the bass, lead, pluck, key, pad and rhythm presets at entries 392 to 447 and appends them
 * to the factory library in two runs, 392 to 417 and 418 to 447. A row of the constant table gives
 * the entry number, banks and description, and that number then selects the override list, the
 * three LFO tables and the step sequence in separate switches. An override list is an ordered set
 * of parameter and value pairs in which a later pair replaces an earlier one, so shared values go
 * in first, the sound's own next and the gain last. makeParamValues turns the finished list into
 * the parameter values of the record.
 */
#include "library/FactoryLibrary.h"
#include "library/FactoryCalibratedGains.h"

#include "engine/banks/BuiltInShapes.h"

#include <JuceHeader.h>

namespace vorn
{

namespace
{
using namespace param;

// Each value is its own bit, so a row can combine them with |. Entry 418, for example, holds 1 + 2
// + 4 + 8 + 128 = 143. From 418 on the flags restate what the override list sets: parallelFilters
// goes with filterRouting at 1, monoVoice with voiceMode 1 and legatoVoice with voiceMode 2. The
// rows below 418 hold 0 although their lists set voiceMode too. Change a row and its list
// together.
enum Sections
{
    filter1Section = 1 << 0,
    filter2Section = 1 << 1,
    parallelFilters = 1 << 2,
    distortionSection = 1 << 3,
    modFxSection = 1 << 4,
    delaySection = 1 << 5,
    reverbSection = 1 << 6,
    monoVoice = 1 << 7,
    legatoVoice = 1 << 8,
    unisonLayers = 1 << 9,
};

// One sound of the two bass sets: entry, banks, the sections it switches on and its description.
struct BassRow
{
    // The key that ties the data together: it indexes factoryPresetTags for name and category, and
    // it is the case label in the override, LFO and sequence switches. Renumbering a row means
    // renumbering its cases as well.
    int entry;
    int bankA, bankB;
    // Bank numbers for the layers after A and B, in order C, D, E, F. A bank set here goes with an
    // enable override in the sound's list: entries 395, 402 and 417 fill C and set cEnabled, and
    // entry 415 fills C and D and sets both cEnabled and dEnabled.
    std::array<int, 4> banksCDEF;
    int sections;
    // A plain pointer to a string literal, which lives for the whole program and lets the table be
    // constexpr.
    const char* description;
};

// The rows run in entry order without gaps, and presets are appended in row order. The 56 rows are
// the 26 of the first run plus the 30 of the second, so adding one means changing the array size
// and the count passed by the matching public function. Extra rows beyond the size do not compile,
// but missing ones do: they become zeroed rows with entry 0, which the range test in
// appendBassRows skips.
constexpr std::array<BassRow, 56> bassRows {{
    { 392, 200, 0, { 0, 0, 0, 0 }, 0, "Heavy bass: sustained wall / chesty. Macro 1: Stress; Macro 2: Edge. Self-contained bass; audition MIDI 28-52." },
    { 393, 4, 3, { 0, 0, 0, 0 }, 0, "Heavy bass: bright ripping wall. Macro 1: Rip; Macro 2: Alloy. Self-contained bass; audition MIDI 28-52." },
    { 394, 1, 200, { 0, 0, 0, 0 }, 0, "Heavy bass: dark sustained pressure. Macro 1: Grind; Macro 2: Open. Self-contained bass; audition MIDI 28-52." },
    { 395, 203, 0, { 3, 0, 0, 0 }, 0, "Heavy bass: slow evolving wall. Macro 1: Heat; Macro 2: Tension. Self-contained bass; audition MIDI 28-52." },
    { 396, 201, 0, { 0, 0, 0, 0 }, 0, "Heavy bass: growl / vowel. Macro 1: Vowel; Macro 2: Snarl. Self-contained bass; audition MIDI 28-52." },
    { 397, 201, 10, { 0, 0, 0, 0 }, 0, "Heavy bass: chesty double vowel. Macro 1: Speak; Macro 2: Growl. Self-contained bass; audition MIDI 28-52." },
    { 398, 0, 201, { 0, 0, 0, 0 }, 0, "Heavy bass: envelope talking. Macro 1: Mouth; Macro 2: Grain. Self-contained bass; audition MIDI 28-52." },
    { 399, 3, 0, { 0, 0, 0, 0 }, 0, "Heavy bass: metallic / rotating. Macro 1: Tool; Macro 2: Hollow. Self-contained bass; audition MIDI 28-52." },
    { 400, 11, 7, { 0, 0, 0, 0 }, 0, "Heavy bass: machine / rhythmic. Macro 1: Cut; Macro 2: metallic position. Self-contained bass; audition MIDI 28-52." },
    { 401, 203, 3, { 0, 0, 0, 0 }, 0, "Heavy bass: metallic scrape. Macro 1: Abrasion; Macro 2: Body. Mid-bass layer; add a separate sub." },
    { 402, 0, 11, { 200, 0, 0, 0 }, 0, "Heavy bass: machine / harmonic clang. Macro 1: Steel; Macro 2: Impact. Self-contained bass; audition MIDI 28-52." },
    { 403, 202, 201, { 0, 0, 0, 0 }, 0, "Heavy bass: distorted vowel reese. Macro 1: saw position; Macro 2: tear. Mid-bass layer; add a separate sub." },
    { 404, 7, 202, { 0, 0, 0, 0 }, 0, "Heavy bass: neuro / phase counter-motion. Macro 1: Twist; Macro 2: Stress. Self-contained bass; audition MIDI 28-52." },
    { 405, 4, 203, { 0, 0, 0, 0 }, 0, "Heavy bass: wide tearing reese. Macro 1: Splinter; Macro 2: Metal. Mid-bass layer; add a separate sub." },
    { 406, 0, 203, { 0, 0, 0, 0 }, 0, "Heavy bass: quarter-note wobble. Macro 1: Jaw; Macro 2: Edge. Self-contained bass; audition MIDI 28-52." },
    { 407, 4, 1, { 0, 0, 0, 0 }, 0, "Heavy bass: triplet ripping wobble. Macro 1: Open; Macro 2: Rough. Self-contained bass; audition MIDI 28-52." },
    { 408, 203, 0, { 0, 0, 0, 0 }, 0, "Heavy bass: syncopated machine bass. Macro 1: Clench; Macro 2: Curl. Self-contained bass; audition MIDI 28-52." },
    { 409, 200, 0, { 0, 0, 0, 0 }, 0, "Heavy bass: short / low-mid impact. Macro 1: Knock; Macro 2: Snap. Self-contained bass; audition MIDI 28-52." },
    { 410, 3, 0, { 0, 0, 0, 0 }, 0, "Heavy bass: short / metallic stab. Macro 1: Clang; Macro 2: Burr. Self-contained bass; audition MIDI 28-52." },
    { 411, 7, 1, { 0, 0, 0, 0 }, 0, "Heavy bass: short / hollow punch. Macro 1: Bark; Macro 2: Cavity. Self-contained bass; audition MIDI 28-52." },
    { 412, 200, 0, { 0, 0, 0, 0 }, 0, "Heavy bass: sub hybrid / legato. Macro 1: Upper; Macro 2: Weight. Self-contained bass; audition MIDI 28-52." },
    { 413, 0, 0, { 0, 0, 0, 0 }, 0, "Heavy bass: sub hybrid / FM. Macro 1: Charge; Macro 2: Weight. Self-contained bass; audition MIDI 28-52." },
    { 414, 1, 201, { 0, 0, 0, 0 }, 0, "Heavy bass: sub hybrid / rhythmic. Macro 1: Gravel; Macro 2: Vowel. Self-contained bass; audition MIDI 28-52." },
    { 415, 201, 203, { 1, 3, 0, 0 }, 0, "Heavy bass: experimental / dual interaction. Macro 1: Bind; Macro 2: Rupture. Self-contained bass; audition MIDI 28-52." },
    { 416, 11, 202, { 0, 0, 0, 0 }, 0, "Heavy bass: experimental / ring tearing. Macro 1: Split; Macro 2: Texture. Self-contained bass; audition MIDI 28-52." },
    { 417, 203, 201, { 200, 0, 0, 0 }, 0, "Heavy bass: experimental / one-shot evolution. Macro 1: Rip; Macro 2: Voice. Self-contained bass; audition MIDI 28-52." },
    { 418, 203, 3, { 0, 0, 0, 0 }, filter1Section | filter2Section | parallelFilters | distortionSection | monoVoice, "Parallel low body and driven metallic band; restrained mono distortion. Macro 1: Pressure. Macro 2: Throat." }, // filters 1+2 parallel, distortion, mono
    { 419, 4, 1, { 0, 0, 0, 0 }, filter1Section | distortionSection | delaySection | monoVoice, "Screaming band-pass mid layer with hard-clipped transient and short slap. Macro 1: Bite. Macro 2: Reach." }, // filter 1, distortion, delay, mono
    { 420, 0, 200, { 0, 0, 0, 0 }, filter1Section | filter2Section | distortionSection | monoVoice, "Serial high-pass and driven low-pass carve a rough reverse-PM bass. Macro 1: Cut. Macro 2: Grain." }, // filters 1+2 serial, distortion, mono
    { 421, 11, 3, { 0, 0, 0, 0 }, filter1Section | filter2Section | parallelFilters | distortionSection | modFxSection | monoVoice, "Dual resonant band-pass tear with detuned upper ring partials. Macro 1: Tension. Macro 2: Tear." }, // filters 1+2 parallel, distortion, mod FX, mono
    { 422, 202, 203, { 0, 0, 0, 0 }, filter1Section | filter2Section | distortionSection | modFxSection | monoVoice | unisonLayers, "Wide upper wall with notch erosion; deliberately a mid-bass layer. Macro 1: Erode. Macro 2: Width." }, // filters 1+2 serial, distortion, mod FX, mono, unison
    { 423, 200, 0, { 0, 0, 0, 0 }, filter1Section | distortionSection | monoVoice, "Mono impact: short folded body opens a resonant low-pass then closes. Macro 1: Strike. Macro 2: Body." }, // filter 1, distortion, mono
    { 424, 0, 4, { 0, 0, 0, 0 }, filter1Section | filter2Section | parallelFilters | modFxSection | monoVoice | unisonLayers, "Counter-moving notch Reese above a stable low-pass parallel body. Macro 1: Notch. Macro 2: Sweep." }, // filters 1+2 parallel, mod FX, mono, unison
    { 425, 202, 1, { 0, 0, 0, 0 }, filter2Section | distortionSection | modFxSection | monoVoice | unisonLayers, "Dark low-pass Reese, chorus confined by conservative width and a dry center. Macro 1: Open. Macro 2: Haze." }, // filter 2, distortion, mod FX, mono, unison
    { 426, 201, 10, { 0, 0, 0, 0 }, filter1Section | filter2Section | distortionSection | monoVoice, "Serial high-pass/low-pass mouth driven by opposite envelope contours. Macro 1: Vowel. Macro 2: Growl." }, // filters 1+2 serial, distortion, mono
    { 427, 10, 7, { 0, 0, 0, 0 }, filter1Section | filter2Section | parallelFilters | distortionSection | monoVoice, "Parallel resonant bands articulate a hollow key-tracked vowel. Macro 1: Speak. Macro 2: Rasp." }, // filters 1+2 parallel, distortion, mono
    { 428, 203, 0, { 0, 0, 0, 0 }, filter1Section | filter2Section | distortionSection | modFxSection | monoVoice, "Eight-step cutoff accents against sustained sub, with restrained flanger teeth. Macro 1: Throw. Macro 2: Teeth." }, // filters 1+2 serial, distortion, mod FX, mono
    { 429, 7, 200, { 0, 0, 0, 0 }, filter2Section | modFxSection | legatoVoice, "Free-running phaser and slow cutoff/resonance breathing on a legato reed bass. Macro 1: Motion. Macro 2: Heat." }, // filter 2, mod FX, legato
    { 430, 1, 11, { 0, 0, 0, 0 }, filter1Section | filter2Section | parallelFilters | distortionSection | monoVoice, "Triplet filter wobble: low body parallel to a moving high-pass edge. Macro 1: Cam. Macro 2: Grip." }, // filters 1+2 parallel, distortion, mono
    { 431, 1, 0, { 0, 0, 0, 0 }, filter2Section | distortionSection | delaySection | monoVoice, "Resonant Filter 2 strike and a single dark echo on a low wooden pluck. Macro 1: Mallet. Macro 2: Room." }, // filter 2, distortion, delay, mono
    { 432, 4, 0, { 0, 0, 0, 0 }, filter1Section | distortionSection | delaySection | reverbSection | legatoVoice, "Brassy sync lead with an opening LP envelope and pitched short echoes. Macro 1: Flare. Macro 2: Space." }, // filter 1, distortion, delay, reverb, legato
    { 433, 3, 0, { 0, 0, 0, 0 }, filter1Section | distortionSection | modFxSection | monoVoice, "Narrow resonant band-pass lead with stereo flanger and restrained clipped edge. Macro 1: Wire. Macro 2: Spread." }, // filter 1, distortion, mod FX, mono
    { 434, 11, 0, { 0, 0, 0, 0 }, filter1Section | filter2Section | parallelFilters | delaySection | monoVoice, "Split high/low parallel lead, with a crystalline octave and stereo dotted echoes. Macro 1: Edge. Macro 2: Echo." }, // filters 1+2 parallel, delay, mono
    { 435, 0, 3, { 0, 0, 0, 0 }, filter1Section | filter2Section | reverbSection, "Fast filter-envelope pluck with tuned band-pass resonance and a small room. Macro 1: Pin. Macro 2: Space." }, // filters 1+2 serial, reverb
    { 436, 1, 7, { 0, 0, 0, 0 }, filter2Section | distortionSection | delaySection, "Folded string through Filter 2 with sine distortion and tempo-locked echoes. Macro 1: Tension. Macro 2: Return." }, // filter 2, distortion, delay
    { 437, 0, 0, { 0, 0, 0, 0 }, filter1Section | distortionSection | modFxSection | reverbSection, "Soft FM tine with velocity opening, warm saturation and low-depth chorus. Macro 1: Hammer. Macro 2: Felt." }, // filter 1, distortion, mod FX, reverb
    { 438, 5, 0, { 0, 0, 0, 0 }, filter1Section | filter2Section | parallelFilters | modFxSection, "Parallel low and high sync drawbars with phaser rotation and a gated attack. Macro 1: Drawbar. Macro 2: Rotate." }, // filters 1+2 parallel, mod FX
    { 439, 8, 14, { 0, 0, 0, 0 }, filter1Section | filter2Section | parallelFilters | modFxSection | reverbSection, "Parallel low-pass foundation and high-pass shimmer in a slow chorus space. Macro 1: Light. Macro 2: Tide." }, // filters 1+2 parallel, mod FX, reverb
    { 440, 1, 5, { 0, 0, 0, 0 }, filter1Section | filter2Section | modFxSection | delaySection | reverbSection, "Warm moving notch pad with a slow phaser and dark stereo repeats. Macro 1: Weave. Macro 2: Distance." }, // filters 1+2 serial, mod FX, delay, reverb
    { 441, 0, 9, { 0, 0, 0, 0 }, filter2Section | reverbSection, "Slow FM harmonics into resonant Filter 2; evolving reverb above a dry center. Macro 1: Halo. Macro 2: Drift." }, // filter 2, reverb
    { 442, 10, 8, { 0, 0, 0, 0 }, filter1Section | filter2Section | parallelFilters | delaySection | reverbSection, "Wide noise-edged harmonic choir through split resonant bands and filtered delay. Macro 1: Front. Macro 2: Air." }, // filters 1+2 parallel, delay, reverb
    { 443, 4, 0, { 0, 0, 0, 0 }, filter1Section | delaySection, "Eight-step resonant cutoff accents with a triplet-eighth echo answer. Macro 1: Switch. Macro 2: Answer." }, // filter 1, delay
    { 444, 0, 7, { 0, 0, 0, 0 }, filter2Section | delaySection, "Five-step pitch phrase with envelope-opened Filter 2 and dotted ping-pong delay. Macro 1: Stone. Macro 2: Skip." }, // filter 2, delay
    { 445, 11, 1, { 0, 0, 0, 0 }, filter1Section | filter2Section | modFxSection | delaySection, "Offset gate/cutoff rhythms with synced flanger and short feedback echoes. Macro 1: Divide. Macro 2: Return." }, // filters 1+2 serial, mod FX, delay
    { 446, 13, 16, { 0, 0, 0, 0 }, filter1Section | filter2Section | parallelFilters | modFxSection | delaySection | reverbSection, "Slow resonant noise/harmonic bed with parallel filtering, phaser and long diffusion. Macro 1: Tension. Macro 2: Distance." }, // filters 1+2 parallel, mod FX, delay, reverb
    { 447, 17, 0, { 0, 0, 0, 0 }, filter1Section | filter2Section | distortionSection | reverbSection | monoVoice, "One-shot falling noise burst through serial high/band filtering and a decaying room. Macro 1: Vent. Macro 2: Chamber." }, // filters 1+2 serial, distortion, reverb, mono
}};

// The two starts and the counts at the end of the file must agree: 392 + 26 = 418, where the
// second run begins, and 418 + 30 = 448, one past the last row. A count that is too small drops
// rows, and one that is too large appends the first rows of the next run twice.
constexpr int firstHeavyEntry = 392;
// Besides starting the second run, this is the border that selects the fallback gain in
// designedOverrides and the default LFO tables in bassLfoTables.
constexpr int firstExtendedEntry = 418;

// Writes a short pattern into a step table. With repeat the pattern is tiled over 32 steps,
// otherwise it is written once and the steps after it stay at zero. The pattern must not be empty
// when repeat is set, because the index is taken modulo its length, and without repeat it must fit
// in the table.
StepTable sequenceOf (std::initializer_list<float> pattern, bool repeat)
{
    StepTable t {};
    const int n = (int) pattern.size();
    // With eight values and repeat, j runs to 31 and step 9 takes value 9 % 8 = 1, so the pattern
    // fits four whole times. With five values and no repeat, j stops at 4 and the modulo changes
    // nothing.
    for (int j = 0; j < (repeat ? 32 : n); ++j)
        t[(size_t) j] = pattern.begin()[j % n];
    return t;
}

// The decided override lists; the other sounds are stand-ins built from their set's shared values.
std::vector<ParamOverride> decidedOverrides (int entry)
{
    // An empty list is the signal that an entry is not decided here, and appendBassRows then asks
    // designedOverrides. These lists are complete in themselves: they carry their own gain as a
    // number and take nothing from heavy(), extended() or calibratedGain. An entry handled here
    // never reaches a case of the same number in designedOverrides.
    switch (entry)
    {
        // The source and target numbers are the codes named further down. Route 1 is modEnv (2) to
        // toFold (4) at 0.16, route 2 is macro1Source (11) to toPm (12), and route 3 is
        // macro2Source (12) to toPosition (0). The same 12 means a macro as a source and phase
        // modulation as a target.
        case 392:
            return { { aBend, 0.28f }, { aFold, 1.65f }, { aLevel, 0.72f }, { bTune, 12.0f }, { pm, 0.16f }, { sub, 0.2f },
                     { attack, 0.004f }, { decay, 0.24f }, { sustain, 0.88f }, { release, 0.09f },
                     { src1, 2.0f }, { dst1, 4.0f }, { depth1, 0.16f }, { src2, 11.0f }, { dst2, 12.0f }, { depth2, 0.16f },
                     { src3, 12.0f }, { dst3, 0.0f }, { depth3, 0.46f }, { gain, -14.57002f }, { voiceMode, 1.0f } };
        // Routes 1 to 3 all read the sequencer (13) and move position, fold and level together, so
        // one pattern shapes the whole rhythm. seqSteps is 8 to match the eight values that
        // bassSequence gives this entry; change the two together.
        case 408:
            return { { aScan, 0.27f }, { aFold, 0.8f }, { aLevel, 0.72f }, { sub, 0.15f },
                     { attack, 0.004f }, { decay, 0.24f }, { sustain, 0.88f }, { release, 0.09f },
                     { src1, 13.0f }, { dst1, 0.0f }, { depth1, 0.38f }, { src2, 13.0f }, { dst2, 4.0f }, { depth2, 0.18f },
                     { src3, 13.0f }, { dst3, 17.0f }, { depth3, 0.16f }, { src4, 11.0f }, { dst4, 12.0f }, { depth4, 0.2f },
                     { src5, 12.0f }, { dst5, 1.0f }, { depth5, 0.45f }, { gain, -14.10548f }, { voiceMode, 1.0f },
                     { seqSteps, 8.0f }, { seqSmooth, 0.024f }, { seqSwing, 0.19f } };
        // Routes 1 and 3 to 6 aim at effects, so they set fxDst and leave dst out, unlike
        // BassList::route, which writes every target of a route. Macro 1 drives three routes here:
        // distortion drive (9), filter 2 drive (7) and distortion mix (11). Macro 2 moves the
        // filter 2 cutoff (5) on top of the mod envelope of route 1.
        case 418:
            return { { aScan, 0.31f }, { aFold, 0.65f }, { bTune, 19.0f }, { fm, 0.48f }, { sub, 0.18f },
                     { attack, 0.004f }, { decay, 0.3f }, { release, 0.12f }, { modDecay, 0.24f },
                     { src1, 2.0f }, { fxDst1, 5.0f }, { depth1, 0.065f }, { src2, 1.0f }, { dst2, 13.0f }, { depth2, 0.035f },
                     { src3, 11.0f }, { fxDst3, 9.0f }, { depth3, 0.45f }, { src4, 11.0f }, { fxDst4, 7.0f }, { depth4, 0.32f },
                     { src5, 11.0f }, { fxDst5, 11.0f }, { depth5, 0.3f }, { src6, 12.0f }, { fxDst6, 5.0f }, { depth6, 0.075f },
                     { gain, -6.27943f }, { voiceMode, 1.0f },
                     { filter1On, 1.0f }, { filter1Type, 1.0f }, { filter1Cutoff, 530.0f }, { filter1Res, 0.24f }, { filter1Drive, 4.0f }, { filter1Key, 0.2f },
                     { filter2On, 1.0f }, { filter2Type, 4.0f }, { filter2Cutoff, 1100.0f }, { filter2Res, 0.4f }, { filter2Drive, 7.0f }, { filter2Key, 0.2f },
                     { filterRouting, 1.0f }, { distOn, 1.0f }, { distDrive, 11.0f }, { distTone, 5500.0f }, { distMix, 0.42f } };
        default:
            return {};
    }
}

// Names the sounds whose gain is exactly 0 dB. For them designedOverrides does not ask
// calibratedGain at all, so adding an entry here discards its calibrated level, and removing one
// brings that level back. The entries listed are all from the second run.
bool isZeroDbSound (int entry)
{
    switch (entry)
    {
        case 419: case 421: case 422: case 426: case 427: case 431: case 439: case 442: case 445: case 446: case 447:
            return true;
        default:
            return false;
    }
}

// Builds an override list: the set's shared values first, then the sound's own (a later pair wins).
struct BassList
{
    // The order of the pairs carries meaning. The list may hold the same parameter several times,
    // and the last pair decides, so nothing here may sort it or drop the later of two duplicates.
    std::vector<ParamOverride> list;

    // Appends without looking for duplicates and returns the list itself, so calls can be chained.
    // Entry 409 shows the effect: heavy() puts in decay 0.24, the case then adds decay 0.19, both
    // pairs stay in the list and 0.19 is the value that holds.
    BassList& add (std::initializer_list<ParamOverride> pairs)
    {
        list.insert (list.end(), pairs);
        return *this;
    }

    // Route n (1-12) whole: source, main target, C-F target, interaction target, effects target, depth.
    BassList& route (int n, float source, float target, float depth, float fxTarget = 0.0f, float extTarget = 0.0f)
    {
        // Routes are numbered from 1 for the reader and from 0 in the arrays. n is not checked, so
        // it must lie between 1 and 12; anything else reads outside the arrays.
        const int i = n - 1;
        // The five tables map a route number to its parameter ids, which avoids relying on the ids
        // being consecutive. The same position in each table must belong to the same route.
        constexpr int sources[12] { src1, src2, src3, src4, src5, src6, src7, src8, src9, src10, src11, src12 };
        constexpr int targets[12] { dst1, dst2, dst3, dst4, dst5, dst6, dst7, dst8, dst9, dst10, dst11, dst12 };
        constexpr int depths[12] { depth1, depth2, depth3, depth4, depth5, depth6, depth7, depth8, depth9, depth10, depth11, depth12 };
        constexpr int fxTargets[12] { fxDst1, fxDst2, fxDst3, fxDst4, fxDst5, fxDst6, fxDst7, fxDst8, fxDst9, fxDst10, fxDst11, fxDst12 };
        constexpr int extTargets[12] { extDst1, extDst2, extDst3, extDst4, extDst5, extDst6, extDst7, extDst8, extDst9, extDst10, extDst11, extDst12 };
        // All five parameters of the route are written, so no target from a default or an earlier
        // pair remains. Mind the argument order: depth comes before the effects target. In entry
        // 419, route (1, modEnv, 0, 0.05f, fx1Cutoff) gives source 2, main target 0, interaction
        // target 0, effects target 1 and depth 0.05. A route that a sound does not mention keeps
        // its default values.
        return add ({ { sources[i], source }, { targets[i], target }, { extTargets[i], extTarget }, { fxTargets[i], fxTarget },
                      { depths[i], depth } });
    }
};

// ModSource codes, RouteTarget codes and FxTarget codes the two sets use.
constexpr float lfo1 = 1, modEnv = 2, velocity = 3, lfo2 = 5, lfo3 = 6, macro1Source = 11, macro2Source = 12, sequencer = 13, modEnv2 = 14;
// These codes are for the third argument of route(). They are floats because every override value
// is a float, and they have to match the numbering that the parameter uses.
constexpr float toPosition = 0, toBend = 1, toSync = 3, toFold = 4, toPhase = 5, toBPosition = 6, toPm = 12, toFm = 13,
                toRing = 14, toPitch = 15, toLevel = 17, toBLevel = 18, toSub = 19, toNoise = 20;
// Effects targets have a numbering of their own and belong in the fifth argument of route(). The
// ranges overlap: 1 is toBend as a main target but the filter 1 cutoff here, so a code in the
// wrong argument compiles and moves something else.
constexpr float fx1Cutoff = 1, fx1Res = 2, fx1Drive = 3, fx2Cutoff = 5, fx2Res = 6, fx2Drive = 7, fxDistDrive = 9,
                fxDistMix = 11, fxModDepth = 13, fxModMix = 14, fxDelayFeedback = 16, fxDelayMix = 17, fxVerbDecay = 19, fxVerbMix = 20;

// The heavy set's shared values: level, envelope, mono retrigger.
BassList heavy (float level = 0.72f)
{
    // These pairs have to be first in the list so that a case can replace them. Entry 412 relies
    // on this: voiceMode 1 from here is followed by its own voiceMode 2, which makes it legato.
    // The level argument sets layer A only; entry 398 passes 0.4 and puts B at 0.6, so the B layer
    // that its routes move stands in front.
    BassList b;
    b.add ({ { aLevel, level }, { attack, 0.004f }, { decay, 0.24f }, { sustain, 0.88f }, { release, 0.09f }, { voiceMode, 1.0f } });
    return b;
}

// The extended set's section settings, as the set repeats them.
BassList& filter1 (BassList& b, float type, float cutoff, float res, float drive = 0.0f, float key = 0.2f)
{
    // Changes b in place and returns it, so the cases can ignore the result. As the cases use
    // them, types 0 and 1 are low-pass, 2 is high-pass, 4 is band-pass and 5 is a notch. A key
    // value of 1 is used where the band has to follow the note, as in entry 433, and the default
    // of 0.2 follows it slightly.
    return b.add ({ { filter1On, 1.0f }, { filter1Type, type }, { filter1Cutoff, cutoff }, { filter1Res, res }, { filter1Drive, drive }, { filter1Key, key } });
}
// The same for filter 2, whose routes use the fx2 codes. Neither helper touches filterRouting: the
// two filters run in series unless the case adds filterRouting 1 itself, which the parallel sounds
// do right after these calls.
BassList& filter2 (BassList& b, float type, float cutoff, float res, float drive = 0.0f, float key = 0.2f)
{
    return b.add ({ { filter2On, 1.0f }, { filter2Type, type }, { filter2Cutoff, cutoff }, { filter2Res, res }, { filter2Drive, drive }, { filter2Key, key } });
}
// Mix comes before tone in the arguments, so that tone can be left at 5500; entry 447 is the one
// that darkens it, to 3000. Mode 1 is the hard clipper of entries 419 and 433 and mode 2 the sine
// shaper of entry 436; the other sounds use mode 0.
BassList& distortion (BassList& b, float mode, float driveDb, float mix, float tone = 5500.0f)
{
    return b.add ({ { distOn, 1.0f }, { distMode, mode }, { distDrive, driveDb }, { distTone, tone }, { distMix, mix } });
}
// Mode 0 is used for the chorus sounds, 1 for the flangers and 2 for the phasers. Feedback is
// fixed at 0.12 for all of them. The clock is not set here, so a synced effect adds modFxClock
// after the call, as entry 445 does.
BassList& modFx (BassList& b, float mode, float rate, float depth, float mix, float stereo = 0.5f)
{
    return b.add ({ { modFxOn, 1.0f }, { modFxMode, mode }, { modFxRate, rate }, { modFxDepth, depth }, { modFxFeedback, 0.12f },
                    { modFxStereo, stereo }, { modFxMix, mix } });
}
// Clock 0 leaves the echo on the free time, as in the 0.09 slap of entry 419. The synced sounds
// pass a clock code as well as a time, for example code 5 for the dotted echoes of entries 434 and
// 444. A ping of 1 gives the stereo repeats. The low and high limits of 250 and 6500 are the same
// for every sound that uses this helper.
BassList& delay (BassList& b, float clock, float time, float feedback, float mix, float ping = 0.0f)
{
    return b.add ({ { delayOn, 1.0f }, { delayClock, clock }, { delayTime, time }, { delayFeedback, feedback }, { delayPing, ping },
                    { delayLow, 250.0f }, { delayHigh, 6500.0f }, { delayMix, mix } });
}
// Size, decay and mix are the choices of the sound; pre-delay and damping are shared, so a change
// to 24 or 0.55 alters every sound that calls this.
BassList& reverb (BassList& b, float size, float decaySeconds, float mix)
{
    return b.add ({ { verbOn, 1.0f }, { verbSize, size }, { verbDecay, decaySeconds }, { verbPre, 24.0f }, { verbDamp, 0.55f }, { verbMix, mix } });
}
BassList extended (bool sharedEnvelope = true, bool sharedRelease = true)
{
    // Starts a list for the second set. Unlike heavy(), it sets neither a level nor a voice mode,
    // so the mono and legato sounds add voiceMode themselves.
    BassList b;
    // Attack and decay come as a pair. Passing false leaves both at the parameter defaults until
    // the case adds its own, as the slow pads and entry 447 do. Leaving it true and overriding one
    // value also works: entry 437 takes the shared attack but replaces decay 0.3 with 1.2.
    if (sharedEnvelope)
        b.add ({ { attack, 0.004f }, { decay, 0.3f } });
    // With false the case has to bring its own release, or the parameter default stands. Every
    // case that passes false here does so.
    if (sharedRelease)
        b.add ({ { release, 0.12f } });
    return b;
}

// The designed sounds of both sets (the three given in full are in decidedOverrides). Each override
// list names its gain; the open gains are the calibrated levels.
std::vector<ParamOverride> designedOverrides (int entry)
{
    // The calibrated level is looked up by entry and wrapped as a gain pair; the fallback is
    // passed along for calibratedGain to use.
    const auto level = [entry] (float fallback) { return ParamOverride { gain, calibratedGain (entry, fallback) }; };
    BassList b;
    // Each case first assigns heavy() or extended() to b and then adds to it. The order matters
    // twice: the assignment throws away what b held, and the shared pairs must come before the
    // sound's own to be replaceable. The cases set no gain, since it is added after the switch.
    switch (entry)
    {
        // Heavy basses: Macro 1 and Macro 2 on two consecutive routes.
        case 393: // Arc Slab: bright ripping wall of sync and FM
            b = heavy(); b.add ({ { aScan, 0.55f }, { aSync, 2.2f }, { bTune, 19.0f }, { fm, 1.1f }, { sub, 0.2f }, { modDecay, 0.3f }, { lfoRate, 2.5f } });
            b.route (1, modEnv, toSync, 0.18f).route (2, macro1Source, toSync, 0.35f).route (3, macro2Source, toFm, 0.3f).route (4, lfo1, toFm, 0.04f);
            break;
        case 394: // Undertow: dark sustained pressure
            b = heavy(); b.add ({ { aScan, 0.15f }, { aFold, 0.3f }, { bScan, 0.3f }, { bTune, 0.1f }, { bLevel, 0.45f }, { sub, 0.35f }, { lfo2Rate, 0.3f } });
            // Route 2 is left out, so it keeps its defaults, while the macros stay on two
            // consecutive routes, 3 and 4. Entries 399 to 417 use the same freedom: the route
            // numbers may have gaps, and only the pairing of number and parameters counts.
            b.route (1, lfo2, toPosition, 0.1f).route (3, macro1Source, toFold, 0.4f).route (4, macro2Source, toPosition, 0.45f);
            break;
        case 395: // Kiln: slow evolving wall, C adds an octave of heat
            // Layer C needs both halves: bank 3 from the table row, and here its own frame, tune
            // and level with cEnabled at 1. The tune of 12 semitones puts it an octave up. The two
            // LFO rates differ slightly, so position and fold drift apart slowly instead of moving
            // in step.
            b = heavy(); b.add ({ { aScan, 0.2f }, { aFold, 0.9f }, { pm, 0.1f }, { sub, 0.2f }, { lfoRate, 0.12f }, { lfo2Rate, 0.09f },
                                 { cScan, 0.4f }, { cTune, 12.0f }, { cLevel, 0.3f }, { cEnabled, 1.0f } });
            b.route (1, lfo1, toPosition, 0.25f).route (2, lfo2, toFold, 0.06f).route (3, macro1Source, toFold, 0.3f).route (4, macro2Source, toPm, 0.35f);
            break;
        case 396: // Gullet: growl / vowel
            b = heavy(); b.add ({ { aScan, 0.35f }, { aFold, 0.8f }, { sub, 0.2f }, { lfoRate, 1.6f }, { modDecay, 0.3f } });
            b.route (1, lfo1, toPosition, 0.3f).route (2, modEnv, toFold, 0.1f).route (3, macro1Source, toPosition, 0.4f).route (4, macro2Source, toPhase, 0.45f);
            break;
        case 397: // Airlock: chesty double vowel
            b = heavy (0.6f); b.add ({ { aScan, 0.3f }, { bScan, 0.5f }, { bTune, 12.0f }, { bLevel, 0.5f }, { sub, 0.25f }, { lfoRate, 0.8f }, { lfo2Rate, 1.1f } });
            b.route (1, lfo1, toPosition, 0.25f).route (2, lfo2, toBPosition, 0.3f).route (3, macro1Source, toPosition, 0.35f).route (4, macro2Source, toFold, 0.3f);
            break;
        case 398: // Low Speech: the envelope talks through B's formants
            b = heavy (0.4f); b.add ({ { aScan, 0.6666667f }, { bScan, 0.2f }, { bLevel, 0.6f }, { sub, 0.25f }, { modDecay, 0.45f }, { lfoRate, 3.0f } });
            b.route (1, modEnv, toBPosition, 0.5f).route (2, lfo1, toBPosition, 0.1f).route (3, macro1Source, toBPosition, 0.4f).route (4, macro2Source, toNoise, 0.25f);
            break;
        case 399: // Lathe: metallic, rotating ring
            b = heavy(); b.add ({ { aScan, 0.4f }, { bTune, 7.0f }, { fm, 0.8f }, { ring, 0.35f }, { sub, 0.2f }, { lfoRate, 3.5f }, { modDecay, 0.3f } });
            // Macro 2 has a negative depth, so turning it up moves the frame of A down from its
            // 0.4 start. Signs are used this way throughout: a macro's depth says which way its
            // travel goes.
            b.route (1, lfo1, toRing, 0.2f).route (2, modEnv, toFm, 0.1f).route (3, macro1Source, toFm, 0.3f).route (4, macro2Source, toPosition, -0.3f);
            break;
        case 400: // Relay Chatter: a clocked pulse LFO chatters the level
            b = heavy(); b.add ({ { aScan, 0.3f }, { bTune, 12.0f }, { bLevel, 0.2f }, { ring, 0.5f }, { sub, 0.25f }, { lfo1Clock, 8.0f }, { lfo2Clock, 6.0f } });
            // LFO 1 and macro 1 both act on the level of A with opposite signs, so raising the
            // macro pulls down the level that the pulse LFO lifts. The pulse comes from table
            // shape 4, which bassLfoTables gives this entry.
            b.route (1, lfo1, toLevel, 0.35f).route (2, lfo2, toRing, 0.2f).route (4, macro1Source, toLevel, -0.4f).route (5, macro2Source, toPosition, 0.5f);
            break;
        case 401: // Brake Dust: metallic scrape, a mid-bass layer without sub
            b = heavy (0.65f); b.add ({ { aScan, 0.6f }, { aFold, 1.2f }, { bTune, 19.0f }, { fm, 0.9f }, { lfo3Rate, 9.0f } });
            b.route (1, lfo3, toFold, 0.05f).route (2, macro1Source, toFold, 0.45f).route (3, macro2Source, toPosition, -0.3f);
            break;
        case 402: // Stamping Ground: machine clang; C (bank 200) an octave down
            b = heavy(); b.add ({ { aScan, 0.6666667f }, { bTune, 12.0f }, { bLevel, 0.3f }, { pm, 0.1f }, { ring, 0.3f }, { sub, 0.25f }, { modDecay, 0.15f },
                                 { cScan, 0.3f }, { cTune, -12.0f }, { cLevel, 0.35f }, { cEnabled, 1.0f } });
            b.route (1, modEnv, toRing, 0.3f).route (3, macro1Source, toRing, 0.4f).route (4, macro2Source, toPm, 0.4f);
            break;
        case 403: // Split Rail: distorted vowel reese on two layers, a mid-bass layer
            // unisonVoices is a choice code and not a number of voices: 1 stands for the two
            // layers here, and 2 for the seven layers of entries 405 and 422. B is tuned 0.15
            // semitones off A, which adds its own slow beating to the detuned layers.
            b = heavy (0.6f); b.add ({ { aScan, 0.5f }, { aFold, 0.9f }, { bScan, 0.4f }, { bTune, 0.15f }, { bLevel, 0.55f }, { lfoRate, 0.7f },
                                      { unisonVoices, 1.0f }, { unisonDetune, 14.0f }, { unisonSpread, 0.3f } });
            b.route (1, lfo1, toBPosition, 0.25f).route (2, macro1Source, toPosition, 0.4f).route (3, macro2Source, toFold, 0.35f);
            break;
        case 404: // Sidewinder: A and B frames move against each other
            b = heavy(); b.add ({ { aScan, 0.3f }, { bScan, 0.4f }, { bLevel, 0.5f }, { pm, 0.3f }, { sub, 0.25f }, { lfoRate, 1.2f }, { lfo2Rate, 1.2f } });
            // Both LFOs run at rate 1.2 and the second route has a negative depth, so the frames
            // of A and B travel against each other. Giving the rates different values would let
            // them drift in and out of that opposition. The tables differ, triangle for LFO 1 and
            // sine for LFO 2, so the two paths are not exact mirror images.
            b.route (1, lfo1, toPosition, 0.3f).route (2, lfo2, toBPosition, -0.3f).route (3, macro1Source, toPhase, 0.4f).route (4, macro2Source, toPm, 0.3f);
            break;
        case 405: // Crossgrain: wide tearing reese on seven layers, a mid-bass layer
            b = heavy (0.55f); b.add ({ { aScan, 0.5f }, { aSync, 1.6f }, { bTune, 0.2f }, { bLevel, 0.55f }, { lfoRate, 0.4f },
                                       { unisonVoices, 2.0f }, { unisonDetune, 22.0f }, { unisonSpread, 0.8f } });
            b.route (1, lfo1, toSync, 0.04f).route (2, macro1Source, toSync, 0.3f).route (3, macro2Source, toRing, 0.35f);
            break;
        case 406: // Swing Weight: quarter-note wobble of fold and frame
            b = heavy(); b.add ({ { aScan, 0.6f }, { aFold, 0.8f }, { bLevel, 0.3f }, { sub, 0.25f }, { lfo1Clock, 4.0f } });
            b.route (1, lfo1, toFold, 0.12f).route (2, lfo1, toPosition, 0.2f).route (3, macro1Source, toPhase, 0.4f).route (4, macro2Source, toSync, 0.3f);
            break;
        case 407: // Three Point: triplet wobble that rips
            // Clock 7 gives LFO 1 its triplet rate, and the upward ramp for this entry comes from
            // bassLfoTables. One LFO drives fold and sync through two routes, so both rise and
            // snap back at the same moment; two LFOs would have to be kept in phase for that.
            b = heavy(); b.add ({ { aScan, 0.5f }, { aSync, 1.5f }, { aFold, 1.0f }, { sub, 0.25f }, { lfo1Clock, 7.0f } });
            b.route (1, lfo1, toFold, 0.12f).route (2, lfo1, toSync, 0.05f).route (3, macro1Source, toPosition, 0.45f).route (4, macro2Source, toFold, 0.3f);
            break;
        case 409: // Pile Driver: short low-mid impact; B an octave up at full level carries the low-mid
            // The first three pairs replace the shared envelope: decay 0.24 becomes 0.19, sustain
            // 0.88 becomes 0.08 and release 0.09 becomes 0.045, while attack 0.004 stays. With so
            // low a sustain a held note falls almost silent, which makes it a hit. The mod
            // envelope is shorter still, at 0.05, so the fold and pitch movement of routes 1 and 2
            // is over before the body fades.
            b = heavy(); b.add ({ { decay, 0.19f }, { sustain, 0.08f }, { release, 0.045f }, { aScan, 0.3f }, { aFold, 2.5f }, { bTune, 12.0f }, { bLevel, 1.0f }, { pm, 0.5f }, { sub, 0.6f }, { modDecay, 0.05f } });
            b.route (1, modEnv, toFold, 0.2f).route (2, modEnv, toPitch, 0.06f).route (3, macro1Source, toFold, 0.35f).route (4, macro2Source, toSync, 0.3f);
            break;
        case 410: // Rivet: short metallic FM stab
            b = heavy(); b.add ({ { decay, 0.13f }, { sustain, 0.0f }, { release, 0.055f }, { bTune, 19.0f }, { fm, 1.4f }, { ring, 0.1f }, { sub, 0.3f }, { modDecay, 0.06f } });
            b.route (1, modEnv, toFm, 0.12f).route (2, macro1Source, toRing, 0.4f).route (3, macro2Source, toFold, 0.3f);
            break;
        case 411: // Jaw Set: short hollow punch
            b = heavy(); b.add ({ { decay, 0.31f }, { sustain, 0.19f }, { release, 0.06f }, { aScan, 0.35f }, { aFold, 1.4f }, { bTune, 12.0f }, { bLevel, 0.6f },
                                 { sub, 0.5f }, { modDecay, 0.08f } });
            b.route (1, modEnv, toPosition, 0.3f).route (3, macro1Source, toPhase, 0.35f).route (4, macro2Source, toBPosition, 0.4f);
            break;
        case 412: // Ballast: legato sub hybrid
            b = heavy(); b.add ({ { voiceMode, 2.0f }, { glide, 0.11f }, { aScan, 0.2f }, { aFold, 0.5f }, { sub, 0.5f }, { lfoRate, 0.3f } });
            b.route (1, lfo1, toFold, 0.03f).route (2, macro1Source, toPosition, 0.4f).route (3, macro2Source, toSub, 0.3f);
            break;
        case 413: // Deep Circuit: FM sub hybrid
            b = heavy(); b.add ({ { aScan, 0.05f }, { bTune, 12.0f }, { fm, 0.9f }, { sub, 0.5f }, { modDecay, 0.25f } });
            b.route (1, modEnv, toFm, 0.08f).route (3, macro1Source, toFm, 0.3f).route (4, macro2Source, toSub, 0.3f);
            break;
        case 414: // Shelf Break: rhythmic sub hybrid, B's vowel gated in eighths and rung against A for gravel
            // LFO 2 opens and closes the level of B, using clock 6 for eighths and the gate table,
            // shape 5, that bassLfoTables returns for this entry. bLevel is the resting level of
            // 0.3 and the route adds to it. Replacing the table with a sine would turn the gate
            // into a smooth swell.
            b = heavy(); b.add ({ { aScan, 0.2f }, { bScan, 0.4f }, { bLevel, 0.3f }, { ring, 0.3f }, { sub, 0.35f }, { lfoRate, 1.2f }, { lfo2Clock, 6.0f } });
            b.route (1, lfo2, toBLevel, 0.35f).route (2, lfo1, toBPosition, 0.2f).route (4, macro1Source, toFold, 0.35f).route (5, macro2Source, toBPosition, 0.4f);
            break;
        case 415: // Double Bind: C and D drive A and B through the interaction paths
            // The interaction needs four things together: banks for C and D in the table row, both
            // layers enabled, a modulation source chosen for A and for B, and an amount above
            // zero. Here A gets 0.4 of extra phase modulation and B 0.5 of extra FM. Without the
            // sources or the amounts, C and D would be nothing more than two added layers.
            b = heavy(); b.add ({ { aScan, 0.35f }, { bLevel, 0.4f }, { sub, 0.25f }, { lfoRate, 0.5f },
                                 { cTune, 7.0f }, { cLevel, 0.25f }, { cEnabled, 1.0f }, { dTune, 12.0f }, { dLevel, 0.2f }, { dEnabled, 1.0f },
                                 { aModSource, 1.0f }, { bModSource, 2.0f }, { aExtraPM, 0.4f }, { bExtraFM, 0.5f } });
            b.route (1, lfo1, toPosition, 0.2f).route (3, macro1Source, toPm, 0.4f).route (4, macro2Source, toFold, 0.45f);
            break;
        case 416: // Stress Fracture: ring tearing
            b = heavy(); b.add ({ { aFold, 0.9f }, { bTune, 13.0f }, { ring, 0.55f }, { sub, 0.25f }, { lfo3Rate, 7.0f }, { modDecay, 0.2f } });
            b.route (1, lfo3, toRing, 0.15f).route (2, modEnv, toFold, 0.15f).route (3, macro1Source, toRing, 0.4f).route (4, macro2Source, toNoise, 0.3f);
            break;
        case 417: // Slow Rupture: a one-shot LFO evolves each note; C (bank 200) an octave down
            // lfo1Mode 3 makes LFO 1 run once for each note. Its table for this entry is the
            // falling ramp, so with positive depths position and fold start high and sink as the
            // note is held. A looping mode would restart the fall and lose the evolution.
            b = heavy(); b.add ({ { aScan, 0.2f }, { aFold, 0.4f }, { bLevel, 0.4f }, { sub, 0.2f }, { lfoRate, 0.25f }, { lfo1Mode, 3.0f },
                                 { cTune, -12.0f }, { cLevel, 0.3f }, { cEnabled, 1.0f } });
            b.route (1, lfo1, toPosition, 0.4f).route (2, lfo1, toFold, 0.1f).route (3, macro1Source, toFold, 0.45f).route (4, macro2Source, toBPosition, 0.4f);
            break;

        // Extended set: every route set whole, mostly towards the effects.
        case 419: // Shunt: screaming band-pass mid layer, hard-clipped transient, short slap
            b = extended(); b.add ({ { aScan, 0.6f }, { aSync, 1.8f }, { aLevel, 1.0f }, { bTune, 12.0f }, { bLevel, 0.5f }, { modDecay, 0.12f }, { voiceMode, 1.0f } });
            // The helpers set different parameters, so their order among themselves does not
            // matter. It would matter only if a case also added one of the same parameters by
            // hand, in which case the later pair holds.
            filter1 (b, 4, 1400.0f, 0.75f, 14.0f); distortion (b, 1, 20.0f, 0.6f); delay (b, 0, 0.09f, 0.15f, 0.2f);
            // Macro 2 is on two routes, echo mix and echo feedback, so a single knob makes the
            // slap louder and longer at once. Spreading one macro over several routes is how these
            // sounds give it a compound effect. The main target is passed as 0 in the routes that
            // aim at an effect.
            b.route (1, modEnv, 0, 0.05f, fx1Cutoff).route (2, macro1Source, 0, 0.35f, fxDistDrive).route (3, macro2Source, 0, 0.4f, fxDelayMix)
             .route (4, macro2Source, 0, 0.3f, fxDelayFeedback);
            break;
        case 420: // Cutwater: serial high-pass and driven low-pass on a reverse-PM bass
            // A is silenced with aLevel 0 and the modulation direction turned with route at 1, so
            // B is the layer that sounds and A shapes it through pm at 0.9. Here route names the
            // parameter; the method of the same name is reached only through b. Raising aLevel
            // would add the bare modulator to the output.
            b = extended(); b.add ({ { aScan, 0.6666667f }, { aLevel, 0.0f }, { route, 1.0f }, { bScan, 0.3f }, { bLevel, 0.75f }, { pm, 0.9f },
                                     { sub, 0.2f }, { modDecay, 0.25f }, { voiceMode, 1.0f } });
            filter1 (b, 2, 60.0f, 0.1f); filter2 (b, 1, 900.0f, 0.3f, 8.0f); distortion (b, 0, 9.0f, 0.35f);
            b.route (1, modEnv, 0, 0.04f, fx2Cutoff).route (2, macro1Source, 0, 0.02f, fx1Cutoff).route (3, macro2Source, 0, 0.3f, fxDistDrive)
             .route (4, macro2Source, 0, 0.2f, fxDistMix);
            break;
        case 421: // Arc Fault: two resonant band-passes tear; detuned upper ring partials
            b = extended(); b.add ({ { aScan, 0.4f }, { aLevel, 1.0f }, { bTune, 19.1f }, { ring, 0.15f }, { lfoRate, 0.7f }, { voiceMode, 1.0f } });
            filter1 (b, 4, 400.0f, 0.45f, 20.0f); filter2 (b, 4, 1200.0f, 0.45f, 20.0f); b.add ({ { filterRouting, 1.0f } });
            distortion (b, 0, 22.0f, 0.7f); modFx (b, 1, 0.3f, 0.4f, 0.25f);
            // Macro 1 has two routes of equal depth, one for the resonance of each filter, so both
            // bands sharpen evenly. LFO 1 moves only the upper band, the one that starts at 1200,
            // and this changes the distance between the two.
            b.route (1, lfo1, 0, 0.02f, fx2Cutoff).route (2, macro1Source, 0, 0.3f, fx1Res).route (3, macro1Source, 0, 0.3f, fx2Res)
             .route (4, macro2Source, 0, 0.4f, fxDistDrive);
            break;
        case 422: // Black Plate: wide upper wall with notch erosion, seven chorused layers
            b = extended(); b.add ({ { aScan, 0.5f }, { aLevel, 1.0f }, { bScan, 0.5f }, { bTune, 12.0f }, { bLevel, 0.6f }, { lfoRate, 0.25f }, { voiceMode, 1.0f },
                                     { unisonVoices, 2.0f }, { unisonDetune, 18.0f }, { unisonSpread, 1.0f } });
            filter1 (b, 2, 120.0f, 0.1f, 10.0f); filter2 (b, 5, 1200.0f, 0.4f, 10.0f); distortion (b, 0, 20.0f, 0.6f); modFx (b, 0, 0.4f, 0.6f, 0.45f, 1.0f);
            b.route (1, lfo1, 0, 0.03f, fx2Cutoff).route (2, macro1Source, 0, 0.04f, fx2Cutoff).route (3, macro2Source, 0, 0.4f, fxModMix)
             .route (4, macro2Source, 0, 0.3f, fxModDepth);
            break;
        case 423: // Gravel Bed: short folded body, the low-pass opens and closes
            b = extended(); b.add ({ { sustain, 0.2f }, { aScan, 0.3f }, { aFold, 1.4f }, { sub, 0.3f }, { modDecay, 0.15f }, { voiceMode, 1.0f } });
            filter1 (b, 1, 250.0f, 0.5f, 3.0f); distortion (b, 0, 10.0f, 0.4f);
            b.route (1, modEnv, 0, 0.12f, fx1Cutoff).route (2, macro1Source, 0, 0.05f, fx1Cutoff).route (3, macro2Source, 0, 0.3f, fxDistMix);
            break;
        case 424: // Slipstream: notch Reese moving against a stable low-pass body, in parallel
            b = extended(); b.add ({ { aScan, 0.6666667f }, { bTune, 0.2f }, { bLevel, 0.6f }, { aLevel, 0.6f }, { lfoRate, 0.3f }, { lfo2Rate, 0.23f },
                                     { voiceMode, 1.0f }, { unisonVoices, 1.0f }, { unisonDetune, 16.0f }, { unisonSpread, 0.6f } });
            filter1 (b, 5, 900.0f, 0.5f); filter2 (b, 1, 300.0f, 0.2f); b.add ({ { filterRouting, 1.0f } }); modFx (b, 2, 0.2f, 0.5f, 0.35f);
            // Three sources meet on the cutoff of the notch. The LFOs have unequal rates, 0.3 and
            // 0.23, and opposite signs, so the notch wanders without settling into a short loop.
            // Filter 2 gets no route, which keeps the parallel low-pass body still.
            b.route (1, lfo1, 0, 0.04f, fx1Cutoff).route (2, lfo2, 0, -0.03f, fx1Cutoff).route (3, macro1Source, 0, 0.3f, fx1Res)
             .route (4, macro2Source, 0, 0.05f, fx1Cutoff);
            break;
        case 425: // Night Shift: dark low-pass Reese, chorus kept narrow, dry centre
            b = extended(); b.add ({ { aScan, 0.6f }, { bScan, 0.5f }, { bTune, 0.15f }, { bLevel, 0.55f }, { sub, 0.25f }, { voiceMode, 1.0f },
                                     { unisonVoices, 1.0f }, { unisonDetune, 11.0f }, { unisonSpread, 0.5f } });
            filter2 (b, 1, 450.0f, 0.25f, 2.0f); distortion (b, 0, 6.0f, 0.25f); modFx (b, 0, 0.35f, 0.45f, 0.35f, 0.7f);
            b.route (1, macro1Source, 0, 0.05f, fx2Cutoff).route (2, macro2Source, 0, 0.3f, fxModMix);
            break;
        case 426: // Voice Box: serial high-pass/low-pass mouth, the two cutoffs moved by opposite envelopes
            b = extended(); b.add ({ { aScan, 0.4f }, { bTune, 12.0f }, { bLevel, 0.3f }, { sub, 0.2f }, { modDecay, 0.35f }, { mod2Attack, 0.2f },
                                     { mod2Decay, 0.3f }, { mod2Sustain, 0.5f }, { voiceMode, 1.0f } });
            filter1 (b, 2, 200.0f, 0.35f); filter2 (b, 1, 1500.0f, 0.5f, 4.0f); distortion (b, 0, 8.0f, 0.35f);
            // While the second envelope rises, it lowers the low-pass cutoff by 0.02 and raises
            // the high-pass cutoff by 0.02, so the opening between them narrows. The first
            // envelope pushes the low-pass up by 0.05 and dies away over its decay of 0.35. The
            // vowel is the result of these two contours, so changing one sign breaks the mouth
            // movement.
            b.route (1, modEnv, 0, 0.05f, fx2Cutoff).route (2, modEnv2, 0, -0.02f, fx2Cutoff).route (3, modEnv2, 0, 0.02f, fx1Cutoff)
             .route (4, macro1Source, toPosition, 0.4f).route (5, macro2Source, 0, 0.35f, fxDistDrive);
            break;
        case 427: // Narrow Throat: parallel resonant bands, key-tracked, on a hollow vowel
            b = extended(); b.add ({ { aScan, 0.45f }, { aLevel, 1.0f }, { bLevel, 0.35f }, { bTune, 12.0f }, { sub, 0.2f }, { lfoRate, 0.9f }, { voiceMode, 1.0f } });
            filter1 (b, 4, 600.0f, 0.6f, 12.0f, 0.5f); filter2 (b, 4, 1700.0f, 0.55f, 12.0f, 0.5f); b.add ({ { filterRouting, 1.0f } });
            distortion (b, 0, 18.0f, 0.55f);
            // One LFO moves the two bands in opposite directions, the upper with twice the depth,
            // so they spread and close like formants. Both filters are set to a key value of 0.5
            // so that the vowel partly follows the note.
            b.route (1, lfo1, 0, 0.01f, fx1Cutoff).route (2, lfo1, 0, -0.02f, fx2Cutoff).route (3, macro1Source, toPosition, 0.4f)
             .route (4, macro2Source, 0, 0.35f, fxDistDrive);
            break;
        case 428: // Ratchet Strap: eight sequencer accents on the cutoff, sustained sub, flanger teeth
            // seqSteps 8 matches the eight values in bassSequence. Those values lie between 0 and
            // 1, so with the positive depth of route 1 the steps only lift the low-pass above its
            // 500 start, and a step of 0 leaves it there.
            b = extended(); b.add ({ { aScan, 0.4f }, { aFold, 0.5f }, { sub, 0.35f }, { voiceMode, 1.0f }, { seqSteps, 8.0f }, { seqClock, 7.0f }, { seqSmooth, 0.01f } });
            filter1 (b, 2, 80.0f, 0.1f); filter2 (b, 1, 500.0f, 0.45f, 3.0f); distortion (b, 0, 7.0f, 0.3f); modFx (b, 1, 0.25f, 0.35f, 0.2f);
            b.route (1, sequencer, 0, 0.06f, fx2Cutoff).route (2, macro1Source, 0, 0.04f, fx2Cutoff).route (3, macro2Source, 0, 0.35f, fxModMix);
            break;
        case 429: // Idle Current: free-running phaser and slow cutoff/resonance breathing, legato reed
            // Mode 1 on both LFOs lets them run freely, so notes enter the slow breathing at
            // different points. The release of 0.2 is why the shared one is switched off.
            b = extended (true, false); b.add ({ { release, 0.2f }, { aScan, 0.4f }, { aPD, 0.2f }, { bScan, 0.4f }, { bLevel, 0.35f }, { sub, 0.25f },
                                                 { lfoRate, 0.15f }, { lfo2Rate, 0.11f }, { lfo1Mode, 1.0f }, { lfo2Mode, 1.0f }, { voiceMode, 2.0f }, { glide, 0.12f } });
            filter2 (b, 1, 700.0f, 0.35f); modFx (b, 2, 0.15f, 0.6f, 0.4f);
            b.route (1, lfo1, 0, 0.02f, fx2Cutoff).route (2, lfo2, 0, 0.2f, fx2Res).route (3, macro1Source, 0, 0.3f, fxModDepth)
             .route (4, macro2Source, 0, 0.03f, fx2Cutoff);
            break;
        case 430: // Camshaft: triplet wobble of a high-pass edge beside a low body
            b = extended(); b.add ({ { aScan, 0.35f }, { aFold, 0.6f }, { bScan, 0.6f }, { bLevel, 0.4f }, { sub, 0.3f }, { lfo1Clock, 7.0f }, { voiceMode, 1.0f } });
            filter1 (b, 1, 220.0f, 0.2f); filter2 (b, 2, 900.0f, 0.5f, 3.0f); b.add ({ { filterRouting, 1.0f } }); distortion (b, 0, 8.0f, 0.35f);
            b.route (1, lfo1, 0, 0.04f, fx2Cutoff).route (2, macro1Source, 0, 0.2f, fx2Res).route (3, macro2Source, 0, 0.3f, fxDistDrive);
            break;
        case 431: // Deadblow: resonant filter 2 strike, one dark echo, low wooden pluck
            b = extended (true, false); b.add ({ { sustain, 0.0f }, { release, 0.3f }, { aScan, 0.25f }, { sub, 0.35f }, { modDecay, 0.08f }, { voiceMode, 1.0f } });
            // A feedback of 0 is what makes this a single echo, and the sound depends on it: any
            // feedback above zero adds further repeats. Only filter 2 is on, so the routes use the
            // fx2 codes.
            filter2 (b, 1, 300.0f, 0.6f, 4.0f); distortion (b, 0, 6.0f, 0.3f); delay (b, 0, 0.28f, 0.0f, 0.18f);
            b.route (1, modEnv, 0, 0.05f, fx2Cutoff).route (2, macro1Source, 0, 0.3f, fx2Res).route (3, macro2Source, 0, 0.35f, fxDelayMix);
            break;
        case 432: // Pilot Light: brassy sync lead, opening low-pass, pitched short echoes
            b = extended (true, false); b.add ({ { release, 0.25f }, { aScan, 0.6f }, { aSync, 2.0f }, { bTune, 12.0f }, { bLevel, 0.2f }, { modAttack, 0.08f },
                                                 { modDecay, 0.6f }, { modSustain, 0.4f }, { voiceMode, 2.0f }, { glide, 0.05f } });
            filter1 (b, 1, 900.0f, 0.3f); distortion (b, 0, 6.0f, 0.25f); delay (b, 6, 0.25f, 0.25f, 0.2f); reverb (b, 0.4f, 1.6f, 0.18f);
            // The mod envelope takes 0.08 to rise and settles at 0.4, so the low-pass opens after
            // the note starts and stays partly open. Macro 1 adds to the same cutoff, while macro
            // 2 raises reverb and echo mix together.
            b.route (1, modEnv, 0, 0.15f, fx1Cutoff).route (2, macro1Source, 0, 0.1f, fx1Cutoff).route (3, macro2Source, 0, 0.35f, fxVerbMix)
             .route (4, macro2Source, 0, 0.3f, fxDelayMix);
            break;
        case 433: // Hot Wire: narrow resonant band-pass lead, stereo flanger, clipped edge; the band follows
                  // the key on the octave partial that B sounds
            b = extended (true, true); b.add ({ { aScan, 0.5f }, { bTune, 12.0f }, { bLevel, 0.8f }, { fm, 0.6f }, { lfoRate, 5.0f }, { voiceMode, 1.0f } });
            // A key value of 1 makes the band follow the note fully, so it stays on the same
            // partial over the keyboard. The cutoff of 523 belongs with B tuned 12 semitones up.
            // Entry 435 has B at 24 and uses 1046, exactly twice as high. If B's tune changes by
            // an octave, the cutoff has to be doubled or halved with it.
            filter1 (b, 4, 523.0f, 0.7f, 16.0f, 1.0f); distortion (b, 1, 14.0f, 0.4f); modFx (b, 1, 0.3f, 0.5f, 0.4f, 1.0f);
            b.route (1, lfo1, toPitch, 0.002f).route (2, macro1Source, 0, 0.3f, fx1Res).route (3, macro2Source, 0, 0.4f, fxModMix);
            break;
        case 434: // Glass Cutter: high and low halves in parallel, crystalline octave, dotted stereo echoes
            b = extended (true, true); b.add ({ { aScan, 0.5f }, { bTune, 12.0f }, { bScan, 0.6f }, { bLevel, 0.35f }, { voiceMode, 1.0f } });
            filter1 (b, 2, 2500.0f, 0.3f); filter2 (b, 0, 800.0f, 0.2f); b.add ({ { filterRouting, 1.0f } }); delay (b, 5, 0.375f, 0.35f, 0.25f, 1.0f);
            // Filter 1 is the high-pass half, so the negative depth of macro 1 lowers its cutoff
            // from 2500 and lets more of the sound through. A positive depth would thin it out
            // instead.
            b.route (1, macro1Source, 0, -0.045f, fx1Cutoff).route (2, macro2Source, 0, 0.4f, fxDelayMix);
            break;
        case 435: // Pin Drop: fast filter-envelope pluck, tuned band-pass, small room; B two octaves up
                  // is the pin, the band follows the key on it, and a full-bodied decay curve carries it
            b = extended (true, false); b.add ({ { sustain, 0.0f }, { release, 0.3f }, { ampDecayCurve, -1.0f }, { aScan, 0.6666667f },
                                                  { aLevel, 1.0f }, { bTune, 24.0f }, { bLevel, 1.0f }, { modDecay, 0.1f } });
            filter1 (b, 1, 4000.0f, 0.3f); filter2 (b, 4, 1046.0f, 0.3f, 0.0f, 1.0f); reverb (b, 0.3f, 0.9f, 0.2f);
            b.route (1, modEnv, 0, 0.3f, fx1Cutoff).route (2, macro1Source, 0, 0.3f, fx2Res).route (3, macro2Source, 0, 0.35f, fxVerbMix);
            break;
        case 436: // Tension Wire: folded string through filter 2, sine distortion, tempo echoes
            b = extended (true, false); b.add ({ { sustain, 0.0f }, { release, 0.35f }, { aScan, 0.3f }, { aFold, 1.2f }, { modDecay, 0.15f } });
            filter2 (b, 1, 2200.0f, 0.35f); distortion (b, 2, 6.0f, 0.3f); delay (b, 6, 0.25f, 0.3f, 0.22f);
            b.route (1, modEnv, toFold, 0.1f).route (2, macro1Source, toFold, 0.3f).route (3, macro2Source, 0, 0.35f, fxDelayMix);
            break;
        case 437: // Copper Felt: soft FM tine, velocity opens it, warm saturation, shallow chorus
            b = extended (true, false); b.add ({ { sustain, 0.25f }, { decay, 1.2f }, { release, 0.5f }, { aScan, 0.05f }, { bTune, 12.0f }, { fm, 0.6f },
                                                 { modDecay, 0.5f } });
            filter1 (b, 0, 3500.0f, 0.1f); distortion (b, 0, 4.0f, 0.2f); modFx (b, 0, 0.5f, 0.25f, 0.3f); reverb (b, 0.35f, 1.4f, 0.15f);
            // Velocity, the mod envelope and macro 1 all add to the FM amount of 0.6, so a hard
            // strike is brighter and the brightness fades with the decay of 0.5. Macro 2 works the
            // other way: its negative depth closes the low-pass and softens the tone.
            b.route (1, velocity, toFm, 0.1f).route (2, modEnv, toFm, 0.08f).route (3, macro1Source, toFm, 0.25f).route (4, macro2Source, 0, -0.04f, fx1Cutoff);
            break;
        case 438: // Reed Relay: parallel low and high sync drawbars, phaser, gated attack
            b = extended (true, false); b.add ({ { release, 0.15f }, { sustain, 0.9f }, { aScan, 0.4f }, { aSync, 1.5f }, { bScan, 0.4f }, { bTune, 12.0f },
                                                 { bLevel, 0.35f }, { modDecay, 0.04f } });
            filter1 (b, 0, 900.0f, 0.2f); filter2 (b, 2, 2500.0f, 0.2f); b.add ({ { filterRouting, 1.0f } }); modFx (b, 2, 0.8f, 0.5f, 0.4f);
            b.route (1, modEnv, toLevel, 0.2f).route (2, macro1Source, toSync, 0.3f).route (3, macro2Source, 0, 0.3f, fxModDepth);
            break;
        case 439: // High Water: parallel low-pass foundation and high-pass shimmer, slow chorus, reverb
            b = extended (false, false); b.add ({ { attack, 1.0f }, { decay, 2.0f }, { sustain, 0.85f }, { release, 2.5f }, { aScan, 0.4f }, { aLevel, 0.4f },
                                                  { bScan, 0.5f }, { bTune, 12.0f }, { bLevel, 0.3f }, { lfoRate, 0.08f } });
            filter1 (b, 0, 700.0f, 0.15f); filter2 (b, 2, 3000.0f, 0.2f); b.add ({ { filterRouting, 1.0f } });
            modFx (b, 0, 0.2f, 0.5f, 0.4f, 1.0f); reverb (b, 0.7f, 4.0f, 0.3f);
            b.route (1, lfo1, toPosition, 0.2f).route (2, macro1Source, 0, 0.05f, fx2Cutoff).route (3, macro2Source, 0, 0.3f, fxModDepth);
            break;
        case 440: // Linen Field: warm notch pad, slow phaser, dark stereo repeats
            b = extended (false, false); b.add ({ { attack, 0.9f }, { decay, 2.0f }, { sustain, 0.8f }, { release, 2.5f }, { aScan, 0.3f }, { bScan, 0.5f },
                                                  { bTune, 0.1f }, { bLevel, 0.4f }, { lfoRate, 0.12f } });
            filter1 (b, 0, 2000.0f, 0.1f); filter2 (b, 5, 800.0f, 0.3f); modFx (b, 2, 0.12f, 0.5f, 0.35f);
            delay (b, 4, 0.5f, 0.35f, 0.2f, 1.0f); reverb (b, 0.6f, 3.0f, 0.25f);
            b.route (1, lfo1, 0, 0.02f, fx2Cutoff).route (2, macro1Source, 0, 0.02f, fx2Cutoff).route (3, macro2Source, 0, 0.3f, fxDelayMix)
             .route (4, macro2Source, 0, 0.2f, fxVerbMix);
            break;
        case 441: // Halo Drift: slow FM harmonics into resonant filter 2, evolving reverb
            b = extended (false, false); b.add ({ { attack, 1.4f }, { decay, 2.0f }, { sustain, 0.85f }, { release, 3.0f }, { aScan, 0.1f }, { bTune, 12.0f },
                                                  { fm, 0.5f }, { lfoRate, 0.07f }, { lfo2Rate, 0.05f } });
            filter2 (b, 0, 1800.0f, 0.5f); reverb (b, 0.8f, 5.0f, 0.3f);
            b.route (1, lfo1, toFm, 0.04f).route (2, lfo2, 0, 0.2f, fxVerbDecay).route (3, macro1Source, toFm, 0.2f).route (4, macro2Source, 0, 0.3f, fxVerbMix);
            break;
        case 442: // Cold Front: wide noise-edged choir through split bands and a filtered delay
            b = extended (false, false); b.add ({ { attack, 1.2f }, { decay, 2.0f }, { sustain, 0.8f }, { release, 2.8f }, { aScan, 0.4f }, { aLevel, 1.0f },
                                                  { bScan, 0.5f }, { bTune, 12.0f }, { bLevel, 0.8f }, { noise, 0.1f }, { lfoRate, 0.1f } });
            filter1 (b, 4, 800.0f, 0.3f, 20.0f); filter2 (b, 4, 2800.0f, 0.3f, 20.0f); b.add ({ { filterRouting, 1.0f } });
            delay (b, 4, 0.5f, 0.4f, 0.25f, 1.0f); reverb (b, 0.7f, 3.5f, 0.3f);
            b.route (1, lfo1, toPosition, 0.2f).route (2, macro1Source, 0, 0.4f, fxDelayFeedback).route (3, macro2Source, toNoise, 0.2f);
            break;
        case 443: // Switch Matrix: eight cutoff accents with a triplet-eighth echo answer
            b = extended (true, false); b.add ({ { release, 0.15f }, { aScan, 0.6f }, { seqSteps, 8.0f }, { seqClock, 7.0f }, { seqSmooth, 0.005f } });
            filter1 (b, 1, 500.0f, 0.55f); delay (b, 7, 0.333f, 0.3f, 0.25f);
            b.route (1, sequencer, 0, 0.08f, fx1Cutoff).route (2, macro1Source, 0, 0.3f, fx1Res).route (3, macro2Source, 0, 0.35f, fxDelayMix);
            break;
        case 444: // Skipping Stone: five-step pitch phrase, envelope-opened filter 2, dotted ping-pong
            // The pattern has five values, so seqSteps must be 5; a higher number would read the
            // zeros after the pattern as extra steps. seqQuant is set because route 1 sends the
            // sequencer to pitch, where values between notes would be heard as out of tune. The
            // smoothing of 0.003 keeps the jumps quick.
            b = extended (true, false); b.add ({ { release, 0.15f }, { aScan, 0.4f }, { bScan, 0.5f }, { bLevel, 0.2f }, { modDecay, 0.2f },
                                                 { seqSteps, 5.0f }, { seqClock, 5.0f }, { seqQuant, 1.0f }, { seqSmooth, 0.003f } });
            filter2 (b, 1, 900.0f, 0.35f); delay (b, 5, 0.375f, 0.35f, 0.25f, 1.0f);
            b.route (1, sequencer, toPitch, 0.25f).route (2, modEnv, 0, 0.08f, fx2Cutoff).route (3, macro1Source, toPosition, 0.3f)
             .route (4, macro2Source, 0, 0.35f, fxDelayMix);
            break;
        case 445: // Clock Divider: offset gate and cutoff rhythms, synced flanger, short echoes
            b = extended (true, false); b.add ({ { release, 0.15f }, { aScan, 0.4f }, { aLevel, 0.45f }, { bTune, 7.0f }, { bLevel, 0.25f },
                                                 { seqSteps, 7.0f }, { seqClock, 7.0f }, { seqSmooth, 0.004f }, { lfo1Clock, 6.0f } });
            filter1 (b, 2, 150.0f, 0.1f); filter2 (b, 1, 1200.0f, 0.4f); modFx (b, 1, 0.5f, 0.4f, 0.3f);
            // modFx() sets the rate of 0.5 but no clock, so the clock that syncs the flanger is
            // added as a separate pair. The seven sequencer steps on level run against the gate of
            // LFO 1 on the cutoff, which keeps shifting the accents.
            b.add ({ { modFxClock, 5.0f } }); delay (b, 8, 0.125f, 0.35f, 0.2f);
            b.route (1, sequencer, toLevel, 0.45f).route (2, lfo1, 0, 0.03f, fx2Cutoff).route (3, macro1Source, 0, 0.03f, fx2Cutoff)
             .route (4, macro2Source, 0, 0.3f, fxDelayFeedback);
            break;
        case 446: // Empty Platform: slow resonant noise/harmonic bed, parallel filters, phaser, long diffusion;
                  // undriven bands, the low one a little wider, set its level at its given 0 dB
            b = extended (false, false); b.add ({ { attack, 1.5f }, { decay, 2.5f }, { sustain, 0.85f }, { release, 3.0f }, { aScan, 0.4f }, { aLevel, 1.0f },
                                                  { bScan, 0.5f }, { bTune, 7.0f }, { bLevel, 0.7f }, { noise, 0.3f }, { lfoRate, 0.06f }, { lfo2Rate, 0.05f } });
            filter1 (b, 4, 600.0f, 0.25f); filter2 (b, 4, 2400.0f, 0.35f); b.add ({ { filterRouting, 1.0f } }); modFx (b, 2, 0.1f, 0.5f, 0.2f);
            delay (b, 3, 0.75f, 0.45f, 0.2f, 1.0f); reverb (b, 0.9f, 7.0f, 0.2f);
            // The two LFOs are slightly apart in rate, at 0.06 and 0.05, and their depths have
            // opposite signs, so the distance between the two bands keeps changing slowly. Since
            // this entry has a fixed gain of 0 dB, changes to band width, drive or layer levels
            // show directly in its loudness.
            b.route (1, lfo1, 0, 0.02f, fx1Cutoff).route (2, lfo2, 0, -0.03f, fx2Cutoff).route (3, macro1Source, 0, 0.3f, fx1Res)
             .route (4, macro2Source, 0, 0.3f, fxVerbMix);
            break;
        case 447: // Pressure Vent: one-shot falling noise burst, serial high/band filters, decaying room
            b = extended (false, false); b.add ({ { attack, 0.002f }, { decay, 2.5f }, { sustain, 0.0f }, { release, 0.6f }, { aLevel, 0.6f }, { noise, 1.0f },
                                                  { modDecay, 0.6f }, { voiceMode, 1.0f } });
            // Both filters and the distortion are driven hard, and this entry takes no calibrated
            // gain, so these drives are part of its level. The high-pass at 200 comes first and
            // the band-pass after it, in series because filterRouting is not set. The mod envelope
            // lifts the band at the start, and its decay of 0.6 makes the burst fall.
            filter1 (b, 2, 200.0f, 0.2f, 24.0f); filter2 (b, 4, 3000.0f, 0.3f, 24.0f); distortion (b, 0, 30.0f, 0.8f, 3000.0f); reverb (b, 0.5f, 2.0f, 0.25f);
            b.route (1, modEnv, 0, 0.12f, fx2Cutoff).route (2, macro1Source, 0, 0.05f, fx2Cutoff).route (3, macro2Source, 0, 0.3f, fxVerbMix);
            break;
        // Returns before the gain is added, so an unknown entry gives a truly empty list instead
        // of one holding a gain alone. appendBassRows would still build a record from it, with
        // default parameters.
        default:
            return {};
    }
    // The gain is added last, so it replaces any gain given in a case. Entry 419 is a 0 dB sound
    // and gets exactly 0, entry 393 asks calibratedGain with a fallback of -12, and entry 420 asks
    // with -6. The 0 dB test has to come first, since it is what keeps those sounds from being
    // looked up.
    b.list.push_back (isZeroDbSound (entry) ? ParamOverride { gain, 0.0f } : level (entry < firstExtendedEntry ? -12.0f : -6.0f));
    return b.list;
}

// The LFO tables of a bass-set sound: sine, triangle, ramp down for most heavy basses and sine, sine,
// ramp down for most extended sounds; the rhythmic and evolving ones use other shapes.
std::array<StepTable, 3> bassLfoTables (int entry)
{
    // Samples shape 2 at 32 even phases, from 0 to 31 / 32 = 0.96875, with the last argument
    // turning the falling ramp into a rising one. The end point itself is left out because the
    // next cycle begins there.
    const auto rampUp = [] { StepTable t {}; for (int j = 0; j < 32; ++j) t[(size_t) j] = shapeValue (2, j / 32.0, true); return t; };
    // The three tables are for LFO 1, LFO 2 and LFO 3 in that order, so a shape must stand in the
    // place of the LFO that the sound routes. Entry 416, for example, routes LFO 3 and has its
    // special shape 6 in the third place.
    switch (entry)
    {
        case 400: return { makeTableShape (4), makeTableShape (1), makeTableShape (2) };  // chattering pulse
        case 404: return { makeTableShape (1), makeTableShape (0), makeTableShape (2) };
        case 406: return { makeTableShape (0), makeTableShape (0), makeTableShape (2) };
        case 407: return { rampUp(), makeTableShape (1), makeTableShape (2) };            // ripping upward sweeps
        case 414: return { makeTableShape (0), makeTableShape (5), makeTableShape (2) };  // gated vowel
        case 416: return { makeTableShape (0), makeTableShape (1), makeTableShape (6) };
        case 417: return { makeTableShape (2), makeTableShape (1), makeTableShape (0) };  // one-shot fall
        case 430: return { makeTableShape (1), makeTableShape (0), makeTableShape (2) };  // triplet wobble
        case 445: return { makeTableShape (5), makeTableShape (0), makeTableShape (2) };  // gate rhythm
        default:
            // The two sets differ only in LFO 2 here: triangle below 418 and sine from 418 on. A
            // sound that needs other shapes needs a case above.
            if (entry < firstExtendedEntry)
                return { makeTableShape (0), makeTableShape (1), makeTableShape (2) };
            return { makeTableShape (0), makeTableShape (0), makeTableShape (2) };
    }
}

// Gives the step values for the sounds that route the sequencer. The number of values in a pattern
// equals the seqSteps of the same entry: 8 for 408, 428 and 443, 5 for 444 and 7 for 445. The
// eight-step patterns divide 32 evenly and are tiled; the others do not and are written once. Only
// the pattern of 408 goes below zero, so it moves its targets both ways.
StepTable bassSequence (int entry)
{
    switch (entry)
    {
        case 408: return sequenceOf ({ -0.7f, 0.7f, -0.2f, -0.7f, 0.2f, -0.5f, 1.0f, -0.15f }, true);
        case 428: return sequenceOf ({ 1.0f, 0.2f, 0.6f, 0.0f, 0.8f, 0.2f, 0.4f, 0.0f }, true);
        case 443: return sequenceOf ({ 0.9f, 0.0f, 0.5f, 0.2f, 1.0f, 0.0f, 0.3f, 0.6f }, true);
        case 444: return sequenceOf ({ 0.0f, 0.25f, 0.5f, 0.25f, 0.75f }, false);
        case 445: return sequenceOf ({ 1.0f, 0.0f, 0.5f, 0.0f, 0.75f, 0.25f, 0.0f }, false);
        // The zero table leaves a sequencer route without effect, which suits the sounds that have
        // none.
        default: return StepTable {};
    }
}

// Appends the rows whose entry lies from firstEntry up to but not including firstEntry + count. It
// works through the table in order and adds at the end of the library without comparing the
// library's size with the entry number.
void appendBassRows (FactoryLibrary& library, int firstEntry, int count)
{
    FactoryPreset record;
    for (const auto& row : bassRows)
    {
        if (row.entry < firstEntry || row.entry >= firstEntry + count)
            continue;

        const bool heavy = row.entry < firstExtendedEntry;
        auto overrides = decidedOverrides (row.entry);
        // The decided list wins, and the designed one is asked for only when that is empty.
        // Because emptiness is the test, a decided list must hold at least one pair.
        if (overrides.empty())
            overrides = designedOverrides (row.entry);

        // The record is reused for each row, so it is reset first; otherwise a field that is not
        // assigned below would carry over from the previous sound.
        record = FactoryPreset {};
        // The entry is used directly as an index and is not checked, so factoryPresetTags must
        // reach at least to entry 447.
        record.category = factoryPresetTags[(size_t) row.entry].category;
        record.name = factoryPresetTags[(size_t) row.entry].name;
        record.description = row.description;
        record.bankA = row.bankA;
        record.bankB = row.bankB;
        record.banksCDEF = row.banksCDEF;
        record.params = makeParamValues (overrides);
        record.lfo1Shape = 0;
        // The shapes of LFO 2 and 3 are set to -1 rather than to a shape number. The movement of
        // all three LFOs is given by the tables stored just below, together with the flag that
        // says they are present.
        record.lfo2Shape = record.lfo3Shape = -1;
        record.hasLfoTables = true;
        record.lfoTables = bassLfoTables (row.entry);
        // Set for every sound, including those with no pattern, whose table is all zeros.
        record.hasSeqTable = true;
        record.seq = bassSequence (row.entry);
        library.push_back (record);
    }
}
} // namespace

// Appends entries 392 to 417. For positions in the library to equal entry numbers, it must already
// hold 392 records when this is called.
void addHeavyBassPresets (FactoryLibrary& library)
{
    appendBassRows (library, firstHeavyEntry, 26);
}

// Appends entries 418 to 447. By the same count it belongs directly after addHeavyBassPresets,
// whose 26 records bring the library from 392 to 418.
void addExtendedPresets (FactoryLibrary& library)
{
    appendBassRows (library, firstExtendedEntry, 30);
}

} // namespace vorn
