/*
 * Turns a factory sound's name into six numbers that the family recipes use to shape the sound.
 * The name is cut into words after its family prefix; the first word is looked up in a material
 * table and the second in an object table, and each match fills its own three fields of one
 * SoundWords result. The two lookups are independent, so either can miss without disturbing the
 * other. The tables are constant and nothing is kept between calls, so the same name gives the
 * same values each time.
 */
#include "library/FactorySoundWords.h"

#include <array>
#include <cstring>
#include <string>

namespace vorn
{

namespace
{
// One row of the first-word table. Matching is by exact, case-sensitive text, so a renamed sound
// needs its new word here or its material half falls back to the middle.
struct MaterialWord
{
    // Must not be null. The array's declared size has to equal its number of rows, because a spare
    // row would hold a null pointer that the comparison in soundWordsOf reads as text.
    const char* word;
    // These values also drive thresholds in the recipes, so a small edit can switch a wavetable
    // bank. In the metal family a metal value above 0.6 picks bank 11: Bronze at 0.7 gets it,
    // while Brass at 0.55 gets bank 3.
    float bright, grit, metal;
};

// Dark stones and soft materials sit low on brightness, glass, crystal and neon high; rust, lava and
// sulfur are gritty; the metals carry inharmonic, ringing partials.
constexpr std::array<MaterialWord, 73> materials {{
    { "Amber", 0.35f, 0.2f, 0.1f }, { "Basalt", 0.15f, 0.45f, 0.1f }, { "Bent", 0.5f, 0.35f, 0.2f },
    { "Brass", 0.6f, 0.35f, 0.55f }, { "Breathing", 0.4f, 0.15f, 0.1f }, { "Broken", 0.5f, 0.7f, 0.4f },
    { "Bronze", 0.5f, 0.2f, 0.7f }, { "Brush", 0.6f, 0.4f, 0.1f }, { "Ceramic", 0.7f, 0.3f, 0.45f },
    { "Cinder", 0.35f, 0.6f, 0.15f }, { "Clockwork", 0.55f, 0.2f, 0.6f }, { "Cobalt", 0.55f, 0.15f, 0.35f },
    { "Copper", 0.45f, 0.25f, 0.55f }, { "Cork", 0.3f, 0.15f, 0.05f }, { "Cross", 0.5f, 0.3f, 0.25f },
    { "Crystal", 0.9f, 0.05f, 0.45f }, { "Dial", 0.6f, 0.1f, 0.3f }, { "Distant", 0.3f, 0.05f, 0.15f },
    { "Elastic", 0.45f, 0.2f, 0.1f }, { "Ember", 0.4f, 0.55f, 0.1f }, { "Fault", 0.3f, 0.6f, 0.2f },
    { "Ferro", 0.4f, 0.6f, 0.75f }, { "Five", 0.5f, 0.2f, 0.2f }, { "Flint", 0.7f, 0.6f, 0.2f },
    { "Foil", 0.75f, 0.35f, 0.55f }, { "Folding", 0.5f, 0.45f, 0.2f }, { "Frost", 0.8f, 0.1f, 0.3f },
    { "Glass", 0.85f, 0.05f, 0.5f }, { "Graphite", 0.25f, 0.4f, 0.15f }, { "Hollow", 0.4f, 0.1f, 0.2f },
    { "Indigo", 0.3f, 0.1f, 0.2f }, { "Ivory", 0.5f, 0.05f, 0.1f }, { "Jade", 0.45f, 0.1f, 0.2f },
    { "Lava", 0.2f, 0.75f, 0.1f }, { "Linen", 0.35f, 0.1f, 0.05f }, { "Mercury", 0.6f, 0.2f, 0.6f },
    { "Mica", 0.75f, 0.15f, 0.3f }, { "Narrow", 0.6f, 0.2f, 0.2f }, { "Neon", 0.8f, 0.35f, 0.2f },
    { "Nickel", 0.6f, 0.25f, 0.8f }, { "Obsidian", 0.2f, 0.3f, 0.4f }, { "Onyx", 0.15f, 0.25f, 0.2f },
    { "Opal", 0.6f, 0.05f, 0.3f }, { "Organ", 0.45f, 0.05f, 0.1f }, { "Paper", 0.55f, 0.45f, 0.05f },
    { "Pearl", 0.55f, 0.05f, 0.2f }, { "Porcelain", 0.75f, 0.05f, 0.4f }, { "Prism", 0.7f, 0.1f, 0.35f },
    { "Pulse", 0.5f, 0.3f, 0.2f }, { "Quartz", 0.7f, 0.1f, 0.4f }, { "Reed", 0.45f, 0.25f, 0.1f },
    { "Rubber", 0.3f, 0.3f, 0.05f }, { "Rust", 0.35f, 0.8f, 0.5f }, { "Saffron", 0.55f, 0.2f, 0.1f },
    { "Saw", 0.7f, 0.5f, 0.2f }, { "Serrated", 0.65f, 0.75f, 0.3f }, { "Silk", 0.5f, 0.05f, 0.1f },
    { "Slate", 0.3f, 0.3f, 0.15f }, { "Solar", 0.7f, 0.15f, 0.2f }, { "Spectral", 0.7f, 0.2f, 0.45f },
    { "Split", 0.5f, 0.4f, 0.3f }, { "Staircase", 0.5f, 0.2f, 0.3f }, { "Steel", 0.65f, 0.4f, 0.9f },
    { "Sulfur", 0.6f, 0.65f, 0.2f }, { "Throat", 0.35f, 0.5f, 0.1f }, { "Tidal", 0.4f, 0.2f, 0.2f },
    { "Tide", 0.4f, 0.15f, 0.15f }, { "Tin", 0.75f, 0.3f, 0.65f }, { "Tuning", 0.6f, 0.0f, 0.5f },
    { "Umber", 0.2f, 0.3f, 0.05f }, { "Weather", 0.45f, 0.3f, 0.1f }, { "Wire", 0.7f, 0.3f, 0.6f },
    { "Zinc", 0.7f, 0.3f, 0.7f },
}};

// One row of the second-word table. Words such as "Reed" and "Wire" stand in both tables with
// unrelated values, so the position in the name decides which row applies.
struct ObjectWord
{
    const char* word;
    // High sharp values shorten strikes: the knock decay is 0.12 + 0.25 * (1 - sharp), so Anvil at
    // 0.9 gives 0.145 and Horizon at 0.1 gives 0.345.
    float motion, hollow, sharp;
};

// Spirals, loops and hives move; shells, combs and valves are hollow; needles, nails and picks are sharp.
constexpr std::array<ObjectWord, 78> objects {{
    { "Alloy", 0.4f, 0.3f, 0.5f }, { "Anchor", 0.1f, 0.4f, 0.3f }, { "Anvil", 0.2f, 0.3f, 0.9f },
    { "Arc", 0.5f, 0.3f, 0.5f }, { "Aurora", 0.7f, 0.3f, 0.1f }, { "Bamboo", 0.3f, 0.8f, 0.7f },
    { "Bloom", 0.6f, 0.2f, 0.2f }, { "Bow", 0.4f, 0.3f, 0.3f }, { "Chew", 0.7f, 0.5f, 0.4f },
    { "Chime", 0.3f, 0.4f, 0.7f }, { "Circuit", 0.7f, 0.3f, 0.6f }, { "Coil", 0.6f, 0.4f, 0.4f },
    { "Column", 0.2f, 0.5f, 0.3f }, { "Comb", 0.4f, 0.8f, 0.5f }, { "Current", 0.8f, 0.3f, 0.3f },
    { "Dew", 0.3f, 0.3f, 0.6f }, { "Dominoes", 0.6f, 0.4f, 0.7f }, { "Engine", 0.6f, 0.2f, 0.5f },
    { "Escalator", 0.6f, 0.3f, 0.4f }, { "Excavator", 0.5f, 0.4f, 0.6f }, { "Filament", 0.3f, 0.1f, 0.4f },
    { "Flare", 0.6f, 0.2f, 0.6f }, { "Flute", 0.4f, 0.7f, 0.3f }, { "Footsteps", 0.5f, 0.6f, 0.6f },
    { "Fork", 0.1f, 0.3f, 0.6f }, { "Foundation", 0.1f, 0.3f, 0.3f }, { "Foundry", 0.4f, 0.3f, 0.6f },
    { "Front", 0.6f, 0.3f, 0.3f }, { "Furnace", 0.4f, 0.3f, 0.3f }, { "Garden", 0.6f, 0.3f, 0.3f },
    { "Gauze", 0.5f, 0.3f, 0.1f }, { "Halo", 0.4f, 0.4f, 0.2f }, { "Hammer", 0.3f, 0.3f, 0.9f },
    { "Hinge", 0.4f, 0.5f, 0.6f }, { "Hive", 0.9f, 0.5f, 0.4f }, { "Horizon", 0.3f, 0.3f, 0.1f },
    { "Knuckle", 0.3f, 0.4f, 0.8f }, { "Lantern", 0.3f, 0.6f, 0.5f }, { "Lattice", 0.5f, 0.7f, 0.4f },
    { "Lens", 0.3f, 0.5f, 0.3f }, { "Line", 0.5f, 0.3f, 0.5f }, { "Loop", 0.8f, 0.4f, 0.4f },
    { "Machine", 0.7f, 0.3f, 0.6f }, { "Mirrors", 0.6f, 0.5f, 0.4f }, { "Mosaic", 0.6f, 0.4f, 0.6f },
    { "Nail", 0.2f, 0.2f, 0.9f }, { "Nebula", 0.6f, 0.3f, 0.1f }, { "Needle", 0.2f, 0.05f, 0.9f },
    { "Orbit", 0.7f, 0.3f, 0.3f }, { "Pearl", 0.3f, 0.3f, 0.4f }, { "Petal", 0.3f, 0.3f, 0.5f },
    { "Pick", 0.2f, 0.2f, 0.9f }, { "Pollen", 0.7f, 0.3f, 0.5f }, { "Pool", 0.5f, 0.5f, 0.2f },
    { "Porcelain", 0.2f, 0.4f, 0.6f }, { "Prism", 0.5f, 0.4f, 0.5f }, { "Pulse", 0.7f, 0.6f, 0.6f },
    { "Rail", 0.3f, 0.3f, 0.5f }, { "Razor", 0.4f, 0.1f, 0.8f }, { "Reed", 0.4f, 0.6f, 0.4f },
    { "Ribbon", 0.6f, 0.3f, 0.3f }, { "Rubber", 0.5f, 0.4f, 0.3f }, { "Shard", 0.3f, 0.2f, 0.8f },
    { "Shards", 0.5f, 0.2f, 0.8f }, { "Shell", 0.3f, 0.8f, 0.5f }, { "Spiral", 0.8f, 0.4f, 0.4f },
    { "Spring", 0.7f, 0.3f, 0.6f }, { "Static", 0.8f, 0.2f, 0.5f }, { "Stones", 0.4f, 0.3f, 0.6f },
    { "Stroke", 0.4f, 0.3f, 0.5f }, { "Switchyard", 0.7f, 0.3f, 0.6f }, { "Thread", 0.3f, 0.2f, 0.4f },
    { "Tone", 0.2f, 0.3f, 0.4f }, { "Transit", 0.6f, 0.4f, 0.4f }, { "Valve", 0.4f, 0.6f, 0.5f },
    { "Vorn", 0.5f, 0.3f, 0.5f }, { "Wire", 0.4f, 0.1f, 0.7f }, { "Teeth", 0.6f, 0.3f, 0.8f },
}};

// Returns the word at a zero-based index, or an empty string when the name has too few words. The
// name must not be null.
std::string wordAfterPrefix (const char* name, int index)
{
    std::string text = name;
    // Skips the three characters of the first separator: in "ODD - Glass Reed" it is found at 3,
    // so the text continues from 6 as "Glass Reed".
    if (const auto dash = text.find (" - "); dash != std::string::npos)
        text = text.substr (dash + 3);
    std::size_t start = 0;
    for (int i = 0; i < index; ++i)
    {
        start = text.find (' ', start);
        // Without this exit the increment below would wrap npos round to 0, and a one-word name
        // would return its material again as its object.
        if (start == std::string::npos)
            return {};
        ++start;
    }
    // For the last word find gives npos; the length is then huge and substr cuts it at the end of
    // the text.
    return text.substr (start, text.find (' ', start) - start);
}
} // namespace

SoundWords soundWordsOf (const char* name)
{
    SoundWords w;
    const auto material = wordAfterPrefix (name, 0);
    const auto object = wordAfterPrefix (name, 1);
    // The scan does not stop at a match, so row order is free while words are unique; with a
    // duplicate the later row would win.
    for (const auto& m : materials)
        if (material == m.word)
        {
            w.bright = m.bright;
            w.grit = m.grit;
            w.metal = m.metal;
        }
    for (const auto& o : objects)
        if (object == o.word)
        {
            w.motion = o.motion;
            w.hollow = o.hollow;
            w.sharp = o.sharp;
        }
    return w;
}

} // namespace vorn
