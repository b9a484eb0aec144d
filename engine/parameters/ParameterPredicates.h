#pragma once

namespace vorn
{

/** True for parameters that only take whole-number codes (switches, modes, clocks, route codes, ...).
    False for every index outside the table. */
bool isSteppedParameter (int parameterIndex) noexcept;

/** True for the enable switches of oscillators C-F. */
bool isExtraOscEnabledParameter (int parameterIndex) noexcept;

/** The oscillator field of an oscillator parameter: 0-7 for A and B (scan, bend, asymmetry, hard sync,
    wavefold, phase distortion, semitones, level), 0-8 for C-F (the same, then enabled); -1 otherwise. */
int oscillatorFieldIndex (int parameterIndex) noexcept;

/** True for the twelve route source parameters src1-src12. */
bool isRouteSourceParameter (int parameterIndex) noexcept;

} // namespace vorn
