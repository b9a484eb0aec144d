#include "library/FactoryLibrary.h"

namespace vorn
{

namespace
{
using namespace param;

constexpr int firstCharacterEntry = 66;
constexpr int characterCount = 20;

// Loudness trims in dB for library records 60-79, added in single precision after the stage.
constexpr std::array<float, characterCount> characterGainTrims {
    6.480617f, 12.983747f, 6.529155f, 14.368622f, 9.987766f, 4.262595f, 15.800374f, 10.851054f, 8.122535f, 3.050944f,
    19.416325f, 7.318974f, 3.929647f, 9.171392f, 7.087389f, 10.385983f, 14.15419f, 9.458284f, 7.698734f, 10.752088f
};

constexpr std::array<ParamOverride, 6> floorPressure {{
    { aLevel, 0.7f }, { sub, 0.15f }, { attack, 0.012f }, { decay, 0.4f }, { sustain, 0.9f }, { release, 0.22f }
}};
static_assert (overridesInRange (floorPressure));

constexpr std::array<ParamOverride, 12> talkingThroat {{
    { aScan, 0.35f }, { aPD, -0.16f }, { pm, 0.08f }, { lfoRate, 2.1f }, { lfo2Rate, 0.27f }, { sustain, 0.85f },
    { src1, 1.0f }, { dst1, 0.0f }, { depth1, 0.3f }, { src3, 5.0f }, { dst3, 5.0f }, { depth3, 0.13f }
}};
static_assert (overridesInRange (talkingThroat));

constexpr std::array<ParamOverride, 16> minorMachine {{
    { voiceMode, 2.0f }, { glide, 0.06f }, { aScan, 0.3f }, { pm, 0.55f }, { bTune, 12.0f }, { sustain, 0.55f },
    { seqSteps, 16.0f }, { seqClock, 5.0f }, { seqQuant, 2.0f }, { src1, 13.0f }, { dst1, 15.0f }, { depth1, 0.25f },
    { src2, 14.0f }, { dst2, 14.0f }, { depth2, 0.45f }, { mod2Decay, 0.08f }
}};
static_assert (overridesInRange (minorMachine));

const char* entryName (int entry) { return factoryPresetTags[(size_t) entry].name; }
const char* entryCategory (int entry) { return factoryPresetTags[(size_t) entry].category; }

// Stand-in for a character sound whose own values are still open: plain valid values, with the
// sequence length that the sound is known to carry (0, 8 or 16 steps).
void addStandInCharacter (FactoryLibrary& library, int entry, int steps)
{
    const int k = entry - firstCharacterEntry;
    static constexpr const char* standInDescription = "";
    const float scan = 0.05f * (float) k;

    if (steps == 8)
        addFactoryPreset (library, entryCategory (entry), entryName (entry), standInDescription, k % 6, 0, 0, 0,
                          { { aScan, scan }, { seqSteps, 8.0f }, { src1, 13.0f }, { dst1, 15.0f }, { depth1, 0.25f } },
                          0, 4, { 0.0f, 0.25f, 0.5f, 0.25f, 0.0f, -0.25f, 0.5f, 1.0f });
    else if (steps == 16)
        addFactoryPreset (library, entryCategory (entry), entryName (entry), standInDescription, k % 6, 0, 0, 0,
                          { { aScan, scan }, { seqSteps, 16.0f }, { src1, 13.0f }, { dst1, 17.0f }, { depth1, 0.3f } },
                          0, 4, { 1.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.25f, 0.0f, 1.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.75f, 0.5f, 0.25f });
    else
        addFactoryPreset (library, entryCategory (entry), entryName (entry), standInDescription, k % 6, 0, 0, 0,
                          { { aScan, scan }, { sub, 0.1f } }, 0, 4, {});
}
} // namespace

void addCharacterPresets (FactoryLibrary& library)
{
    for (int entry = firstCharacterEntry; entry < firstCharacterEntry + characterCount; ++entry)
    {
        switch (entry)
        {
            case 66:
                addFactoryPreset (library, entryCategory (entry), entryName (entry),
                                  "Clean low end. Hold notes; Macro 1 bends the sine, Macro 2 adds fold.",
                                  0, 0, 0, 0, { floorPressure.begin(), floorPressure.end() }, 1, 4, {});
                break;
            case 70:
                addFactoryPreset (library, entryCategory (entry), entryName (entry),
                                  "Formant-frame sweeps with slow phase movement. Hold a note to hear the vowel cycle.",
                                  2, 0, 4, 1, { talkingThroat.begin(), talkingThroat.end() }, 0, 12, {});
                break;
            case 83:
                addFactoryPreset (library, entryCategory (entry), entryName (entry),
                                  "An articulated minor pitch pattern with a metallic body. Hold one root note to play the phrase.",
                                  3, 0, 0, 0, { minorMachine.begin(), minorMachine.end() }, 12, 13,
                                  { 0.0f, 0.0f, 0.25f, 0.5833333f, 0.0f, 0.8333333f, 0.5833333f, 0.25f,
                                    0.0f, -0.1666667f, 0.0f, 0.25f, 0.5833333f, 0.25f, 0.0f, -0.4166667f });
                break;
            case 78: case 81:
                addStandInCharacter (library, entry, 8);
                break;
            case 79:
                addStandInCharacter (library, entry, 16);
                break;
            default:
                addStandInCharacter (library, entry, 0);
                break;
        }
    }
}

void applyCharacterGainTrims (FactoryLibrary& library)
{
    for (int k = 0; k < characterCount && 60 + k < (int) library.size(); ++k)
        library[(size_t) (60 + k)].params[(size_t) gain] += characterGainTrims[(size_t) k];
}

} // namespace vorn
