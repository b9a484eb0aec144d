/*
 * Holds the instrument's parameter list as compile-time data, together with the ways to address
 * it: by row number, by id text, or by a named constant. A row number is the common key, so a
 * value array indexed by it lines up with the table, with the constants at the end and with the
 * smoothing code's per-parameter arrays. Text ids enter through the findParameterIndex overloads,
 * which end in one linear search. Saved-state versions are prefixes of the same table, which is
 * why a new parameter goes at the end, with the count, its constant and a version entry changed to
 * match.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace juce { class String; }

namespace vorn
{

/** One parameter: its id (state and host name), display name, range and default, in real units. */
struct ParameterInfo
{
    // The search compares against this text exactly, so renaming an id makes a lookup by the old
    // spelling return -1. The pointer refers to a string literal, which lives as long as the
    // program, so copies of a row need no ownership handling. It must not be null, because the
    // search builds a string view from it.
    const char* id;
    // Free text that findParameterIndex does not look at, so rewording it leaves id lookups
    // unaffected. Some names also carry the unit or the meaning of the codes, as in row 16.
    const char* name;
    // Lower end of the range in the same unit as the value itself, for example -36 for the output
    // level in dB. The smoothing code subtracts it from max to get the width of the range, so
    // moving either end also changes how near a glide must come before it lands.
    float min;
    // Must stay above min. The arrival distance is (max - min) x 2^-30, about 1.9e-5 for a cutoff
    // of 20 to 20000 and about 9.3e-10 for a range of 0 to 1. A negative width would make that
    // distance test fail for every value, leaving only the stalled step to end a glide.
    float max;
    // Lies within min to max in every row, and a new row should keep to that. Zero is not a
    // universal neutral value: sync starts at 1, step gates and probabilities at 1, and the output
    // at -12 dB.
    float defaultValue;
};

// Sizes the table and the per-parameter smoothing arrays, so it must equal the number of rows. Too
// many rows fail to compile, but too few leave zeroed rows at the end whose null id would break
// the search. It also fixes the chunk count: (343 + 3) / 4 = 86, where chunk 85 holds just the
// three values 340 to 342.
inline constexpr int parameterCount = 343;

/** Every parameter of the instrument; the row index is the parameter's number everywhere.
    Rows are only ever appended, never reordered or removed. */
inline constexpr std::array<ParameterInfo, parameterCount> parameterTable {{
    { "aScan", "A scan", 0.0f, 1.0f, 0.0f }, // 0
    { "aBend", "A bend", -1.0f, 1.0f, 0.0f }, // 1
    { "aAsym", "A asymmetry", -0.9f, 0.9f, 0.0f }, // 2
    { "aSync", "A hard sync", 1.0f, 8.0f, 1.0f }, // 3
    { "aFold", "A wavefold", 0.0f, 6.0f, 0.0f }, // 4
    { "aPD", "A phase distortion", -1.0f, 1.0f, 0.0f }, // 5
    { "aTune", "A semitones", -24.0f, 24.0f, 0.0f }, // 6
    { "aLevel", "A level", 0.0f, 1.0f, 0.8f }, // 7
    { "bScan", "B scan", 0.0f, 1.0f, 0.0f }, // 8
    { "bBend", "B bend", -1.0f, 1.0f, 0.0f }, // 9
    { "bAsym", "B asymmetry", -0.9f, 0.9f, 0.0f }, // 10
    { "bSync", "B hard sync", 1.0f, 8.0f, 1.0f }, // 11
    { "bFold", "B wavefold", 0.0f, 6.0f, 0.0f }, // 12
    { "bPD", "B phase distortion", -1.0f, 1.0f, 0.0f }, // 13
    { "bTune", "B semitones", -24.0f, 24.0f, 0.0f }, // 14
    { "bLevel", "B level", 0.0f, 1.0f, 0.0f }, // 15
    { "route", "Route: 0 B>A / 1 A>B", 0.0f, 1.0f, 0.0f }, // 16
    { "pm", "Phase modulation (cycles)", 0.0f, 4.0f, 0.0f }, // 17
    { "fm", "Linear FM index", 0.0f, 8.0f, 0.0f }, // 18
    { "ring", "Ring mix", 0.0f, 1.0f, 0.0f }, // 19
    { "sub", "Sub sine", 0.0f, 1.0f, 0.0f }, // 20
    { "noise", "White noise", 0.0f, 1.0f, 0.0f }, // 21
    { "attack", "Amp attack (s)", 0.001f, 2.0f, 0.005f }, // 22
    { "decay", "Amp decay (s)", 0.005f, 3.0f, 0.25f }, // 23
    { "sustain", "Amp sustain", 0.0f, 1.0f, 0.8f }, // 24
    { "release", "Amp release (s)", 0.005f, 4.0f, 0.15f }, // 25
    { "modAttack", "Mod attack (s)", 0.001f, 2.0f, 0.005f }, // 26
    { "modDecay", "Mod decay (s)", 0.005f, 3.0f, 0.4f }, // 27
    { "modSustain", "Mod sustain", 0.0f, 1.0f, 0.0f }, // 28
    { "modRelease", "Mod release (s)", 0.005f, 4.0f, 0.2f }, // 29
    { "lfoRate", "LFO rate (Hz)", 0.05f, 20.0f, 2.0f }, // 30
    { "src1", "Mod 1 source", 0.0f, 14.0f, 1.0f }, // 31
    { "dst1", "Mod 1 destination", 0.0f, 23.0f, 0.0f }, // 32
    { "depth1", "Mod 1 depth", -1.0f, 1.0f, 0.0f }, // 33
    { "src2", "Mod 2 source", 0.0f, 14.0f, 2.0f }, // 34
    { "dst2", "Mod 2 destination", 0.0f, 23.0f, 1.0f }, // 35
    { "depth2", "Mod 2 depth", -1.0f, 1.0f, 0.0f }, // 36
    { "src3", "Mod 3 source", 0.0f, 14.0f, 0.0f }, // 37
    { "dst3", "Mod 3 destination", 0.0f, 23.0f, 0.0f }, // 38
    { "depth3", "Mod 3 depth", -1.0f, 1.0f, 0.0f }, // 39
    { "src4", "Mod 4 source", 0.0f, 14.0f, 0.0f }, // 40
    { "dst4", "Mod 4 destination", 0.0f, 23.0f, 0.0f }, // 41
    { "depth4", "Mod 4 depth", -1.0f, 1.0f, 0.0f }, // 42
    { "gain", "Output dB", -36.0f, 0.0f, -12.0f }, // 43
    { "lfo2Rate", "LFO 2 rate (Hz)", 0.05f, 20.0f, 0.7f }, // 44
    { "lfo3Rate", "LFO 3 rate (Hz)", 0.05f, 20.0f, 4.0f }, // 45
    { "lfo1Clock", "LFO 1 clock", 0.0f, 9.0f, 0.0f }, // 46
    { "lfo2Clock", "LFO 2 clock", 0.0f, 9.0f, 0.0f }, // 47
    { "lfo3Clock", "LFO 3 clock", 0.0f, 9.0f, 0.0f }, // 48
    { "macro1", "Macro 1", 0.0f, 1.0f, 0.0f }, // 49
    { "macro2", "Macro 2", 0.0f, 1.0f, 0.0f }, // 50
    { "src5", "Mod 5 source", 0.0f, 14.0f, 0.0f }, // 51
    { "dst5", "Mod 5 destination", 0.0f, 23.0f, 0.0f }, // 52
    { "depth5", "Mod 5 depth", -1.0f, 1.0f, 0.0f }, // 53
    { "src6", "Mod 6 source", 0.0f, 14.0f, 0.0f }, // 54
    { "dst6", "Mod 6 destination", 0.0f, 23.0f, 0.0f }, // 55
    { "depth6", "Mod 6 depth", -1.0f, 1.0f, 0.0f }, // 56
    { "src7", "Mod 7 source", 0.0f, 14.0f, 0.0f }, // 57
    { "dst7", "Mod 7 destination", 0.0f, 23.0f, 0.0f }, // 58
    { "depth7", "Mod 7 depth", -1.0f, 1.0f, 0.0f }, // 59
    { "src8", "Mod 8 source", 0.0f, 14.0f, 0.0f }, // 60
    { "dst8", "Mod 8 destination", 0.0f, 23.0f, 0.0f }, // 61
    { "depth8", "Mod 8 depth", -1.0f, 1.0f, 0.0f }, // 62
    { "src9", "Mod 9 source", 0.0f, 14.0f, 0.0f }, // 63
    { "dst9", "Mod 9 destination", 0.0f, 23.0f, 0.0f }, // 64
    { "depth9", "Mod 9 depth", -1.0f, 1.0f, 0.0f }, // 65
    { "src10", "Mod 10 source", 0.0f, 14.0f, 0.0f }, // 66
    { "dst10", "Mod 10 destination", 0.0f, 23.0f, 0.0f }, // 67
    { "depth10", "Mod 10 depth", -1.0f, 1.0f, 0.0f }, // 68
    { "src11", "Mod 11 source", 0.0f, 14.0f, 0.0f }, // 69
    { "dst11", "Mod 11 destination", 0.0f, 23.0f, 0.0f }, // 70
    { "depth11", "Mod 11 depth", -1.0f, 1.0f, 0.0f }, // 71
    { "src12", "Mod 12 source", 0.0f, 14.0f, 0.0f }, // 72
    { "dst12", "Mod 12 destination", 0.0f, 23.0f, 0.0f }, // 73
    { "depth12", "Mod 12 depth", -1.0f, 1.0f, 0.0f }, // 74
    { "voiceMode", "Voice mode", 0.0f, 2.0f, 0.0f }, // 75
    { "glide", "Glide seconds", 0.0f, 2.0f, 0.0f }, // 76
    { "envRetrigger", "Legato envelope retrigger", 0.0f, 1.0f, 0.0f }, // 77
    { "lfoRetrigger", "Legato LFO retrigger", 0.0f, 1.0f, 0.0f }, // 78
    { "lfo1Mode", "LFO 1 playback", 0.0f, 3.0f, 0.0f }, // 79
    { "lfo2Mode", "LFO 2 playback", 0.0f, 3.0f, 0.0f }, // 80
    { "lfo3Mode", "LFO 3 playback", 0.0f, 3.0f, 0.0f }, // 81
    { "lfo1Phase", "LFO 1 start phase", 0.0f, 1.0f, 0.0f }, // 82
    { "lfo2Phase", "LFO 2 start phase", 0.0f, 1.0f, 0.0f }, // 83
    { "lfo3Phase", "LFO 3 start phase", 0.0f, 1.0f, 0.0f }, // 84
    { "mod2Attack", "Envelope 2 attack", 0.001f, 2.0f, 0.005f }, // 85
    { "mod2Decay", "Envelope 2 decay", 0.005f, 3.0f, 0.15f }, // 86
    { "mod2Sustain", "Envelope 2 sustain", 0.0f, 1.0f, 0.0f }, // 87
    { "mod2Release", "Envelope 2 release", 0.005f, 4.0f, 0.15f }, // 88
    { "seqSteps", "Sequence steps", 1.0f, 32.0f, 16.0f }, // 89
    { "seqClock", "Sequence clock", 0.0f, 8.0f, 6.0f }, // 90
    { "seqSmooth", "Sequence smoothing seconds", 0.0f, 0.5f, 0.0f }, // 91
    { "seqQuant", "Sequence quantization", 0.0f, 2.0f, 0.0f }, // 92
    { "seqMode", "Sequence playback", 0.0f, 1.0f, 0.0f }, // 93
    { "unisonVoices", "Reese voices", 0.0f, 2.0f, 0.0f }, // 94
    { "unisonDetune", "Reese detune cents", 0.0f, 50.0f, 12.0f }, // 95
    { "unisonSpread", "Reese stereo spread", 0.0f, 1.0f, 0.0f }, // 96
    { "cScan", "C scan", 0.0f, 1.0f, 0.6666667f }, // 97
    { "cBend", "C bend", -1.0f, 1.0f, 0.0f }, // 98
    { "cAsym", "C asymmetry", -0.9f, 0.9f, 0.0f }, // 99
    { "cSync", "C hard sync", 1.0f, 8.0f, 1.0f }, // 100
    { "cFold", "C wavefold", 0.0f, 6.0f, 0.0f }, // 101
    { "cPD", "C phase distortion", -1.0f, 1.0f, 0.0f }, // 102
    { "cTune", "C semitones", -24.0f, 24.0f, 0.0f }, // 103
    { "cLevel", "C level", 0.0f, 1.0f, 0.25f }, // 104
    { "cEnabled", "C enabled", 0.0f, 1.0f, 0.0f }, // 105
    { "dScan", "D scan", 0.0f, 1.0f, 1.0f }, // 106
    { "dBend", "D bend", -1.0f, 1.0f, 0.0f }, // 107
    { "dAsym", "D asymmetry", -0.9f, 0.9f, 0.0f }, // 108
    { "dSync", "D hard sync", 1.0f, 8.0f, 1.0f }, // 109
    { "dFold", "D wavefold", 0.0f, 6.0f, 0.0f }, // 110
    { "dPD", "D phase distortion", -1.0f, 1.0f, 0.0f }, // 111
    { "dTune", "D semitones", -24.0f, 24.0f, 0.0f }, // 112
    { "dLevel", "D level", 0.0f, 1.0f, 0.25f }, // 113
    { "dEnabled", "D enabled", 0.0f, 1.0f, 0.0f }, // 114
    { "eScan", "E scan", 0.0f, 1.0f, 0.33333334f }, // 115
    { "eBend", "E bend", -1.0f, 1.0f, 0.0f }, // 116
    { "eAsym", "E asymmetry", -0.9f, 0.9f, 0.0f }, // 117
    { "eSync", "E hard sync", 1.0f, 8.0f, 1.0f }, // 118
    { "eFold", "E wavefold", 0.0f, 6.0f, 0.0f }, // 119
    { "ePD", "E phase distortion", -1.0f, 1.0f, 0.0f }, // 120
    { "eTune", "E semitones", -24.0f, 24.0f, 0.0f }, // 121
    { "eLevel", "E level", 0.0f, 1.0f, 0.25f }, // 122
    { "eEnabled", "E enabled", 0.0f, 1.0f, 0.0f }, // 123
    { "fScan", "F scan", 0.0f, 1.0f, 0.0f }, // 124
    { "fBend", "F bend", -1.0f, 1.0f, 0.0f }, // 125
    { "fAsym", "F asymmetry", -0.9f, 0.9f, 0.0f }, // 126
    { "fSync", "F hard sync", 1.0f, 8.0f, 1.0f }, // 127
    { "fFold", "F wavefold", 0.0f, 6.0f, 0.0f }, // 128
    { "fPD", "F phase distortion", -1.0f, 1.0f, 0.0f }, // 129
    { "fTune", "F semitones", -24.0f, 24.0f, 0.0f }, // 130
    { "fLevel", "F level", 0.0f, 1.0f, 0.25f }, // 131
    { "fEnabled", "F enabled", 0.0f, 1.0f, 0.0f }, // 132
    { "extDst1", "Mod 1 C-F destination", 0.0f, 32.0f, 0.0f }, // 133
    { "extDst2", "Mod 2 C-F destination", 0.0f, 32.0f, 0.0f }, // 134
    { "extDst3", "Mod 3 C-F destination", 0.0f, 32.0f, 0.0f }, // 135
    { "extDst4", "Mod 4 C-F destination", 0.0f, 32.0f, 0.0f }, // 136
    { "extDst5", "Mod 5 C-F destination", 0.0f, 32.0f, 0.0f }, // 137
    { "extDst6", "Mod 6 C-F destination", 0.0f, 32.0f, 0.0f }, // 138
    { "extDst7", "Mod 7 C-F destination", 0.0f, 32.0f, 0.0f }, // 139
    { "extDst8", "Mod 8 C-F destination", 0.0f, 32.0f, 0.0f }, // 140
    { "extDst9", "Mod 9 C-F destination", 0.0f, 32.0f, 0.0f }, // 141
    { "extDst10", "Mod 10 C-F destination", 0.0f, 32.0f, 0.0f }, // 142
    { "extDst11", "Mod 11 C-F destination", 0.0f, 32.0f, 0.0f }, // 143
    { "extDst12", "Mod 12 C-F destination", 0.0f, 32.0f, 0.0f }, // 144
    { "aModSource", "Extra source to A", 0.0f, 4.0f, 0.0f }, // 145
    { "bModSource", "Extra source to B", 0.0f, 4.0f, 0.0f }, // 146
    { "aExtraPM", "A extra PM", 0.0f, 4.0f, 0.0f }, // 147
    { "aExtraFM", "A extra FM", 0.0f, 8.0f, 0.0f }, // 148
    { "bExtraPM", "B extra PM", 0.0f, 4.0f, 0.0f }, // 149
    { "bExtraFM", "B extra FM", 0.0f, 8.0f, 0.0f }, // 150
    { "depthDst1", "Mod 1 interaction destination", 0.0f, 4.0f, 0.0f }, // 151
    { "depthDst2", "Mod 2 interaction destination", 0.0f, 4.0f, 0.0f }, // 152
    { "depthDst3", "Mod 3 interaction destination", 0.0f, 4.0f, 0.0f }, // 153
    { "depthDst4", "Mod 4 interaction destination", 0.0f, 4.0f, 0.0f }, // 154
    { "depthDst5", "Mod 5 interaction destination", 0.0f, 4.0f, 0.0f }, // 155
    { "depthDst6", "Mod 6 interaction destination", 0.0f, 4.0f, 0.0f }, // 156
    { "depthDst7", "Mod 7 interaction destination", 0.0f, 4.0f, 0.0f }, // 157
    { "depthDst8", "Mod 8 interaction destination", 0.0f, 4.0f, 0.0f }, // 158
    { "depthDst9", "Mod 9 interaction destination", 0.0f, 4.0f, 0.0f }, // 159
    { "depthDst10", "Mod 10 interaction destination", 0.0f, 4.0f, 0.0f }, // 160
    { "depthDst11", "Mod 11 interaction destination", 0.0f, 4.0f, 0.0f }, // 161
    { "depthDst12", "Mod 12 interaction destination", 0.0f, 4.0f, 0.0f }, // 162
    { "mute1", "Mod 1 mute", 0.0f, 1.0f, 0.0f }, // 163
    { "mute2", "Mod 2 mute", 0.0f, 1.0f, 0.0f }, // 164
    { "mute3", "Mod 3 mute", 0.0f, 1.0f, 0.0f }, // 165
    { "mute4", "Mod 4 mute", 0.0f, 1.0f, 0.0f }, // 166
    { "mute5", "Mod 5 mute", 0.0f, 1.0f, 0.0f }, // 167
    { "mute6", "Mod 6 mute", 0.0f, 1.0f, 0.0f }, // 168
    { "mute7", "Mod 7 mute", 0.0f, 1.0f, 0.0f }, // 169
    { "mute8", "Mod 8 mute", 0.0f, 1.0f, 0.0f }, // 170
    { "mute9", "Mod 9 mute", 0.0f, 1.0f, 0.0f }, // 171
    { "mute10", "Mod 10 mute", 0.0f, 1.0f, 0.0f }, // 172
    { "mute11", "Mod 11 mute", 0.0f, 1.0f, 0.0f }, // 173
    { "mute12", "Mod 12 mute", 0.0f, 1.0f, 0.0f }, // 174
    { "seqDirection", "Sequence direction", 0.0f, 3.0f, 0.0f }, // 175
    { "seqSwing", "Sequence swing", 0.0f, 0.75f, 0.0f }, // 176
    { "seqGate1", "Sequence step 1 gate", 0.0f, 1.0f, 1.0f }, // 177
    { "seqGate2", "Sequence step 2 gate", 0.0f, 1.0f, 1.0f }, // 178
    { "seqGate3", "Sequence step 3 gate", 0.0f, 1.0f, 1.0f }, // 179
    { "seqGate4", "Sequence step 4 gate", 0.0f, 1.0f, 1.0f }, // 180
    { "seqGate5", "Sequence step 5 gate", 0.0f, 1.0f, 1.0f }, // 181
    { "seqGate6", "Sequence step 6 gate", 0.0f, 1.0f, 1.0f }, // 182
    { "seqGate7", "Sequence step 7 gate", 0.0f, 1.0f, 1.0f }, // 183
    { "seqGate8", "Sequence step 8 gate", 0.0f, 1.0f, 1.0f }, // 184
    { "seqGate9", "Sequence step 9 gate", 0.0f, 1.0f, 1.0f }, // 185
    { "seqGate10", "Sequence step 10 gate", 0.0f, 1.0f, 1.0f }, // 186
    { "seqGate11", "Sequence step 11 gate", 0.0f, 1.0f, 1.0f }, // 187
    { "seqGate12", "Sequence step 12 gate", 0.0f, 1.0f, 1.0f }, // 188
    { "seqGate13", "Sequence step 13 gate", 0.0f, 1.0f, 1.0f }, // 189
    { "seqGate14", "Sequence step 14 gate", 0.0f, 1.0f, 1.0f }, // 190
    { "seqGate15", "Sequence step 15 gate", 0.0f, 1.0f, 1.0f }, // 191
    { "seqGate16", "Sequence step 16 gate", 0.0f, 1.0f, 1.0f }, // 192
    { "seqGate17", "Sequence step 17 gate", 0.0f, 1.0f, 1.0f }, // 193
    { "seqGate18", "Sequence step 18 gate", 0.0f, 1.0f, 1.0f }, // 194
    { "seqGate19", "Sequence step 19 gate", 0.0f, 1.0f, 1.0f }, // 195
    { "seqGate20", "Sequence step 20 gate", 0.0f, 1.0f, 1.0f }, // 196
    { "seqGate21", "Sequence step 21 gate", 0.0f, 1.0f, 1.0f }, // 197
    { "seqGate22", "Sequence step 22 gate", 0.0f, 1.0f, 1.0f }, // 198
    { "seqGate23", "Sequence step 23 gate", 0.0f, 1.0f, 1.0f }, // 199
    { "seqGate24", "Sequence step 24 gate", 0.0f, 1.0f, 1.0f }, // 200
    { "seqGate25", "Sequence step 25 gate", 0.0f, 1.0f, 1.0f }, // 201
    { "seqGate26", "Sequence step 26 gate", 0.0f, 1.0f, 1.0f }, // 202
    { "seqGate27", "Sequence step 27 gate", 0.0f, 1.0f, 1.0f }, // 203
    { "seqGate28", "Sequence step 28 gate", 0.0f, 1.0f, 1.0f }, // 204
    { "seqGate29", "Sequence step 29 gate", 0.0f, 1.0f, 1.0f }, // 205
    { "seqGate30", "Sequence step 30 gate", 0.0f, 1.0f, 1.0f }, // 206
    { "seqGate31", "Sequence step 31 gate", 0.0f, 1.0f, 1.0f }, // 207
    { "seqGate32", "Sequence step 32 gate", 0.0f, 1.0f, 1.0f }, // 208
    { "seqChance1", "Sequence step 1 probability", 0.0f, 1.0f, 1.0f }, // 209
    { "seqChance2", "Sequence step 2 probability", 0.0f, 1.0f, 1.0f }, // 210
    { "seqChance3", "Sequence step 3 probability", 0.0f, 1.0f, 1.0f }, // 211
    { "seqChance4", "Sequence step 4 probability", 0.0f, 1.0f, 1.0f }, // 212
    { "seqChance5", "Sequence step 5 probability", 0.0f, 1.0f, 1.0f }, // 213
    { "seqChance6", "Sequence step 6 probability", 0.0f, 1.0f, 1.0f }, // 214
    { "seqChance7", "Sequence step 7 probability", 0.0f, 1.0f, 1.0f }, // 215
    { "seqChance8", "Sequence step 8 probability", 0.0f, 1.0f, 1.0f }, // 216
    { "seqChance9", "Sequence step 9 probability", 0.0f, 1.0f, 1.0f }, // 217
    { "seqChance10", "Sequence step 10 probability", 0.0f, 1.0f, 1.0f }, // 218
    { "seqChance11", "Sequence step 11 probability", 0.0f, 1.0f, 1.0f }, // 219
    { "seqChance12", "Sequence step 12 probability", 0.0f, 1.0f, 1.0f }, // 220
    { "seqChance13", "Sequence step 13 probability", 0.0f, 1.0f, 1.0f }, // 221
    { "seqChance14", "Sequence step 14 probability", 0.0f, 1.0f, 1.0f }, // 222
    { "seqChance15", "Sequence step 15 probability", 0.0f, 1.0f, 1.0f }, // 223
    { "seqChance16", "Sequence step 16 probability", 0.0f, 1.0f, 1.0f }, // 224
    { "seqChance17", "Sequence step 17 probability", 0.0f, 1.0f, 1.0f }, // 225
    { "seqChance18", "Sequence step 18 probability", 0.0f, 1.0f, 1.0f }, // 226
    { "seqChance19", "Sequence step 19 probability", 0.0f, 1.0f, 1.0f }, // 227
    { "seqChance20", "Sequence step 20 probability", 0.0f, 1.0f, 1.0f }, // 228
    { "seqChance21", "Sequence step 21 probability", 0.0f, 1.0f, 1.0f }, // 229
    { "seqChance22", "Sequence step 22 probability", 0.0f, 1.0f, 1.0f }, // 230
    { "seqChance23", "Sequence step 23 probability", 0.0f, 1.0f, 1.0f }, // 231
    { "seqChance24", "Sequence step 24 probability", 0.0f, 1.0f, 1.0f }, // 232
    { "seqChance25", "Sequence step 25 probability", 0.0f, 1.0f, 1.0f }, // 233
    { "seqChance26", "Sequence step 26 probability", 0.0f, 1.0f, 1.0f }, // 234
    { "seqChance27", "Sequence step 27 probability", 0.0f, 1.0f, 1.0f }, // 235
    { "seqChance28", "Sequence step 28 probability", 0.0f, 1.0f, 1.0f }, // 236
    { "seqChance29", "Sequence step 29 probability", 0.0f, 1.0f, 1.0f }, // 237
    { "seqChance30", "Sequence step 30 probability", 0.0f, 1.0f, 1.0f }, // 238
    { "seqChance31", "Sequence step 31 probability", 0.0f, 1.0f, 1.0f }, // 239
    { "seqChance32", "Sequence step 32 probability", 0.0f, 1.0f, 1.0f }, // 240
    { "seqTie1", "Sequence step 1 tie", 0.0f, 1.0f, 0.0f }, // 241
    { "seqTie2", "Sequence step 2 tie", 0.0f, 1.0f, 0.0f }, // 242
    { "seqTie3", "Sequence step 3 tie", 0.0f, 1.0f, 0.0f }, // 243
    { "seqTie4", "Sequence step 4 tie", 0.0f, 1.0f, 0.0f }, // 244
    { "seqTie5", "Sequence step 5 tie", 0.0f, 1.0f, 0.0f }, // 245
    { "seqTie6", "Sequence step 6 tie", 0.0f, 1.0f, 0.0f }, // 246
    { "seqTie7", "Sequence step 7 tie", 0.0f, 1.0f, 0.0f }, // 247
    { "seqTie8", "Sequence step 8 tie", 0.0f, 1.0f, 0.0f }, // 248
    { "seqTie9", "Sequence step 9 tie", 0.0f, 1.0f, 0.0f }, // 249
    { "seqTie10", "Sequence step 10 tie", 0.0f, 1.0f, 0.0f }, // 250
    { "seqTie11", "Sequence step 11 tie", 0.0f, 1.0f, 0.0f }, // 251
    { "seqTie12", "Sequence step 12 tie", 0.0f, 1.0f, 0.0f }, // 252
    { "seqTie13", "Sequence step 13 tie", 0.0f, 1.0f, 0.0f }, // 253
    { "seqTie14", "Sequence step 14 tie", 0.0f, 1.0f, 0.0f }, // 254
    { "seqTie15", "Sequence step 15 tie", 0.0f, 1.0f, 0.0f }, // 255
    { "seqTie16", "Sequence step 16 tie", 0.0f, 1.0f, 0.0f }, // 256
    { "seqTie17", "Sequence step 17 tie", 0.0f, 1.0f, 0.0f }, // 257
    { "seqTie18", "Sequence step 18 tie", 0.0f, 1.0f, 0.0f }, // 258
    { "seqTie19", "Sequence step 19 tie", 0.0f, 1.0f, 0.0f }, // 259
    { "seqTie20", "Sequence step 20 tie", 0.0f, 1.0f, 0.0f }, // 260
    { "seqTie21", "Sequence step 21 tie", 0.0f, 1.0f, 0.0f }, // 261
    { "seqTie22", "Sequence step 22 tie", 0.0f, 1.0f, 0.0f }, // 262
    { "seqTie23", "Sequence step 23 tie", 0.0f, 1.0f, 0.0f }, // 263
    { "seqTie24", "Sequence step 24 tie", 0.0f, 1.0f, 0.0f }, // 264
    { "seqTie25", "Sequence step 25 tie", 0.0f, 1.0f, 0.0f }, // 265
    { "seqTie26", "Sequence step 26 tie", 0.0f, 1.0f, 0.0f }, // 266
    { "seqTie27", "Sequence step 27 tie", 0.0f, 1.0f, 0.0f }, // 267
    { "seqTie28", "Sequence step 28 tie", 0.0f, 1.0f, 0.0f }, // 268
    { "seqTie29", "Sequence step 29 tie", 0.0f, 1.0f, 0.0f }, // 269
    { "seqTie30", "Sequence step 30 tie", 0.0f, 1.0f, 0.0f }, // 270
    { "seqTie31", "Sequence step 31 tie", 0.0f, 1.0f, 0.0f }, // 271
    { "seqTie32", "Sequence step 32 tie", 0.0f, 1.0f, 0.0f }, // 272
    { "env1AttackCurve", "Env1 attack curve", -1.0f, 1.0f, 0.0f }, // 273
    { "env1DecayCurve", "Env1 decay curve", -1.0f, 1.0f, 0.0f }, // 274
    { "env1ReleaseCurve", "Env1 release curve", -1.0f, 1.0f, 0.0f }, // 275
    { "env2AttackCurve", "Env2 attack curve", -1.0f, 1.0f, 0.0f }, // 276
    { "env2DecayCurve", "Env2 decay curve", -1.0f, 1.0f, 0.0f }, // 277
    { "env2ReleaseCurve", "Env2 release curve", -1.0f, 1.0f, 0.0f }, // 278
    { "ampAttackCurve", "Amp attack curve", -1.0f, 1.0f, 0.0f }, // 279
    { "ampDecayCurve", "Amp decay curve", -1.0f, 1.0f, 0.0f }, // 280
    { "ampReleaseCurve", "Amp release curve", -1.0f, 1.0f, 0.0f }, // 281
    { "env1Loop", "Env1 loop", 0.0f, 1.0f, 0.0f }, // 282
    { "env1LoopStart", "Env1 loop start", 0.0f, 0.99f, 0.0f }, // 283
    { "env1LoopEnd", "Env1 loop end", 0.01f, 1.0f, 1.0f }, // 284
    { "env2Loop", "Env2 loop", 0.0f, 1.0f, 0.0f }, // 285
    { "env2LoopStart", "Env2 loop start", 0.0f, 0.99f, 0.0f }, // 286
    { "env2LoopEnd", "Env2 loop end", 0.01f, 1.0f, 1.0f }, // 287
    { "filter1On", "Filter 1 enable", 0.0f, 1.0f, 0.0f }, // 288
    { "filter1Type", "Filter 1 type", 0.0f, 5.0f, 0.0f }, // 289
    { "filter1Cutoff", "Filter 1 cutoff Hz", 20.0f, 20000.0f, 1000.0f }, // 290
    { "filter1Res", "Filter 1 resonance", 0.0f, 1.0f, 0.0f }, // 291
    { "filter1Drive", "Filter 1 drive dB", 0.0f, 24.0f, 0.0f }, // 292
    { "filter1Mix", "Filter 1 mix", 0.0f, 1.0f, 1.0f }, // 293
    { "filter1Key", "Filter 1 key tracking", 0.0f, 1.0f, 0.0f }, // 294
    { "filter2On", "Filter 2 enable", 0.0f, 1.0f, 0.0f }, // 295
    { "filter2Type", "Filter 2 type", 0.0f, 5.0f, 0.0f }, // 296
    { "filter2Cutoff", "Filter 2 cutoff Hz", 20.0f, 20000.0f, 1000.0f }, // 297
    { "filter2Res", "Filter 2 resonance", 0.0f, 1.0f, 0.0f }, // 298
    { "filter2Drive", "Filter 2 drive dB", 0.0f, 24.0f, 0.0f }, // 299
    { "filter2Mix", "Filter 2 mix", 0.0f, 1.0f, 1.0f }, // 300
    { "filter2Key", "Filter 2 key tracking", 0.0f, 1.0f, 0.0f }, // 301
    { "filterRouting", "Filter routing", 0.0f, 1.0f, 0.0f }, // 302
    { "distOn", "Distortion enable", 0.0f, 1.0f, 0.0f }, // 303
    { "distMode", "Distortion mode", 0.0f, 2.0f, 0.0f }, // 304
    { "distDrive", "Distortion drive dB", 0.0f, 36.0f, 6.0f }, // 305
    { "distTone", "Distortion tone Hz", 200.0f, 18000.0f, 8000.0f }, // 306
    { "distMix", "Distortion mix", 0.0f, 1.0f, 0.5f }, // 307
    { "modFxOn", "Mod FX enable", 0.0f, 1.0f, 0.0f }, // 308
    { "modFxMode", "Mod FX mode", 0.0f, 2.0f, 0.0f }, // 309
    { "modFxRate", "Mod FX rate Hz", 0.05f, 10.0f, 0.5f }, // 310
    { "modFxClock", "Mod FX clock", 0.0f, 9.0f, 0.0f }, // 311
    { "modFxDepth", "Mod FX depth", 0.0f, 1.0f, 0.5f }, // 312
    { "modFxFeedback", "Mod FX feedback", -0.85f, 0.85f, 0.15f }, // 313
    { "modFxStereo", "Mod FX stereo phase", 0.0f, 1.0f, 0.5f }, // 314
    { "modFxMix", "Mod FX mix", 0.0f, 1.0f, 0.35f }, // 315
    { "delayOn", "Delay enable", 0.0f, 1.0f, 0.0f }, // 316
    { "delayClock", "Delay clock", 0.0f, 9.0f, 0.0f }, // 317
    { "delayTime", "Delay time seconds", 0.001f, 4.0f, 0.375f }, // 318
    { "delayFeedback", "Delay feedback", 0.0f, 0.85f, 0.35f }, // 319
    { "delayPing", "Delay ping pong", 0.0f, 1.0f, 0.0f }, // 320
    { "delayLow", "Delay low cut Hz", 20.0f, 2000.0f, 100.0f }, // 321
    { "delayHigh", "Delay high cut Hz", 1000.0f, 20000.0f, 8000.0f }, // 322
    { "delayMix", "Delay mix", 0.0f, 1.0f, 0.25f }, // 323
    { "verbOn", "Reverb enable", 0.0f, 1.0f, 0.0f }, // 324
    { "verbSize", "Reverb size", 0.0f, 1.0f, 0.5f }, // 325
    { "verbDecay", "Reverb decay seconds", 0.2f, 12.0f, 2.5f }, // 326
    { "verbPre", "Reverb pre-delay ms", 0.0f, 200.0f, 20.0f }, // 327
    { "verbDamp", "Reverb damping", 0.0f, 1.0f, 0.5f }, // 328
    { "verbWidth", "Reverb width", 0.0f, 1.0f, 1.0f }, // 329
    { "verbMix", "Reverb mix", 0.0f, 1.0f, 0.25f }, // 330
    { "fxDst1", "Mod 1 Filter FX destination", 0.0f, 20.0f, 0.0f }, // 331
    { "fxDst2", "Mod 2 Filter FX destination", 0.0f, 20.0f, 0.0f }, // 332
    { "fxDst3", "Mod 3 Filter FX destination", 0.0f, 20.0f, 0.0f }, // 333
    { "fxDst4", "Mod 4 Filter FX destination", 0.0f, 20.0f, 0.0f }, // 334
    { "fxDst5", "Mod 5 Filter FX destination", 0.0f, 20.0f, 0.0f }, // 335
    { "fxDst6", "Mod 6 Filter FX destination", 0.0f, 20.0f, 0.0f }, // 336
    { "fxDst7", "Mod 7 Filter FX destination", 0.0f, 20.0f, 0.0f }, // 337
    { "fxDst8", "Mod 8 Filter FX destination", 0.0f, 20.0f, 0.0f }, // 338
    { "fxDst9", "Mod 9 Filter FX destination", 0.0f, 20.0f, 0.0f }, // 339
    { "fxDst10", "Mod 10 Filter FX destination", 0.0f, 20.0f, 0.0f }, // 340
    { "fxDst11", "Mod 11 Filter FX destination", 0.0f, 20.0f, 0.0f }, // 341
    { "fxDst12", "Mod 12 Filter FX destination", 0.0f, 20.0f, 0.0f }, // 342
}};

/** How many leading parameters each saved-state version holds (entry v - 1 for version v). */
inline constexpr std::array<int, 11> versionParameterCounts { 44, 75, 94, 97, 133, 151, 163, 175, 282, 288, 343 };

/** The parameter count of state version 1-11; 0 for any other version. */
constexpr int versionParameterCount (int version) noexcept
{
    // The range test runs on the signed number before the subtraction and the conversion to
    // size_t, so 0 or a negative version cannot wrap into a huge index. Version 3 reads entry 2
    // and gives 94, meaning rows 0 to 93, while version 12 gives 0. The last entry equals
    // parameterCount and has to grow with it when a new version adds rows.
    return version >= 1 && version <= static_cast<int> (versionParameterCounts.size())
               ? versionParameterCounts[static_cast<size_t> (version - 1)]
               : 0;
}

/** Index of the parameter with exactly this id (case-sensitive), or -1. */
constexpr int findParameterIndex (std::string_view id) noexcept
{
    // Walks the rows in order and returns the first match, so ids have to be unique: a repeated id
    // would make the later row unreachable by text. An unknown id costs a comparison with all 343
    // rows, so code that runs per sample is better served by the param constants.
    for (int i = 0; i < parameterCount; ++i)
        if (id == parameterTable[static_cast<size_t> (i)].id)
            return i;

    // Reached when no row matched, which includes a difference in case: "gain" gives 43 but "Gain"
    // ends here. Callers must test for -1 before indexing, since converting it to size_t would
    // point far outside the table.
    return -1;
}

/** The same search for the other text types, so that a literal or std::string argument is not ambiguous. */
constexpr int findParameterIndex (const char* id) noexcept
{
    // The null test comes first because building a string_view from a null pointer is undefined.
    // The explicit string_view then selects the searching overload; passing id on unchanged would
    // pick this same overload again and recurse without end.
    return id != nullptr ? findParameterIndex (std::string_view (id)) : -1;
}

// The explicit view also prevents this overload from calling itself. The view borrows the string's
// characters only for the duration of the call, and the result is a plain int, so nothing refers
// to the string afterwards.
inline int findParameterIndex (const std::string& id) noexcept { return findParameterIndex (std::string_view (id)); }

// Only declared here, so the forward declaration of juce::String is enough and users of the table
// need not include JUCE. A reference to an incomplete type is allowed in a declaration, but the
// definition and any caller that creates a juce::String need the full class.
int findParameterIndex (const juce::String& id) noexcept;

/** Parameter indices by id. */
namespace param
{
    // Each constant repeats its row number by hand, so it must agree with the number beside the
    // row in parameterTable. A wrong value still compiles and silently reads another parameter.
    // Oscillator A fills rows 0 to 7 in the order scan, bend, asymmetry, sync, fold, phase
    // distortion, tune, level.
    inline constexpr int aScan = 0;
    inline constexpr int aBend = 1;
    inline constexpr int aAsym = 2;
    // Runs from 1 to 8 with 1 as its default, unlike its neighbours, which rest at 0. Clearing a
    // value array to zero would therefore put this parameter below its range.
    inline constexpr int aSync = 3;
    inline constexpr int aFold = 4;
    inline constexpr int aPD = 5;
    // In semitones, two octaves either way. It is not a stepped parameter, so a jump from 0 to 12
    // passes through fractional semitones on its way.
    inline constexpr int aTune = 6;
    inline constexpr int aLevel = 7;
    // B repeats A's order eight rows later, so a B index is the A index plus 8: aTune 6 becomes
    // bTune 14. The shift does not carry on to C, whose block starts at row 97.
    inline constexpr int bScan = 8;
    inline constexpr int bBend = 9;
    inline constexpr int bAsym = 10;
    inline constexpr int bSync = 11;
    inline constexpr int bFold = 12;
    inline constexpr int bPD = 13;
    inline constexpr int bTune = 14;
    // Defaults to 0 where A's level defaults to 0.8, so the two blocks share their ranges but not
    // all of their defaults.
    inline constexpr int bLevel = 15;
    // A two-way code and not an amount: 0 is B>A and 1 is A>B. It is in the stepped list, so it
    // switches in one sample without passing through values between the two directions.
    inline constexpr int route = 16;
    // Counted in cycles, up to 4, while fm below is an index up to 8. Both glide and default to 0,
    // so the amounts change gradually even though the direction in route does not.
    inline constexpr int pm = 17;
    inline constexpr int fm = 18;
    inline constexpr int ring = 19;
    inline constexpr int sub = 20;
    inline constexpr int noise = 21;
    // The attack, decay and release times are in seconds and have lower bounds above zero, 0.001
    // for attack and 0.005 for the other two. A value within range can thus be used as a divisor.
    // Sustain, between them, is a level from 0 to 1 and may be zero.
    inline constexpr int attack = 22;
    inline constexpr int decay = 23;
    inline constexpr int sustain = 24;
    inline constexpr int release = 25;
    // Same order and ranges as the amp envelope four rows earlier, but with other defaults: a
    // sustain of 0 here against 0.8 there.
    inline constexpr int modAttack = 26;
    inline constexpr int modDecay = 27;
    inline constexpr int modSustain = 28;
    inline constexpr int modRelease = 29;
    // The first LFO's rate stands apart from the other two, at 44 and 45, because rows are not
    // moved once they exist. Adding an LFO number to this index would land on the route rows.
    inline constexpr int lfoRate = 30;
    // Routes 1 to 4 take three rows each: source, destination, depth. Route n has its source at 31
    // + 3 x (n - 1), so route 3 starts at 37. This holds only up to route 4, after which other
    // parameters intervene before route 5.
    inline constexpr int src1 = 31;
    // A code from 0 to 23 that is stepped like the source. If it glided from 2 to 9, it would pass
    // the codes 3 to 8 and briefly name destinations nobody chose.
    inline constexpr int dst1 = 32;
    // Signed, so a route can push its destination either way, and 0 by default. The depth is left
    // out of the stepped list and glides, crossing zero smoothly when its sign is reversed.
    inline constexpr int depth1 = 33;
    inline constexpr int src2 = 34;
    inline constexpr int dst2 = 35;
    inline constexpr int depth2 = 36;
    inline constexpr int src3 = 37;
    inline constexpr int dst3 = 38;
    inline constexpr int depth3 = 39;
    inline constexpr int src4 = 40;
    inline constexpr int dst4 = 41;
    inline constexpr int depth4 = 42;
    // The last row of state version 1, whose count is 44. It is in dB with a top of 0, so the
    // parameter itself cannot ask for a boost; a zeroed value array would mean full level, not
    // silence.
    inline constexpr int gain = 43;
    // State version 2 begins here and runs to row 74. A version 1 state has no values for these
    // rows, so they need another source, such as the table's defaults.
    inline constexpr int lfo2Rate = 44;
    inline constexpr int lfo3Rate = 45;
    // The three LFO clocks are consecutive, so LFO n is at 45 + n. They hold codes from 0 to 9 and
    // are stepped, whereas the rates in Hz glide.
    inline constexpr int lfo1Clock = 46;
    inline constexpr int lfo2Clock = 47;
    inline constexpr int lfo3Clock = 48;
    // Both macros are plain 0 to 1 amounts and glide, although they sit between stepped clock
    // codes and stepped route codes. Neighbouring rows do not imply the same smoothing.
    inline constexpr int macro1 = 49;
    inline constexpr int macro2 = 50;
    // Routes resume here with the same three-row layout but a new base: route n has its source at
    // 51 + 3 x (n - 5). Route 7 gives 57. Continuing the formula of the first four routes would
    // give 49, which is macro1.
    inline constexpr int src5 = 51;
    inline constexpr int dst5 = 52;
    inline constexpr int depth5 = 53;
    inline constexpr int src6 = 54;
    inline constexpr int dst6 = 55;
    inline constexpr int depth6 = 56;
    inline constexpr int src7 = 57;
    inline constexpr int dst7 = 58;
    inline constexpr int depth7 = 59;
    inline constexpr int src8 = 60;
    inline constexpr int dst8 = 61;
    inline constexpr int depth8 = 62;
    inline constexpr int src9 = 63;
    inline constexpr int dst9 = 64;
    inline constexpr int depth9 = 65;
    inline constexpr int src10 = 66;
    inline constexpr int dst10 = 67;
    inline constexpr int depth10 = 68;
    inline constexpr int src11 = 69;
    inline constexpr int dst11 = 70;
    inline constexpr int depth11 = 71;
    inline constexpr int src12 = 72;
    inline constexpr int dst12 = 73;
    inline constexpr int depth12 = 74;
    // Opens the 19 rows added by state version 3, which end with seqMode at 93. It is a code from
    // 0 to 2 and is stepped, as are the two retrigger switches below.
    inline constexpr int voiceMode = 75;
    // The parameter may be exactly 0 seconds, unlike the envelope times. Code that turns it into a
    // rate needs to handle zero before dividing.
    inline constexpr int glide = 76;
    inline constexpr int envRetrigger = 77;
    inline constexpr int lfoRetrigger = 78;
    // Playback modes for LFO n are at 78 + n and take their targets at once. Four codes, 0 to 3,
    // fit the range.
    inline constexpr int lfo1Mode = 79;
    inline constexpr int lfo2Mode = 80;
    inline constexpr int lfo3Mode = 81;
    // Start phases for LFO n are at 81 + n, given as 0 to 1. They glide like ordinary amounts, so
    // a change from 0.9 to 0.1 travels down through 0.5 and does not wrap past 1.
    inline constexpr int lfo1Phase = 82;
    inline constexpr int lfo2Phase = 83;
    inline constexpr int lfo3Phase = 84;
    // The ids of this envelope begin with mod2, but its display names and later rows call it
    // envelope 2. Its curve and loop settings were appended much later, at 276 and 285, so its
    // rows are not contiguous.
    inline constexpr int mod2Attack = 85;
    inline constexpr int mod2Decay = 86;
    inline constexpr int mod2Sustain = 87;
    inline constexpr int mod2Release = 88;
    // A whole number of steps from 1 to 32, the same 32 that the gate, probability and tie rows
    // provide. It is stepped, so the length does not pass through fractions, and its minimum of 1
    // keeps an in-range sequence from being empty.
    inline constexpr int seqSteps = 89;
    // Its codes end at 8 and default to 6, while the LFO, modulation effect and delay clocks go to
    // 9 and default to 0. The ranges differ, so a clock code cannot be assumed valid for both
    // kinds.
    inline constexpr int seqClock = 90;
    // The one sequencer setting in this group that glides; the step count, clock, quantization and
    // playback mode around it are all stepped.
    inline constexpr int seqSmooth = 91;
    inline constexpr int seqQuant = 92;
    inline constexpr int seqMode = 93;
    // State version 4 adds just this row and the two after it. Despite its range of 0 to 2, it is
    // not in the stepped list, so a reader of the smoothed value can meet fractions such as 1.4
    // during a change.
    inline constexpr int unisonVoices = 94;
    inline constexpr int unisonDetune = 95;
    inline constexpr int unisonSpread = 96;
    // C to F use blocks of nine rows: A's eight in the same order, then an enable. A field's index
    // is 97 + 9 x oscillator + offset, counting C as 0, so D's tune is 97 + 9 + 6 = 112. The whole
    // group, rows 97 to 132, arrived with state version 5.
    inline constexpr int cScan = 97;
    inline constexpr int cBend = 98;
    inline constexpr int cAsym = 99;
    inline constexpr int cSync = 100;
    inline constexpr int cFold = 101;
    inline constexpr int cPD = 102;
    inline constexpr int cTune = 103;
    inline constexpr int cLevel = 104;
    // This extra ninth row is what makes the C to F stride differ from the stride of 8 between A
    // and B. It is absent from the stepped list, so the smoothed value fades between 0 and 1; the
    // D, E and F enables behave the same.
    inline constexpr int cEnabled = 105;
    // Scan is the field whose default differs between these blocks: about 0.667 for C, 1 for D,
    // about 0.333 for E and 0 for F. Copying one block's defaults to another would lose that.
    inline constexpr int dScan = 106;
    inline constexpr int dBend = 107;
    inline constexpr int dAsym = 108;
    inline constexpr int dSync = 109;
    inline constexpr int dFold = 110;
    inline constexpr int dPD = 111;
    inline constexpr int dTune = 112;
    inline constexpr int dLevel = 113;
    inline constexpr int dEnabled = 114;
    inline constexpr int eScan = 115;
    inline constexpr int eBend = 116;
    inline constexpr int eAsym = 117;
    inline constexpr int eSync = 118;
    inline constexpr int eFold = 119;
    inline constexpr int ePD = 120;
    inline constexpr int eTune = 121;
    inline constexpr int eLevel = 122;
    inline constexpr int eEnabled = 123;
    inline constexpr int fScan = 124;
    inline constexpr int fBend = 125;
    inline constexpr int fAsym = 126;
    inline constexpr int fSync = 127;
    inline constexpr int fFold = 128;
    inline constexpr int fPD = 129;
    inline constexpr int fTune = 130;
    inline constexpr int fLevel = 131;
    inline constexpr int fEnabled = 132;
    // One C-F destination per route, in a row of twelve: route n is at 132 + n. This block starts
    // the stepped span that ends at bModSource, so a gliding parameter placed inside it would be
    // made to jump. Codes run from 0 to 32.
    inline constexpr int extDst1 = 133;
    inline constexpr int extDst2 = 134;
    inline constexpr int extDst3 = 135;
    inline constexpr int extDst4 = 136;
    inline constexpr int extDst5 = 137;
    inline constexpr int extDst6 = 138;
    inline constexpr int extDst7 = 139;
    inline constexpr int extDst8 = 140;
    inline constexpr int extDst9 = 141;
    inline constexpr int extDst10 = 142;
    inline constexpr int extDst11 = 143;
    inline constexpr int extDst12 = 144;
    // The source selectors for A and B close the stepped span begun by extDst1. Their codes run
    // from 0 to 4 and must not be interpolated, since a fraction between two codes selects
    // neither.
    inline constexpr int aModSource = 145;
    inline constexpr int bModSource = 146;
    // The stepped span has ended, so the four extra amounts glide while their selectors switch at
    // once. PM reaches 4 and FM reaches 8, matching the ranges of pm and fm. State version 6 ends
    // with the last of them, row 150.
    inline constexpr int aExtraPM = 147;
    inline constexpr int aExtraFM = 148;
    inline constexpr int bExtraPM = 149;
    inline constexpr int bExtraFM = 150;
    // Route n has its interaction destination at 150 + n, a stepped code from 0 to 4. These twelve
    // rows are a stepped span of their own and are exactly what state version 7 adds.
    inline constexpr int depthDst1 = 151;
    inline constexpr int depthDst2 = 152;
    inline constexpr int depthDst3 = 153;
    inline constexpr int depthDst4 = 154;
    inline constexpr int depthDst5 = 155;
    inline constexpr int depthDst6 = 156;
    inline constexpr int depthDst7 = 157;
    inline constexpr int depthDst8 = 158;
    inline constexpr int depthDst9 = 159;
    inline constexpr int depthDst10 = 160;
    inline constexpr int depthDst11 = 161;
    inline constexpr int depthDst12 = 162;
    // Route n is muted at 162 + n. Although it looks like a switch, it is deliberately kept out of
    // the stepped set, so readers must accept values between 0 and 1. State version 8 consists of
    // these twelve rows.
    inline constexpr int mute1 = 163;
    inline constexpr int mute2 = 164;
    inline constexpr int mute3 = 165;
    inline constexpr int mute4 = 166;
    inline constexpr int mute5 = 167;
    inline constexpr int mute6 = 168;
    inline constexpr int mute7 = 169;
    inline constexpr int mute8 = 170;
    inline constexpr int mute9 = 171;
    inline constexpr int mute10 = 172;
    inline constexpr int mute11 = 173;
    inline constexpr int mute12 = 174;
    // First of the 107 rows of state version 9, which go up to ampReleaseCurve at 281. This one is
    // a stepped code from 0 to 3.
    inline constexpr int seqDirection = 175;
    // Glides, and lies just before the stepped span of the sequencer flags. The maximum of 0.75
    // keeps an in-range swing well short of a full unit.
    inline constexpr int seqSwing = 176;
    // The step data is stored by kind and not by step: 32 gates, then 32 probabilities, then 32
    // ties. For step s, the indices are 176 + s, 208 + s and 240 + s, so step 5 uses 181, 213 and
    // 245.
    inline constexpr int seqGate1 = 177;
    inline constexpr int seqGate2 = 178;
    inline constexpr int seqGate3 = 179;
    inline constexpr int seqGate4 = 180;
    inline constexpr int seqGate5 = 181;
    inline constexpr int seqGate6 = 182;
    inline constexpr int seqGate7 = 183;
    inline constexpr int seqGate8 = 184;
    inline constexpr int seqGate9 = 185;
    inline constexpr int seqGate10 = 186;
    inline constexpr int seqGate11 = 187;
    inline constexpr int seqGate12 = 188;
    inline constexpr int seqGate13 = 189;
    inline constexpr int seqGate14 = 190;
    inline constexpr int seqGate15 = 191;
    inline constexpr int seqGate16 = 192;
    inline constexpr int seqGate17 = 193;
    inline constexpr int seqGate18 = 194;
    inline constexpr int seqGate19 = 195;
    inline constexpr int seqGate20 = 196;
    inline constexpr int seqGate21 = 197;
    inline constexpr int seqGate22 = 198;
    inline constexpr int seqGate23 = 199;
    inline constexpr int seqGate24 = 200;
    inline constexpr int seqGate25 = 201;
    inline constexpr int seqGate26 = 202;
    inline constexpr int seqGate27 = 203;
    inline constexpr int seqGate28 = 204;
    inline constexpr int seqGate29 = 205;
    inline constexpr int seqGate30 = 206;
    inline constexpr int seqGate31 = 207;
    inline constexpr int seqGate32 = 208;
    // A probability is a continuous amount, yet it is stepped, because the span from seqGate1 to
    // seqTie32 covers all three kinds. A new setting takes effect in a single sample. The default
    // of 1, like that of the gates, leaves steps fully enabled.
    inline constexpr int seqChance1 = 209;
    inline constexpr int seqChance2 = 210;
    inline constexpr int seqChance3 = 211;
    inline constexpr int seqChance4 = 212;
    inline constexpr int seqChance5 = 213;
    inline constexpr int seqChance6 = 214;
    inline constexpr int seqChance7 = 215;
    inline constexpr int seqChance8 = 216;
    inline constexpr int seqChance9 = 217;
    inline constexpr int seqChance10 = 218;
    inline constexpr int seqChance11 = 219;
    inline constexpr int seqChance12 = 220;
    inline constexpr int seqChance13 = 221;
    inline constexpr int seqChance14 = 222;
    inline constexpr int seqChance15 = 223;
    inline constexpr int seqChance16 = 224;
    inline constexpr int seqChance17 = 225;
    inline constexpr int seqChance18 = 226;
    inline constexpr int seqChance19 = 227;
    inline constexpr int seqChance20 = 228;
    inline constexpr int seqChance21 = 229;
    inline constexpr int seqChance22 = 230;
    inline constexpr int seqChance23 = 231;
    inline constexpr int seqChance24 = 232;
    inline constexpr int seqChance25 = 233;
    inline constexpr int seqChance26 = 234;
    inline constexpr int seqChance27 = 235;
    inline constexpr int seqChance28 = 236;
    inline constexpr int seqChance29 = 237;
    inline constexpr int seqChance30 = 238;
    inline constexpr int seqChance31 = 239;
    inline constexpr int seqChance32 = 240;
    // Ties default to 0 where gates and probabilities default to 1. Filling all 96 step rows with
    // one value would therefore not restore the defaults.
    inline constexpr int seqTie1 = 241;
    inline constexpr int seqTie2 = 242;
    inline constexpr int seqTie3 = 243;
    inline constexpr int seqTie4 = 244;
    inline constexpr int seqTie5 = 245;
    inline constexpr int seqTie6 = 246;
    inline constexpr int seqTie7 = 247;
    inline constexpr int seqTie8 = 248;
    inline constexpr int seqTie9 = 249;
    inline constexpr int seqTie10 = 250;
    inline constexpr int seqTie11 = 251;
    inline constexpr int seqTie12 = 252;
    inline constexpr int seqTie13 = 253;
    inline constexpr int seqTie14 = 254;
    inline constexpr int seqTie15 = 255;
    inline constexpr int seqTie16 = 256;
    inline constexpr int seqTie17 = 257;
    inline constexpr int seqTie18 = 258;
    inline constexpr int seqTie19 = 259;
    inline constexpr int seqTie20 = 260;
    inline constexpr int seqTie21 = 261;
    inline constexpr int seqTie22 = 262;
    inline constexpr int seqTie23 = 263;
    inline constexpr int seqTie24 = 264;
    inline constexpr int seqTie25 = 265;
    inline constexpr int seqTie26 = 266;
    inline constexpr int seqTie27 = 267;
    inline constexpr int seqTie28 = 268;
    inline constexpr int seqTie29 = 269;
    inline constexpr int seqTie30 = 270;
    inline constexpr int seqTie31 = 271;
    // End of the 96-row stepped span. The bound is inclusive in makeSteppedParameters, so this row
    // is covered and the curve that follows is not.
    inline constexpr int seqTie32 = 272;
    // Nine curves in groups of three, in the order attack, decay, release: envelope 1, envelope 2,
    // then amp. Each is signed around a default of 0 and glides. The amp envelope is last here
    // although its times come first in the table, so the two layouts do not share offsets.
    inline constexpr int env1AttackCurve = 273;
    inline constexpr int env1DecayCurve = 274;
    inline constexpr int env1ReleaseCurve = 275;
    inline constexpr int env2AttackCurve = 276;
    inline constexpr int env2DecayCurve = 277;
    inline constexpr int env2ReleaseCurve = 278;
    inline constexpr int ampAttackCurve = 279;
    inline constexpr int ampDecayCurve = 280;
    inline constexpr int ampReleaseCurve = 281;
    // A stepped switch followed by two gliding positions, and the same trio again for envelope 2
    // three rows later. Together these six rows are state version 10.
    inline constexpr int env1Loop = 282;
    // Tops out at 0.99, so the start cannot reach the very end. Start and end have separate
    // ranges, and the table alone does not keep them in order: a start of 0.8 with an end of 0.3
    // is within both.
    inline constexpr int env1LoopStart = 283;
    // Begins at 0.01 and defaults to 1, which with a start of 0 makes the default loop span the
    // full 0 to 1. While both positions glide they move independently, so their order can change
    // on the way.
    inline constexpr int env1LoopEnd = 284;
    inline constexpr int env2Loop = 285;
    inline constexpr int env2LoopStart = 286;
    inline constexpr int env2LoopEnd = 287;
    // State version 11 begins here and adds the remaining 55 rows, filters and effects with their
    // route destinations. Both filters take seven rows in the same order: enable, type, cutoff,
    // resonance, drive, mix, key tracking. The first two are stepped.
    inline constexpr int filter1On = 288;
    inline constexpr int filter1Type = 289;
    // In Hz from 20 to 20000, and smoothed in Hz too, so equal steps of the glide are not equal
    // musical intervals. Near 1000 neighbouring floats lie about 6.1e-5 apart, more than the
    // arrival distance of about 1.9e-5, so a glide there typically ends by its step rounding away.
    inline constexpr int filter1Cutoff = 290;
    inline constexpr int filter1Res = 291;
    inline constexpr int filter1Drive = 292;
    inline constexpr int filter1Mix = 293;
    inline constexpr int filter1Key = 294;
    // Filter 2 mirrors filter 1 at a distance of 7, so filter1Cutoff 290 becomes filter2Cutoff
    // 297. Both have the same ranges and defaults, including a mix of 1.
    inline constexpr int filter2On = 295;
    inline constexpr int filter2Type = 296;
    inline constexpr int filter2Cutoff = 297;
    inline constexpr int filter2Res = 298;
    inline constexpr int filter2Drive = 299;
    inline constexpr int filter2Mix = 300;
    inline constexpr int filter2Key = 301;
    // A stepped code of 0 or 1 that belongs to neither filter block. It shifts everything after it
    // by one, so the stride of 7 must not be continued past filter2Key.
    inline constexpr int filterRouting = 302;
    // The enable and the mode after it are stepped; drive, tone and mix glide. The effect is off
    // by default, while its other settings already hold usable values such as 6 dB of drive and a
    // mix of 0.5.
    inline constexpr int distOn = 303;
    inline constexpr int distMode = 304;
    inline constexpr int distDrive = 305;
    inline constexpr int distTone = 306;
    inline constexpr int distMix = 307;
    // Enable, mode and clock are stepped, but the rate between mode and clock glides. The stepped
    // rows are thus not consecutive, which is why they are listed singly and not as a span.
    inline constexpr int modFxOn = 308;
    inline constexpr int modFxMode = 309;
    inline constexpr int modFxRate = 310;
    inline constexpr int modFxClock = 311;
    inline constexpr int modFxDepth = 312;
    // Signed, and limited to 0.85 either way, so an in-range value stays below unity gain. The
    // delay's feedback has the same upper limit but does not go below 0.
    inline constexpr int modFxFeedback = 313;
    inline constexpr int modFxStereo = 314;
    inline constexpr int modFxMix = 315;
    // The delay's switch, clock and ping-pong flag are stepped. Its time, feedback, cut
    // frequencies and mix glide from their current values.
    inline constexpr int delayOn = 316;
    inline constexpr int delayClock = 317;
    // In seconds, with a minimum of 0.001, so it is never zero within range. At the maximum of 4
    // seconds a delay line needs 192000 samples per channel at 48 kHz, so raising this limit also
    // raises the memory required.
    inline constexpr int delayTime = 318;
    inline constexpr int delayFeedback = 319;
    inline constexpr int delayPing = 320;
    // The low and high cut ranges overlap between 1000 and 2000 Hz. A low cut of 1800 with a high
    // cut of 1200 is therefore allowed by the table, and code that relies on their order has to
    // check it.
    inline constexpr int delayLow = 321;
    inline constexpr int delayHigh = 322;
    inline constexpr int delayMix = 323;
    // The only stepped row of the reverb; the six settings after it glide.
    inline constexpr int verbOn = 324;
    inline constexpr int verbSize = 325;
    inline constexpr int verbDecay = 326;
    // In milliseconds, whereas the reverb decay just above and the delay time are in seconds. The
    // default of 20 means 0.02 s, so a conversion is needed before the two kinds are combined.
    inline constexpr int verbPre = 327;
    inline constexpr int verbDamp = 328;
    inline constexpr int verbWidth = 329;
    inline constexpr int verbMix = 330;
    // Route n has its filter and effects destination at 330 + n, a stepped code from 0 to 20. With
    // this block a route's settings are spread over several places: route 1 uses 31 to 33, 133,
    // 151, 163 and 331.
    inline constexpr int fxDst1 = 331;
    inline constexpr int fxDst2 = 332;
    inline constexpr int fxDst3 = 333;
    inline constexpr int fxDst4 = 334;
    inline constexpr int fxDst5 = 335;
    inline constexpr int fxDst6 = 336;
    inline constexpr int fxDst7 = 337;
    inline constexpr int fxDst8 = 338;
    inline constexpr int fxDst9 = 339;
    inline constexpr int fxDst10 = 340;
    inline constexpr int fxDst11 = 341;
    // The last index, so it must equal parameterCount - 1. A parameter added after it takes 343
    // and raises the count to 344, and since this constant ends the stepped span, the new one
    // glides unless it is added to makeSteppedParameters.
    inline constexpr int fxDst12 = 342;
} // namespace param

} // namespace vorn
