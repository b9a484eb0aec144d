#include "library/FactoryTableRecipes.h"

#include "library/FactoryCalibratedGains.h"
#include "library/FactoryCatalogue.h"
#include "library/FactoryEntryTags.h"
#include "library/FactorySoundWords.h"

#include <JuceHeader.h>

#include <cmath>
#include <cstring>
#include <string>

namespace vorn
{

namespace
{
using namespace param;

// The families of the table in entry order, with what their performance routes prefer: Macro 1 targets
// (RouteTarget 0-5) and Macro 2 targets (6, 11-14) in order of preference, the wheel's and the
// pressure's target, and how many different Macro pairs the family uses (the larger families repeat a
// pair where two sounds are played the same way).
struct FamilyRoutes
{
    const char* prefix;
    int first, count;
    int macro1[6];
    int macro2[5];
    int wheel, pressure;
    int distinctPairs;
};

constexpr FamilyRoutes families[24] {
    { "LOW", 86, 6, { 1, 4, 0, 2, 5, 3 }, { 12, 6, 13, 14, 11 }, 4, 0, 6 },
    { "DROP", 92, 16, { 4, 1, 0, 5, 2, 3 }, { 12, 13, 6, 11, 14 }, 4, 13, 12 },
    { "REESE", 108, 4, { 0, 5, 1, 2, 3, 4 }, { 6, 11, 12, 14, 13 }, 5, 0, 4 },
    { "PULSE", 112, 4, { 2, 5, 0, 1, 4, 3 }, { 11, 6, 12, 13, 14 }, 5, 0, 4 },
    { "FOLD", 116, 4, { 4, 0, 1, 2, 5, 3 }, { 12, 14, 6, 13, 11 }, 4, 13, 4 },
    { "SYNC", 120, 4, { 3, 0, 4, 1, 5, 2 }, { 12, 13, 6, 14, 11 }, 12, 3, 4 },
    { "VOWEL", 124, 9, { 0, 5, 4, 1, 2, 3 }, { 6, 11, 12, 14, 13 }, 5, 0, 8 },
    { "THROAT", 133, 5, { 5, 0, 2, 4, 1, 3 }, { 11, 12, 6, 14, 13 }, 5, 0, 5 },
    { "TZFM", 138, 13, { 0, 1, 4, 5, 3, 2 }, { 13, 12, 14, 6, 11 }, 12, 13, 10 },
    { "METAL", 151, 9, { 0, 4, 5, 3, 1, 2 }, { 12, 14, 13, 11, 6 }, 12, 13, 9 },
    { "ROBOT", 160, 9, { 0, 2, 3, 5, 4, 1 }, { 14, 12, 13, 6, 11 }, 12, 3, 9 },
    { "DIGITAL", 169, 5, { 4, 3, 0, 2, 5, 1 }, { 14, 13, 12, 6, 11 }, 4, 3, 5 },
    { "SLIDE", 174, 4, { 1, 0, 4, 5, 2, 3 }, { 12, 6, 13, 11, 14 }, 5, 0, 4 },
    { "KNOCK", 178, 14, { 4, 0, 1, 5, 2, 3 }, { 12, 13, 6, 14, 11 }, 4, 0, 11 },
    { "GRAIN", 192, 15, { 0, 4, 5, 1, 2, 3 }, { 6, 14, 12, 13, 11 }, 5, 0, 11 },
    { "DRONE", 207, 16, { 0, 5, 1, 4, 2, 3 }, { 6, 11, 12, 14, 13 }, 5, 0, 12 },
    { "STEP", 223, 4, { 0, 4, 1, 5, 3, 2 }, { 12, 6, 13, 14, 11 }, 12, 0, 4 },
    { "CHOP", 227, 16, { 4, 0, 3, 1, 5, 2 }, { 12, 14, 6, 13, 11 }, 4, 3, 12 },
    { "MORPH", 243, 7, { 0, 5, 4, 1, 2, 3 }, { 6, 11, 12, 13, 14 }, 5, 0, 7 },
    { "ODD", 250, 10, { 4, 0, 5, 3, 1, 2 }, { 14, 12, 6, 13, 11 }, 12, 13, 10 },
    { "LEAD", 260, 4, { 1, 3, 0, 4, 5, 2 }, { 12, 13, 6, 14, 11 }, 5, 3, 4 },
    { "KEY", 264, 12, { 0, 4, 5, 1, 2, 3 }, { 12, 13, 6, 11, 14 }, 12, 13, 10 },
    { "PLUCK", 276, 10, { 0, 4, 3, 1, 5, 2 }, { 12, 13, 14, 6, 11 }, 4, 0, 9 },
    { "PAD", 286, 16, { 0, 5, 1, 4, 2, 3 }, { 6, 11, 12, 13, 14 }, 5, 0, 12 },
};

enum Family { low, drop, reese, pulse, fold, sync, vowel, throat, tzfm, metal, robot, digital, slide, knock, grain,
              drone, step, chop, morph, odd, lead, key, pluck, pad };

// The table positions that the revision pass replaces: their record never reaches the user.
bool replacedLater (int entry)
{
    switch (entry)
    {
        case 112: case 119: case 128: case 145: case 161: case 167: case 205: case 215: case 218: case 225: case 252:
            return true;
        default:
            return false;
    }
}

float mix (float a, float b, float t) { return a + (b - a) * t; }

// Writes parameters of one record; every value stays inside its parameter's range.
struct Writer
{
    FactoryTableRecord& r;

    void set (int index, float value)
    {
        const auto& info = parameterTable[(size_t) index];
        jassert (index < 94);
        r.params[(size_t) index] = juce::jlimit (info.min, info.max, value);
    }

    void route (int n, int source, int target, float depth)
    {
        constexpr int sources[12] { src1, src2, src3, src4, src5, src6, src7, src8, src9, src10, src11, src12 };
        constexpr int targets[12] { dst1, dst2, dst3, dst4, dst5, dst6, dst7, dst8, dst9, dst10, dst11, dst12 };
        constexpr int depths[12] { depth1, depth2, depth3, depth4, depth5, depth6, depth7, depth8, depth9, depth10, depth11, depth12 };
        set (sources[n - 1], (float) source);
        set (targets[n - 1], (float) target);
        set (depths[n - 1], depth);
    }

    void envelope (float a, float d, float s, float rel)
    {
        set (attack, a);
        set (decay, d);
        set (sustain, s);
        set (release, rel);
    }
};

// ModSource and RouteTarget codes the recipes use.
enum Source { lfo1 = 1, modEnv = 2, velocity = 3, lfo2 = 5, lfo3 = 6, sequencer = 13, modEnv2 = 14 };
enum Target { aPosition = 0, aBendTarget = 1, aAsymTarget = 2, aSyncTarget = 3, aFoldTarget = 4, aPhase = 5,
              bPosition = 6, phaseModulation = 12, linearFm = 13, ringMix = 14, aPitch = 15, bPitch = 16,
              aLevelTarget = 17, bLevelTarget = 18, subLevel = 19, noiseLevel = 20 };

// A melodic step in semitones as the sequencer holds it: the pitch routes use depth 0.25 of the
// 48-semitone pitch range, so a value of k/12 plays k semitones.
constexpr float semis (int k) { return (float) k / 12.0f; }

void fillSequence (FactoryTableRecord& r, std::initializer_list<float> pattern)
{
    const int n = (int) pattern.size();
    for (int j = 0; j < 32; ++j)
        r.seq[(size_t) j] = pattern.begin()[j % n];
}

// A rhythm of 16 steps as text: 'X' accent, 'x' soft hit, '-' ghost, '.' silence.
void fillRhythm (FactoryTableRecord& r, const char* pattern)
{
    const int n = (int) std::strlen (pattern);
    for (int j = 0; j < 32; ++j)
    {
        switch (pattern[j % n])
        {
            case 'X': r.seq[(size_t) j] = 1.0f; break;
            case 'x': r.seq[(size_t) j] = 0.45f; break;
            case '-': r.seq[(size_t) j] = -0.4f; break;
            default:  r.seq[(size_t) j] = -1.0f; break;
        }
    }
}

// Drawn LFO tables: smooth waves with their own phase and a touch of second harmonic, or, for the
// stepping families, patterns of eight held levels; never one of the standard shapes.
void drawLfoTables (FactoryTableRecord& r, int family, const SoundWords& w, int indexInFamily)
{
    const bool stepped = family == pulse || family == robot || family == digital || family == chop || family == odd
                         || family == step || family == knock;
    const double twoPi = 2.0 * juce::MathConstants<double>::pi;
    for (int t = 0; t < 3; ++t)
    {
        const double phase = twoPi * (0.07 + 0.19 * t + 0.23 * w.bright + 0.05 * indexInFamily);
        const double second = 0.12 + 0.2 * w.grit;
        for (int j = 0; j < 32; ++j)
        {
            double v;
            if (stepped && t == 0)
            {
                const int level = j / 4;
                const int stride = 3 + (int) std::lround (4.0 * w.motion);
                v = std::cos (twoPi * (double) ((level * stride) % 8) / 8.0 + phase);
            }
            else
            {
                const double x = twoPi * j / 32.0;
                v = (std::sin (x + phase) + second * std::sin (2.0 * x + 1.3 * phase)) / (1.0 + second);
            }
            r.lfoTables[(size_t) t][(size_t) j] = (float) juce::jlimit (-1.0, 1.0, v);
        }
    }
}

// The sequence families' patterns, one per record in family order.
void sequenceOf (FactoryTableRecord& r, int family, int i)
{
    switch (family)
    {
        case step:
        {
            switch (i)
            {
                case 0: fillSequence (r, { semis (0), semis (0), semis (3), semis (0), semis (5), semis (3), semis (7), semis (5) }); break;
                case 1: fillSequence (r, { semis (0), semis (7), semis (3), semis (10), semis (0), semis (12), semis (7), semis (3) }); break;
                case 3: fillSequence (r, { semis (0), semis (3), semis (7), semis (12), semis (7), semis (3), semis (5), semis (-2) }); break;
                default: fillSequence (r, { semis (0), semis (7) }); break;
            }
            break;
        }
        case chop:
        {
            static constexpr const char* rhythms[16] {
                "X..x..X.x.X..x.-", "X.xX.x..X.x.-x.x", "Xx.x.xX..xX.x.-.", "X...X.x.X...x.X.",
                "X.x.-x.XX.x.-x.x", "X..X..X.X..X..x.", "Xxx.X.x.Xxx.X-x.", "X.-.X.-xX.-.Xx-.",
                "X..xX..x.X.x..X.", "XxXx.xX.X.x.Xx..", "X.x..x.X..x.X.x.", "X-x-X-x-X--xX-x-",
                "X...x.X...x.X.x.", "X.XxX..xX.X..xX.", "Xx..xX..Xx..x.X.", "X.x.x..XX.x.x..x",
            };
            fillRhythm (r, rhythms[i % 16]);
            break;
        }
        case morph:
        {
            static constexpr float walks[7][8] {
                { -1.0f, -0.4f, 0.3f, 1.0f, 0.5f, -0.2f, 0.7f, -0.6f },
                { -0.8f, 0.8f, -0.3f, 0.4f, -1.0f, 1.0f, 0.0f, 0.5f },
                { 0.0f, 0.6f, 1.0f, 0.4f, -0.3f, -0.9f, -0.4f, 0.2f },
                { -1.0f, 1.0f },
                { -0.6f, -0.2f, 0.2f, 0.6f, 1.0f, 0.2f, -0.5f, -1.0f },
                { 1.0f, -0.5f, 0.5f, -1.0f, 0.8f, -0.2f, 0.3f, -0.7f },
                { -0.9f, -0.9f, 0.4f, 0.4f, 1.0f, -0.3f, -0.3f, 0.6f },
            };
            for (int j = 0; j < 32; ++j)
                r.seq[(size_t) j] = i == 3 ? walks[3][j % 2] : walks[i % 7][j % 8];
            break;
        }
        case odd:
        {
            switch (i)
            {
                case 0: fillSequence (r, { 0.8f, -0.4f, 0.2f, -1.0f, 0.6f }); break;
                case 1: fillSequence (r, { 1.0f, 0.0f, -0.6f, 0.4f, -0.2f, 0.7f, -1.0f }); break;
                case 2: fillSequence (r, { 0.5f, 0.15f }); break;
                case 3: fillSequence (r, { 0.3f, -0.7f, 1.0f, -0.3f, 0.6f, -1.0f, 0.1f, 0.8f, -0.5f }); break;
                case 4: fillSequence (r, { -1.0f, 0.9f, 0.1f, -0.4f, 0.6f, 0.3f, -0.8f, 1.0f, -0.2f, 0.4f, -0.6f }); break;
                case 6: fillSequence (r, { 1.0f, -1.0f, 0.4f }); break;
                case 7: fillSequence (r, { 0.2f, 0.9f, -0.6f, 0.5f, -1.0f, 0.7f, -0.3f, 0.0f, 0.6f, -0.8f, 1.0f, -0.4f, 0.3f }); break;
                case 8: fillSequence (r, { -0.5f, 1.0f, -1.0f, 0.3f, 0.7f, -0.2f, 0.5f }); break;
                case 9: fillSequence (r, { 0.9f, 0.1f, -0.9f, 0.5f, -0.3f }); break;
                default: break; // 5 is "ODD - Glass Reed", set whole by its row
            }
            break;
        }
        default:
            break;
    }
}

// The odd lengths of the "ODD" records in family order (index 5 is "ODD - Glass Reed", given).
constexpr int oddSteps[10] { 5, 7, 5, 9, 11, 5, 3, 13, 7, 5 };

void designSound (Writer& p, int family, int entry, int i, int n, const SoundWords& w)
{
    const bool folds = factoryEntryHasTag (entry, "Fold");
    const float t = n > 1 ? (float) i / (float) (n - 1) : 0.5f;
    auto& r = p.r;

    switch (family)
    {
        case low:
            // A sine-to-triangle fundamental over a strong sub, an octave body and a short pitch blip.
            r.bankA = 0;
            p.set (aScan, 0.05f + 0.25f * w.bright);
            if (folds) p.set (aFold, 0.25f + 0.9f * w.grit);
            p.set (aLevel, 0.7f);
            p.set (bScan, 0.1f); p.set (bTune, 12.0f); p.set (bLevel, 0.22f);
            p.set (sub, 0.55f - 0.2f * w.bright);
            p.envelope (0.003f, 0.5f + 0.6f * (1.0f - w.sharp), 0.75f, 0.12f);
            p.set (modDecay, 0.04f + 0.08f * (1.0f - w.sharp));
            p.route (1, modEnv, aPitch, 0.02f + 0.03f * w.sharp);
            p.set (mod2Decay, 0.12f + 0.2f * w.hollow);
            if (folds) p.route (2, modEnv2, aFoldTarget, 0.04f + 0.08f * w.grit);
            else p.route (2, modEnv2, bLevelTarget, 0.3f);
            p.set (voiceMode, 1.0f); p.set (glide, 0.02f);
            break;

        case drop:
            // An 808: a long decaying body whose pitch falls from above, with an impact of its own
            // (fold or phase modulation from the second envelope).
            r.bankA = 0;
            p.set (aScan, 0.02f + 0.2f * w.bright);
            if (folds) p.set (aFold, 0.3f + 1.2f * w.grit);
            p.set (aLevel, 0.75f);
            p.set (bScan, 0.3f); p.set (bLevel, 0.18f);
            p.set (sub, 0.45f);
            p.envelope (0.002f, 0.9f + 1.5f * w.hollow, 0.25f + 0.3f * (1.0f - w.sharp), 0.2f);
            p.set (modDecay, 0.05f + 0.2f * (1.0f - w.sharp) + 0.05f * w.motion);
            p.route (1, modEnv, aPitch, 0.12f + 0.18f * w.sharp);
            p.route (2, modEnv, bPitch, 0.12f + 0.18f * w.sharp);
            p.set (mod2Decay, 0.02f + 0.06f * w.hollow);
            if (folds) p.route (3, modEnv2, aFoldTarget, 0.15f + 0.25f * w.grit);
            else p.route (3, modEnv2, phaseModulation, 0.1f + 0.2f * w.metal);
            p.set (voiceMode, 1.0f);
            break;

        case reese:
            // Two saws a fraction of a semitone apart beat against each other; a slow drift keeps the
            // beating alive.
            r.bankA = 0; r.bankB = 0;
            p.set (aScan, 0.6666667f); p.set (bScan, 0.6666667f);
            p.set (aLevel, 0.62f); p.set (bLevel, 0.62f);
            p.set (bTune, 0.12f + 0.25f * w.motion + 0.05f * (float) i);
            p.set (aPD, 0.1f * w.grit);
            p.set (sub, 0.25f);
            p.envelope (0.01f, 0.4f, 0.9f, 0.2f);
            p.set (lfoRate, 0.15f + 0.3f * w.motion);
            p.route (1, lfo1, bPitch, 0.002f);
            p.set (voiceMode, 1.0f);
            break;

        case pulse:
            // Odd-harmonic pulse spectra whose asymmetry the LFO keeps moving.
            r.bankA = w.hollow > 0.5f ? 1 : 5;
            p.set (aScan, 0.2f + 0.5f * w.bright);
            p.set (aAsym, 0.3f + 0.4f * w.hollow);
            p.set (aPD, 0.2f * w.grit);
            p.set (sub, 0.2f);
            p.envelope (0.003f, 0.3f, 0.7f, 0.1f);
            p.set (lfoRate, 0.5f + 3.0f * w.motion);
            p.set (lfo1Clock, 0.0f);
            p.route (1, lfo1, aAsymTarget, 0.15f + 0.15f * w.motion);
            p.route (2, modEnv, aPosition, 0.2f);
            p.set (voiceMode, 1.0f);
            break;

        case fold:
            // A folded triangle; an LFO and the envelope move the fold and so the harmonic structure.
            r.bankA = w.bright > 0.5f ? 4 : 0;
            p.set (aScan, r.bankA == 0 ? 0.3333333f : 0.3f);
            p.set (aFold, 1.2f + 2.0f * w.grit);
            p.set (sub, 0.25f);
            p.envelope (0.004f, 0.4f, 0.85f, 0.12f);
            p.set (lfoRate, 0.3f + 2.0f * w.motion);
            p.route (1, lfo1, aFoldTarget, 0.05f + 0.06f * w.motion);
            p.route (2, modEnv, aFoldTarget, 0.1f);
            p.set (voiceMode, 1.0f);
            break;

        case sync:
            // Hard sync whose ratio the envelope sweeps down and the LFO keeps tearing.
            r.bankA = 4;
            p.set (aScan, 0.4f + 0.4f * w.bright);
            p.set (aSync, 1.8f + 2.5f * w.bright);
            if (folds) p.set (aFold, 0.5f + 0.6f * w.grit);
            p.set (sub, 0.2f);
            p.envelope (0.003f, 0.35f, 0.8f, 0.1f);
            p.set (modDecay, 0.2f + 0.4f * w.motion);
            p.route (1, modEnv, aSyncTarget, 0.25f + 0.15f * w.sharp);
            p.set (lfoRate, 0.4f + 2.0f * w.motion);
            p.route (2, lfo1, aSyncTarget, 0.05f * w.motion + 0.02f);
            p.set (voiceMode, 1.0f);
            break;

        case vowel:
            // A formant bank whose frames the LFO sweeps: the vowel moves.
            r.bankA = w.hollow > 0.5f ? 10 : 2;
            p.set (aScan, 0.3f + 0.4f * w.bright);
            if (folds) p.set (aFold, 0.4f + 0.8f * w.grit);
            p.set (sub, 0.2f);
            p.envelope (0.005f, 0.4f, 0.9f, 0.12f);
            p.set (lfoRate, 0.4f + 2.5f * w.motion);
            p.route (1, lfo1, aPosition, 0.2f + 0.2f * w.motion);
            p.set (lfo2Rate, 0.2f + 0.5f * w.motion);
            p.route (2, lfo2, aPhase, 0.08f);
            p.set (voiceMode, 1.0f);
            break;

        case throat:
            // Odd formants and phase distortion: the nasal rasp; the LFO remaps the phase.
            r.bankA = 10;
            p.set (aScan, 0.2f + 0.5f * w.bright);
            p.set (aPD, 0.3f + 0.4f * w.grit);
            p.set (sub, 0.18f);
            p.envelope (0.005f, 0.4f, 0.85f, 0.12f);
            p.set (lfoRate, 0.6f + 2.0f * w.motion);
            p.route (1, lfo1, aPhase, 0.15f + 0.15f * w.motion);
            p.route (2, modEnv, aPosition, 0.2f);
            p.set (voiceMode, 1.0f);
            break;

        case tzfm:
        {
            // Linear FM from B at a chosen ratio: octaves for the plainer materials, fifths and
            // inharmonic ratios for the metals; the envelope opens the index.
            static constexpr float ratios[7] { 12.0f, 0.0f, -12.0f, 24.0f, 19.0f, 7.0f, 17.0f };
            r.bankA = 0;
            p.set (aScan, 0.1f + 0.3f * w.bright);
            p.set (bTune, ratios[juce::jlimit (0, 6, (int) (w.metal * 7.0f))]);
            p.set (bLevel, 0.0f);
            p.set (fm, 0.8f + 2.5f * w.grit);
            p.set (sub, 0.25f);
            p.envelope (0.003f, 0.4f, 0.85f, 0.12f);
            p.set (modDecay, 0.15f + 0.4f * (1.0f - w.sharp));
            p.route (1, modEnv, linearFm, 0.06f + 0.1f * w.sharp);
            p.set (lfoRate, 0.2f + 1.5f * w.motion);
            p.route (2, lfo1, linearFm, 0.02f * w.motion);
            p.set (voiceMode, 1.0f);
            break;
        }

        case metal:
        {
            // Sparse partials phase-modulated at a non-octave ratio.
            static constexpr float ratios[5] { 7.0f, 19.0f, 17.0f, 5.0f, 23.0f };
            r.bankA = w.metal > 0.6f ? 11 : 3;
            p.set (aScan, 0.2f + 0.5f * w.bright);
            p.set (pm, 0.5f + 1.5f * w.metal);
            p.set (aLevel, 0.6f);
            p.set (bTune, ratios[i % 5]);
            if (factoryEntryHasTag (entry, "Ring")) p.set (ring, 0.3f + 0.4f * w.metal);
            if (folds) p.set (aFold, 0.4f + w.grit);
            p.set (sub, 0.2f);
            p.envelope (0.003f, 0.4f, 0.8f, 0.12f);
            p.set (modDecay, 0.3f);
            p.route (1, modEnv, phaseModulation, 0.1f);
            p.set (lfoRate, 0.2f + w.motion);
            p.route (2, lfo1, aPosition, 0.1f);
            p.set (voiceMode, 1.0f);
            break;
        }

        case robot:
        {
            // Ring interaction with B at a non-octave interval; a clocked stepping LFO makes it chatter.
            static constexpr float intervals[6] { 7.0f, 5.0f, 11.0f, 13.0f, 17.0f, 19.0f };
            r.bankA = 0;
            p.set (aScan, 0.5f + 0.3f * w.bright);
            p.set (bTune, intervals[i % 6]);
            p.set (ring, 0.6f + 0.3f * w.metal);
            p.set (sub, 0.2f);
            if (entry == 160) // its given output level is high: the sound's own level sits lower
                p.set (aLevel, 0.3f);
            p.envelope (0.003f, 0.35f, 0.85f, 0.1f);
            p.set (lfo1Clock, 5.0f + (float) (i % 3));
            p.route (1, lfo1, bPitch, 0.02f + 0.04f * w.motion);
            p.set (voiceMode, 1.0f);
            break;
        }

        case digital:
            // Comb and sparse-partial frames, folded and synced, stepped through by a clocked LFO.
            r.bankA = w.hollow > 0.5f ? 8 : 12;
            p.set (aScan, 0.3f + 0.5f * w.bright);
            p.set (aFold, 0.6f + 1.2f * w.grit);
            p.set (aSync, 1.0f + 1.5f * w.metal);
            p.set (sub, 0.2f);
            p.envelope (0.003f, 0.35f, 0.85f, 0.1f);
            p.set (lfo1Clock, 6.0f);
            p.route (1, lfo1, aPosition, 0.25f);
            p.set (voiceMode, 1.0f);
            break;

        case slide:
            // Legato with glide; a short envelope articulates each new note.
            r.bankA = w.bright > 0.5f ? 4 : 0;
            p.set (aScan, 0.6666667f);
            if (folds) p.set (aFold, 0.5f + 0.8f * w.grit);
            p.set (sub, 0.3f);
            p.envelope (0.002f, 0.15f + 0.2f * w.hollow, 0.55f, 0.1f);
            p.set (modDecay, 0.1f);
            p.route (1, modEnv, aPosition, -0.25f);
            p.set (voiceMode, 2.0f);
            p.set (glide, 0.08f + 0.12f * w.motion);
            p.set (envRetrigger, 1.0f);
            break;

        case knock:
            // A short hollow or woody strike: the fold opens for a few milliseconds and the note dies.
            r.bankA = w.hollow > 0.5f ? 7 : 1;
            p.set (aScan, 0.1f + 0.4f * w.bright);
            p.set (aFold, 0.4f + 1.2f * w.grit);
            // "Opal Shell", the smoothest material, barely folds: its body is the hollow frame itself,
            // which a full sub would mask and hold under the level of its neighbours.
            p.set (sub, entry == 186 ? 0.2f : 0.35f);
            p.envelope (0.001f, 0.12f + 0.25f * (1.0f - w.sharp), 0.04f * w.hollow, 0.08f);
            p.set (modDecay, 0.03f + 0.04f * w.hollow);
            p.route (1, modEnv, aFoldTarget, 0.15f + 0.2f * w.sharp);
            p.route (2, modEnv, aPitch, 0.01f);
            p.set (voiceMode, 1.0f);
            break;

        case grain:
            // A pitched body under noise that the fast third LFO keeps breaking up.
            r.bankA = w.grit > 0.5f ? 13 : 0;
            p.set (aScan, 0.5f);
            p.set (aFold, 0.4f + 1.0f * w.grit);
            p.set (aLevel, 0.25f);
            p.set (noise, 0.03f + 0.1f * w.grit);
            p.set (bTune, w.metal > 0.4f ? 7.0f : 12.0f);
            p.set (bLevel, 0.1f);
            p.set (sub, 0.05f);
            p.envelope (0.08f + 0.3f * (1.0f - w.sharp), 1.0f, 0.8f, 0.8f + 0.6f * w.hollow);
            p.set (lfo3Rate, 3.0f + 8.0f * w.motion);
            p.route (1, lfo3, noiseLevel, 0.08f + 0.12f * w.motion);
            p.set (lfoRate, 0.2f + 0.6f * w.motion);
            p.route (2, lfo1, aPosition, 0.15f);
            break;

        case drone:
        {
            // Slow: a long swell, two slow LFOs moving both oscillators' frames, an interval below.
            static constexpr int banks[6] { 0, 2, 10, 12, 14, 9 };
            static constexpr float intervals[5] { 7.0f, 12.0f, -12.0f, 19.0f, 5.0f };
            r.bankA = banks[i % 6];
            r.bankB = banks[(i + 2) % 6];
            p.set (aScan, 0.2f + 0.5f * w.bright);
            p.set (bScan, 0.4f);
            p.set (aLevel, 0.3f);
            p.set (bTune, intervals[i % 5]);
            p.set (bLevel, 0.17f);
            p.set (pm, 0.1f + 0.3f * w.metal);
            p.envelope (0.9f + 0.8f * (1.0f - w.sharp), 2.0f, 0.85f, 2.0f + w.hollow);
            p.set (lfoRate, 0.05f + 0.2f * w.motion);
            p.route (1, lfo1, aPosition, 0.25f);
            p.set (lfo2Rate, 0.07f + 0.15f * w.motion);
            p.route (2, lfo2, bPosition, 0.2f);
            break;
        }

        case step:
            // The sequencer plays a quantized phrase on both oscillators from one held note.
            r.bankA = 0;
            p.set (aScan, 0.3f + 0.4f * w.bright);
            if (folds) p.set (aFold, 0.3f + 0.6f * w.grit);
            p.set (bScan, 0.6666667f); p.set (bLevel, 0.2f); p.set (bTune, -12.0f);
            p.envelope (0.005f, 0.25f, 0.8f, 0.12f);
            p.route (1, sequencer, aPitch, 0.25f);
            p.route (2, sequencer, bPitch, 0.25f);
            p.set (seqSteps, 8.0f);
            p.set (seqClock, i % 2 == 0 ? 5.0f : 6.0f);
            p.set (seqSmooth, 0.004f);
            p.set (seqQuant, w.bright > 0.5f ? 1.0f : 2.0f);
            p.set (voiceMode, 1.0f);
            break;

        case chop:
            // The sequencer gates A's level in an uneven rhythm: accents, soft hits and rests.
            r.bankA = w.bright > 0.6f ? 4 : (w.hollow > 0.5f ? 8 : 0);
            p.set (aScan, r.bankA == 0 ? 0.6666667f : 0.3f + 0.4f * w.bright);
            if (folds) p.set (aFold, 0.3f + w.grit);
            p.set (aLevel, 0.45f);
            p.envelope (0.003f, 0.3f, 1.0f, 0.1f);
            p.route (1, sequencer, aLevelTarget, 0.45f);
            p.set (seqSteps, w.motion > 0.6f ? 12.0f : 16.0f);
            p.set (seqClock, i % 3 == 2 ? 6.0f : 7.0f);
            p.set (seqSmooth, 0.002f + 0.01f * (1.0f - w.sharp));
            p.set (voiceMode, 1.0f);
            break;

        case morph:
        {
            // The sequencer moves the wavetable position (and the fold) step by step.
            static constexpr int banks[4] { 2, 12, 16, 13 };
            r.bankA = banks[i % 4];
            p.set (aScan, 0.5f);
            if (folds) p.set (aFold, 0.3f + 0.5f * w.grit);
            p.envelope (0.004f, 0.3f, 0.9f, 0.12f);
            p.route (1, sequencer, aPosition, 0.35f + 0.2f * w.motion);
            if (folds) p.route (2, sequencer, aFoldTarget, 0.05f);
            p.set (seqSteps, i == 3 ? 2.0f : 8.0f);
            p.set (seqClock, i % 2 == 0 ? 5.0f : 4.0f);
            p.set (seqSmooth, 0.03f + 0.1f * (1.0f - w.sharp));
            p.set (sub, 0.15f);
            p.set (voiceMode, 1.0f);
            break;
        }

        case odd:
        {
            // An odd-length sequence on phase modulation against a clocked LFO on the level.
            static constexpr int banks[5] { 0, 3, 7, 12, 15 };
            r.bankA = banks[i % 5];
            r.bankB = 7;
            p.set (aScan, 0.25f + 0.4f * w.bright);
            if (folds) p.set (aFold, 0.2f + 0.4f * w.grit);
            p.set (bTune, 7.0f);
            p.set (pm, 0.2f);
            p.set (aLevel, 0.55f);
            p.envelope (0.005f, 0.5f, 0.8f, 0.2f);
            p.route (1, sequencer, phaseModulation, 0.3f + 0.2f * w.metal);
            p.set (lfo1Clock, i % 2 == 0 ? 4.0f : 6.0f);
            p.route (3, lfo1, aLevelTarget, 0.25f);
            p.set (seqSteps, (float) oddSteps[i]);
            p.set (seqClock, i % 3 == 0 ? 6.0f : 5.0f);
            p.set (seqSmooth, 0.003f);
            p.set (voiceMode, 2.0f);
            p.set (glide, 0.03f);
            break;
        }

        case lead:
            // A mono saw lead with sync edge, an upper oscillator, legato glide and a gentle vibrato.
            r.bankA = 4;
            p.set (aScan, 0.3f + 0.5f * w.bright);
            p.set (aSync, 1.0f + 1.5f * w.bright);
            p.set (bScan, 0.6666667f); p.set (bLevel, 0.3f); p.set (bTune, i % 2 == 0 ? 12.0f : 7.0f);
            p.envelope (0.01f, 0.4f, 0.85f, 0.18f);
            p.set (modDecay, 0.3f);
            p.route (1, modEnv, aSyncTarget, 0.1f);
            p.set (lfoRate, 5.2f);
            p.route (2, lfo1, aPitch, 0.002f);
            p.set (voiceMode, 2.0f);
            p.set (glide, 0.05f + 0.05f * w.motion);
            break;

        case key:
            // Phase modulation whose index follows velocity and a short envelope: a harmonic strike
            // over a body that sustains lower.
            r.bankA = 0;
            p.set (aScan, 0.1f + 0.3f * w.bright);
            p.set (pm, 0.3f + 0.6f * w.metal);
            p.set (bTune, w.metal > 0.5f ? 19.0f : (w.metal > 0.25f ? 12.0f : 24.0f));
            p.set (bLevel, 0.0f);
            p.set (sub, 0.05f);
            p.envelope (0.002f, 0.8f + 0.8f * w.hollow, 0.35f + 0.2f * (1.0f - w.sharp), 0.4f);
            p.set (modDecay, 0.15f + 0.3f * (1.0f - w.sharp));
            p.route (1, velocity, phaseModulation, 0.1f + 0.1f * w.metal);
            p.route (2, modEnv, phaseModulation, 0.15f);
            break;

        case pluck:
            // A bright folded attack that closes fast; the note dies while held.
            r.bankA = w.bright > 0.6f ? 4 : 0;
            p.set (aScan, 0.5f + 0.4f * w.bright);
            p.set (aFold, 0.3f + 0.8f * w.grit);
            p.envelope (0.001f, 0.25f + 0.4f * (1.0f - w.sharp), 0.0f, 0.2f + 0.2f * w.hollow);
            p.set (modDecay, 0.05f + 0.1f * (1.0f - w.sharp));
            p.route (1, modEnv, aFoldTarget, 0.15f + 0.15f * w.sharp);
            p.route (2, modEnv, aPosition, 0.2f);
            break;

        case pad:
        {
            // A slow swell of two oscillators (detuned, an octave or a fifth apart) whose frames two
            // slow LFOs move.
            static constexpr int banks[7] { 2, 6, 9, 12, 14, 16, 0 };
            static constexpr float intervals[3] { 0.1f, 12.0f, 7.0f };
            r.bankA = banks[i % 7];
            r.bankB = banks[(i + 3) % 7];
            p.set (aScan, 0.2f + 0.5f * w.bright);
            p.set (aLevel, 0.3f);
            p.set (bScan, 0.35f); p.set (bLevel, 0.22f); p.set (bTune, intervals[i % 3]);
            p.set (pm, 0.05f + 0.15f * w.metal);
            p.envelope (0.6f + 1.0f * (1.0f - w.sharp), 2.0f, 0.8f, juce::jmin (4.0f, 2.0f + 1.5f * w.hollow));
            p.set (lfoRate, 0.08f + 0.25f * w.motion);
            p.route (1, lfo1, aPosition, 0.2f);
            p.set (lfo2Rate, 0.05f + 0.15f * w.motion);
            p.route (2, lfo2, bPosition, 0.2f);
            break;
        }

        default:
            break;
    }
    juce::ignoreUnused (t);
}
} // namespace

void designTableRecord (FactoryTableRecord& r, int entry)
{
    int family = 0;
    for (int f = 0; f < 24; ++f)
        if (entry >= families[f].first && entry < families[f].first + families[f].count)
            family = f;
    const auto& routes = families[family];
    const int i = entry - routes.first;
    const auto words = soundWordsOf (factoryPresetTags[(size_t) entry].name);

    // "ODD - Glass Reed" is given whole apart from its drawn tables.
    if (entry == 255)
    {
        drawLfoTables (r, family, words, i);
        return;
    }

    Writer p { r };
    r.bankA = 0;
    r.bankB = 0;

    // The four performance routes; the Macro pair is the family's pair for this record.
    const int pair = i % routes.distinctPairs;
    p.route (7, 9, routes.wheel, 0.1f + 0.2f * words.bright);
    p.route (8, 10, routes.pressure, 0.08f + 0.17f * words.metal);
    p.route (11, 11, routes.macro1[pair % 6], 0.12f + 0.2f * words.motion);
    p.route (12, 12, routes.macro2[(pair / 6 + pair) % 5], 0.08f + 0.22f * words.grit);

    if (replacedLater (entry))
    {
        p.set (aScan, 0.3f);
        p.set (gain, -12.0f);
        if (family == step || family == odd || family == morph || family == chop)
            fillSequence (r, { 0.5f, -0.5f });
    }
    else
    {
        designSound (p, family, entry, i, routes.count, words);
        sequenceOf (r, family, i);
        p.set (gain, calibratedGain (entry, -12.0f));
    }
    drawLfoTables (r, family, words, i);
}

} // namespace vorn
