/*
 * Picks the help text for a parameter index by trying checks in a fixed order and returning the
 * first hit. The filter block comes first, then effects with their own wording, then a generic
 * sentence for the rest of the effects range, and after these the oscillator fields, route depths,
 * index ranges and single indices. Where a lookup can miss, it returns nullptr and the next check
 * is tried. No state is kept, so the order of the checks decides the answer.
 */
#include "ui/ParameterText.h"

#include "engine/parameters/ParameterPredicates.h"
#include "engine/parameters/ParameterTable.h"

namespace
{
// The caller passes a remainder by 7, so field is 0-6 and default stands for field 6 alone. The
// result is therefore never null, and the caller returns it without a test.
const char* filterHelp (int field)
{
    switch (field)
    {
        case 0: return "Enable this per-voice filter. Bypass fades smoothly and leaves its settings intact.";
        case 1: return "12/24 dB low/high pass, band-pass or notch. Mode changes crossfade.";
        case 2: return "Cutoff in Hz, smoothed for automation and modulation. Key tracking follows each note.";
        case 3: return "Emphasizes the cutoff region with bounded resonance and output compensation.";
        case 4: return "Compensated input saturation at the synth's oversampled rate.";
        case 5: return "Linear dry/filtered blend. Zero preserves the unfiltered voice.";
        default: return "Zero fixes cutoff; 100% follows note pitch relative to middle C (MIDI 60).";
    }
}

// Holds the effect parameters with wording of their own. A miss returns nullptr and lets the
// caller build the generic sentence: 305 is answered here, 307 is not.
const char* effectHelp (int index)
{
    switch (index)
    {
        case 302: return "Serial: Filter 1 into Filter 2. Parallel: equal average of two branches. Bypassed branches pass dry signal.";
        case 305: return "Drive into the antialiased shaper; gain compensation moderates loudness changes.";
        case 306: return "Low-pass tone after distortion. Lower values soften the harmonics.";
        case 310: return "Free modulation rate in Hz; the clock menu overrides this value when synchronized.";
        case 318: return "Free delay time in seconds. Clock selections override this; synchronized time is capped at eight seconds.";
        case 319: return "Amount returned through the delay's low/high cuts. Limited to 85% for stable echoes.";
        case 325: return "Scales the reverb's delay network independently of decay time.";
        case 326: return "Approximate low-frequency T60 in seconds; damping shortens high-frequency decay.";
        case 329: return "Stereo width of the wet reverb. Zero gives a mono wet tail.";
        default: return nullptr;
    }
}

// One text serves the same control on several oscillators. The numbering must stay in step with
// formatParameterValue, which takes field 3 as sync and field 6 as pitch.
const char* oscillatorHelp (int field)
{
    switch (field)
    {
        case 0: return "Moves through the wavetable's frames. Lower values select earlier shapes; higher values select later ones. A single-frame table stays the same.";
        case 1: return "Bends the waveform's phase. Move away from zero in either direction for a different tone; zero removes the bend.";
        case 2: return "Shifts the balance of the waveform's two halves. Move away from zero for a more asymmetric tone.";
        case 3: return "Repeats the waveform within each cycle for a brighter, sync-like tone. Higher values add more repetitions; 1x removes sync.";
        case 4: return "Folds the waveform back on itself. Turn up for a brighter, more complex sound; zero removes folding.";
        case 5: return "Distorts the waveform's phase. Positive and negative values reshape the tone differently; zero removes this distortion.";
        case 6: return "Tunes this oscillator in semitones. Turn up for a higher pitch or down for a lower pitch; zero follows the played note.";
        case 7: return "Sets this oscillator's level in the mix. Turn up to hear more of it; zero removes its direct sound from the mix.";
        default: return nullptr;
    }
}

// Stages count from 0 as attack, decay, sustain, release. Since default answers for release, a
// wrong offset in a caller shows up as a wrong text, not as a missing one.
const char* envelopeStageHelp (int stage)
{
    switch (stage)
    {
        case 0: return "Time to rise to the peak after a note starts. Turn up for a slower rise.";
        case 1: return "Time to fall from the peak to the sustain level. Turn up for a slower fall.";
        case 2: return "Level held while the note is held, before release. Turn up for a higher held level.";
        default: return "Time to fade to zero after the note is released. Turn up for a longer tail.";
    }
}

// Consulted last, so a case added here for an index that an earlier check already claims would
// have no effect. Indices grouped on one return share its wording: an edit for 30 also changes 44
// and 45.
const char* singleParameterHelp (int index)
{
    switch (index)
    {
        case 17: return "Uses the source oscillator to move the destination's phase, following Route. Turn up for stronger, often metallic harmonics.";
        case 18: return "Uses the source oscillator to change the destination's frequency, following Route. Turn up for stronger, more complex tones.";
        case 19: return "Blends in ring modulation between A and B. Turn up for more of their multiplied, often bell-like tone.";
        case 20: return "Adds a low sine-wave layer. Turn up for more bass weight.";
        case 21: return "Adds white noise. Turn up for more hiss and texture.";
        case 30: case 44: case 45:
            return "Sets LFO speed in Free Hz mode. Turn up for faster movement. When tempo sync is selected, Clock sets the speed instead.";
        case 43: return "Sets the final output level in decibels. Turn up for louder output or down for more headroom.";
        case 49: case 50:
            return "Moves all destinations assigned to this macro in the modulation matrix. Turn up to increase its value; each connection sets the direction and strength.";
        case 76: return "Sets how long pitch takes to slide between notes in mono modes. Turn up for slower slides.";
        case 91: return "Smooths transitions between sequencer values. Turn up for softer glides or down for sharper steps.";
        case 95: return "Spreads the unison copies apart in pitch. Turn up for thicker beating; zero keeps them in tune. Requires more than one unison voice.";
        case 96: return "Spreads the unison copies across the stereo field. Turn up for a wider sound; zero centres them. Requires more than one unison voice.";
        case 147: case 149:
            return "Uses the selected extra oscillator to modulate this oscillator's phase. Turn up for stronger harmonics; choose an enabled source to hear it.";
        case 148: case 150:
            return "Uses the selected extra oscillator to modulate this oscillator's frequency. Turn up for a more complex tone; choose an enabled source to hear it.";
        case 176: return "Offsets alternating sequencer steps. Turn up for a more swung rhythm; zero keeps even timing.";
        case 283: case 286: return "Sets where the modulation envelope loop begins. Turn up to start later in the envelope.";
        case 284: case 287: return "Sets where the modulation envelope loop ends. Turn up to include more of the envelope before repeating.";
        default: return nullptr;
    }
}
} // namespace

juce::String getParameterHelpText (int index)
{
    // Two blocks of seven fields each: 290 gives field 2, and 297 gives (297 - 288) % 7 = 2 as
    // well, so both cutoffs share one text.
    if (index >= 288 && index <= 301)
        return filterHelp ((index - 288) % 7);

    // Must precede the generic range below, which would otherwise claim indices such as 305. 302
    // is answered here too, although that range begins at 303.
    if (const auto* text = effectHelp (index))
        return text;

    // The range test also keeps the index non-negative before the cast. The name comes from the
    // table, so renaming a parameter there changes its help as well.
    if (index >= 303 && index <= 330)
        return juce::String (vorn::parameterTable[(size_t) index].name)
               + ". Delay/reverb bypass retains tails. Right-click for MIDI Learn and modulation-route edits.";

    // Every index that gets this far is passed on, so oscillatorFieldIndex must not give 0-7 for a
    // parameter outside the oscillators, or that parameter would get an oscillator's text.
    if (const auto* text = oscillatorHelp (vorn::oscillatorFieldIndex (index)))
        return text;

    if (isRouteDepthParameter (index))
        return "Sets how strongly this connection moves its destination. Zero has no effect; negative values reverse the movement.";

    // The prefix has to be a juce::String, as + cannot join two const char pointers. Index 24
    // gives stage 2, the sustain level.
    if (index >= 22 && index <= 25)
        return juce::String ("Shapes the sound's volume. ") + envelopeStageHelp ((index - 22) % 4);
    // Counting from 22 still works here because 26 lies exactly four further on: (28 - 22) % 4 =
    // 2, sustain again.
    if (index >= 26 && index <= 29)
        return juce::String ("Shapes modulation sent through assigned connections. ") + envelopeStageHelp ((index - 22) % 4);
    // Counted from 85 instead: 85 - 22 = 63 leaves remainder 3, which would give the first stage
    // the release text.
    if (index >= 85 && index <= 88)
        return juce::String ("Shapes modulation sent through assigned connections. ") + envelopeStageHelp (index - 85);

    if (index >= 82 && index <= 84)
        return "Sets where the LFO starts in its cycle when restarted. Turn up to begin later in the shape.";
    // Two runs of 32 indices meet at 208 and 209, so a bound moved by one would give a step's
    // chance the text of a gate.
    if (index >= 177 && index <= 208)
        return "Sets how much of this step stays active. Turn up for a longer gate.";
    if (index >= 209 && index <= 240)
        return "Sets the chance that this step plays. Turn up for more frequent playback; 1 always plays.";
    if (index >= 273 && index <= 281)
        return "Bends this envelope segment's curve. Zero is linear; positive and negative values change how the movement is distributed over time.";

    if (const auto* text = singleParameterHelp (index))
        return text;

    // Reached when every check has missed; the caller gets an empty string, not a null pointer.
    return {};
}
