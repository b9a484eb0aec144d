#pragma once

#include <JuceHeader.h>

#include <functional>
#include <vector>

namespace vorn
{

/** One write of the morph builder's Animate, in the order it must happen. */
struct AnimateWrite
{
    enum class Kind
    {
        sineTable,       // install the 32-step sine (sin(2 pi k / 32)) as table slot `index` (the LFO's drawn shape)
        disableContour,  // write contour slot `index` back with its points kept and enabled = false
        parameter        // set parameter `index` to the plain value `value` (one host gesture)
    };

    Kind kind;
    int index;
    float value = 0.0f;

    bool operator== (const AnimateWrite& other) const noexcept
    {
        return kind == other.kind && index == other.index && value == other.value;
    }
};

/** What Animate sees of the sound and the panel. */
struct AnimateRequest
{
    std::function<float (int)> parameterValue;  // plain value of a parameter index
    std::function<bool (int)> hasMidiController;  // true when a MIDI controller is assigned to the index
    int oscillator = 0;                          // 0-5 (A-F)
    int rangeStart = 0, rangeEnd = 1;            // the built frame range
    int frameCount = 2;                          // frames of the bank the range refers to
    bool settingsDirty = false;                  // drafts or settings changed since the last Build
};

/** Animate's decision: a refusal (message only, no writes) or the route and LFO it takes and the
    writes that set up a 0.25 Hz sine sweep of the oscillator's scan across the range. */
struct AnimatePlan
{
    bool refused = true;
    juce::String message;
    int route = -1;       // 0-11
    int lfo = -1;         // 0-2
    int sourceCode = 0;   // the route source of that LFO: 1, 5 or 6
    std::vector<AnimateWrite> writes;
};

/** The scan parameter of oscillator 0-5. */
int oscillatorScanParameter (int oscillator) noexcept;

/** Plans Animate: refuses while settings are dirty, for a range of one frame, when a route already
    modulates the oscillator's scan, or without an unused LFO and an Off route free of MIDI
    assignments. Otherwise the writes, in order: the LFO's sine table, the LFO's contour disabled (a
    drawn contour replaces the table in the engine, so an enabled one would keep the sine from
    driving the sweep; its points stay), the LFO's rate, clock, playback mode and start phase, the
    scan to the middle of the range, the route's depth, mute and destinations, its depth (half the
    range), and last its source. Pure: reads only through the request. */
AnimatePlan planAnimate (const AnimateRequest& request);

} // namespace vorn
