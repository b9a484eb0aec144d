#pragma once

namespace juce { class MidiMessage; }

namespace vorn
{

struct EngineLayer;
struct Voice;

// The engine layer's settings, MIDI handling and voice allocation. Audio thread; no allocation, no
// locks. Every setting read here comes from the layer's block targets (targetValues), except the
// release times, which come from the smoothed values (currentValues).

/** Per-block settings: a polyphony other than 1, 2 or 4 gives 8; the bend range is clamped to 1-24.
    Lowering the polyphony in poly mode silences the voices above it at once behind the layer's 3 ms
    crossfade; in the mono modes nothing is silenced. A new bend range rescales every channel's bend. */
void configure (EngineLayer& layer, int maxPolyphony, int pitchBendRange) noexcept;

/** Follows a change of the voice mode target: the layer crossfades, every voice stops and the held
    keys are forgotten (their velocities are kept). Nothing when the mode is unchanged. */
void applyVoiceModeChange (EngineLayer& layer) noexcept;

/** One MIDI message: notes, pitch bend, mod wheel (controller 1), channel pressure, sustain
    (controller 64), all sound off (120) and all notes off (123). Messages without a channel 1-16
    and all other controllers are ignored. */
void handleMidiEvent (EngineLayer& layer, const juce::MidiMessage& message) noexcept;

/** A key press with velocity 0-1 on channel 1-16. Poly: the first free voice below the polyphony,
    else the oldest of them is stolen behind a 3 ms voice crossfade. Mono: the key goes on the note
    stack and voice 0 plays it. */
void noteOn (EngineLayer& layer, int note, float velocity, int channel) noexcept;

/** Mono modes: voice 0 plays note. A sounding voice glides from its present pitch (when `glide` is
    above 0) and, in legato with a key still down, keeps its envelopes and modulation unless the
    retrigger switches say otherwise; a silent voice starts afresh. */
void startMonoNote (EngineLayer& layer, int note, float velocity, int channel) noexcept;

/** Mono modes: voice 0 follows the most recently pressed key that is still held or sustained, on any
    channel; with none left it is released. */
void selectMonoNote (EngineLayer& layer) noexcept;

/** The voice's three envelopes enter their release with the layer's smoothed release times. */
void releaseVoice (EngineLayer& layer, Voice& voice) noexcept;

/** The voice mode that a target value selects: 0 poly, 1 mono retrigger, 2 mono legato (truncated;
    a value that is not finite counts as poly). */
int voiceModeFromValue (float value) noexcept;

} // namespace vorn
