// Generated once from the factory catalogue listing; edit the listing, not this file by hand.
#include "library/FactoryCatalogue.h"

namespace vorn
{

// Gives each factory entry its display name, its category and its tags, the tags as one string
// separated by "; ". A row's position is the entry number, which the gain code also relies on: row
// 308, FOLD - Paper Anvil, is the entry that calibratedGainRange leaves out by number. Inserting,
// removing or reordering a row therefore shifts later entries onto other entries' levels. The
// trailing numbers are only comments, so the compiler doesn't check them. A surplus row fails to
// compile, but a dropped one leaves an empty row at the end.
const std::array<FactoryCatalogueRow, factoryEntryCount> factoryPresetTags {{
    { "Init sine", "Bass / Sub & 808", "Sub; Sync" }, // 0
    { "Bent / asymmetric", "Leads", "Lead; Sync" }, // 1
    { "Sync / fold", "Leads", "Lead; Fold; Sync" }, // 2
    { "Phase modulation", "Leads", "Lead; Sync" }, // 3
    { "FM / ring", "Experimental", "Experimental; FM; Ring; Sync" }, // 4
    { "Moving sculpture", "Bass / Motion", "Motion; Fold; Sync" }, // 5
    { "Round Foundation", "Bass / Sub & 808", "Sub; Sync" }, // 6
    { "Rubber Thumb", "Bass / Motion", "Motion; Sync" }, // 7
    { "Folded Oak", "Bass / Heavy", "Heavy; Fold; Sync" }, // 8
    { "Square Root", "Bass / Plucked", "Plucked; Sync" }, // 9
    { "Reed Pressure", "Bass / Motion", "Motion; Sync" }, // 10
    { "Octave Engine", "Bass / Heavy", "Heavy; Sync" }, // 11
    { "Iron Cable", "Bass / Heavy", "Heavy; FM; Ring; Sync" }, // 12
    { "Low Voltage", "Bass / Sub & 808", "Sub; Fold; Sync" }, // 13
    { "Hollow Anchor", "Bass / Heavy", "Heavy; Sync" }, // 14
    { "Snapped String", "Bass / Plucked", "Plucked; Sync" }, // 15
    { "Talking Coil", "Bass / Growl & Vowel", "Growl; Talking; Sync" }, // 16
    { "Tidal Fold", "Bass / Motion", "Motion; Fold; Sync" }, // 17
    { "Sawtooth Walker", "Bass / Motion", "Motion; Sync" }, // 18
    { "Tripwire", "Bass / Motion", "Motion; Fold; Sync" }, // 19
    { "Vowel Crusher", "Bass / Growl & Vowel", "Growl; Vowel; Fold; Sync" }, // 20
    { "Reverse Current", "Bass / Motion", "Motion; Sync" }, // 21
    { "Grit Pendulum", "Bass / Motion", "Motion; Fold; Sync" }, // 22
    { "Ratchet Jaw", "Bass / Motion", "Motion; Sync" }, // 23
    { "Deep Breather", "Bass / Motion", "Motion; Sync" }, // 24
    { "Copper Knock", "Bass / Plucked", "Plucked; Sync" }, // 25
    { "Narrow Beam", "Leads", "Lead; Sync" }, // 26
    { "Sync Flare", "Leads", "Lead; Sync" }, // 27
    { "Pocket Brass", "Leads", "Lead; Sync" }, // 28
    { "Singing Wire", "Leads", "Lead; Sync" }, // 29
    { "Folded Ribbon", "Leads", "Lead; Fold; Sync" }, // 30
    { "Formant Call", "Leads", "Lead; Sync" }, // 31
    { "Fifth Signal", "Leads", "Lead; Sync" }, // 32
    { "Chrome Whistle", "Leads", "Lead; Sync" }, // 33
    { "Split Octave", "Leads", "Lead; Ring; Sync" }, // 34
    { "Two Way Beacon", "Leads", "Lead; Sync" }, // 35
    { "Glass Seed", "Plucks", "Plucked; Sync" }, // 36
    { "Thumb Piano", "Keys", "Keys; Sync" }, // 37
    { "Wire Harp", "Plucks", "Plucked; Sync" }, // 38
    { "Bamboo Tick", "Plucks", "Plucked; Sync" }, // 39
    { "Prism Drop", "Plucks", "Plucked; Ring; Sync" }, // 40
    { "Felt Bead", "Keys", "Keys; Sync" }, // 41
    { "Needle Sync", "Plucks", "Plucked; Sync" }, // 42
    { "Paper Spring", "Plucks", "Plucked; Fold; Sync" }, // 43
    { "Hollow Pebble", "Plucks", "Plucked; Sync" }, // 44
    { "Vowel Droplet", "Plucks", "Plucked; Vowel; Sync" }, // 45
    { "Soft Tines", "Keys", "Keys; Sync" }, // 46
    { "Fifth Register", "Keys", "Keys; Sync" }, // 47
    { "Hollow Chords", "Keys", "Keys; Sync" }, // 48
    { "Metal Tines", "Keys", "Keys; Sync" }, // 49
    { "Pulse Clavier", "Keys", "Keys; Sync" }, // 50
    { "Porcelain", "Keys", "Keys; Sync" }, // 51
    { "Vowel Keys", "Keys", "Keys; Vowel; Sync" }, // 52
    { "Folding Piano", "Keys", "Keys; Fold; Sync" }, // 53
    { "Slow Tide", "Pads", "Pad; Sync" }, // 54
    { "Breathing Choir", "Pads", "Pad; Sync" }, // 55
    { "Glass Horizon", "Pads", "Pad; Sync" }, // 56
    { "Reed Cloud", "Pads", "Pad; Sync" }, // 57
    { "Far Harmonics", "Pads", "Pad; Sync" }, // 58
    { "Fifth Veil", "Pads", "Pad; Sync" }, // 59
    { "Amber Drift", "Pads", "Pad; Sync" }, // 60
    { "Distant Prism", "Pads", "Pad; Sync" }, // 61
    { "Clockwork Jaw", "Experimental", "Experimental; Sync" }, // 62
    { "Broken Compass", "Experimental", "Experimental; FM; Ring; Sync" }, // 63
    { "Phase Creature", "Experimental", "Experimental; Sync" }, // 64
    { "Fractured Bell", "Keys", "Keys; Bell; Ring; Sync" }, // 65
    { "SUB - Floor Pressure", "Bass / Sub & 808", "Sub; Sync" }, // 66
    { "808 - Pitch Drop", "Bass / Sub & 808", "Sub; 808; Sync" }, // 67
    { "REESE - Beating Saws", "Bass / Reese", "Reese; Sync" }, // 68
    { "SYNC - Rubber Mouth", "Bass / Growl & Vowel", "Growl; Sync" }, // 69
    { "VOWEL - Talking Throat", "Bass / Growl & Vowel", "Growl; Vowel; Talking; Sync" }, // 70
    { "FM - Rusted Wire", "Bass / Heavy", "Heavy; FM; Sync" }, // 71
    { "RING - Broken Droid", "Bass / Heavy", "Heavy; Ring; Sync" }, // 72
    { "PLUCK - Wood Knock", "Bass / Plucked", "Plucked; Sync" }, // 73
    { "DRONE - Undertow", "Atmospheres & Textures", "Texture; Drone; Sync" }, // 74
    { "PULSE - Square Chopper", "Bass / Motion", "Motion; Sync" }, // 75
    { "NOISE - Sandblaster", "Bass / Heavy", "Heavy; Noise; Sync" }, // 76
    { "FOLD - Torn Cone", "Bass / Heavy", "Heavy; Fold; Sync" }, // 77
    { "SEQ - Octave Stairs", "Sequences", "Sequence; Sync" }, // 78
    { "SEQ - Ratchet Teeth", "Sequences", "Sequence; Fold; Sync" }, // 79
    { "GLIDE - Elastic Sub", "Bass / Sub & 808", "Sub; Glide; Fold; Sync" }, // 80
    { "SEQ - Call Response", "Sequences", "Sequence; Sync" }, // 81
    { "SHOT - Laser Kick", "FX", "Percussive; Fold; Sync" }, // 82
    { "SEQ - Minor Machine", "Sequences", "Sequence; Sync" }, // 83
    { "FREE - Orbiting Reed", "Bass / Motion", "Motion; Sync" }, // 84
    { "TOUCH - Pressure Beast", "Bass / Motion", "Motion; Fold; Sync" }, // 85
    { "LOW - Flint Vorn", "Bass / Sub & 808", "Sub; Sync" }, // 86
    { "LOW - Glass Wire", "Bass / Sub & 808", "Sub; Fold; Sync" }, // 87
    { "LOW - Graphite Comb", "Bass / Sub & 808", "Sub; Fold; Sync" }, // 88
    { "LOW - Lava Bloom", "Bass / Sub & 808", "Sub; Fold; Sync" }, // 89
    { "LOW - Mercury Filament", "Bass / Sub & 808", "Sub; Fold; Sync" }, // 90
    { "LOW - Opal Needle", "Bass / Sub & 808", "Sub; Fold; Sync" }, // 91
    { "DROP - Cobalt Vorn", "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 92
    { "DROP - Ferro Hinge", "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 93
    { "DROP - Flint Orbit", "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 94
    { "DROP - Frost Spiral", "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 95
    { "DROP - Jade Valve", "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 96
    { "DROP - Lava Column", "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 97
    { "DROP - Neon Shell", "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 98
    { "DROP - Nickel Arc", "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 99
    { "DROP - Obsidian Engine", "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 100
    { "DROP - Onyx Lattice", "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 101
    { "DROP - Pearl Thread", "Bass / Sub & 808", "Sub; 808; Sync" }, // 102
    { "DROP - Quartz Coil", "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 103
    { "DROP - Rust Furnace", "Bass / Sub & 808", "Sub; 808; Sync" }, // 104
    { "DROP - Slate Shard", "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 105
    { "DROP - Steel Anchor", "Bass / Sub & 808", "Sub; 808; Fold; Sync" }, // 106
    { "DROP - Sulfur Current", "Bass / Sub & 808", "Sub; 808; Sync" }, // 107
    { "REESE - Amber Comb", "Bass / Reese", "Reese; Sync" }, // 108
    { "REESE - Ferro Lens", "Bass / Reese", "Reese; Sync" }, // 109
    { "REESE - Jade Arc", "Bass / Reese", "Reese; Sync" }, // 110
    { "REESE - Slate Spring", "Bass / Reese", "Reese; Sync" }, // 111
    { "PULSE - Offbeat", "Bass / Motion", "Motion; Vowel; Sync" }, // 112
    { "PULSE - Copper Valve", "Bass / Motion", "Motion; Sync" }, // 113
    { "PULSE - Neon Anchor", "Bass / Motion", "Motion; Sync" }, // 114
    { "PULSE - Steel Comb", "Bass / Motion", "Motion; Sync" }, // 115
    { "FOLD - Ferro Pulse", "Bass / Heavy", "Heavy; Fold; Sync" }, // 116
    { "FOLD - Mercury Prism", "Bass / Heavy", "Heavy; Fold; Sync" }, // 117
    { "FOLD - Saffron Spiral", "Bass / Heavy", "Heavy; Fold; Sync" }, // 118
    { "FOLD - Wire Bow", "Bass / Motion", "Motion; Fold; Sync" }, // 119
    { "SYNC - Cobalt Thread", "Bass / Heavy", "Heavy; Fold; Sync" }, // 120
    { "SYNC - Neon Comb", "Bass / Heavy", "Heavy; Fold; Sync" }, // 121
    { "SYNC - Nickel Hinge", "Bass / Heavy", "Heavy; Sync" }, // 122
    { "SYNC - Umber Arc", "Bass / Heavy", "Heavy; Fold; Sync" }, // 123
    { "VOWEL - Cobalt Anchor", "Bass / Growl & Vowel", "Growl; Vowel; Fold; Sync" }, // 124
    { "VOWEL - Copper Current", "Bass / Growl & Vowel", "Growl; Vowel; Fold; Sync" }, // 125
    { "VOWEL - Ember Prism", "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 126
    { "VOWEL - Ferro Spring", "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 127
    { "VOWEL - Question", "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 128
    { "VOWEL - Jade Hinge", "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 129
    { "VOWEL - Nickel Lens", "Bass / Growl & Vowel", "Growl; Vowel; Fold; Sync" }, // 130
    { "VOWEL - Opal Column", "Bass / Growl & Vowel", "Growl; Vowel; Fold; Sync" }, // 131
    { "VOWEL - Steel Lattice", "Bass / Growl & Vowel", "Growl; Vowel; Fold; Sync" }, // 132
    { "THROAT - Basalt Spring", "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 133
    { "THROAT - Ember Reed", "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 134
    { "THROAT - Nickel Needle", "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 135
    { "THROAT - Obsidian Shell", "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 136
    { "THROAT - Quartz Pulse", "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 137
    { "TZFM - Basalt Wire", "Bass / Heavy", "Heavy; FM; Sync" }, // 138
    { "TZFM - Cobalt Comb", "Bass / Heavy", "Heavy; FM; Sync" }, // 139
    { "TZFM - Ember Spiral", "Bass / Heavy", "Heavy; FM; Sync" }, // 140
    { "TZFM - Glass Rail", "Bass / Heavy", "Heavy; FM; Sync" }, // 141
    { "TZFM - Graphite Valve", "Bass / Heavy", "Heavy; FM; Sync" }, // 142
    { "TZFM - Indigo Column", "Bass / Heavy", "Heavy; FM; Sync" }, // 143
    { "TZFM - Ivory Halo", "Bass / Heavy", "Heavy; FM; Sync" }, // 144
    { "TZFM - Tuning Fork", "Keys", "Keys; FM; Sync" }, // 145
    { "TZFM - Nickel Pulse", "Bass / Heavy", "Heavy; FM; Sync" }, // 146
    { "TZFM - Obsidian Thread", "Bass / Heavy", "Heavy; FM; Sync" }, // 147
    { "TZFM - Steel Prism", "Bass / Heavy", "Heavy; FM; Sync" }, // 148
    { "TZFM - Sulfur Spring", "Bass / Heavy", "Heavy; FM; Sync" }, // 149
    { "TZFM - Umber Flare", "Bass / Heavy", "Heavy; FM; Sync" }, // 150
    { "METAL - Crystal Rail", "Bass / Heavy", "Heavy; Fold; Sync" }, // 151
    { "METAL - Ember Valve", "Bass / Heavy", "Heavy; Fold; Sync" }, // 152
    { "METAL - Ferro Column", "Bass / Heavy", "Heavy; Fold; Sync" }, // 153
    { "METAL - Flint Halo", "Bass / Heavy", "Heavy; Ring; Fold; Sync" }, // 154
    { "METAL - Glass Shell", "Bass / Heavy", "Heavy; Ring; Fold; Sync" }, // 155
    { "METAL - Ivory Lattice", "Bass / Heavy", "Heavy; Ring; Fold; Sync" }, // 156
    { "METAL - Jade Pulse", "Bass / Heavy", "Heavy; Ring; Sync" }, // 157
    { "METAL - Obsidian Anchor", "Bass / Heavy", "Heavy; Ring; Fold; Sync" }, // 158
    { "METAL - Quartz Spring", "Bass / Heavy", "Heavy; Fold; Sync" }, // 159
    { "ROBOT - Amber Valve", "Bass / Heavy", "Heavy; Ring; Sync" }, // 160
    { "ROBOT - Relay", "Bass / Plucked", "Plucked; Ring; Sync" }, // 161
    { "ROBOT - Copper Needle", "Bass / Heavy", "Heavy; Ring; Sync" }, // 162
    { "ROBOT - Ember Arc", "Bass / Heavy", "Heavy; Ring; Sync" }, // 163
    { "ROBOT - Glass Thread", "Bass / Heavy", "Heavy; Ring; Sync" }, // 164
    { "ROBOT - Graphite Coil", "Bass / Heavy", "Heavy; Ring; Sync" }, // 165
    { "ROBOT - Lava Anchor", "Bass / Heavy", "Heavy; Ring; Sync" }, // 166
    { "ROBOT - Dial Tone", "Keys", "Keys; Ring; Sync" }, // 167
    { "ROBOT - Umber Lens", "Bass / Heavy", "Heavy; Ring; Sync" }, // 168
    { "DIGITAL - Amber Arc", "Bass / Heavy", "Heavy; Digital; Fold; Sync" }, // 169
    { "DIGITAL - Crystal Thread", "Bass / Heavy", "Heavy; Digital; Fold; Sync" }, // 170
    { "DIGITAL - Flint Loop", "Bass / Heavy", "Heavy; Digital; Fold; Sync" }, // 171
    { "DIGITAL - Frost Shard", "Bass / Heavy", "Heavy; Digital; Fold; Sync" }, // 172
    { "DIGITAL - Pearl Spiral", "Bass / Heavy", "Heavy; Digital; Fold; Sync" }, // 173
    { "SLIDE - Ember Current", "Bass / Motion", "Motion; Glide; Sync" }, // 174
    { "SLIDE - Frost Spring", "Bass / Motion", "Motion; Glide; Fold; Sync" }, // 175
    { "SLIDE - Graphite Flare", "Bass / Motion", "Motion; Glide; Fold; Sync" }, // 176
    { "SLIDE - Jade Wire", "Bass / Motion", "Motion; Glide; Fold; Sync" }, // 177
    { "KNOCK - Basalt Hive", "Bass / Plucked", "Plucked; Fold; Sync" }, // 178
    { "KNOCK - Ember Flare", "Bass / Plucked", "Plucked; Fold; Sync" }, // 179
    { "KNOCK - Flint Reed", "Bass / Plucked", "Plucked; Fold; Sync" }, // 180
    { "KNOCK - Glass Comb", "Bass / Plucked", "Plucked; Fold; Sync" }, // 181
    { "KNOCK - Graphite Hinge", "Bass / Plucked", "Plucked; Fold; Sync" }, // 182
    { "KNOCK - Mercury Lens", "Bass / Plucked", "Plucked; Fold; Sync" }, // 183
    { "KNOCK - Neon Valve", "Bass / Plucked", "Plucked; Fold; Sync" }, // 184
    { "KNOCK - Onyx Needle", "Bass / Plucked", "Plucked; Fold; Sync" }, // 185
    { "KNOCK - Opal Shell", "Bass / Plucked", "Plucked; Fold; Sync" }, // 186
    { "KNOCK - Pearl Arc", "Bass / Plucked", "Plucked; Fold; Sync" }, // 187
    { "KNOCK - Rust Lattice", "Bass / Plucked", "Plucked; Fold; Sync" }, // 188
    { "KNOCK - Saffron Pulse", "Bass / Plucked", "Plucked; Fold; Sync" }, // 189
    { "KNOCK - Slate Thread", "Bass / Plucked", "Plucked; Fold; Sync" }, // 190
    { "KNOCK - Sulfur Furnace", "Bass / Plucked", "Plucked; Fold; Sync" }, // 191
    { "GRAIN - Amber Flare", "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 192
    { "GRAIN - Copper Wire", "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 193
    { "GRAIN - Crystal Comb", "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 194
    { "GRAIN - Ferro Orbit", "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 195
    { "GRAIN - Jade Column", "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 196
    { "GRAIN - Lava Halo", "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 197
    { "GRAIN - Mercury Needle", "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 198
    { "GRAIN - Obsidian Lattice", "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 199
    { "GRAIN - Opal Thread", "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 200
    { "GRAIN - Pearl Coil", "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 201
    { "GRAIN - Rust Loop", "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 202
    { "GRAIN - Slate Anchor", "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 203
    { "GRAIN - Sulfur Hive", "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 204
    { "GRAIN - Brush Stroke", "FX", "Percussive; Noise; Sync" }, // 205
    { "GRAIN - Umber Spring", "Atmospheres & Textures", "Texture; Noise; Fold; Sync" }, // 206
    { "DRONE - Amber Hinge", "Atmospheres & Textures", "Texture; Drone; Sync" }, // 207
    { "DRONE - Cobalt Spiral", "Atmospheres & Textures", "Texture; Drone; Sync" }, // 208
    { "DRONE - Ferro Rail", "Atmospheres & Textures", "Texture; Drone; Sync" }, // 209
    { "DRONE - Flint Valve", "Atmospheres & Textures", "Texture; Drone; Sync" }, // 210
    { "DRONE - Frost Column", "Atmospheres & Textures", "Texture; Drone; Sync" }, // 211
    { "DRONE - Glass Halo", "Atmospheres & Textures", "Texture; Drone; Sync" }, // 212
    { "DRONE - Lava Lattice", "Atmospheres & Textures", "Texture; Drone; Sync" }, // 213
    { "DRONE - Mercury Pulse", "Atmospheres & Textures", "Texture; Drone; Sync" }, // 214
    { "DRONE - Tide Pool", "Atmospheres & Textures", "Texture; Drone; Sync; Unison" }, // 215
    { "DRONE - Neon Coil", "Atmospheres & Textures", "Texture; Drone; Sync" }, // 216
    { "DRONE - Nickel Furnace", "Atmospheres & Textures", "Texture; Drone; Sync" }, // 217
    { "DRONE - Fault Line", "Atmospheres & Textures", "Texture; Drone; Sync" }, // 218
    { "DRONE - Pearl Current", "Atmospheres & Textures", "Texture; Drone; Sync" }, // 219
    { "DRONE - Saffron Spring", "Atmospheres & Textures", "Texture; Drone; Sync" }, // 220
    { "DRONE - Sulfur Vorn", "Atmospheres & Textures", "Texture; Drone; Sync" }, // 221
    { "DRONE - Tin Reed", "Atmospheres & Textures", "Texture; Drone; Sync" }, // 222
    { "STEP - Basalt Rail", "Sequences", "Sequence; Pitch; Fold; Sync" }, // 223
    { "STEP - Ember Needle", "Sequences", "Sequence; Pitch; Fold; Sync" }, // 224
    { "STEP - Five Stones", "Sequences", "Sequence; Pitch; Sync" }, // 225
    { "STEP - Sulfur Orbit", "Sequences", "Sequence; Pitch; Fold; Sync" }, // 226
    { "CHOP - Amber Needle", "Sequences", "Sequence; Gate; Fold; Sync" }, // 227
    { "CHOP - Ember Pulse", "Sequences", "Sequence; Gate; Fold; Sync" }, // 228
    { "CHOP - Flint Coil", "Sequences", "Sequence; Gate; Fold; Sync" }, // 229
    { "CHOP - Glass Loop", "Sequences", "Sequence; Gate; Sync" }, // 230
    { "CHOP - Indigo Anchor", "Sequences", "Sequence; Gate; Fold; Sync" }, // 231
    { "CHOP - Ivory Current", "Sequences", "Sequence; Gate; Fold; Sync" }, // 232
    { "CHOP - Lava Prism", "Sequences", "Sequence; Gate; Fold; Sync" }, // 233
    { "CHOP - Mercury Spring", "Sequences", "Sequence; Gate; Fold; Sync" }, // 234
    { "CHOP - Mica Circuit", "Sequences", "Sequence; Gate; Fold; Sync" }, // 235
    { "CHOP - Neon Flare", "Sequences", "Sequence; Gate; Fold; Sync" }, // 236
    { "CHOP - Obsidian Reed", "Sequences", "Sequence; Gate; Fold; Sync" }, // 237
    { "CHOP - Pearl Hinge", "Sequences", "Sequence; Gate; Fold; Sync" }, // 238
    { "CHOP - Saffron Bloom", "Sequences", "Sequence; Gate; Fold; Sync" }, // 239
    { "CHOP - Steel Lens", "Sequences", "Sequence; Gate; Fold; Sync" }, // 240
    { "CHOP - Tin Valve", "Sequences", "Sequence; Gate; Fold; Sync" }, // 241
    { "CHOP - Zinc Halo", "Sequences", "Sequence; Gate; Fold; Sync" }, // 242
    { "MORPH - Cobalt Coil", "Sequences", "Sequence; Morph; Fold; Sync" }, // 243
    { "MORPH - Ember Shard", "Sequences", "Sequence; Morph; Fold; Sync" }, // 244
    { "MORPH - Neon Hinge", "Sequences", "Sequence; Morph; Fold; Sync" }, // 245
    { "MORPH - Onyx Bloom", "Sequences", "Sequence; Morph; Fold; Sync" }, // 246
    { "MORPH - Quartz Rail", "Sequences", "Sequence; Morph; Sync" }, // 247
    { "MORPH - Saffron Column", "Sequences", "Sequence; Morph; Fold; Sync" }, // 248
    { "MORPH - Steel Needle", "Sequences", "Sequence; Morph; Fold; Sync" }, // 249
    { "ODD - Amber Shard", "Sequences", "Sequence; Odd Rhythm; Fold; Sync" }, // 250
    { "ODD - Cobalt Current", "Sequences", "Sequence; Odd Rhythm; Fold; Sync" }, // 251
    { "ODD - Six Against Five", "Sequences", "Sequence; Odd Rhythm; Sync" }, // 252
    { "ODD - Ember Spring", "Sequences", "Sequence; Odd Rhythm; Fold; Sync" }, // 253
    { "ODD - Frost Vorn", "Sequences", "Sequence; Odd Rhythm; Fold; Sync" }, // 254
    { "ODD - Glass Reed", "Sequences", "Sequence; Odd Rhythm; Fold; Sync" }, // 255
    { "ODD - Neon Lens", "Sequences", "Sequence; Odd Rhythm; Fold; Sync" }, // 256
    { "ODD - Quartz Shell", "Sequences", "Sequence; Odd Rhythm; Fold; Sync" }, // 257
    { "ODD - Rust Arc", "Sequences", "Sequence; Odd Rhythm; Fold; Sync" }, // 258
    { "ODD - Zinc Loop", "Sequences", "Sequence; Odd Rhythm; Fold; Sync" }, // 259
    { "LEAD - Mica Halo", "Leads", "Lead; Sync" }, // 260
    { "LEAD - Neon Needle", "Leads", "Lead; Sync" }, // 261
    { "LEAD - Obsidian Arc", "Leads", "Lead; Sync" }, // 262
    { "LEAD - Pearl Pulse", "Leads", "Lead; Sync" }, // 263
    { "KEY - Amber Wire", "Keys", "Keys; Sync" }, // 264
    { "KEY - Basalt Comb", "Keys", "Keys; Sync" }, // 265
    { "KEY - Cobalt Hinge", "Keys", "Keys; Sync" }, // 266
    { "KEY - Ember Bloom", "Keys", "Keys; Sync" }, // 267
    { "KEY - Glass Valve", "Keys", "Keys; Sync" }, // 268
    { "KEY - Graphite Column", "Keys", "Keys; Sync" }, // 269
    { "KEY - Jade Shell", "Keys", "Keys; Sync" }, // 270
    { "KEY - Mica Lattice", "Keys", "Keys; Sync" }, // 271
    { "KEY - Nickel Thread", "Keys", "Keys; Sync" }, // 272
    { "KEY - Opal Loop", "Keys", "Keys; Sync" }, // 273
    { "KEY - Saffron Hive", "Keys", "Keys; Sync" }, // 274
    { "KEY - Sulfur Circuit", "Keys", "Keys; Sync" }, // 275
    { "PLUCK - Frost Shell", "Plucks", "Plucked; Fold; Sync" }, // 276
    { "PLUCK - Graphite Engine", "Plucks", "Plucked; Fold; Sync" }, // 277
    { "PLUCK - Ivory Pulse", "Plucks", "Plucked; Fold; Sync" }, // 278
    { "PLUCK - Mica Loop", "Plucks", "Plucked; Fold; Sync" }, // 279
    { "PLUCK - Nickel Anchor", "Plucks", "Plucked; Fold; Sync" }, // 280
    { "PLUCK - Opal Prism", "Plucks", "Plucked; Fold; Sync" }, // 281
    { "PLUCK - Saffron Vorn", "Plucks", "Plucked; Fold; Sync" }, // 282
    { "PLUCK - Slate Reed", "Plucks", "Plucked; Fold; Sync" }, // 283
    { "PLUCK - Steel Wire", "Plucks", "Plucked; Fold; Sync" }, // 284
    { "PLUCK - Sulfur Comb", "Plucks", "Plucked; Fold; Sync" }, // 285
    { "PAD - Basalt Halo", "Pads", "Pad; Sync" }, // 286
    { "PAD - Cobalt Needle", "Pads", "Pad; Sync" }, // 287
    { "PAD - Ferro Lattice", "Pads", "Pad; Sync" }, // 288
    { "PAD - Glass Coil", "Pads", "Pad; Sync" }, // 289
    { "PAD - Indigo Loop", "Pads", "Pad; Sync" }, // 290
    { "PAD - Ivory Shard", "Pads", "Pad; Sync" }, // 291
    { "PAD - Lava Current", "Pads", "Pad; Sync" }, // 292
    { "PAD - Mica Prism", "Pads", "Pad; Sync" }, // 293
    { "PAD - Neon Spring", "Pads", "Pad; Sync" }, // 294
    { "PAD - Nickel Circuit", "Pads", "Pad; Sync" }, // 295
    { "PAD - Onyx Vorn", "Pads", "Pad; Sync" }, // 296
    { "PAD - Quartz Comb", "Pads", "Pad; Sync" }, // 297
    { "PAD - Rust Hinge", "Pads", "Pad; Sync" }, // 298
    { "PAD - Slate Spiral", "Pads", "Pad; Sync" }, // 299
    { "PAD - Steel Bloom", "Pads", "Pad; Sync" }, // 300
    { "PAD - Sulfur Filament", "Pads", "Pad; Sync" }, // 301
    { "MORPH - Thumbscrew", "Bass / Plucked", "Plucked; Morph; Sync" }, // 302
    { "MORPH - Hollow Current", "Bass / Motion", "Motion; Morph; Sync" }, // 303
    { "MORPH - Reed Transit", "Bass / Motion", "Motion; Morph; Sync" }, // 304
    { "MORPH - Pulse Excavator", "Bass / Motion", "Motion; Morph; Fold; Sync" }, // 305
    { "MORPH - Amber Chew", "Bass / Motion", "Motion; Morph; FM; Sync" }, // 306
    { "MORPH - Split Foundation", "Bass / Motion", "Motion; Morph; Sync" }, // 307
    { "FOLD - Paper Anvil", "Bass / Heavy", "Heavy; Fold; Sync" }, // 308
    { "FOLD - Brass Knuckle", "Bass / Heavy", "Heavy; Fold; Sync" }, // 309
    { "FOLD - Broken Spring", "Bass / Heavy", "Heavy; FM; Fold; Sync" }, // 310
    { "FOLD - Saw Foundry", "Bass / Heavy", "Heavy; Fold; Sync" }, // 311
    { "FOLD - Throat Hammer", "Bass / Growl & Vowel", "Growl; FM; Sync" }, // 312
    { "FOLD - Serrated Rubber", "Bass / Heavy", "Heavy; Fold; Sync" }, // 313
    { "PLUCK - Bent Bamboo", "Plucks", "Plucked; Sync" }, // 314
    { "PLUCK - Tin Thread", "Plucks", "Plucked; FM; Sync" }, // 315
    { "PLUCK - Glass Nail", "Plucks", "Plucked; Sync" }, // 316
    { "PLUCK - Cork Circuit", "Plucks", "Plucked; Fold; Sync" }, // 317
    { "PLUCK - Elastic Pick", "Plucks", "Plucked; Sync" }, // 318
    { "PLUCK - Copper Dew", "Plucks", "Plucked; Ring; Sync" }, // 319
    { "BELL - Porcelain Orbit", "Keys", "Keys; Bell; FM; Sync" }, // 320
    { "BELL - Steel Petal", "Keys", "Keys; Bell; Sync" }, // 321
    { "BELL - Hollow Lantern", "Keys", "Keys; Bell; Ring; Sync" }, // 322
    { "BELL - Prism Chime", "Keys", "Keys; Bell; FM; Sync" }, // 323
    { "BELL - Clockwork Pearl", "Keys", "Keys; Bell; Sync" }, // 324
    { "BELL - Bronze Halo", "Keys", "Keys; Bell; Sync" }, // 325
    { "LEAD - Silk Razor", "Leads", "Lead; Sync" }, // 326
    { "LEAD - Cinder Flute", "Leads", "Lead; Sync" }, // 327
    { "LEAD - Neon Ribbon", "Leads", "Lead; FM; Fold; Sync" }, // 328
    { "LEAD - Cross Reed", "Leads", "Lead; Sync" }, // 329
    { "LEAD - Drawbars", "Keys", "Keys; Morph; Sync" }, // 330
    { "LEAD - Narrow Horizon", "Leads", "Lead; Sync" }, // 331
    { "PAD - Linen Nebula", "Pads", "Pad; Sync" }, // 332
    { "PAD - Weather Front", "Pads", "Pad; Sync; Unison" }, // 333
    { "PAD - Breathing Porcelain", "Pads", "Pad; FM; Sync" }, // 334
    { "PAD - Hollow Aurora", "Pads", "Pad; Ring; Sync" }, // 335
    { "PAD - Solar Gauze", "Pads", "Pad; Sync" }, // 336
    { "PAD - Distant Vorn", "Pads", "Pad; Fold; Sync" }, // 337
    { "SEQ - Staircase Alloy", "Sequences", "Sequence; Sync" }, // 338
    { "SEQ - Pulse Mosaic", "Sequences", "Sequence; Fold; Sync" }, // 339
    { "SEQ - Hollow Footsteps", "Sequences", "Sequence; Sync" }, // 340
    { "SEQ - Tin Switchyard", "Sequences", "Sequence; FM; Sync" }, // 341
    { "SEQ - Organ Dominoes", "Sequences", "Sequence; Sync" }, // 342
    { "SEQ - Rubber Escalator", "Sequences", "Sequence; Sync" }, // 343
    { "TEXTURE - Foil Garden", "Atmospheres & Textures", "Texture; FM; Sync" }, // 344
    { "TEXTURE - Wire Pollen", "Atmospheres & Textures", "Texture; Sync" }, // 345
    { "TEXTURE - Ceramic Static", "Atmospheres & Textures", "Texture; Ring; Sync" }, // 346
    { "TEXTURE - Tidal Machine", "Atmospheres & Textures", "Texture; Fold; Sync" }, // 347
    { "TEXTURE - Folding Mirrors", "Atmospheres & Textures", "Texture; FM; Fold; Sync" }, // 348
    { "TEXTURE - Spectral Shards", "Atmospheres & Textures", "Texture; Ring; Sync" }, // 349
    { "UNISON - Twin Reese", "Bass / Reese", "Reese; Sync; Unison" }, // 350
    { "UNISON - Seven Reese", "Bass / Reese", "Reese; Sync; Unison" }, // 351
    { "UNISON - Slow Twin", "Bass / Reese", "Reese; Sync; Unison" }, // 352
    { "UNISON - Heavy Seven", "Bass / Reese", "Reese; Sync; Unison" }, // 353
    { "UNISON - Wide Twin", "Bass / Reese", "Reese; Sync; Unison" }, // 354
    { "UNISON - Wide Seven", "Bass / Reese", "Reese; Sync; Unison" }, // 355
    { "VORN - Tidal Reese", "Bass / Reese", "Reese; Sync; Unison" }, // 356
    { "VORN - Crawling Twins", "Bass / Reese", "Reese; Sync; Unison" }, // 357
    { "VORN - Seven Serpents", "Bass / Reese", "Reese; Sync; Unison" }, // 358
    { "VORN - Low Bearing", "Bass / Sub & 808", "Sub; Reese; Sync" }, // 359
    { "VORN - Rivet Press", "Bass / Plucked", "Plucked; Sync" }, // 360
    { "VORN - Rust Orbit", "Bass / Heavy", "Heavy; Sync" }, // 361
    { "VORN - Chrome Teeth", "Bass / Heavy", "Heavy; Sync" }, // 362
    { "VORN - Alien Foundry", "Bass / Heavy", "Heavy; Sync" }, // 363
    { "VORN - Glass To Saw", "Bass / Motion", "Motion; Sync" }, // 364
    { "VORN - Glass Pendulum", "Keys", "Keys; Bell; Sync" }, // 365
    { "VORN - Open Circuit", "Pads", "Pad; Sync; Unison" }, // 366
    { "VORN - Loose Gears", "Atmospheres & Textures", "Texture; Sync" }, // 367
    { "MOTION - Rubber Current", "Bass / Motion", "Motion; Sync" }, // 368
    { "MOTION - Ratchet Floor", "Bass / Motion", "Motion; Fold; Sync" }, // 369
    { "MOTION - Breathing Reed", "Bass / Motion", "Motion; Sync" }, // 370
    { "MOTION - Staggered Teeth", "Bass / Motion", "Motion; Sync; Unison" }, // 371
    { "MOTION - Glass Jaw", "Bass / Motion", "Motion; Fold; Sync" }, // 372
    { "MOTION - Understep", "Sequences", "Sequence; Vowel; Sync" }, // 373
    { "MOTION - Talking Copper", "Bass / Growl & Vowel", "Growl; Talking; FM; Sync" }, // 374
    { "MOTION - Cello Grip", "Bass / Motion", "Motion; Sync" }, // 375
    { "MOTION - Air Column", "Leads", "Lead; Sync" }, // 376
    { "MOTION - Switchback", "Leads", "Lead; Sync" }, // 377
    { "MOTION - Prism Wire", "Leads", "Lead; Sync" }, // 378
    { "MOTION - Arcade Breath", "Leads", "Lead; Fold; Sync" }, // 379
    { "MOTION - Porcelain Drop", "Plucks", "Plucked; Sync" }, // 380
    { "MOTION - Carbon Thumb", "Plucks", "Plucked; Fold; Sync" }, // 381
    { "MOTION - Tin Raindrops", "Plucks", "Plucked; FM; Sync" }, // 382
    { "MOTION - Velvet Mallet", "Keys", "Keys; Sync" }, // 383
    { "MOTION - Tidal Glass", "Pads", "Pad; Sync; Unison" }, // 384
    { "MOTION - High Windows", "Pads", "Pad; Sync; Unison" }, // 385
    { "MOTION - Frozen Choir", "Pads", "Pad; Sync" }, // 386
    { "MOTION - Orbit Silk", "Pads", "Pad; Sync; Unison" }, // 387
    { "MOTION - Broken Escalator", "Sequences", "Sequence; Fold; Sync" }, // 388
    { "MOTION - Double Knock", "Sequences", "Sequence; Fold; Sync" }, // 389
    { "MOTION - Clockwork Bloom", "Sequences", "Sequence; Sync" }, // 390
    { "MOTION - Folding Steps", "Sequences", "Sequence; Fold; Sync" }, // 391
    { "Load Bearing", "Bass / Heavy", "Heavy; Fold; Sync" }, // 392
    { "Arc Slab", "Bass / Heavy", "Heavy; FM; Sync" }, // 393
    { "Undertow", "Bass / Heavy", "Heavy; Sync" }, // 394
    { "Kiln", "Bass / Heavy", "Heavy; Fold; Sync" }, // 395
    { "Gullet", "Bass / Growl & Vowel", "Growl; Vowel; Fold; Sync" }, // 396
    { "Airlock", "Bass / Growl & Vowel", "Growl; Vowel; Sync" }, // 397
    { "Low Speech", "Bass / Growl & Vowel", "Growl; Talking; Sync" }, // 398
    { "Lathe", "Bass / Heavy", "Heavy; FM; Ring; Sync" }, // 399
    { "Relay Chatter", "Bass / Motion", "Motion; Ring; Sync" }, // 400
    { "Brake Dust", "Bass / Heavy", "Heavy; FM; Fold; Sync" }, // 401
    { "Stamping Ground", "Bass / Heavy", "Heavy; Ring; Sync" }, // 402
    { "Split Rail", "Bass / Reese", "Reese; Vowel; Fold; Sync" }, // 403
    { "Sidewinder", "Bass / Motion", "Motion; Sync" }, // 404
    { "Crossgrain", "Bass / Reese", "Reese; Sync; Unison" }, // 405
    { "Swing Weight", "Bass / Motion", "Motion; Fold; Sync" }, // 406
    { "Three Point", "Bass / Motion", "Motion; Fold; Sync" }, // 407
    { "Off Grid", "Bass / Motion", "Motion; Fold; Sync" }, // 408
    { "Pile Driver", "Bass / Heavy", "Heavy; Fold; Sync" }, // 409
    { "Rivet", "Bass / Plucked", "Plucked; FM; Sync" }, // 410
    { "Jaw Set", "Bass / Plucked", "Plucked; Fold; Sync" }, // 411
    { "Ballast", "Bass / Sub & 808", "Sub; Fold; Sync" }, // 412
    { "Deep Circuit", "Bass / Sub & 808", "Sub; Sync" }, // 413
    { "Shelf Break", "Bass / Sub & 808", "Sub; Vowel; Sync" }, // 414
    { "Double Bind", "Bass / Heavy", "Heavy; Sync" }, // 415
    { "Stress Fracture", "Bass / Heavy", "Heavy; Ring; Fold; Sync" }, // 416
    { "Slow Rupture", "Bass / Motion", "Motion; Sync" }, // 417
    { "Pressure Vessel", "Bass / Heavy", "Heavy; Metallic; FM; Distorted" }, // 418
    { "Shunt", "Bass / Heavy", "Heavy; Sync; Distorted; Delay" }, // 419
    { "Cutwater", "Bass / Heavy", "Heavy; Filtered; Distorted; Mono" }, // 420
    { "Arc Fault", "Bass / Heavy", "Heavy; Metallic; Distorted; Motion" }, // 421
    { "Black Plate", "Bass / Heavy", "Heavy; Wide; Chorus; Filtered" }, // 422
    { "Gravel Bed", "Bass / Heavy", "Heavy; Percussive; Distorted; Mono" }, // 423
    { "Slipstream", "Bass / Reese", "Reese; Motion; Phaser; Filtered" }, // 424
    { "Night Shift", "Bass / Reese", "Reese; Dark; Chorus; Wide" }, // 425
    { "Voice Box", "Bass / Growl & Vowel", "Growl; Vowel; Filtered; Distorted" }, // 426
    { "Narrow Throat", "Bass / Growl & Vowel", "Vowel; Growl; Motion; Distorted" }, // 427
    { "Ratchet Strap", "Bass / Motion", "Motion; Rhythmic; Flanger; Filtered" }, // 428
    { "Idle Current", "Bass / Motion", "Motion; Phaser; Glide; Mono" }, // 429
    { "Camshaft", "Bass / Motion", "Motion; Rhythmic; Distorted; Filtered" }, // 430
    { "Deadblow", "Bass / Plucked", "Plucked; Percussive; Filtered; Delay" }, // 431
    { "Pilot Light", "Leads", "Lead; Sync; Delay; Filtered" }, // 432
    { "Hot Wire", "Leads", "Lead; Metallic; Flanger; FM" }, // 433
    { "Glass Cutter", "Leads", "Lead; Bright; Delay; Filtered" }, // 434
    { "Pin Drop", "Plucks", "Plucked; Filtered; Reverb; Bright" }, // 435
    { "Tension Wire", "Plucks", "Plucked; Fold; Delay; Distorted" }, // 436
    { "Copper Felt", "Keys", "Keys; FM; Chorus; Reverb" }, // 437
    { "Reed Relay", "Keys", "Keys; Phaser; Filtered; Sync" }, // 438
    { "High Water", "Pads", "Pad; Evolving; Chorus; Reverb" }, // 439
    { "Linen Field", "Pads", "Pad; Dark; Phaser; Delay" }, // 440
    { "Halo Drift", "Pads", "Pad; Evolving; Filtered; Reverb" }, // 441
    { "Cold Front", "Pads", "Pad; Atmospheric; Delay; Reverb" }, // 442
    { "Switch Matrix", "Sequences", "Sequence; Rhythmic; Filtered; Delay" }, // 443
    { "Skipping Stone", "Sequences", "Sequence; Pitch; Delay; Filtered" }, // 444
    { "Clock Divider", "Sequences", "Sequence; Odd Rhythm; Flanger; Delay" }, // 445
    { "Empty Platform", "Atmospheres & Textures", "Atmospheric; Evolving; Phaser; Reverb" }, // 446
    { "Pressure Vent", "FX", "Percussive; Noise; Filtered; Reverb" }, // 447
}};

} // namespace vorn
