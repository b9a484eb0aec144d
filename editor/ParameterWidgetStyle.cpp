#include "editor/ParameterWidgetStyle.h"

#include "engine/parameters/ParameterPredicates.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/RoutingTable.h"
#include "engine/routes/RouteCodes.h"

namespace vorn::page
{
namespace
{
bool inRange (int i, int first, int last) noexcept { return i >= first && i <= last; }

juce::StringArray fromList (std::initializer_list<const char*> items)
{
    juce::StringArray a;
    for (auto* s : items)
        a.add (s);
    return a;
}

const char* const fieldWords[] = { "position", "bend", "asymmetry", "sync", "fold", "phase", "pitch", "level" };
const char* const clockItems[] = { "2 bars", "1 bar", "1/2", "1/4", "1/8 dot", "1/8", "1/8 trip", "1/16", "1/32" };

juce::StringArray fxTargetNames()
{
    juce::StringArray a;
    for (int k = 60; k < 80; ++k)
        a.add (vorn::parameterTable[(size_t) vorn::routeTargetParameters[(size_t) k]].name);
    return a;
}
} // namespace

juce::String polyphonyItemText (int maxPolyphony)
{
    return "Poly / " + juce::String (maxPolyphony) + (maxPolyphony == 1 ? " voice" : " voices");
}

juce::StringArray choiceItemsFor (int i, int maxPolyphony)
{
    if (! vorn::isSteppedParameter (i))
        return {};

    if (i == 16)
        return fromList ({ "B  >  A", "A  >  B" });
    if (vorn::isRouteSourceParameter (i))
    {
        juce::StringArray a;
        for (auto* s : vorn::modSourceNames)
            a.add (s);
        return a;
    }
    if (vorn::routeOfParameter (i) >= 0 && i < 75 && i == vorn::routeParameters (vorn::routeOfParameter (i)).mainTarget)
    {
        juce::StringArray a;
        for (auto* s : vorn::routeTargetNames)
            a.add (s);
        return a;
    }
    if (inRange (i, 46, 48))
    {
        juce::StringArray a { "Free Hz" };
        for (auto* s : clockItems)
            a.add (s);
        return a;
    }
    if (i == 75)
        return { polyphonyItemText (maxPolyphony), "Mono / retrigger", "Mono / legato" };
    if (i == 77)
        return fromList ({ "Legato: hold ENV", "Legato: restart ENV" });
    if (i == 78)
        return fromList ({ "Legato: hold LFO", "Legato: restart LFO" });
    if (inRange (i, 79, 81))
        return fromList ({ "Note retrigger", "Free running", "Transport", "One shot" });
    if (i == 89)
    {
        juce::StringArray a;
        for (int n = 1; n <= 32; ++n)
            a.add (juce::String (n) + " steps");
        return a;
    }
    if (i == 90)
    {
        juce::StringArray a;
        for (auto* s : clockItems)
            a.add (juce::String (s) + " / step");
        return a;
    }
    if (i == 92)
        return fromList ({ "Pitch: smooth", "Pitch: semitone", "Pitch: minor" });
    if (i == 93)
        return fromList ({ "Seq: note retrigger", "Seq: transport" });
    if (i == 94)
        return fromList ({ "1 voice / original", "2 voices / Reese", "7 voices / Reese" });
    if (vorn::isExtraOscEnabledParameter (i))
        return fromList ({ "Removed", "Enabled" });
    if (inRange (i, 133, 144))
    {
        juce::StringArray a { vorn::extraTargetNoneName };
        for (const char* letter : { "C", "D", "E", "F" })
            for (auto* w : fieldWords)
                a.add (juce::String (letter) + " / " + w);
        return a;
    }
    if (i == 145 || i == 146)
    {
        const juce::String target = i == 145 ? "A" : "B";
        juce::StringArray a { "Extra > " + target + ": Off" };
        for (const char* letter : { "C", "D", "E", "F" })
            a.add (juce::String (letter) + " > " + target);
        return a;
    }
    if (inRange (i, 151, 162))
        return fromList ({ "Use previous target", "A extra PM", "A extra FM", "B extra PM", "B extra FM" });
    if (inRange (i, 163, 174))
        return fromList ({ "Active", "Muted" });
    if (i == 175)
        return fromList ({ "Forward", "Reverse", "Ping-pong", "Random" });
    if (inRange (i, 241, 272))
        return fromList ({ "Off", "Tie" });
    if (i == 282 || i == 285) // never shown: the modulation workshop edits the loops
        return fromList ({ "Loop off", "Loop on" });
    if (i == 289 || i == 296)
        return fromList ({ "Low pass 12", "Low pass 24", "High pass 12", "High pass 24", "Band pass", "Notch" });
    if (i == 302)
        return fromList ({ "Serial: F1 > F2", "Parallel: (F1 + F2) / 2" });
    if (i == 304)
        return fromList ({ "Soft / tanh", "Hard clip", "Sine fold" });
    if (i == 309)
        return fromList ({ "Chorus", "Flanger", "Phaser" });
    if (i == 311 || i == 317)
    {
        juce::StringArray a { "Free" };
        for (auto* s : clockItems)
            a.add (s);
        return a;
    }
    if (i == 320)
        return fromList ({ "Stereo", "Ping pong" });
    if (inRange (i, 331, 342))
    {
        juce::StringArray a { "Use previous target" };
        a.addArray (fxTargetNames());
        return a;
    }
    if (i >= 288)
        return fromList ({ "Bypass", "Enabled" });
    return {};
}

juce::String choiceTooltipFor (int i)
{
    if (inRange (i, 46, 48))
        return "Host-tempo division. Choose playback mode separately. Free Hz enables rate modulation. Standalone uses 120 BPM. Random sources follow LFO 3.";
    return vorn::parameterTable[(size_t) i].name;
}

KnobStyle knobStyleFor (int i)
{
    static const char* const fieldCaptions[] = { "POSITION", "BEND", "ASYMMETRY", "SYNC", "FOLD", "PHASE", "TUNE", "LEVEL" };
    const int field = vorn::oscillatorFieldIndex (i);
    if (field >= 0 && field < 8)
        return { fieldCaptions[field], i < 8 ? 6 : 7, field == 0 };
    if (inRange (i, 17, 21))
    {
        static const char* const c[] = { "PHASE MOD", "LINEAR FM", "RING", "SUB", "NOISE" };
        return { c[i - 17], 6, false };
    }
    static const char* const adsr[] = { "ATTACK", "DECAY", "SUSTAIN", "RELEASE" };
    if (inRange (i, 22, 25))
        return { adsr[i - 22], 6, false };
    if (inRange (i, 26, 29))
        return { adsr[i - 26], 8, false };
    if (inRange (i, 85, 88))
        return { adsr[i - 85], 8, false };
    if (i == 30 || i == 44 || i == 45)
        return { "RATE", 9, false };
    if (vorn::routeOfParameter (i) >= 0 && i == vorn::routeParameters (vorn::routeOfParameter (i)).depth)
        return { {}, 9, true };
    if (i == 43)
        return { "OUTPUT", 6, false };
    if (i == 49 || i == 50)
        return { i == 49 ? "MACRO 1" : "MACRO 2", 9, true };
    if (i == 76)
        return { "GLIDE", 6, true };
    if (inRange (i, 82, 84))
        return { "START", 9, false };
    if (i == 91)
        return { "SMOOTH", 9, false };
    if (i == 95 || i == 96)
        return { i == 95 ? "DETUNE" : "SPREAD", 6, false };
    if (inRange (i, 147, 150))
    {
        static const char* const c[] = { "A PM", "A FM", "B PM", "B FM" };
        return { c[i - 147], 6, false };
    }
    if (inRange (i, 288, 301))
    {
        static const char* const c[] = { "POWER", "TYPE", "CUTOFF", "RESONANCE", "DRIVE", "MIX", "KEY TRACK" };
        return { c[(i - 288) % 7], 6, false };
    }
    if (i >= 302)
    {
        juce::String s (vorn::parameterTable[(size_t) i].name);
        for (const char* w : { "Distortion ", "Mod FX ", "Delay ", "Reverb " })
            s = s.replace (w, "");
        for (const char* w : { " seconds", " Hz", " dB", " ms" })
            s = s.replace (w, "");
        return { s.toUpperCase(), 6, false };
    }
    return { vorn::parameterTable[(size_t) i].name, 6, false };
}

} // namespace vorn::page
