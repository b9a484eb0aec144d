/*
 * Appends two runs of factory sounds to the library: unison sounds taken from a table of rows, and
 * interaction sounds calculated from their index. Each record starts fresh, takes category and
 * name from factoryPresetTags at a fixed entry number, and gets its parameters from
 * makeParamValues before its route sources are cleared. Records go to the end of library, so their
 * position there depends on what it already holds, while the entry numbers here just select the
 * tags.
 */
#include "library/FactoryLibrary.h"

namespace vorn
{

namespace
{
using namespace param;

constexpr int firstUnisonEntry = 350;
// 350 plus the six unison rows: a seventh row would take the tags of the first interaction sound.
constexpr int firstInteractionEntry = 356;

// The parameters in which the unison sounds differ. The rows are filled by position, so the order
// of the fields must stay as it is.
struct UnisonRow
{
    float voices, detune, spread, gain;
};

// Entries 350-355 in order.
constexpr std::array<UnisonRow, 6> unisonRows {{
    { 1.0f, 12.0f, 0.0f, -12.4108f },
    { 2.0f, 21.0f, 0.0f, -7.0144f },
    { 1.0f, 6.0f, 0.0f, -12.3431f },
    { 2.0f, 32.0f, 0.0f, -6.2545f },
    { 1.0f, 12.0f, 0.7f, -14.2973f },
    { 2.0f, 21.0f, 0.7f, -7.7845f },
}};

constexpr std::array<int, 12> routeSources { src1, src2, src3, src4, src5, src6, src7, src8, src9, src10, src11, src12 };

// Sets just the source of each route to 0; destinations and depths keep what makeParamValues gave
// them.
void clearRouteSources (FactoryPreset& record)
{
    for (const int source : routeSources)
        record.params[(size_t) source] = 0.0f;
}
} // namespace

void appendUnisonPresets (FactoryLibrary& library)
{
    FactoryPreset record;
    for (int k = 0; k < (int) unisonRows.size(); ++k)
    {
        const auto& row = unisonRows[(size_t) k];
        const int entry = firstUnisonEntry + k;

        record = FactoryPreset {};
        record.category = factoryPresetTags[(size_t) entry].category;
        record.name = factoryPresetTags[(size_t) entry].name;
        record.description = "Detuned saws. Open Reese for 1/2/7 voices, Detune and optional Spread. Centre by default on the first four sounds.";
        record.params = makeParamValues ({ { aScan, 0.6666667f }, { aLevel, 0.8f }, { bLevel, 0.0f }, { attack, 0.02f },
                                           { decay, 0.1f }, { sustain, 1.0f }, { release, 0.15f }, { gain, row.gain },
                                           { unisonVoices, row.voices }, { unisonDetune, row.detune },
                                           { unisonSpread, row.spread } });
        clearRouteSources (record);
        library.push_back (record);
    }
}

void appendInteractionPresets (FactoryLibrary& library)
{
    FactoryPreset record;
    for (int i = 0; i < 12; ++i)
    {
        const int entry = firstInteractionEntry + i;
        // Three groups of four: i = 0-3, 4-7 and 8-11, with exactly one flag true each time.
        const bool reese = i < 4, metal = i >= 4 && i < 8, transform = i >= 8;
        // Integer term to float, multiply, then add: every formula in single precision.
        const auto term = [] (int n) { return (float) n; };

        record = FactoryPreset {};
        record.category = factoryPresetTags[(size_t) entry].category;
        record.name = factoryPresetTags[(size_t) entry].name;
        record.description = "Interaction sound.";

        // For i = 5 this gives dTune 7, aExtraPM 0.12 + 0.08 * 1 = 0.2 and aExtraFM 0.4 + 0.35 * 1
        // = 0.75. The group blocks further down replace some of these values, so they must come
        // after it.
        record.params = makeParamValues ({
            { gain, -18.0f }, { attack, 0.02f }, { decay, 0.35f }, { sustain, 0.85f }, { release, 0.3f },
            { aScan, reese ? 0.6666667f : 0.15f }, { aLevel, 0.65f }, { bScan, 0.25f }, { bLevel, 0.25f },
            { cEnabled, 1.0f }, { dEnabled, 1.0f }, { cLevel, 0.0f }, { dLevel, 0.0f }, { cScan, 0.35f }, { dScan, 0.6f },
            { cTune, reese ? 0.0f : 12.0f }, { dTune, (i & 1) != 0 ? 7.0f : 19.0f },
            { aModSource, 1.0f }, { bModSource, 2.0f },
            { aExtraPM, 0.12f + 0.08f * term (i % 4) },
            { bExtraPM, 0.08f + 0.06f * term (i % 3) },
            { aExtraFM, metal ? 0.4f + 0.35f * term (i - 4) : 0.0f },
            { bExtraFM, i == 7 ? 0.8f : 0.0f },
            { lfoRate, 0.13f + 0.07f * term (i % 4) },
            { lfo2Rate, 0.31f + 0.11f * term (i % 3) },
            { lfo3Rate, 1.1f + 0.3f * term (i % 4) },
        });
        auto& p = record.params;

        // Must run before the routes below are set, or their sources would be 0 again.
        clearRouteSources (record);

        p[src1] = 1.0f;  p[extDst1] = 1.0f;  p[depth1] = 0.28f;
        p[src2] = 5.0f;  p[extDst2] = 13.0f; p[depth2] = 0.12f + 0.025f * term (i);
        // The depth grows with the index, from 0.12 at i = 0 to 0.395 at i = 11.
        p[src3] = 2.0f;  p[extDst3] = 6.0f;  p[depth3] = 0.18f;
        p[src4] = 6.0f;  p[extDst4] = 10.0f; p[depth4] = 0.22f;

        if (reese)
        {
            p[unisonVoices] = (i & 1) == 0 ? 2.0f : 1.0f;
            p[unisonDetune] = 9.0f + 5.0f * term (i);
            p[unisonSpread] = 0.25f;
            // Halves the value from the list above: 0.06, 0.1, 0.14 and 0.18 for the four sounds.
            p[aExtraPM] = p[aExtraPM] * 0.5f;
        }
        if (metal)
        {
            p[cSync] = 1.2f + 0.7f * term (i - 4);
            p[dFold] = 0.5f;
            p[src5] = 14.0f; p[dst5] = 13.0f; p[depth5] = 0.12f;
            p[pm] = 0.12f;
        }
        if (transform)
        {
            // Both levels are 0 in the list above; no other group raises them.
            p[cLevel] = 0.08f; p[dLevel] = 0.06f;
            p[eEnabled] = 1.0f; p[eLevel] = 0.08f; p[eTune] = -12.0f; p[eScan] = 0.5f;
            p[fEnabled] = 1.0f; p[fLevel] = 0.04f; p[fTune] = 24.0f; p[fFold] = 1.0f;
            p[aModSource] = 3.0f; p[bModSource] = 4.0f;
            p[src5] = 1.0f; p[extDst5] = 17.0f; p[depth5] = 0.45f;
            p[src6] = 5.0f; p[extDst6] = 29.0f; p[depth6] = 0.32f;
            p[src7] = 6.0f; p[extDst7] = 23.0f; p[depth7] = 0.015f;
            p[src8] = 2.0f; p[extDst8] = 32.0f; p[depth8] = 0.08f;
            // Replaces the formula from the list above: 0.35, 0.7, 1.05 and 1.4 for i = 8 to 11.
            p[aExtraPM] = 0.35f + 0.35f * term (i - 8);
            p[bExtraFM] = 0.2f * term (i - 8);
        }

        // For i = 9: bankA is 9 % 4 + 2 = 3, bankB 11 and banksCDEF { 7, 7, 11, 13 }.
        record.bankA = reese ? 0 : (i % 4) + 2;
        record.bankB = transform ? 11 : 0;
        record.banksCDEF = { reese ? 0 : (i % 5) + 3, 7, transform ? 11 : 0, transform ? 13 : 0 };

        record.lfo1Shape = i % 4;
        record.lfo2Shape = (i + 1) % 5;
        record.lfo3Shape = 0;
        library.push_back (record);
    }
}

} // namespace vorn
