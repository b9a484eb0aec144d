#include "library/FactoryLibrary.h"

#include "engine/banks/BuiltInShapes.h"
#include "library/FactoryCalibratedGains.h"

#include <JuceHeader.h>

#include <vector>

namespace vorn
{

namespace
{
using namespace param;

constexpr int firstWorkshopEntry = 302;
constexpr int workshopCount = 48;

enum Family { morph, fold, pluck, bell, lead, pad, seq, texture };

// One workshop sound's own part: base shape, Output dB trim, per-record family value and own values.
struct WorkshopSound
{
    int baseShape;
    float trim;
    std::vector<ParamOverride> own;
};

const char* describe (int family, int variant)
{
    const bool odd = (variant & 1) != 0;
    if (family == pluck || family == bell)
        return odd ? "Play separate notes; allow the tail to ring. Macro 1: table position; Macro 2: phase modulation. Wheel: phase distortion; pressure: FM."
                   : "Play separate notes; allow the tail to ring. Macro 1: table position; Macro 2: fold. Wheel: phase distortion; pressure: FM.";
    if (family == lead)
        return odd ? "Hold to hear frame travel. Overlap notes for legato glide. Macro 1: table position; Macro 2: phase modulation. Wheel: phase distortion; pressure: FM."
                   : "Hold to hear frame travel. Overlap notes for legato glide. Macro 1: table position; Macro 2: fold. Wheel: phase distortion; pressure: FM.";
    return odd ? "Hold to hear frame travel. Macro 1: table position; Macro 2: phase modulation. Wheel: phase distortion; pressure: FM."
               : "Hold to hear frame travel. Macro 1: table position; Macro 2: fold. Wheel: phase distortion; pressure: FM.";
}

// The 48 sounds' own part, in record order: base shape, own values (with the per-record family value:
// a pluck's or bell's decay, a lead's glide, a pad's attack) and the Output dB trim. Records 6, 38 and
// 43 and the trim of 39 are given; the others follow their names within the family template: FM
// words get linear FM, ring words ring mix, fold words fold, hollow and reed words phase distortion
// or asymmetry. Records 0, 27, 28 and 31 are replaced later by the revision pass. A trim that the
// level table supersedes is set to the same level. Sounds that came out louder than the smallest trim
// allows carry less energy of their own: a softer phase-modulation index on a longer ring (Steel
// Petal), a bent wave (Narrow Horizon, Neon Ribbon), a narrower pulse (Pulse Mosaic), a lighter fold
// (Distant Vorn, Folding Mirrors) or a share of ring mix, whose product of A and B is quieter than A
// alone (Linen Nebula, Staircase Alloy, Foil Garden, Ceramic Static, Tidal Machine).
WorkshopSound soundOf (int k)
{
    using O = std::vector<ParamOverride>;
    switch (k)
    {
        // MORPH
        case 0:  return { 0, 0.0f, O { { aFold, 0.2f } } };
        case 1:  return { 1, 0.0f, O { { aAsym, 0.35f }, { aPD, 0.2f } } };                                  // Hollow Current
        case 2:  return { 2, 0.0f, O { { aPD, 0.3f }, { bTune, 12.0f }, { bLevel, 0.25f } } };               // Reed Transit
        case 3:  return { 5, 0.0f, O { { aAsym, 0.45f }, { aFold, 1.1f }, { lfo1Clock, 6.0f } } };           // Pulse Excavator
        case 4:  return { 9, 0.0f, O { { bTune, 7.0f }, { fm, 0.9f }, { modDecay, 0.3f } } };                // Amber Chew
        case 5:  return { 3, 0.0f, O { { aBend, 0.2f }, { bTune, -12.0f }, { bLevel, 0.4f } } };             // Split Foundation
        // FOLD
        case 6:  return { 6, 6.375907f, O { { aFold, 1.6f }, { aSync, 1.15f } } };                           // Paper Anvil
        case 7:  return { 4, 0.0f, O { { aAsym, 0.25f }, { aFold, 2.2f } } };                                // Brass Knuckle
        case 8:  return { 7, 0.0f, O { { aFold, 1.3f }, { bTune, 12.0f }, { fm, 0.7f } } };                  // Broken Spring
        case 9:  return { 2, 0.0f, O { { aFold, 1.8f }, { aPD, 0.25f } } };                // Saw Foundry
        case 10: return { 8, 0.0f, O { { aPD, 0.35f }, { bTune, -12.0f }, { fm, 1.2f } } }; // Throat Hammer
        case 11: return { 5, 0.0f, O { { aBend, 0.35f }, { aFold, 2.6f } } };                                // Serrated Rubber
        // PLUCK (decay 0.12-1.1)
        case 12: return { 0, 0.0f, O { { aBend, 0.4f }, { decay, 0.35f } } };                                // Bent Bamboo
        case 13: return { 8, 0.0f, O { { bTune, 19.0f }, { fm, 1.1f }, { decay, 0.6f } } };                  // Tin Thread
        case 14: return { 1, 0.0f, O { { bTune, 24.0f }, { pm, 0.5f }, { decay, 0.9f } } };                  // Glass Nail
        case 15: return { 6, 0.0f, O { { aFold, 0.9f }, { lfo1Clock, 7.0f }, { decay, 0.12f } } };           // Cork Circuit
        case 16: return { 3, 0.0f, O { { aBend, -0.3f }, { aSync, 1.8f }, { decay, 0.45f } } };              // Elastic Pick
        case 17: return { 9, 0.0f, O { { bTune, 7.0f }, { ring, 0.25f }, { decay, 1.1f } } };                // Copper Dew
        // BELL (decay 0.9-2.7)
        case 18: return { 0, 0.0f, O { { bTune, 24.0f }, { fm, 0.8f }, { decay, 1.8f } } };                  // Porcelain Orbit
        case 19: return { 1, 0.0f, O { { bTune, 19.0f }, { pm, 0.5f }, { decay, 2.0f } } };                  // Steel Petal
        case 20: return { 2, 0.0f, O { { bTune, 17.0f }, { ring, 0.5f }, { decay, 1.4f } } };                // Hollow Lantern
        case 21: return { 8, 0.0f, O { { bTune, 12.0f }, { fm, 1.1f }, { decay, 2.7f } } };                  // Prism Chime
        case 22: return { 6, 0.0f, O { { bTune, 7.0f }, { pm, 0.6f }, { lfo1Clock, 6.0f }, { decay, 0.9f } } }; // Clockwork Pearl
        case 23: return { 9, 0.0f, O { { bTune, 17.0f }, { pm, 1.1f }, { decay, 2.4f } } };                  // Bronze Halo
        // LEAD (glide 0.065 in four, 0.14, 0.025)
        case 24: return { 0, 0.0f, O { { aSync, 2.2f }, { glide, 0.065f } } };                               // Silk Razor
        case 25: return { 1, 0.0f, O { { aPD, 0.25f }, { glide, 0.065f } } };                                // Cinder Flute
        case 26: return { 2, 0.0f, O { { aBend, -0.6f }, { aFold, 0.7f }, { fm, 0.8f }, { glide, 0.14f } } }; // Neon Ribbon
        case 27: return { 3, 0.0f, O { { glide, 0.065f } } };
        case 28: return { 4, 0.0f, O { { glide, 0.025f } } };
        case 29: return { 3, 0.0f, O { { aBend, -0.8f }, { aAsym, 0.3f }, { aPD, 0.4f }, { glide, 0.065f } } }; // Narrow Horizon
        // PAD (attack 0.7-1.8)
        case 30: return { 0, 0.0f, O { { bTune, 12.0f }, { bLevel, 0.3f }, { ring, 0.3f }, { attack, 0.9f } } }; // Linen Nebula
        case 31: return { 1, 0.0f, O { { attack, 1.2f } } };
        case 32: return { 8, 0.0f, O { { bTune, 12.0f }, { fm, 0.4f }, { attack, 1.1f } } };                 // Breathing Porcelain
        case 33: return { 9, 0.0f, O { { bTune, 7.0f }, { ring, 0.3f }, { attack, 1.5f } } };                // Hollow Aurora
        case 34: return { 1, 0.0f, O { { aPD, 0.2f }, { bTune, 7.0f }, { bLevel, 0.35f }, { attack, 0.7f } } }; // Solar Gauze
        case 35: return { 2, 0.0f, O { { aFold, 0.4f }, { aLevel, 0.35f }, { attack, 1.8f } } };                                // Distant Vorn
        // SEQ
        case 36: return { 5, 0.0f, O { { aLevel, 0.5f }, { bTune, 12.0f }, { pm, 0.4f }, { ring, 0.3f } } };                                 // Staircase Alloy
        case 37: return { 6, 0.0f, O { { aAsym, 0.8f }, { aFold, 0.5f } } };                                 // Pulse Mosaic
        case 38: return { 6, 8.222388f, O { { aPD, 0.45f } } };                                              // Hollow Footsteps
        case 39: return { 3, 4.397034f, O { { aBend, 0.2f }, { bTune, 19.0f }, { fm, 0.9f } } };             // Tin Switchyard
        case 40: return { 4, 0.0f, O { { bTune, 12.0f }, { bLevel, 0.2f } } };                              // Organ Dominoes
        case 41: return { 2, 0.0f, O { { aBend, 0.3f }, { aPD, 0.2f } } };                                   // Rubber Escalator
        // TEXTURE
        case 42: return { 7, 0.0f, O { { bTune, 7.0f }, { fm, 1.3f }, { ring, 0.3f } } };                    // Foil Garden
        case 43: return { 8, 9.98206f, O { { aLevel, 0.0f }, { pm, 1.7f }, { bTune, -7.0f }, { route, 1.0f }, { bLevel, 0.7f } } }; // Wire Pollen
        case 44: return { 9, 0.0f, O { { aFold, 0.3f }, { bTune, 13.0f }, { ring, 0.75f } } }; // Ceramic Static
        case 45: return { 5, 0.0f, O { { aFold, 0.5f }, { ring, 0.25f }, { lfo1Clock, 4.0f } } };            // Tidal Machine
        case 46: return { 1, 0.0f, O { { aFold, 0.4f }, { aLevel, 0.35f }, { bTune, 12.0f }, { fm, 0.7f } } };                  // Folding Mirrors
        default: return { 4, 0.0f, O { { bTune, 19.0f }, { ring, 0.5f } } };                                 // 47 Spectral Shards
    }
}

// The Output dB trim of record k: given, or calibrated (the level, less the -20 dB start, kept in the
// set's range of trims).
float trimOf (int k, const WorkshopSound& sound)
{
    if (sound.trim != 0.0f)
        return sound.trim;
    const float level = calibratedGain (firstWorkshopEntry + k, -12.0f);
    return juce::jlimit (4.397034f, 12.928967f, level + 20.0f);
}

std::vector<ParamOverride> workshopOverrides (int k, const WorkshopSound& sound)
{
    const int family = k / 6, v = k % 6;
    const bool last = v == 5;

    std::vector<ParamOverride> list;
    auto add = [&list] (int index, float value) { list.push_back ({ index, value }); };

    // Template.
    add (gain, -20.0f);
    add (aLevel, 0.7f);
    add (bScan, 0.35f);
    constexpr float lfoRates[6] { 0.45f, 0.8f, 1.3f, 2.2f, 0.65f, 3.1f };
    constexpr float padLfoRates[6] { 0.07f, 0.089f, 0.108f, 0.127f, 0.146f, 0.165f };
    constexpr float lfo2Rates[6] { 0.19f, 0.3f, 0.41f, 0.52f, 0.63f, 0.74f };
    constexpr float padLfo2Rates[6] { 0.05f, 0.063f, 0.076f, 0.089f, 0.102f, 0.115f };
    constexpr float textureLfo2Rates[6] { 0.11f, 0.34f, 0.57f, 0.8f, 1.03f, 1.26f };
    constexpr float lfo3Rates[6] { 2.0f, 2.6f, 3.2f, 3.8f, 4.4f, 5.0f };
    add (lfoRate, family == pad ? padLfoRates[v] : lfoRates[v]);
    add (lfo2Rate, family == pad ? padLfo2Rates[v] : (family == texture ? textureLfo2Rates[v] : lfo2Rates[v]));
    add (lfo3Rate, lfo3Rates[v]);

    // Routes: 1 and 2 by family, 3-8 fixed.
    struct FamilyRoutes { float src1Code, depth1Value, dst2Code, depth2Value; };
    constexpr FamilyRoutes routes[8] {
        { 1.0f, 0.38f, 4.0f, 0.035f }, { 1.0f, 0.38f, 4.0f, 0.035f }, { 2.0f, 0.72f, 12.0f, 0.3f }, { 14.0f, 0.65f, 4.0f, 0.06f },
        { 1.0f, 0.38f, 4.0f, 0.035f }, { 1.0f, 0.38f, 4.0f, 0.018f }, { 13.0f, 0.48f, 4.0f, 0.035f }, { 1.0f, 0.38f, 4.0f, 0.11f },
    };
    add (src1, routes[family].src1Code); add (dst1, 0.0f); add (depth1, routes[family].depth1Value);
    add (src2, 2.0f); add (dst2, routes[family].dst2Code); add (depth2, routes[family].depth2Value);
    add (src3, 5.0f); add (dst3, 6.0f); add (depth3, 0.27f);
    add (src4, 11.0f); add (dst4, 0.0f); add (depth4, 0.24f);
    add (src5, 12.0f); add (dst5, (v & 1) == 0 ? 4.0f : 12.0f); add (depth5, 0.14f);
    add (src6, 9.0f); add (dst6, 5.0f); add (depth6, 0.22f);
    add (src7, 10.0f); add (dst7, 13.0f); add (depth7, 0.09f);
    add (src8, 3.0f); add (dst8, 17.0f); add (depth8, 0.08f);

    // Family values.
    constexpr float scans[8] { 0.45f, 0.45f, 0.05f, 0.1f, 0.45f, 0.45f, 0.5f, 0.45f };
    add (aScan, scans[family]);
    switch (family)
    {
        case morph: add (attack, 0.008f); add (decay, 0.3f); add (sustain, 0.72f); add (release, 0.13f); add (sub, 0.1f); break;
        case fold:  add (attack, 0.004f); add (decay, 0.23f); add (sustain, 0.6f); add (release, 0.1f); add (sub, 0.07f); break;
        case pluck: add (attack, 0.002f); add (sustain, 0.0f); add (release, 0.12f); add (modDecay, 0.09f); break;
        case bell:  add (attack, 0.003f); add (sustain, 0.0f); add (release, 0.85f); add (modDecay, 0.6f); add (mod2Decay, 1.1f); break;
        case lead:  add (attack, 0.025f); add (decay, 0.5f); add (sustain, 0.8f); add (release, 0.25f); add (voiceMode, 2.0f); break;
        case pad:   add (decay, 2.0f); add (sustain, 0.7f); add (release, last ? 3.6f : 2.4f); add (lfo1Mode, 1.0f); add (lfo2Mode, 1.0f); break;
        case seq:
        {
            constexpr float steps[6] { 8.0f, 8.0f, 7.0f, 8.0f, 12.0f, 5.0f };
            constexpr float clocks[6] { 5.0f, 7.0f, 5.0f, 6.0f, 5.0f, 5.0f };
            add (attack, 0.005f); add (decay, 0.3f); add (sustain, 0.8f); add (release, 0.14f);
            add (seqSteps, steps[v]); add (seqClock, clocks[v]); add (seqSmooth, last ? 0.04f : 0.012f); add (seqQuant, 2.0f);
            add (src9, 13.0f); add (dst9, 17.0f); add (depth9, 0.35f);
            add (src10, 13.0f); add (dst10, 15.0f); add (depth10, 0.125f);
            break;
        }
        case texture:
            if (last) { add (attack, 0.02f); add (decay, 0.6f); add (sustain, 0.25f); add (release, 1.5f); }
            else      { add (attack, 0.35f); add (decay, 1.5f); add (sustain, 0.65f); add (release, 1.5f); }
            add (src9, 6.0f); add (dst9, 12.0f); add (depth9, 0.12f);
            break;
        default: break;
    }

    list.insert (list.end(), sound.own.begin(), sound.own.end());
    return list;
}
} // namespace

void addWorkshopPresets (FactoryLibrary& library)
{
    FactoryPreset record;
    for (int k = 0; k < workshopCount; ++k)
    {
        const int entry = firstWorkshopEntry + k;
        const int family = k / 6, v = k % 6;
        const auto sound = soundOf (k);

        record = FactoryPreset {};
        record.category = factoryPresetTags[(size_t) entry].category;
        record.name = factoryPresetTags[(size_t) entry].name;
        record.bankA = 100 + 2 * k;
        record.bankB = 101 + 2 * k;
        record.lfo1Shape = record.lfo2Shape = record.lfo3Shape = 0;
        record.params = makeParamValues (workshopOverrides (k, sound));
        record.description = describe (family, v);

        // Tables from the base shape: table t uses shape (s + 3t) mod 10, sampled at j / 32.
        record.hasLfoTables = true;
        for (int t = 0; t < 3; ++t)
            for (int j = 0; j < 32; ++j)
                record.lfoTables[(size_t) t][(size_t) j] = shapeValue ((sound.baseShape + 3 * t) % 10, (double) j / 32.0, true);

        // The base shape once every n steps, repeated over the 32 steps.
        record.hasSeqTable = true;
        const int n = juce::jlimit (1, 32, (int) record.params[(size_t) seqSteps]);
        for (int j = 0; j < 32; ++j)
            record.seq[(size_t) j] = shapeValue (sound.baseShape, (double) (j % n) / (double) n, true);

        record.params[(size_t) gain] = -20.0f + trimOf (k, sound);
        library.push_back (record);
    }
}

} // namespace vorn
