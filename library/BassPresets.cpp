#include "library/FactoryLibrary.h"

#include <JuceHeader.h>

namespace vorn
{

namespace
{
using namespace param;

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
    int entry;
    int bankA, bankB;
    std::array<int, 4> banksCDEF;
    int sections;
    const char* description;
};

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

constexpr int firstHeavyEntry = 392;
constexpr int firstExtendedEntry = 418;

StepTable sequenceOf (std::initializer_list<float> pattern, bool repeat)
{
    StepTable t {};
    const int n = (int) pattern.size();
    for (int j = 0; j < (repeat ? 32 : n); ++j)
        t[(size_t) j] = pattern.begin()[j % n];
    return t;
}

// The decided override lists; the other sounds are stand-ins built from their set's shared values.
std::vector<ParamOverride> decidedOverrides (int entry)
{
    switch (entry)
    {
        case 392:
            return { { aBend, 0.28f }, { aFold, 1.65f }, { aLevel, 0.72f }, { bTune, 12.0f }, { pm, 0.16f }, { sub, 0.2f },
                     { attack, 0.004f }, { decay, 0.24f }, { sustain, 0.88f }, { release, 0.09f },
                     { src1, 2.0f }, { dst1, 4.0f }, { depth1, 0.16f }, { src2, 11.0f }, { dst2, 12.0f }, { depth2, 0.16f },
                     { src3, 12.0f }, { dst3, 0.0f }, { depth3, 0.46f }, { gain, -14.57002f }, { voiceMode, 1.0f } };
        case 408:
            return { { aScan, 0.27f }, { aFold, 0.8f }, { aLevel, 0.72f }, { sub, 0.15f },
                     { attack, 0.004f }, { decay, 0.24f }, { sustain, 0.88f }, { release, 0.09f },
                     { src1, 13.0f }, { dst1, 0.0f }, { depth1, 0.38f }, { src2, 13.0f }, { dst2, 4.0f }, { depth2, 0.18f },
                     { src3, 13.0f }, { dst3, 17.0f }, { depth3, 0.16f }, { src4, 11.0f }, { dst4, 12.0f }, { depth4, 0.2f },
                     { src5, 12.0f }, { dst5, 1.0f }, { depth5, 0.45f }, { gain, -14.10548f }, { voiceMode, 1.0f },
                     { seqSteps, 8.0f }, { seqSmooth, 0.024f }, { seqSwing, 0.19f } };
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

std::vector<ParamOverride> heavyStandIn (int entry)
{
    std::vector<ParamOverride> list { { aLevel, 0.72f }, { attack, 0.004f } };
    switch (entry)
    {
        case 409: list.insert (list.end(), { { decay, 0.19f }, { sustain, 0.08f }, { release, 0.045f } }); break;
        case 410: list.insert (list.end(), { { decay, 0.13f }, { sustain, 0.0f }, { release, 0.055f } }); break;
        case 411: list.insert (list.end(), { { decay, 0.31f }, { sustain, 0.19f }, { release, 0.06f } }); break;
        default: list.insert (list.end(), { { decay, 0.24f }, { sustain, 0.88f }, { release, 0.09f } }); break;
    }
    list.insert (list.end(), { { src2, 11.0f }, { dst2, 0.0f }, { depth2, 0.3f }, { src3, 12.0f }, { dst3, 4.0f }, { depth3, 0.2f },
                               { gain, -12.0f } });
    if (entry == 412)
        list.insert (list.end(), { { voiceMode, 2.0f }, { glide, 0.11f } });
    else
        list.push_back ({ voiceMode, 1.0f });
    if (entry == 403) list.push_back ({ unisonVoices, 1.0f });
    if (entry == 405) list.push_back ({ unisonVoices, 2.0f });
    return list;
}

std::vector<ParamOverride> extendedStandIn (const BassRow& row)
{
    const int s = row.sections;
    std::vector<ParamOverride> list { { attack, 0.004f }, { decay, 0.3f },
                                      { src1, 11.0f }, { dst1, 0.0f }, { depth1, 0.2f }, { src2, 12.0f }, { dst2, 12.0f }, { depth2, 0.15f },
                                      { gain, isZeroDbSound (row.entry) ? 0.0f : -6.0f } };
    if ((s & filter1Section) != 0) list.insert (list.end(), { { filter1On, 1.0f }, { filter1Key, 0.2f } });
    if ((s & filter2Section) != 0) list.insert (list.end(), { { filter2On, 1.0f }, { filter2Key, 0.2f } });
    if ((s & parallelFilters) != 0) list.push_back ({ filterRouting, 1.0f });
    if ((s & distortionSection) != 0) list.insert (list.end(), { { distOn, 1.0f }, { distTone, 5500.0f } });
    if ((s & modFxSection) != 0) list.insert (list.end(), { { modFxOn, 1.0f }, { modFxFeedback, 0.12f } });
    if ((s & delaySection) != 0) list.insert (list.end(), { { delayOn, 1.0f }, { delayLow, 250.0f }, { delayHigh, 6500.0f } });
    if ((s & reverbSection) != 0) list.insert (list.end(), { { verbOn, 1.0f }, { verbPre, 24.0f }, { verbDamp, 0.55f } });
    if ((s & monoVoice) != 0) list.push_back ({ voiceMode, 1.0f });
    if ((s & legatoVoice) != 0) list.push_back ({ voiceMode, 2.0f });
    if ((s & unisonLayers) != 0) list.push_back ({ unisonVoices, 1.0f });
    switch (row.entry)
    {
        case 428: case 443: list.insert (list.end(), { { seqSteps, 8.0f } }); break;
        case 444: list.insert (list.end(), { { seqSteps, 5.0f } }); break;
        case 445: list.insert (list.end(), { { seqSteps, 7.0f } }); break;
        default: break;
    }
    return list;
}

StepTable bassSequence (int entry)
{
    switch (entry)
    {
        case 408: return sequenceOf ({ -0.7f, 0.7f, -0.2f, -0.7f, 0.2f, -0.5f, 1.0f, -0.15f }, true);
        case 428: return sequenceOf ({ 1.0f, 0.2f, 0.6f, 0.0f, 0.8f, 0.2f, 0.4f, 0.0f }, true);
        case 443: return sequenceOf ({ 0.9f, 0.0f, 0.5f, 0.2f, 1.0f, 0.0f, 0.3f, 0.6f }, true);
        case 444: return sequenceOf ({ 0.0f, 0.25f, 0.5f, 0.25f, 0.75f }, false);
        case 445: return sequenceOf ({ 1.0f, 0.0f, 0.5f, 0.0f, 0.75f, 0.25f, 0.0f }, false);
        default: return StepTable {};
    }
}

void appendBassRows (FactoryLibrary& library, int firstEntry, int count)
{
    FactoryPreset record;
    for (const auto& row : bassRows)
    {
        if (row.entry < firstEntry || row.entry >= firstEntry + count)
            continue;

        const bool heavy = row.entry < firstExtendedEntry;
        auto overrides = decidedOverrides (row.entry);
        if (overrides.empty())
            overrides = heavy ? heavyStandIn (row.entry) : extendedStandIn (row);

        record = FactoryPreset {};
        record.category = factoryPresetTags[(size_t) row.entry].category;
        record.name = factoryPresetTags[(size_t) row.entry].name;
        record.description = row.description;
        record.bankA = row.bankA;
        record.bankB = row.bankB;
        record.banksCDEF = row.banksCDEF;
        record.params = makeParamValues (overrides);
        record.lfo1Shape = 0;
        record.lfo2Shape = record.lfo3Shape = -1;
        record.hasLfoTables = true;
        record.lfoTables = { makeTableShape (0), makeTableShape (heavy ? 1 : 0), makeTableShape (2) };
        record.hasSeqTable = true;
        record.seq = bassSequence (row.entry);
        library.push_back (record);
    }
}
} // namespace

void addHeavyBassPresets (FactoryLibrary& library)
{
    appendBassRows (library, firstHeavyEntry, 26);
}

void addExtendedPresets (FactoryLibrary& library)
{
    appendBassRows (library, firstExtendedEntry, 30);
}

} // namespace vorn
