#pragma once

namespace vorn
{

/** What the words of a factory name promise of its sound, each 0-1: a material word ("Glass",
    "Basalt", "Rust") gives brightness, grit and metal; an object word ("Needle", "Spiral", "Shell")
    gives motion, hollowness and sharpness. A word the tables do not know gives the middle, 0.5. The
    family recipes turn these into oscillator, modulation and envelope values, so that two sounds of
    one family differ as their names do. */
struct SoundWords
{
    float bright = 0.5f, grit = 0.5f, metal = 0.5f;
    float motion = 0.5f, hollow = 0.5f, sharp = 0.5f;
};

/** The words of a name of the form "PREFIX - Material Object" (or just "Material Object"). */
SoundWords soundWordsOf (const char* name);

} // namespace vorn
