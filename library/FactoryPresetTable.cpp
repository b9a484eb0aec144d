/*
 * Designs a run of consecutive factory entries once and copies them into the library as records.
 * For each entry, makeFactoryPresetTable takes name and category from the catalogue, lays down
 * defaults and lets designTableRecord shape the sound. The description comes last, because its
 * text names the macro targets found in the finished parameters. The table and the description
 * store are both static, so the text pointers stay valid after appendFactoryTablePresets has
 * copied the rows.
 */
#include "library/FactoryLibrary.h"
#include "library/FactoryTableRecord.h"
#include "library/FactoryTableRecipes.h"

#include <JuceHeader.h>

#include <cmath>
#include <deque>
#include <string>

namespace vorn
{

namespace
{
using namespace param;

// A name family of the table: a contiguous run of entries sharing the first description sentence.
struct TableFamily
{
    const char* prefix;
    // The run ends just before firstEntry + count: DROP starts at 92 with 16 entries, so it covers
    // 92 to 107 and REESE begins at 108.
    int firstEntry;
    int count;
    const char* sentence;
};

// The runs join without gap or overlap from entry 86 to 301, 216 entries in all. Changing one
// count therefore means moving the firstEntry of every later family.
constexpr std::array<TableFamily, 24> tableFamilies {{
    { "LOW", 86, 6, "Low harmonic foundation with pitch and body articulation" },
    { "DROP", 92, 16, "Pitch-envelope bass with an independently shaped impact" },
    { "REESE", 108, 4, "Two detuned oscillators create beating and interference" },
    { "PULSE", 112, 4, "Hollow pulse spectra with asymmetric phase shaping" },
    { "FOLD", 116, 4, "Wavefolding creates the body; modulation changes its harmonic structure" },
    { "SYNC", 120, 4, "A changing oscillator sync ratio creates a resonant tearing tone" },
    { "VOWEL", 124, 9, "Moving narrow formants create vowel-like motion" },
    { "THROAT", 133, 5, "Odd-harmonic formants and phase remapping give a nasal rasp" },
    { "TZFM", 138, 13, "Through-zero linear FM with a deliberately chosen modulator ratio" },
    { "METAL", 151, 9, "Phase modulation and sparse spectra form a metallic bass" },
    { "ROBOT", 160, 9, "Ring interaction shifts energy into sidebands" },
    { "DIGITAL", 169, 5, "Comb and sparse partials create a digital oscillator character" },
    { "SLIDE", 174, 4, "Overlap notes for legato slides; short envelopes articulate the attack" },
    { "KNOCK", 178, 14, "Short hollow or woody attack; separate notes for the clearest articulation" },
    { "GRAIN", 192, 15, "Pitched body and modulated noise form a grainy bass texture" },
    { "DRONE", 207, 16, "Slow oscillator and modulation changes; hold notes for several seconds" },
    { "STEP", 223, 4, "Hold a root note for a quantized pitch sequence" },
    { "CHOP", 227, 16, "Hold a note for an uneven amplitude pattern" },
    { "MORPH", 243, 7, "The sequencer reshapes the oscillators rather than generating MIDI notes" },
    { "ODD", 250, 10, "An odd-length sequence runs against a separate LFO clock" },
    { "LEAD", 260, 4, "Melodic mono voice; overlap notes for slides and move the macros" },
    { "KEY", 264, 12, "Velocity-sensitive harmonic strike with a sustained body" },
    { "PLUCK", 276, 10, "Bright plucked voice; higher registers reveal the attack partials" },
    { "PAD", 286, 16, "Slow polyphonic voice; leave space for its attack and release" },
}};

// The target is used directly as an index, so a dst11 of 4 gives "fold". A target outside 0-5
// falls back to "position" instead of failing.
const char* macro1Word (int target)
{
    static constexpr std::array<const char*, 6> words { "position", "bend", "asymmetry", "sync", "fold", "phase" };
    return target >= 0 && target < 6 ? words[(size_t) target] : "position";
}

// The named targets are not contiguous, hence a switch instead of an array. An unlisted target
// reads as "PM", the same as 12, so a new target needs its own case here to be described
// correctly.
const char* macro2Word (int target)
{
    switch (target)
    {
        case 6: return "B position";
        case 11: return "B phase";
        case 12: return "PM";
        case 13: return "FM";
        case 14: return "ring";
        default: return "PM";
    }
}

const TableFamily& familyOf (int entry)
{
    for (const auto& family : tableFamilies)
        if (entry >= family.firstEntry && entry < family.firstEntry + family.count)
            return family;
    // Reached only when no run covers the entry. Release builds then carry on with the LOW
    // sentence.
    jassertfalse;
    return tableFamilies[0];
}

// Descriptions live as long as the process; the records point into this store.
const char* storeDescription (std::string text)
{
    // It has to be a deque: push_back leaves existing elements in place, so pointers handed out
    // earlier stay valid. A vector would move its strings when it grows, and short texts held
    // inside the string objects would leave dangling pointers.
    static std::deque<std::string> store;
    store.push_back (std::move (text));
    return store.back().c_str();
}

// The arguments src, dst and depth are parameter indices, while s, d and amount are the values
// written to them.
void setRoute (FactoryTableRecord& r, int src, int dst, int depth, float s, float d, float amount)
{
    r.params[(size_t) src] = s;
    r.params[(size_t) dst] = d;
    r.params[(size_t) depth] = amount;
}

// The decided row: entry 255 "ODD - Glass Reed".
void fillGlassReed (FactoryTableRecord& r)
{
    r.bankA = 15;
    r.bankB = 7;
    auto& p = r.params;
    p[aScan] = 0.29426f; p[aSync] = 1.230255f; p[aFold] = 0.22985f; p[aLevel] = 0.500924f; p[bTune] = 7.0f;
    p[pm] = 0.246947f; p[attack] = 0.005177f; p[decay] = 0.656628f; p[sustain] = 0.806348f; p[release] = 0.215397f;
    p[modDecay] = 0.591045f; p[lfoRate] = 4.7f; p[lfo1Clock] = 4.0f;
    setRoute (r, src1, dst1, depth1, 13.0f, 12.0f, 0.410875f);
    setRoute (r, src3, dst3, depth3, 1.0f, 17.0f, 0.266828f);
    p[lfo2Rate] = 0.332118f; p[lfo3Rate] = 3.507616f;
    setRoute (r, src7, dst7, depth7, 9.0f, 12.0f, 0.254334f);
    setRoute (r, src8, dst8, depth8, 10.0f, 13.0f, 0.123372f);
    setRoute (r, src11, dst11, depth11, 11.0f, 4.0f, 0.188805f);
    setRoute (r, src12, dst12, depth12, 12.0f, 14.0f, 0.241008f);
    p[voiceMode] = 2.0f; p[glide] = 0.038533f; p[mod2Decay] = 0.135102f;
    p[seqSteps] = 5.0f; p[seqClock] = 4.0f; p[seqSmooth] = 0.003f; p[gain] = -9.45553f;

    constexpr float pattern[5] { 0.5f, -1.0f, 0.75f, -0.5f, 1.0f };
    // All 32 slots are filled although seqSteps is 5, so slot 7 holds pattern[2], 0.75. A higher
    // step count would continue the pattern.
    for (int s = 0; s < 32; ++s)
        r.seq[(size_t) s] = pattern[s % 5];
}

std::array<FactoryTableRecord, factoryTableCount> makeFactoryPresetTable()
{
    std::array<FactoryTableRecord, factoryTableCount> table {};

    for (int k = 0; k < factoryTableCount; ++k)
    {
        const int entry = firstFactoryTableEntry + k;
        auto& r = table[(size_t) k];
        r = FactoryTableRecord {};
        r.category = factoryPresetTags[(size_t) entry].category;
        r.name = factoryPresetTags[(size_t) entry].name;

        // Parameters 0-93 start from the defaults; 94-342 stay 0 as the table stores them.
        for (int i = 0; i < 94; ++i)
            r.params[(size_t) i] = parameterTable[(size_t) i].defaultValue;
        r.params[(size_t) src1] = 0.0f;
        r.params[(size_t) src2] = 0.0f;

        designTableRecord (r, entry);
        if (entry == 255)
        {
            // Discards what designTableRecord wrote to parameters 0-93. The zeroing of src1 and
            // src2 is not repeated, so src2 keeps its table default here, while fillGlassReed sets
            // src1 itself.
            for (int i = 0; i < 94; ++i)
                r.params[(size_t) i] = parameterTable[(size_t) i].defaultValue;
            fillGlassReed (r);
        }

        const auto& family = familyOf (entry);
        // Must be read after the last change to the record. Entry 255 has dst11 at 4 and dst12 at
        // 14, which gives "Macro 1: fold; Macro 2: ring".
        const int macro1 = (int) r.params[(size_t) dst11];
        const int macro2 = (int) r.params[(size_t) dst12];
        r.description = storeDescription (std::string (family.sentence) + ". Macro 1: " + macro1Word (macro1)
                                          + "; Macro 2: " + macro2Word (macro2) + ". Wheel and pressure are assigned.");
    }

    return table;
}
} // namespace

const std::array<FactoryTableRecord, factoryTableCount>& getFactoryPresetTable()
{
    static const auto table = makeFactoryPresetTable();
    return table;
}

void appendFactoryTablePresets (FactoryLibrary& library)
{
    FactoryPreset record;
    for (const auto& row : getFactoryPresetTable())
    {
        // The record is reused between rows, so this reset stops fields that are not assigned
        // below from carrying over.
        record = FactoryPreset {};
        record.category = row.category;
        record.name = row.name;
        record.description = row.description;
        record.bankA = row.bankA;
        record.bankB = row.bankB;
        // Values from index 94 up last only until step 8 of buildFactoryLibrary, which puts those
        // parameters back to their defaults.
        record.params = row.params;
        record.lfo1Shape = record.lfo2Shape = record.lfo3Shape = 0;
        record.hasSeqTable = true;
        record.seq = row.seq;
        record.hasLfoTables = true;
        record.lfoTables = row.lfoTables;
        library.push_back (record);
    }
}

} // namespace vorn
