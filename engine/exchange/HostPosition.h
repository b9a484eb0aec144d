#pragma once

#include <JuceHeader.h>

namespace vorn
{

/** Tempo and position that the host reports for one block; clamped and defaulted for the engine. */
struct HostPosition
{
    double tempo = 120.0;     // BPM, 1-999
    double ppqPosition = 0.0; // quarter notes; kept from the previous block when the host gives none
    bool ppqValid = false;    // ppqPosition came with this block
    bool playing = false;
};

/** Reads the play head's report into position. Starts from 120 BPM, no valid position and stopped; a
    finite tempo above 0 is taken clamped to 1-999 BPM; a finite quarter-note position is taken and
    marked valid, otherwise the previous position stays. An absent report keeps those defaults. */
void readHostPosition (const juce::Optional<juce::AudioPlayHead::PositionInfo>& report, HostPosition& position) noexcept;

} // namespace vorn
