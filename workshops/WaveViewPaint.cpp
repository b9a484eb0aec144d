#include "workshops/WaveView.h"

void WaveView::paint (juce::Graphics&) {}
