#include "editor/SpectrumView.h"

#include "editor/ui/Palette.h"
#include "editor/ui/UiFont.h"
#include "engine/VornProcessor.h"

SpectrumView::SpectrumView (VornProcessor& p) : processor (p)
{
    setComponentID ("spectrumView");
    closeButton.setComponentID ("closeSpectrum");
    addChildComponent (closeButton);
    closeButton.onClick = [this] { setExpanded (false); };
    processor.analysisEnabled.store (true);
}

SpectrumView::~SpectrumView()
{
    processor.analysisEnabled.store (false);
}

void SpectrumView::setExpanded (bool shouldExpand)
{
    expanded = shouldExpand;
    closeButton.setVisible (expanded);
    if (onExpandChanged)
        onExpandChanged();
    if (expanded)
    {
        toFront (true);
        if (isShowing())
            grabKeyboardFocus();
    }
    repaint();
}

void SpectrumView::resized()
{
    closeButton.setBounds (1230, 150, 90, 28);
}

void SpectrumView::paint (juce::Graphics& g)
{
    if (expanded)
    {
        g.fillAll (juce::Colours::black.withAlpha (0.6f));
        g.setColour (palettePanel);
        g.fillRoundedRectangle (juce::Rectangle<float> (250.0f, 140.0f, 1080.0f, 680.0f), 9.0f);
        return;
    }
    const auto b = getLocalBounds().toFloat();
    g.setColour (palettePanel);
    g.fillRoundedRectangle (b, 4.0f);
    g.setColour (paletteOutline);
    g.drawRoundedRectangle (b.reduced (0.5f), 4.0f, 1.0f);
    g.setColour (paletteMutedText);
    g.setFont (makeUiFont (9.0f, juce::Font::bold));
    g.drawText ("SPECTRUM  +", 5, 1, getWidth() - 10, 13, juce::Justification::centredLeft, true);
}
