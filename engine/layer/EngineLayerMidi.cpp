/*
 * Turns MIDI events into voice starts and releases along two paths chosen by currentVoiceMode. In
 * poly mode each key takes a voice of its own, and the voice's gate tells whether its key is down.
 * In the mono modes keys live in a stack of press stamps, and voice 0 follows the highest stamp,
 * whichever channel it is on. A pending mode change has to be applied before an event is handled,
 * because the two paths keep their held keys in different places.
 */
#include "engine/layer/EngineLayerMidi.h"

#include <JuceHeader.h>

#include "engine/dsp/DeclickLength.h"
#include "engine/layer/EngineLayer.h"
#include "engine/modulation/EnvelopeParameters.h"
#include "engine/layer/LayerOutputStage.h"
#include "engine/parameters/ParameterCode.h"
#include "engine/dsp/RandomSource.h"

#include <algorithm>
#include <limits>

namespace vorn
{

namespace
{
// Only these two modes are compared by value; a mode other than 0 takes the mono path.
constexpr int polyMode = 0;
constexpr int legatoMode = 2;

float target (const EngineLayer& layer, int index) noexcept
{
    return layer.targetValues[(size_t) index];
}

// Both random sources of a voice start from the seed of its note-on.
void seedVoice (Voice& voice, std::uint64_t voiceCounter, int channel, int note) noexcept
{
    voice.randomState = noteOnRandomState (voiceCounter, channel, note);
    // Both start equal, so the smoothed source begins settled on the held value.
    voice.randomHold = voice.randomSmooth = randomSourceValue (voice.randomState);
}

// A silent voice wins over stealing, and voices at or above the polyphony are not considered. With
// polyphony 4, all sounding and ages 9, 6, 7, 8, voice 1 is stolen.
int chooseVoice (const EngineLayer& layer) noexcept
{
    const int usable = std::clamp (layer.maxPolyphony, 1, EngineLayer::numVoices);
    for (int v = 0; v < usable; ++v)
        if (! layer.voices[(size_t) v].isActive())
            return v;

    // All usable voices sound: steal the oldest (the lower index on equal ages).
    int oldest = 0;
    for (int v = 1; v < usable; ++v)
        if (layer.voices[(size_t) v].age < layer.voices[(size_t) oldest].age)
            oldest = v;
    return oldest;
}

void startPolyNote (EngineLayer& layer, int note, float velocity, int channel) noexcept
{
    auto& voice = layer.voices[(size_t) chooseVoice (layer)];

    // Both are read before the reset, since the crossfade below needs the stolen voice's last
    // output.
    const bool wasActive = voice.isActive();
    const float stolenOutput = voice.lastOutput;
    voice.reset();

    if (wasActive)
    {
        voice.declickFrom = stolenOutput;
        voice.declickRemaining = declickLength (layer.subSampleRate());
    }

    voice.velocity = velocity;
    voice.note = note;
    voice.channel = channel;
    voice.gate = true;
    voice.pitch = (double) note;

    // Counted up before use, so a higher age means a later start; chooseVoice relies on this
    // order.
    layer.voiceCounter += 1;
    voice.age = layer.voiceCounter;

    voice.ampEnvelope.startFromZero();
    voice.modEnvelope.startFromZero();
    voice.envelope2.startFromZero();

    seedVoice (voice, layer.voiceCounter, channel, note);
}

bool isMono (const EngineLayer& layer) noexcept
{
    return layer.currentVoiceMode != polyMode;
}

void releaseKey (EngineLayer& layer, int note, int channel) noexcept
{
    const auto c = (size_t) (channel - 1);
    if (isMono (layer))
    {
        // With the pedal down the stamp outlives the held flag, so selectMonoNote can still choose
        // the key until setSustain drops it.
        layer.noteHeld[c][(size_t) note] = false;
        if (! layer.sustainHeld[c])
            layer.noteStamps[c][(size_t) note] = 0;
        selectMonoNote (layer);
        return;
    }

    for (auto& voice : layer.voices)
        if (voice.note == note && voice.channel == channel && voice.gate)
        {
            // The gate closes even while the pedal holds the voice: that is how setSustain later
            // finds the voices to release. Voices sharing this note and channel all respond to the
            // one key release.
            voice.gate = false;
            if (! layer.sustainHeld[c])
                releaseVoice (layer, voice);
        }
}

void setSustain (EngineLayer& layer, int channel, bool down) noexcept
{
    const auto c = (size_t) (channel - 1);
    layer.sustainHeld[c] = down;

    if (isMono (layer))
    {
        // Keys that were only kept by the pedal leave the note stack.
        if (! down)
            for (int n = 0; n < EngineLayer::numNotes; ++n)
                if (! layer.noteHeld[c][(size_t) n])
                    layer.noteStamps[c][(size_t) n] = 0;
        selectMonoNote (layer);
        return;
    }

    if (! down)
        for (auto& voice : layer.voices)
            if (voice.channel == channel && ! voice.gate)
                releaseVoice (layer, voice);
}

// Resets the channel's voices instead of releasing them, so no release tail follows. The pedal and
// the other controllers keep their state.
void allSoundOff (EngineLayer& layer, int channel) noexcept
{
    const auto c = (size_t) (channel - 1);
    layer.noteStamps[c] = {};
    layer.noteHeld[c] = {};
    for (auto& voice : layer.voices)
        if (voice.channel == channel)
            voice.reset();
}

void allNotesOff (EngineLayer& layer, int channel) noexcept
{
    const auto c = (size_t) (channel - 1);
    if (isMono (layer))
    {
        layer.noteStamps[c] = {};
        layer.noteHeld[c] = {};
        // With this channel's keys gone, voice 0 moves to the newest key of another channel or, if
        // there is none, is released.
        selectMonoNote (layer);
        return;
    }

    // Released even with the pedal down.
    for (auto& voice : layer.voices)
        if (voice.channel == channel)
        {
            voice.gate = false;
            releaseVoice (layer, voice);
        }
}
} // namespace

int voiceModeFromValue (float value) noexcept
{
    // Truncation means 1.9 still selects mode 1; the assertion holds the NaN case to poly at
    // compile time.
    static_assert (truncatedCode (std::numeric_limits<float>::quiet_NaN()) == polyMode);
    return truncatedCode (value);
}

void configure (EngineLayer& layer, int maxPolyphony, int pitchBendRange) noexcept
{
    const int poly = (maxPolyphony == 1 || maxPolyphony == 2 || maxPolyphony == 4) ? maxPolyphony : 8;
    const int bend = std::clamp (pitchBendRange, 1, 24);

    if (poly < layer.maxPolyphony && voiceModeFromValue (target (layer, param::voiceMode)) == polyMode)
    {
        // The declick starts before the voices are cut, so that the crossfade covers the drop.
        startLayerDeclick (layer);
        for (int v = poly; v < EngineLayer::numVoices; ++v)
            layer.voices[(size_t) v].reset();
    }
    layer.maxPolyphony = poly;

    if (bend != layer.pitchBendRange)
    {
        layer.pitchBendRange = bend;
        // bendAmount keeps the wheel position without the range, so no new wheel message is
        // needed: at 0.5, going from range 2 to 12 moves the bend from 1 to 6 semitones.
        for (int c = 0; c < EngineLayer::numChannels; ++c)
            layer.bendSemitones[(size_t) c] = (float) bend * layer.bendAmount[(size_t) c];
    }
}

void applyVoiceModeChange (EngineLayer& layer) noexcept
{
    const int mode = voiceModeFromValue (target (layer, param::voiceMode));
    if (mode == layer.currentVoiceMode)
        return;

    startLayerDeclick (layer);
    for (auto& voice : layer.voices)
        voice.reset();
    // Without this, a key held across the change could be picked up by selectMonoNote with no new
    // press.
    layer.noteStamps = {};
    layer.noteHeld = {};
    layer.currentVoiceMode = mode;
}

void handleMidiEvent (EngineLayer& layer, const juce::MidiMessage& message) noexcept
{
    // Comes before the channel check, so even a message without a channel brings the mode up to
    // date.
    applyVoiceModeChange (layer);

    const int channel = message.getChannel();
    if (channel < 1 || channel > EngineLayer::numChannels)
        return;
    const auto c = (size_t) (channel - 1);

    // A note-on with velocity 0 is refused here and accepted as a note-off by the next branch.
    if (message.isNoteOn (false))
    {
        noteOn (layer, message.getNoteNumber(), (float) message.getVelocity() / 127.0f, channel);
    }
    else if (message.isNoteOff (true))
    {
        releaseKey (layer, message.getNoteNumber(), channel);
    }
    else if (message.isPitchWheel())
    {
        // The 14-bit wheel rests at 8192: 0 gives -1, 12288 gives 0.5 and 16383 just under 1.
        layer.bendAmount[c] = (float) (message.getPitchWheelValue() - 8192) * (1.0f / 8192.0f);
        layer.bendSemitones[c] = (float) layer.pitchBendRange * layer.bendAmount[c];
    }
    else if (message.isChannelPressure())
    {
        layer.channelPressure[c] = (float) message.getChannelPressureValue() / 127.0f;
    }
    else if (message.isController())
    {
        const int value = message.getControllerValue();
        switch (message.getControllerNumber())
        {
            case 1:   layer.modWheel[c] = (float) value / 127.0f; break;
            case 64:  setSustain (layer, channel, value >= 64); break;
            case 120: allSoundOff (layer, channel); break;
            case 123: allNotesOff (layer, channel); break;
            default:  break; // other controllers reach parameters only through MIDI learn
        }
    }
}

void noteOn (EngineLayer& layer, int note, float velocity, int channel) noexcept
{
    // Needed for direct calls; coming from handleMidiEvent, the mode already matches and nothing
    // happens.
    applyVoiceModeChange (layer);

    if (note < 0 || note >= EngineLayer::numNotes || channel < 1 || channel > EngineLayer::numChannels)
        return;

    if (! isMono (layer))
    {
        startPolyNote (layer, note, velocity, channel);
        return;
    }

    const auto c = (size_t) (channel - 1);
    // Raised first, so a real stamp is at least 1 and 0 can mean "not on the stack". Pressing a
    // held key again gives it a newer stamp and moves it to the top.
    layer.noteCounter += 1;
    layer.noteStamps[c][(size_t) note] = layer.noteCounter;
    layer.noteHeld[c][(size_t) note] = true;
    layer.noteVelocities[c][(size_t) note] = velocity;
    startMonoNote (layer, note, velocity, channel);
}

void startMonoNote (EngineLayer& layer, int note, float velocity, int channel) noexcept
{
    auto& voice = layer.voices[0];
    // Read before the gate is set below; the legato test needs to know whether a key was already
    // down.
    const bool wasGated = voice.gate;

    if (voice.isActive())
    {
        // A sounding voice glides from wherever its pitch is now, also in the middle of a glide.
        const float glide = target (layer, param::glide);
        if (glide > 0.0f)
        {
            // Glide is in seconds: 0.1 at 48000 Hz gives 19200 sub-samples, so from note 60 to 72
            // the pitch moves 0.000625 semitones per step. The minimum of 1 keeps a very short
            // glide from dividing by zero.
            const int steps = std::max (1, (int) ((double) glide * layer.subSampleRate()));
            voice.glideStep = ((double) note - voice.pitch) / (double) steps;
            voice.glideRemaining = steps;
        }
        else
        {
            voice.pitch = (double) note;
            voice.glideRemaining = 0;
        }
    }
    else
    {
        voice.reset();
        // Only a fresh start draws a new seed; a voice that is still sounding keeps its random
        // values.
        layer.voiceCounter += 1;
        seedVoice (voice, layer.voiceCounter, channel, note);
        voice.pitch = (double) note;
        voice.glideRemaining = 0;
    }

    voice.velocity = velocity;
    voice.note = note;
    voice.channel = channel;
    voice.gate = true;

    // In the mono modes selectMonoNote closes the gate only when the stack is empty, so a note
    // during the release tail is not legato, while falling back to an older held key is.
    const bool legato = voiceModeFromValue (target (layer, param::voiceMode)) == legatoMode && wasGated;

    if (! (legato && target (layer, param::envRetrigger) <= 0.5f))
    {
        voice.ampEnvelope.restartAttack (false);
        voice.modEnvelope.restartAttack (target (layer, param::env1Loop) > 0.5f);
        voice.envelope2.restartAttack (target (layer, param::env2Loop) > 0.5f);
    }

    if (! (legato && target (layer, param::lfoRetrigger) <= 0.5f))
    {
        voice.lfoPhases = {};
        voice.lfoRateOffsets = {};
        voice.sequencerPosition = 0.0;
        voice.sequencerStarted = false;
        voice.lastStepCounter = std::numeric_limits<std::int64_t>::min();
    }
}

// Scans all channels for the highest stamp. If 60 is pressed, then 64, and 64 is released, 60 has
// the highest stamp left and sounds again with its stored velocity.
void selectMonoNote (EngineLayer& layer) noexcept
{
    std::uint64_t newest = 0;
    int foundNote = -1;
    int foundChannel = 0;
    for (int c = 0; c < EngineLayer::numChannels; ++c)
        for (int n = 0; n < EngineLayer::numNotes; ++n)
            if (layer.noteStamps[(size_t) c][(size_t) n] > newest)
            {
                newest = layer.noteStamps[(size_t) c][(size_t) n];
                foundNote = n;
                foundChannel = c + 1;
            }

    auto& voice = layer.voices[0];
    if (foundNote < 0)
    {
        // The gate check keeps a voice already in its release from being released again.
        if (voice.gate)
        {
            voice.gate = false;
            releaseVoice (layer, voice);
        }
        return;
    }

    // Letting go of a key that is not the sounding one changes nothing here, so the voice plays on
    // without a restart.
    if (voice.note != foundNote || voice.channel != foundChannel)
        startMonoNote (layer, foundNote, layer.noteVelocities[(size_t) foundChannel - 1][(size_t) foundNote], foundChannel);
}

// Leaves the gate alone: callers have closed it already or pick voices whose gate is closed.
void releaseVoice (EngineLayer& layer, Voice& voice) noexcept
{
    const float* values = layer.currentValues.data();
    const double rate = layer.subSampleRate();
    releaseEnvelope (voice.ampEnvelope, ampEnvelopeParameters, values, rate);
    releaseEnvelope (voice.modEnvelope, modEnvelopeParameters, values, rate);
    releaseEnvelope (voice.envelope2, envelope2Parameters, values, rate);
}

} // namespace vorn
