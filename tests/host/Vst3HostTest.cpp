// Loads the built Tindrel.vst3 through JUCE's own VST3 hosting and checks what a host sees.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "tests/host/HostedPlugin.h"

#include "engine/parameters/ParameterTable.h"
#include "tests/engine/SoundTestSupport.h"

#include <cmath>
#include <utility>
#include <vector>

namespace
{
using tindrel::test::HostedPlugin;
using juce::MidiMessage;

// Must equal the rate HostedPlugin::get() prepares the instance with, or the measured pitches
// scale wrongly.
constexpr double hostRate = 48000.0;
// Also the largest block the instance was prepared for; renderHosted never passes a longer one.
constexpr int hostBlock = 512;

// Renders numSamples of the hosted instance in blocks of 512; events (message, sample position) go
// into the first block. Returns the left channel (and the right one into right when given); every
// sample of both channels must be finite.
std::vector<float> renderHosted (int numSamples, const std::vector<std::pair<MidiMessage, int>>& events = {},
                                 std::vector<float>* right = nullptr)
{
    auto& plugin = *HostedPlugin::get().instance;
    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, hostBlock);
    bool first = true;
    while ((int) out.size() < numSamples)
    {
        // The last block may be short: 24000 samples are 46 blocks of 512 and one of 448.
        const int n = std::min (hostBlock, numSamples - (int) out.size());
        buffer.setSize (2, n, false, false, true);
        buffer.clear();
        juce::MidiBuffer midi;
        // Event positions have to lie inside the first block, so below 512 for the renders here.
        if (first)
            for (const auto& [message, position] : events)
                midi.addEvent (message, position);
        first = false;
        plugin.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int j = 0; j < n; ++j)
                if (! std::isfinite (buffer.getSample (c, j)))
                {
                    // One failure ends the render, so the result is shorter than asked for and
                    // excludes the bad block.
                    ADD_FAILURE() << "sample " << j << " of channel " << c << " is not finite";
                    return out;
                }
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
        if (right != nullptr)
            right->insert (right->end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + n);
    }
    return out;
}

// Leaves the shared instance silent, unbent and with nothing held on any channel.
void silenceHosted()
{
    // The tests share one instance, so a note or bend left by one would colour the next. 8192 is
    // the wheel's centre, and the four blocks rendered after the events last about 43 ms.
    std::vector<std::pair<MidiMessage, int>> events;
    for (int channel = 1; channel <= 16; ++channel)
    {
        events.push_back ({ MidiMessage::allSoundOff (channel), 0 });
        events.push_back ({ MidiMessage::pitchWheel (channel, 8192), 0 });
    }
    renderHosted (hostBlock * 4, events);
}

// Largest magnitude from index from onwards, which lets callers skip the attack. It is 0 when
// nothing lies past from, so a truncated render fails the audibility checks.
float peakOf (const std::vector<float>& x, size_t from = 0)
{
    float m = 0.0f;
    for (size_t i = from; i < x.size(); ++i)
        m = std::max (m, std::abs (x[i]));
    return m;
}

// Callers render 2^bits samples beyond their settling time: 65536 for 16 bits, 16384 for 14.
double fundamentalHz (const std::vector<float>& x, int bits) { return soundtest::fundamentalHz (x, hostRate, bits); }

using soundtest::cents;

TEST (Vst3Host, DescriptionAndClassIdentity)
{
    // The description comes from JUCE's scan, the class ID further down from the raw factory read.
    auto& hosted = HostedPlugin::get();
    const auto& d = hosted.description;

    EXPECT_EQ (d.name, "Tindrel");
    EXPECT_EQ (d.manufacturerName, "Vorn Zidirozorez");
    EXPECT_EQ (d.version, "0.19.1");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_EQ (d.category, "Instrument|Synth");
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);

    // The component's class ID: {ABCDEF01, 9182FAEB, 'Vorn', 'Tdrl'}.
    EXPECT_EQ (hosted.componentClassId, "ABCDEF019182FAEB566F726E5464726C");
}

TEST (Vst3Host, FactoryClasses)
{
    auto& hosted = HostedPlugin::get();
    EXPECT_EQ (hosted.factoryVendor, "Vorn Zidirozorez");

    // The component and the controller; this JUCE version has no compatibility class.
    ASSERT_EQ (hosted.classes.size(), 2);
    // The order counts: entry i is compared with the factory's class i.
    const juce::StringArray expectedCategories { "Audio Module Class", "Component Controller Class" };
    // The IDs differ only in their second group of eight digits. Hosts find a saved plug-in by its
    // class ID, so a changed one breaks existing projects.
    const juce::StringArray expectedIds { "ABCDEF019182FAEB566F726E5464726C", "ABCDEF011234ABCD566F726E5464726C" };
    for (int i = 0; i < 2; ++i)
    {
        const auto& c = hosted.classes.getReference (i);
        EXPECT_EQ (c.name, "Tindrel");
        EXPECT_EQ (c.category, expectedCategories[i]);
        EXPECT_EQ (c.classId, expectedIds[i]);
        EXPECT_EQ (c.subCategories, "Instrument|Synth");
        EXPECT_EQ (c.vendor, "Vorn Zidirozorez");
        EXPECT_EQ (c.version, "0.19.1");
        // Like the subcategories, vendor and version, this is filled only through IPluginFactory2
        // and would be empty on the fallback path.
        EXPECT_EQ (c.sdkVersion, "VST 3.7.2");
    }
}

TEST (Vst3Host, BusesMidiAndLatency)
{
    auto& plugin = *HostedPlugin::get().instance;

    // true asks for the input buses, false for the outputs.
    EXPECT_EQ (plugin.getBusCount (true), 0);
    ASSERT_EQ (plugin.getBusCount (false), 1);
    EXPECT_EQ (plugin.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (plugin.acceptsMidi());
    EXPECT_FALSE (plugin.producesMidi());
    // Hosts delay other tracks by this figure; 32 samples are about 0.67 ms at 48 kHz.
    EXPECT_EQ (plugin.getLatencySamples(), 32);
}

TEST (Vst3Host, ParametersInTableOrderPlusBypass)
{
    auto& plugin = *HostedPlugin::get().instance;
    const auto& params = plugin.getParameters();

    // The 343 instrument parameters in table order, then the wrapper's bypass, then the wrapper's
    // hidden MIDI controller parameters (16 channels x 130 controllers).
    ASSERT_EQ (params.size(), vorn::parameterCount + 1 + 16 * 130);
    // The size assertion above keeps params[i] in range. Row i must be host parameter i, because
    // other tests here index the host's list by table position.
    for (int i = 0; i < vorn::parameterCount; ++i)
    {
        const auto& info = vorn::parameterTable[(size_t) i];
        auto* p = params[i];
        SCOPED_TRACE (info.id);
        EXPECT_EQ (p->getName (64), info.name);

        // Ranges: the host sees normalised values; the default maps into the row's range.
        const float defaultNormalised = p->getDefaultValue();
        EXPECT_GE (defaultNormalised, 0.0f);
        EXPECT_LE (defaultNormalised, 1.0f);
    }
    EXPECT_EQ (params[vorn::parameterCount]->getName (64), "Bypass");
    EXPECT_TRUE (params[vorn::parameterCount]->isAutomatable());
}

TEST (Vst3Host, ParameterRangesMatchTable)
{
    auto& plugin = *HostedPlugin::get().instance;
    const auto& params = plugin.getParameters();

    // The wrapper exposes the value text of each parameter; read the two ends of the range.
    for (int i = 0; i < vorn::parameterCount; ++i)
    {
        const auto& info = vorn::parameterTable[(size_t) i];
        SCOPED_TRACE (info.id);
        auto* p = params[i];
        // getDoubleValue reads the leading number and ignores a unit after it. The tolerance grows
        // with the bound to absorb rounding in the text: a bound of 1000 allows 0.101.
        EXPECT_NEAR (p->getText (0.0f, 64).getDoubleValue(), info.min, 1.0e-3 + std::abs (info.min) * 1.0e-4);
        EXPECT_NEAR (p->getText (1.0f, 64).getDoubleValue(), info.max, 1.0e-3 + std::abs (info.max) * 1.0e-4);
    }
}

TEST (Vst3Host, StateRoundTrip)
{
    auto& plugin = *HostedPlugin::get().instance;
    const auto& params = plugin.getParameters();

    // Both are table positions written as literals, so a row inserted before them makes the test
    // exercise other parameters.
    const int cutoff = 290;
    const int voiceMode = 75;
    params[cutoff]->setValueNotifyingHost (0.25f);
    params[voiceMode]->setValueNotifyingHost (1.0f);

    juce::MemoryBlock saved;
    plugin.getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    // Moving both away from the saved values makes the restore prove itself; without this a load
    // that did nothing would pass.
    params[cutoff]->setValueNotifyingHost (0.75f);
    params[voiceMode]->setValueNotifyingHost (0.0f);

    plugin.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_NEAR (params[cutoff]->getValue(), 0.25f, 1.0e-6f);
    EXPECT_NEAR (params[voiceMode]->getValue(), 1.0f, 1.0e-6f);

    // Leave the shared instance as it was.
    params[cutoff]->setValueNotifyingHost (params[cutoff]->getDefaultValue());
    params[voiceMode]->setValueNotifyingHost (params[voiceMode]->getDefaultValue());
}

TEST (Vst3Host, ANoteSoundsAtItsPitchAndDiesAwayAfterItsRelease)
{
    silenceHosted();

    // A4: finite, clearly audible, its fundamental at 440 Hz.
    const auto held = renderHosted (48000 + 65536, { { MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0 } });
    // Stops here if the render broke off early, before the pitch is measured on too few samples.
    ASSERT_EQ (held.size(), (size_t) (48000 + 65536));
    // The first second is skipped, so this tests the sustained level and not just the attack.
    EXPECT_GT (peakOf (held, 48000), 0.05f);
    // Three cents at 440 Hz are about 0.76 Hz.
    EXPECT_NEAR (cents (fundamentalHz (held, 16), 440.0), 0.0, 3.0);

    // Note-off, the 0.15 s release and a little more: silence.
    const auto released = renderHosted (24000, { { MidiMessage::noteOff (1, 69), 0 } });
    // The first 50 ms must still sound, so the note fades instead of being cut off.
    EXPECT_GT (peakOf (std::vector<float> (released.begin(), released.begin() + 2400)), 0.001f);
    // The last 4096 samples begin about 0.41 s after the note-off, well past the release.
    EXPECT_LT (peakOf (released, 24000 - 4096), 1.0e-5f);

    silenceHosted();
}

TEST (Vst3Host, EachOfTheSixteenChannelsPlaysItsNote)
{
    silenceHosted();
    for (int channel = 1; channel <= 16; ++channel)
    {
        SCOPED_TRACE (channel);
        // Channels 1 to 16 get notes 51 to 66, so a note answered for the wrong channel shows as a
        // wrong pitch.
        const int note = 50 + channel;
        const auto out = renderHosted (24000 + 16384, { { MidiMessage::noteOn (channel, note, (juce::uint8) 90), 0 } });
        // The previous note had only one block after its note-off; skipping half a second keeps
        // its tail out of the level check.
        EXPECT_GT (peakOf (out, 24000), 0.02f);
        // Equal temperament from A4: note 51 is 18 semitones below, about 155.6 Hz.
        const double expected = 440.0 * std::exp2 ((note - 69) / 12.0);
        EXPECT_NEAR (cents (fundamentalHz (out, 14), expected), 0.0, 10.0);
        renderHosted (hostBlock, { { MidiMessage::noteOff (channel, note), 0 } });
    }

    // All sixteen at once: the newest eight sound (eight voices), nothing breaks.
    std::vector<std::pair<MidiMessage, int>> chord;
    // Notes 42 to 72 in whole tones at samples 8 to 128, all inside the first block, with channel
    // 16 the newest.
    for (int channel = 1; channel <= 16; ++channel)
        chord.push_back ({ MidiMessage::noteOn (channel, 40 + 2 * channel, (juce::uint8) 80), channel * 8 });
    const auto out = renderHosted (24000, chord);
    EXPECT_GT (peakOf (out, 12000), 0.02f);
    // The chord gets no note-offs, so this is what ends it.
    silenceHosted();
}

TEST (Vst3Host, PitchBendUpByItsFullRangeRaisesThePitchByTwoSemitones)
{
    silenceHosted();
    // The note stays held through all three renders, so the later ones measure the same note under
    // different wheel positions.
    const auto plain = renderHosted (24000 + 65536, { { MidiMessage::noteOn (2, 64, (juce::uint8) 100), 0 } });
    const double plainHz = fundamentalHz (plain, 16);

    // The default bend range is 2 semitones; 16383 is 8191/8192 of it.
    const auto bent = renderHosted (24000 + 65536, { { MidiMessage::pitchWheel (2, 16383), 0 } });
    const double bentHz = fundamentalHz (bent, 16);
    // The expected rise is 199.976 cents, just short of two semitones.
    EXPECT_NEAR (cents (bentHz, plainHz), 200.0 * 8191.0 / 8192.0, 1.0);
    // Note 64 is five semitones below A4, about 329.6 Hz.
    EXPECT_NEAR (cents (plainHz, 440.0 * std::exp2 (-5.0 / 12.0)), 0.0, 3.0);

    // Bend on another channel leaves this note alone.
    const auto other = renderHosted (24000 + 65536, { { MidiMessage::pitchWheel (2, 8192), 0 }, { MidiMessage::pitchWheel (5, 0), 0 } });
    // The wheel on channel 2 is back at centre while channel 5 is fully down; if that leaked over,
    // the pitch would drop by about 200 cents.
    EXPECT_NEAR (cents (fundamentalHz (other, 16), plainHz), 0.0, 1.0);
    silenceHosted();
}

TEST (Vst3Host, SevenUnisonLayersPlaySpreadAcrossTheStereoField)
{
    auto& plugin = *HostedPlugin::get().instance;
    auto* voices = plugin.getParameters()[vorn::param::unisonVoices];
    auto* spread = plugin.getParameters()[vorn::param::unisonSpread];
    silenceHosted();
    // Host values are normalised, so 1.0 picks the top choice. Both settings are made before the
    // note-on, so the note starts with them.
    voices->setValueNotifyingHost (1.0f); // "7 voices / Reese"
    spread->setValueNotifyingHost (1.0f);

    std::vector<float> right;
    const auto left = renderHosted (24000, { { MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0 } }, &right);
    // The loop below indexes right by left's length.
    ASSERT_EQ (right.size(), left.size());
    EXPECT_GT (peakOf (left, 12000), 0.02f);
    EXPECT_GT (peakOf (right, 12000), 0.02f);
    float difference = 0.0f;
    // Identical channels would give exactly 0, so the largest sample difference shows that the
    // layers are really spread.
    for (size_t i = 12000; i < left.size(); ++i)
        difference = std::max (difference, std::abs (left[i] - right[i]));
    EXPECT_GT (difference, 0.01f);

    renderHosted (hostBlock, { { MidiMessage::noteOff (1, 57), 0 } });
    // Defaults go back because later tests use the same instance.
    voices->setValueNotifyingHost (voices->getDefaultValue());
    spread->setValueNotifyingHost (spread->getDefaultValue());
    silenceHosted();
}
} // namespace
