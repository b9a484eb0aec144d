#include "library/FactoryLibrary.h"

#include <JuceHeader.h>

namespace vorn
{

namespace
{
using namespace param;

constexpr int baseCount = 60;
constexpr int firstBaseEntry = 6;

// Loudness trims in dB, one per base record in order, added to whatever gain the record holds.
constexpr std::array<float, baseCount> baseGainTrims {
    5.0347f, 8.0731f, 7.6135f, 2.3133f, 1.5385f, 1.3197f, 9.5096f, 3.7001f, 2.2695f, 12.727f,
    10.7759f, 3.8328f, 4.52f, 6.5114f, 8.4434f, 1.3101f, 4.0412f, 8.3096f, 1.3921f, 3.9427f,
    3.0728f, 5.4153f, 1.5994f, 3.0861f, 6.2081f, 8.3234f, 9.9136f, 3.4233f, 5.2746f, 1.6691f,
    10.3098f, 5.012f, 7.7152f, 11.7292f, 10.7438f, 10.9762f, 11.5352f, 11.7269f, 6.7515f, 11.7066f,
    7.1938f, 3.2077f, 4.9837f, 8.6507f, 16.1261f, 10.8476f, 13.6381f, 9.6004f, 1.8883f, 6.1859f,
    4.0104f, 1.9681f, 3.6128f, 7.1914f, 7.5776f, 6.9683f, 9.977f, 11.4585f, 7.4493f, 11.3441f
};

// The own gain of the base records that do not start at -20 dB, by factory entry (entry 47 is
// replaced later, so 19 of them survive).
struct BaseGain
{
    int entry;
    float gain;
};

constexpr std::array<BaseGain, 20> baseOwnGains {{
    { 32, -23.0f }, { 62, -23.0f }, { 63, -23.0f }, { 64, -23.0f }, { 65, -23.0f },
    { 46, -24.0f }, { 47, -24.0f }, { 48, -24.0f }, { 49, -24.0f }, { 50, -24.0f }, { 51, -24.0f }, { 52, -24.0f }, { 53, -24.0f },
    { 54, -25.0f }, { 55, -25.0f }, { 56, -25.0f }, { 60, -25.0f },
    { 57, -26.0f }, { 59, -26.0f }, { 61, -26.0f },
}};

// One base sound: banks, LFO 1 shape and the override list (gain excluded; baseOwnGains has it).
struct BaseSound
{
    int entry;
    int bankA, bankB, lfo1Shape;
    std::vector<ParamOverride> overrides;
};

// The 60 base sounds. Entries 6, 11, 21, 54 and 64 are given whole; the others are designed from
// their names and categories: basses hold a strong fundamental under their motion, plucks and keys
// decay while held, leads sustain with a little vibrato, pads swell slowly. The records at 24, 25,
// 28, 34, 41, 47 and 58 are replaced later by the revision pass and only need to be valid.
// Routes 1 and 2 keep their default sources (LFO 1 and the mod envelope).
std::vector<BaseSound> baseSounds()
{
    return {
        { 6, 0, 0, 0, { { aScan, 0.08f }, { sub, 0.18f }, { decay, 0.18f }, { sustain, 0.72f } } },
        // Rubber Thumb: a triangle-to-saw bass whose bend the LFO pulls like rubber.
        { 7, 0, 0, 0, { { aScan, 0.45f }, { aBend, 0.3f }, { sub, 0.25f }, { decay, 0.3f }, { sustain, 0.7f }, { lfoRate, 1.5f }, { dst1, 1.0f }, { depth1, 0.2f } } },
        // Folded Oak: a dark odd-harmonic body folded hard, the envelope adding a little more fold.
        { 8, 1, 0, 0, { { aScan, 0.3f }, { aFold, 1.8f }, { sub, 0.3f }, { decay, 0.4f }, { sustain, 0.85f }, { modDecay, 0.25f }, { dst2, 4.0f }, { depth2, 0.15f } } },
        // Square Root: a square pluck whose frame brightens on the strike and dies away.
        { 9, 5, 0, 0, { { aScan, 0.75f }, { aLevel, 1.0f }, { sub, 0.3f }, { attack, 0.001f }, { decay, 0.55f }, { sustain, 0.3f }, { release, 0.08f }, { dst2, 0.0f }, { depth2, 0.3f } } },
        // Reed Pressure: a formant reed whose frame the LFO leans on.
        { 10, 2, 0, 1, { { aScan, 0.5f }, { aPD, 0.25f }, { aLevel, 1.0f }, { sub, 0.35f }, { sustain, 0.9f }, { lfoRate, 0.7f }, { dst1, 0.0f }, { depth1, 0.25f } } },
        { 11, 0, 0, 0, { { bTune, 12.0f }, { pm, 0.65f }, { sub, 0.16f }, { modDecay, 0.22f }, { dst2, 12.0f }, { depth2, 0.25f } } },
        // Iron Cable: a saw under linear FM from a fifth above, ring-mixed, the envelope opening the index.
        { 12, 0, 3, 0, { { aScan, 0.6666667f }, { bTune, 7.0f }, { fm, 1.4f }, { ring, 0.35f }, { sub, 0.25f }, { modDecay, 0.3f }, { dst2, 13.0f }, { depth2, 0.12f } } },
        // Low Voltage: a near-sine sub with a touch of fold.
        { 13, 0, 0, 0, { { aScan, 0.05f }, { aFold, 0.5f }, { sub, 0.45f }, { decay, 0.5f }, { sustain, 0.85f }, { release, 0.15f } } },
        // Hollow Anchor: a triangle under a hollow octave above.
        { 14, 0, 1, 0, { { aScan, 0.3333333f }, { bScan, 0.6f }, { bTune, 12.0f }, { bLevel, 0.35f }, { sub, 0.35f }, { sustain, 0.9f } } },
        // Snapped String: a synced saw that snaps shut.
        { 15, 4, 0, 0, { { aScan, 0.6f }, { aSync, 2.2f }, { attack, 0.001f }, { decay, 0.22f }, { sustain, 0.0f }, { release, 0.1f }, { modDecay, 0.08f }, { dst2, 3.0f }, { depth2, 0.25f } } },
        // Talking Coil: formants swept fast enough to talk.
        { 16, 2, 0, 2, { { aScan, 0.4f }, { aPD, 0.2f }, { sub, 0.2f }, { sustain, 0.9f }, { lfoRate, 2.4f }, { dst1, 0.0f }, { depth1, 0.35f } } },
        // Tidal Fold: a fold that rises and falls with a slow tide.
        { 17, 0, 0, 0, { { aScan, 0.3333333f }, { aFold, 1.2f }, { sub, 0.2f }, { sustain, 0.9f }, { lfoRate, 0.25f }, { dst1, 4.0f }, { depth1, 0.12f } } },
        // Sawtooth Walker: a saw over a square an octave down, the LFO bending its stride.
        { 18, 0, 4, 0, { { aScan, 0.6666667f }, { bScan, 0.5f }, { bTune, -12.0f }, { bLevel, 0.3f }, { sub, 0.15f }, { lfoRate, 0.9f }, { dst1, 1.0f }, { depth1, 0.15f } } },
        // Tripwire: a folded pulse whose fold a fast stepped LFO trips.
        { 19, 5, 0, 3, { { aScan, 0.3f }, { aFold, 0.9f }, { decay, 0.25f }, { sustain, 0.75f }, { lfoRate, 3.2f }, { dst1, 4.0f }, { depth1, 0.1f } } },
        // Vowel Crusher: a folded formant bank whose vowel the LFO moves.
        { 20, 2, 0, 0, { { aScan, 0.5f }, { aFold, 1.6f }, { aPD, 0.2f }, { sub, 0.2f }, { lfoRate, 1.3f }, { dst1, 0.0f }, { depth1, 0.3f } } },
        { 21, 0, 1, 0, { { aTune, 12.0f }, { aLevel, 0.0f }, { bScan, 0.2f }, { bLevel, 0.8f }, { route, 1.0f }, { pm, 0.8f },
                         { lfoRate, 1.1f }, { dst1, 11.0f }, { depth1, 0.25f } } },
        // Grit Pendulum: a skewed, folded odd-harmonic bass whose fold swings slowly.
        { 22, 1, 0, 1, { { aScan, 0.4f }, { aAsym, 0.3f }, { aFold, 1.0f }, { sub, 0.2f }, { lfoRate, 0.5f }, { dst1, 4.0f }, { depth1, 0.15f } } },
        // Ratchet Jaw: a pulse whose asymmetry a fast pulse LFO ratchets.
        { 23, 5, 0, 4, { { aScan, 0.5f }, { aAsym, 0.4f }, { aLevel, 0.35f }, { sub, 0.25f }, { sustain, 0.85f }, { lfoRate, 6.0f }, { dst1, 2.0f }, { depth1, 0.25f } } },
        { 24, 1, 0, 0, { { aScan, 0.3f }, { sub, 0.1f }, { decay, 0.3f }, { sustain, 0.7f } } },
        { 25, 4, 0, 0, { { aScan, 0.3f }, { sub, 0.1f }, { decay, 0.3f }, { sustain, 0.7f } } },
        // Narrow Beam: a narrow square lead with phase distortion and a gentle vibrato.
        { 26, 0, 0, 0, { { aScan, 0.9f }, { aPD, 0.3f }, { attack, 0.01f }, { sustain, 0.85f }, { release, 0.2f }, { lfoRate, 5.5f }, { dst1, 15.0f }, { depth1, 0.002f } } },
        // Sync Flare: a synced saw whose sync the envelope flares open.
        { 27, 4, 0, 0, { { aScan, 0.6f }, { aSync, 2.8f }, { attack, 0.008f }, { release, 0.2f }, { modDecay, 0.35f }, { dst2, 3.0f }, { depth2, 0.3f } } },
        { 28, 5, 0, 0, { { aScan, 0.3f }, { sub, 0.1f }, { decay, 0.3f }, { sustain, 0.7f } } },
        // Singing Wire: a sine phase-modulated an octave up, with vibrato.
        { 29, 0, 0, 0, { { aScan, 0.15f }, { bTune, 12.0f }, { pm, 0.5f }, { attack, 0.03f }, { release, 0.25f }, { lfoRate, 5.0f }, { dst1, 15.0f }, { depth1, 0.003f } } },
        // Folded Ribbon: a triangle lead with a slowly moving fold.
        { 30, 0, 0, 0, { { aScan, 0.3333333f }, { aFold, 1.4f }, { attack, 0.02f }, { release, 0.2f }, { lfoRate, 0.8f }, { dst1, 4.0f }, { depth1, 0.08f } } },
        // Formant Call: a bright formant lead whose vowel calls out.
        { 31, 2, 0, 1, { { aScan, 0.6f }, { attack, 0.02f }, { release, 0.2f }, { lfoRate, 1.8f }, { dst1, 0.0f }, { depth1, 0.2f } } },
        // Fifth Signal: two saws a fifth apart.
        { 32, 0, 0, 0, { { aScan, 0.6666667f }, { bScan, 0.6666667f }, { bTune, 7.0f }, { bLevel, 0.5f }, { attack, 0.01f }, { release, 0.2f } } },
        // Chrome Whistle: a bright sparse spectrum bent down, whistling with vibrato.
        { 33, 3, 0, 0, { { aScan, 0.8f }, { aBend, -0.3f }, { attack, 0.04f }, { release, 0.3f }, { lfoRate, 5.8f }, { dst1, 15.0f }, { depth1, 0.0025f } } },
        { 34, 1, 0, 0, { { aScan, 0.3f }, { sub, 0.1f }, { decay, 0.3f }, { sustain, 0.7f } } },
        // Two Way Beacon: two pulses an octave apart, the upper one's frame swinging back and forth.
        { 35, 5, 2, 2, { { aScan, 0.5f }, { bScan, 0.6f }, { bTune, 12.0f }, { bLevel, 0.45f }, { lfoRate, 2.0f }, { dst1, 6.0f }, { depth1, 0.3f } } },
        // Glass Seed: a sparse glassy strike phase-modulated a twelfth up.
        { 36, 3, 0, 0, { { aScan, 0.7f }, { bTune, 19.0f }, { pm, 0.6f }, { attack, 0.001f }, { decay, 0.5f }, { sustain, 0.0f }, { modDecay, 0.12f }, { dst2, 12.0f }, { depth2, 0.2f } } },
        // Thumb Piano: a plucked tine two octaves below its phase modulator.
        { 37, 3, 0, 0, { { aScan, 0.3f }, { bTune, 24.0f }, { pm, 0.4f }, { decay, 1.1f }, { sustain, 0.1f }, { release, 0.35f }, { dst2, 12.0f }, { depth2, 0.15f } } },
        // Wire Harp: a synced string that rings out.
        { 38, 4, 0, 0, { { aScan, 0.55f }, { aSync, 1.6f }, { decay, 0.7f }, { sustain, 0.0f }, { release, 0.35f }, { modDecay, 0.1f }, { dst2, 3.0f }, { depth2, 0.2f } } },
        // Bamboo Tick: a very short hollow tick with a pitch blip.
        { 39, 1, 0, 0, { { aScan, 0.3f }, { decay, 0.18f }, { sustain, 0.0f }, { release, 0.1f }, { modDecay, 0.02f }, { dst2, 15.0f }, { depth2, 0.04f } } },
        // Prism Drop: ring-mixed sparse partials that fall from a bright frame.
        { 40, 3, 1, 3, { { aScan, 0.5f }, { bTune, 7.0f }, { ring, 0.5f }, { decay, 0.45f }, { sustain, 0.0f }, { release, 0.25f }, { modDecay, 0.06f }, { dst2, 0.0f }, { depth2, 0.3f } } },
        { 41, 2, 0, 0, { { aScan, 0.3f }, { sub, 0.1f }, { decay, 0.3f }, { sustain, 0.7f } } },
        // Needle Sync: a high sync ratio that the envelope sweeps down into a needle-like pluck.
        { 42, 4, 0, 0, { { aSync, 3.5f }, { decay, 0.3f }, { sustain, 0.0f }, { release, 0.15f }, { modDecay, 0.1f }, { dst2, 3.0f }, { depth2, -0.25f } } },
        // Paper Spring: a folded triangle pluck that springs open.
        { 43, 0, 0, 0, { { aScan, 0.3333333f }, { aFold, 1.5f }, { decay, 0.35f }, { sustain, 0.0f }, { modDecay, 0.07f }, { dst2, 4.0f }, { depth2, 0.2f } } },
        // Hollow Pebble: a skewed odd-harmonic pluck.
        { 44, 1, 0, 0, { { aScan, 0.2f }, { aAsym, 0.5f }, { decay, 0.3f }, { sustain, 0.0f }, { release, 0.2f }, { modDecay, 0.05f }, { dst2, 0.0f }, { depth2, 0.25f } } },
        // Vowel Droplet: a formant pluck whose vowel opens as it falls.
        { 45, 2, 0, 0, { { aScan, 0.3f }, { decay, 0.45f }, { sustain, 0.0f }, { release, 0.25f }, { modDecay, 0.2f }, { dst2, 0.0f }, { depth2, 0.4f } } },
        // Soft Tines: a near-sine key with an octave phase modulator fading in the decay.
        { 46, 0, 0, 0, { { aScan, 0.05f }, { bTune, 12.0f }, { pm, 0.35f }, { decay, 1.4f }, { sustain, 0.3f }, { release, 0.5f }, { modDecay, 0.4f }, { dst2, 12.0f }, { depth2, 0.1f } } },
        { 47, 3, 0, 0, { { aScan, 0.3f }, { sub, 0.1f }, { decay, 0.3f }, { sustain, 0.7f } } },
        // Hollow Chords: a dark odd-harmonic key with a hollow octave, for chords.
        { 48, 1, 1, 1, { { aScan, 0.25f }, { bScan, 0.4f }, { bTune, 12.0f }, { bLevel, 0.3f }, { decay, 1.2f }, { sustain, 0.5f }, { release, 0.4f } } },
        // Metal Tines: sparse partials phase-modulated a twelfth up.
        { 49, 3, 0, 0, { { aScan, 0.25f }, { bTune, 19.0f }, { pm, 0.7f }, { decay, 1.3f }, { sustain, 0.25f }, { release, 0.45f }, { dst2, 12.0f }, { depth2, 0.15f } } },
        // Pulse Clavier: a skewed pulse key with an octave pulse, the envelope skewing the attack.
        { 50, 5, 5, 0, { { aScan, 0.55f }, { aAsym, 0.35f }, { bTune, 12.0f }, { bLevel, 0.25f }, { decay, 0.6f }, { sustain, 0.3f }, { modDecay, 0.1f }, { dst2, 2.0f }, { depth2, 0.3f } } },
        // Porcelain: a bright sparse key two octaves under its modulator, long decay.
        { 51, 3, 0, 0, { { aScan, 0.6f }, { bTune, 24.0f }, { pm, 0.3f }, { decay, 1.6f }, { sustain, 0.2f }, { release, 0.6f } } },
        // Vowel Keys: formant keys whose vowel drifts.
        { 52, 2, 0, 1, { { aScan, 0.4f }, { decay, 1.0f }, { sustain, 0.45f }, { release, 0.35f }, { lfoRate, 0.6f }, { dst1, 0.0f }, { depth1, 0.15f } } },
        // Folding Piano: a sine key folded on the strike.
        { 53, 0, 0, 0, { { aScan, 0.1f }, { aFold, 0.9f }, { decay, 1.3f }, { sustain, 0.3f }, { release, 0.4f }, { modDecay, 0.3f }, { dst2, 4.0f }, { depth2, 0.15f } } },
        { 54, 1, 0, 0, { { aScan, 0.15f }, { attack, 1.2f }, { sustain, 0.7f }, { release, 2.5f }, { lfoRate, 0.12f }, { depth1, 0.2f } } },
        // Breathing Choir: two formant voices an octave apart, breathing with a slow LFO.
        { 55, 2, 2, 0, { { aScan, 0.4f }, { bScan, 0.55f }, { bTune, 12.0f }, { bLevel, 0.45f }, { attack, 1.0f }, { sustain, 0.85f }, { release, 2.2f }, { lfoRate, 0.18f }, { depth1, 0.2f } } },
        // Glass Horizon: a bright sparse pad with an octave modulator.
        { 56, 3, 0, 0, { { aScan, 0.6f }, { bTune, 12.0f }, { pm, 0.25f }, { attack, 1.4f }, { sustain, 0.8f }, { release, 2.6f }, { lfoRate, 0.1f }, { depth1, 0.15f } } },
        // Reed Cloud: a formant reed beside a slightly detuned odd-harmonic voice.
        { 57, 2, 1, 2, { { aScan, 0.5f }, { bScan, 0.5f }, { bTune, 0.12f }, { bLevel, 0.4f }, { attack, 1.1f }, { sustain, 0.85f }, { release, 2.4f }, { lfoRate, 0.15f }, { depth1, 0.2f } } },
        { 58, 4, 0, 0, { { aScan, 0.3f }, { sub, 0.1f }, { decay, 0.3f }, { sustain, 0.7f } } },
        // Fifth Veil: two saws a fifth apart behind a veil of phase distortion.
        { 59, 0, 0, 0, { { aScan, 0.6666667f }, { aPD, 0.15f }, { bScan, 0.6666667f }, { bTune, 7.0f }, { bLevel, 0.45f }, { attack, 1.3f }, { sustain, 0.8f }, { release, 2.8f } } },
        // Amber Drift: a warm odd-harmonic pad over a square an octave below.
        { 60, 1, 5, 0, { { aScan, 0.3f }, { aLevel, 0.45f }, { bScan, 0.4f }, { bTune, -12.0f }, { bLevel, 0.25f }, { attack, 1.5f }, { release, 3.0f }, { lfoRate, 0.09f }, { depth1, 0.2f } } },
        // Distant Prism: sparse partials with a formant voice a twelfth above, very slow.
        { 61, 3, 2, 1, { { aScan, 0.5f }, { bScan, 0.5f }, { bTune, 19.0f }, { bLevel, 0.4f }, { attack, 1.6f }, { sustain, 0.75f }, { release, 3.2f }, { lfoRate, 0.07f }, { depth1, 0.25f } } },
        // Clockwork Jaw: a skewed pulse phase-modulated a fourth up, its asymmetry stepping.
        { 62, 5, 3, 3, { { aScan, 0.5f }, { aAsym, 0.4f }, { aLevel, 0.3f }, { bTune, 5.0f }, { pm, 0.6f }, { lfoRate, 4.0f }, { dst1, 2.0f }, { depth1, 0.3f } } },
        // Broken Compass: FM and ring at a major seventh, the FM index wandering.
        { 63, 4, 3, 4, { { aScan, 0.4f }, { bTune, 11.0f }, { fm, 1.8f }, { ring, 0.4f }, { lfoRate, 1.7f }, { dst1, 13.0f }, { depth1, 0.05f } } },
        { 64, 2, 3, 1, { { aTune, -12.0f }, { aLevel, 0.0f }, { bScan, 0.3f }, { bLevel, 0.7f }, { route, 1.0f }, { pm, 1.3f },
                         { lfoRate, 0.4f }, { dst1, 12.0f }, { depth1, 0.2f } } },
        // Fractured Bell: ring-mixed sparse partials at an inharmonic interval, decaying to silence.
        { 65, 3, 3, 0, { { aScan, 0.5f }, { bTune, 17.0f }, { pm, 0.3f }, { ring, 0.45f }, { decay, 2.2f }, { sustain, 0.0f }, { release, 1.2f } } },
    };
}

FactoryLibrary makeBaseFactoryPresets()
{
    const auto sounds = baseSounds();
    jassert (sounds.size() == (size_t) baseCount);

    FactoryLibrary records;
    records.reserve (baseCount);

    FactoryPreset record;
    for (int k = 0; k < baseCount && k < (int) sounds.size(); ++k)
    {
        const int entry = firstBaseEntry + k;
        const auto& sound = sounds[(size_t) k];
        jassert (sound.entry == entry);

        record = FactoryPreset {};
        record.category = factoryPresetTags[(size_t) entry].category;
        record.name = factoryPresetTags[(size_t) entry].name;
        record.bankA = sound.bankA;
        record.bankB = sound.bankB;
        record.lfo1Shape = sound.lfo1Shape;
        record.params = makeParamValues (sound.overrides);
        for (const auto& own : baseOwnGains)
            if (own.entry == entry)
                record.params[(size_t) gain] = own.gain;
        records.push_back (record);
    }

    return records;
}
} // namespace

void appendBaseFactoryPresets (FactoryLibrary& library)
{
    // The base records are made once per process (thread-safe static) and copied into each build.
    static const FactoryLibrary baseFactoryPresets = makeBaseFactoryPresets();

    const auto first = library.size();
    library.insert (library.end(), baseFactoryPresets.begin(), baseFactoryPresets.end());

    for (int k = 0; k < baseCount; ++k)
        library[first + (size_t) k].params[(size_t) gain] += baseGainTrims[(size_t) k];
}

} // namespace vorn
