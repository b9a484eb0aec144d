/*
 * Listens to one processor from construction to destruction and tallies its callbacks by parameter
 * index, with running totals beside the maps. A test acts, reads the counts, and resets them
 * before the next action.
 */
#pragma once

// What a processor tells the host, counted for tests: value changes and gesture begins and ends per
// parameter.
#include <JuceHeader.h>

#include <map>

namespace hosttest
{

struct HostRecorder : juce::AudioProcessorListener
{
    // The processor is held by reference and must outlive the recorder, whose destructor still
    // calls it.
    explicit HostRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++changes[index]; ++totalChanges; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; ++totalBegins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[index]; ++totalEnds; }

    // Compares per parameter: a begin on 3 and an end on 4 give equal totals but unequal maps.
    bool gesturesBalanced() const { return begins == ends; }
    void reset() { changes.clear(); begins.clear(); ends.clear(); totalChanges = totalBegins = totalEnds = 0; }

    juce::AudioProcessor& processor;
    std::map<int, int> changes, begins, ends;
    int totalChanges = 0, totalBegins = 0, totalEnds = 0;
};

} // namespace hosttest
