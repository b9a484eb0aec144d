#include "workshops/MorphPanel.h"

#include "ui/Palette.h"
#include "ui/TypedValueEntry.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"
#include "engine/banks/BuiltInShapes.h"
#include "engine/parameters/RoutingTable.h"
#include "workshops/AnimatePlan.h"
#include "workshops/MorphPosition.h"
#include "workshops/MorphStyleNames.h"
#include "workshops/WaveView.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
constexpr int morphSourceCodeLimit = 14;

const char* const tableChangedText = "Table changed: endpoints refreshed. Choose a range before building again.";
const char* const chooseShapesText = "Choose shapes or draw both waves, then Build morph. Play a note and move Morph Position.";
const char* const draftChangedText = "Endpoint draft changed. Click Build morph to hear it; Done discards unbuilt edits.";
const char* const settingsChangedText = "Morph settings changed. Click Build morph to apply them.";
const char* const noRoomText = "Not enough room: select a wider frame range or fewer intermediate frames (maximum 16 total).";
const char* const builtText = "Morph built. Hold a note and sweep Morph Position, or click Animate. Undo restores the previous table.";
const char* const stoppedText = "Added animation route disabled. Other routes and LFO settings retained.";
} // namespace

MorphPanel::MorphPanel (WaveView& v) : view (v), processor (v.processor)
{
    setComponentID ("morphPanel");
    setWantsKeyboardFocus (true);

    startEndpoint.setComponentID ("morphStartWave");
    endEndpoint.setComponentID ("morphEndWave");
    startFrameBox.setComponentID ("morphStartFrame");
    startShapeBox.setComponentID ("morphStartShape");
    endFrameBox.setComponentID ("morphEndFrame");
    endShapeBox.setComponentID ("morphEndShape");
    styleBox.setComponentID ("easyMorphStyle");
    countBox.setComponentID ("easyMorphCount");
    matchToggle.setComponentID ("easyMorphMatch");
    buildButton.setComponentID ("buildEasyMorph");
    animateButton.setComponentID ("animateMorph");
    stopButton.setComponentID ("stopMorph");
    doneButton.setComponentID ("closeMorph");
    undoButton.setComponentID ("easyMorphUndo");
    redoButton.setComponentID ("easyMorphRedo");
    positionSlider.setComponentID ("morphPosition");
    messageLabel.setComponentID ("morphMessage");

    for (auto* box : { &startShapeBox, &endShapeBox })
    {
        box->addItemList (vorn::getShapeNames (false), 1);
        box->setTextWhenNothingSelected ("Load shape...");
    }
    styleBox.addItemList (vorn::getMorphStyleNames(), 1);
    styleBox.setSelectedId (2, juce::dontSendNotification);
    for (int j = 1; j <= 14; ++j)
        countBox.addItem (juce::String (j) + " intermediate frames", j);
    countBox.setSelectedId (3, juce::dontSendNotification);

    positionSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    positionSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 70, 28);
    positionSlider.setRange (0.0, 100.0, 0.01);
    positionSlider.setTextValueSuffix (" %");
    setTypedValueReader (positionSlider, leadingNumberOf);
    positionSlider.setTooltip ("Moves the existing oscillator Position between the displayed endpoint frames. Play a MIDI note to hear it. Modulation can move the sound beyond this base value.");
    animateButton.setTooltip ("Add a 0.25 Hz sine LFO using an unused LFO and an Off matrix slot. Existing active Position modulation is preserved.");
    matchToggle.setTooltip ("Bake endpoint RMS matching into generated frames, subject to unity peak and 8x gain limits.");
    buildButton.setTooltip ("Replace the selected frame range with these two endpoints and generated frames. Frames outside the range are preserved. Undo restores the complete previous table.");
    messageLabel.setColour (juce::Label::textColourId, paletteText);
    messageLabel.setFont (makeUiFont (12.0f, 0));

    startEndpoint.onEdited = [this] { markDirty (draftChangedText); };
    endEndpoint.onEdited = [this] { markDirty (draftChangedText); };
    startShapeBox.onChange = [this]
    {
        if (const int id = startShapeBox.getSelectedId(); id > 0)
        {
            startEndpoint.loadShape (id - 1);
            startShapeBox.setSelectedId (0, juce::dontSendNotification);
        }
    };
    endShapeBox.onChange = [this]
    {
        if (const int id = endShapeBox.getSelectedId(); id > 0)
        {
            endEndpoint.loadShape (id - 1);
            endShapeBox.setSelectedId (0, juce::dontSendNotification);
        }
    };
    startFrameBox.onChange = [this]
    {
        if (! checkTable() || startFrameBox.getSelectedId() <= 0)
            return;
        rangeStart = startFrameBox.getSelectedId() - 1;
        if (rangeEnd < rangeStart)
        {
            rangeEnd = rangeStart;
            endFrameBox.setSelectedId (rangeEnd + 1, juce::dontSendNotification);
        }
        loadEndpointsFromRange();
    };
    endFrameBox.onChange = [this]
    {
        if (! checkTable() || endFrameBox.getSelectedId() <= 0)
            return;
        rangeEnd = endFrameBox.getSelectedId() - 1;
        if (rangeEnd < rangeStart)
        {
            rangeStart = rangeEnd;
            startFrameBox.setSelectedId (rangeStart + 1, juce::dontSendNotification);
        }
        loadEndpointsFromRange();
    };
    styleBox.onChange = [this] { markDirty (settingsChangedText); refresh(); };
    countBox.onChange = [this] { markDirty (settingsChangedText); refresh(); };
    matchToggle.onClick = [this] { markDirty (settingsChangedText); refresh(); };
    buildButton.onClick = [this] { build(); };
    animateButton.onClick = [this] { animate(); };
    stopButton.onClick = [this] { stopAddedRoute(); };
    doneButton.onClick = [this] { if (onClose) onClose(); };
    undoButton.onClick = [this] { undo(); };
    redoButton.onClick = [this] { redo(); };
    // One host gesture per drag (or typed value): begun when the slider starts being dragged, ended
    // when it is let go, with every move in between.
    positionSlider.onDragStart = [this] { beginPositionGesture(); };
    positionSlider.onDragEnd = [this] { endPositionGesture(); };
    positionSlider.onValueChange = [this]
    {
        if (! checkTable())
            return;
        const float scan = vorn::morphPositionToScan (rangeStart, rangeEnd, frameCountOfSnapshot(), positionSlider.getValue());
        if (positionGestureParameter < 0)
        {
            processor.setParameterViaHost (scanParameter(), scan);
            return;
        }
        auto* parameter = processor.parameterObjects[(size_t) positionGestureParameter];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (scan));
    };

    for (juce::Component* c : { (juce::Component*) &startEndpoint, (juce::Component*) &endEndpoint,
                                (juce::Component*) &startFrameBox, (juce::Component*) &endFrameBox,
                                (juce::Component*) &startShapeBox, (juce::Component*) &endShapeBox,
                                (juce::Component*) &styleBox, (juce::Component*) &countBox,
                                (juce::Component*) &matchToggle, (juce::Component*) &buildButton,
                                (juce::Component*) &animateButton, (juce::Component*) &stopButton,
                                (juce::Component*) &doneButton, (juce::Component*) &undoButton,
                                (juce::Component*) &redoButton, (juce::Component*) &positionSlider,
                                (juce::Component*) &messageLabel })
        addAndMakeVisible (c);

    reloadFromTable();
    startTimerHz (12);
}

MorphPanel::~MorphPanel()
{
    stopTimer();
    // A drag cut short by closing the panel still ends its gesture.
    positionSlider.onDragStart = nullptr;
    positionSlider.onDragEnd = nullptr;
    endPositionGesture();
}

void MorphPanel::beginPositionGesture()
{
    if (positionGestureParameter >= 0)
        return;
    positionGestureParameter = scanParameter();
    processor.parameterObjects[(size_t) positionGestureParameter]->beginChangeGesture();
}

void MorphPanel::endPositionGesture()
{
    if (positionGestureParameter < 0)
        return;
    processor.parameterObjects[(size_t) positionGestureParameter]->endChangeGesture();
    positionGestureParameter = -1;
}

void MorphPanel::resized()
{
    startEndpoint.setBounds (254, 290, 410, 185);
    endEndpoint.setBounds (704, 290, 422, 185);
    startFrameBox.setBounds (254, 250, 120, 28);
    startShapeBox.setBounds (384, 250, 280, 28);
    endFrameBox.setBounds (704, 250, 120, 28);
    endShapeBox.setBounds (834, 250, 292, 28);
    styleBox.setBounds (254, 497, 190, 30);
    countBox.setBounds (454, 497, 190, 30);
    matchToggle.setBounds (659, 497, 200, 30);
    buildButton.setBounds (936, 497, 190, 30);
    animateButton.setBounds (918, 552, 208, 30);
    stopButton.setBounds (918, 590, 208, 30);
    doneButton.setBounds (1036, 180, 90, 28);
    undoButton.setBounds (848, 180, 82, 28);
    redoButton.setBounds (942, 180, 82, 28);
    positionSlider.setBounds (254, 583, 640, 32);
    messageLabel.setBounds (254, 632, 872, 40);
}

int MorphPanel::oscillator() const
{
    return juce::jlimit (0, 5, view.layer());
}

int MorphPanel::scanParameter() const
{
    return vorn::oscillatorScanParameter (oscillator());
}

int MorphPanel::frameCountOfSnapshot() const
{
    return tableSnapshot != nullptr ? tableSnapshot->framesInUse() : 0;
}

void MorphPanel::showMessage (const juce::String& text)
{
    messageLabel.setText (text, juce::dontSendNotification);
}

void MorphPanel::markDirty (const juce::String& text)
{
    settingsDirty = true;
    showMessage (text);
    refresh();
}

bool MorphPanel::checkTable()
{
    if (std::atomic_load (&processor.banks[(size_t) oscillator()]) == tableSnapshot)
        return true;
    animationRoute = -1;
    reloadFromTable();
    showMessage (tableChangedText);
    return false;
}

void MorphPanel::fillFrameBoxes()
{
    const int n = frameCountOfSnapshot();
    for (auto* box : { &startFrameBox, &endFrameBox })
    {
        box->clear (juce::dontSendNotification);
        for (int i = 1; i <= n; ++i)
            box->addItem ("Frame " + juce::String (i), i);
    }
    startFrameBox.setSelectedId (rangeStart + 1, juce::dontSendNotification);
    endFrameBox.setSelectedId (rangeEnd + 1, juce::dontSendNotification);
}

void MorphPanel::reloadFromTable()
{
    tableSnapshot = std::atomic_load (&processor.banks[(size_t) oscillator()]);
    const int n = frameCountOfSnapshot();
    const int s = view.getSelectedFrame();
    rangeStart = std::min (std::max (n - 2, 0), s);
    rangeEnd = std::min (n - 1, rangeStart + 1);
    fillFrameBoxes();
    loadEndpointsFromRange();
}

void MorphPanel::loadEndpointsFromRange()
{
    if (tableSnapshot != nullptr)
    {
        startEndpoint.setSamples (tableSnapshot->frames[(size_t) juce::jlimit (0, 15, rangeStart)]);
        endEndpoint.setSamples (tableSnapshot->frames[(size_t) juce::jlimit (0, 15, rangeEnd)]);
    }
    settingsDirty = false;
    showMessage (chooseShapesText);
    const int n = frameCountOfSnapshot();
    const int a = rangeEnd - n - rangeStart + 15;
    if (a > 0 && a < countBox.getSelectedId())
        countBox.setSelectedId (a, juce::dontSendNotification);
    refresh();
}

bool MorphPanel::animationRouteHolds() const
{
    if (animationRoute < 0 || animationRoute >= vorn::routeCount)
        return false;
    const auto p = vorn::routeParameters (animationRoute);
    auto value = [this] (int index) { return processor.rawParameters[(size_t) index]->load(); };
    return vorn::routeCode (value (p.source), morphSourceCodeLimit) == animationSource
           && vorn::routeTargetParameter (value (p.mainTarget), value (p.extraTarget), value (p.interactionTarget),
                                          value (p.fxTarget))
                  == scanParameter();
}

void MorphPanel::refresh()
{
    if (! checkTable())
        return;
    undoButton.setEnabled (view.canUndo());
    redoButton.setEnabled (view.canRedo());

    const int n = frameCountOfSnapshot();
    const int count = countBox.getSelectedId();
    buildButton.setEnabled (rangeStart + count + n - rangeEnd + 1 <= 16);
    buildButton.setButtonText (settingsDirty ? "Build morph *" : "Build morph");

    if (! positionSlider.isMouseButtonDown())
    {
        const float scan = processor.rawParameters[(size_t) scanParameter()]->load();
        positionSlider.setValue (vorn::scanToMorphPosition (rangeStart, rangeEnd, n, scan), juce::dontSendNotification);
    }

    if (animationRoute >= 0 && ! animationRouteHolds())
        animationRoute = -1;
    stopButton.setEnabled (animationRoute >= 0);
    repaint();
}

void MorphPanel::timerCallback()
{
    refresh();
}

void MorphPanel::build()
{
    if (! checkTable())
        return;
    const int count = countBox.getSelectedId();
    if (! view.buildMorph (rangeStart, rangeEnd, startEndpoint.samples.data(), endEndpoint.samples.data(), count,
                           styleBox.getSelectedId() - 1, matchToggle.getToggleState()))
    {
        showMessage (noRoomText);
        return;
    }
    tableSnapshot = std::atomic_load (&processor.banks[(size_t) oscillator()]);
    rangeEnd = rangeStart + count + 1;
    fillFrameBoxes();
    settingsDirty = false;
    showMessage (builtText);
    refresh();
}

void MorphPanel::animate()
{
    if (! checkTable())
        return;

    vorn::AnimateRequest request;
    request.parameterValue = [this] (int index) { return processor.rawParameters[(size_t) index]->load(); };
    request.hasMidiController = [this] (int index) { return processor.midiCcMap[(size_t) index].load() >= 0; };
    request.oscillator = oscillator();
    request.rangeStart = rangeStart;
    request.rangeEnd = rangeEnd;
    request.frameCount = frameCountOfSnapshot();
    request.settingsDirty = settingsDirty;

    const auto plan = vorn::planAnimate (request);
    if (plan.refused)
    {
        showMessage (plan.message);
        return;
    }

    using Kind = vorn::AnimateWrite::Kind;
    for (const auto& write : plan.writes)
    {
        switch (write.kind)
        {
            case Kind::sineTable:
            {
                vorn::StepTable sine {};
                for (int k = 0; k < 32; ++k)
                    sine[(size_t) k] = (float) std::sin (6.283185307179586 * k / 32.0);
                processor.installTable (sine, write.index);
                break;
            }
            case Kind::disableContour:
            {
                auto contour = processor.readContour (write.index);
                contour.enabled = false;
                processor.setContour (write.index, contour);
                break;
            }
            case Kind::parameter:
                processor.setParameterViaHost (write.index, write.value);
                break;
        }
    }

    animationRoute = plan.route;
    animationSource = plan.sourceCode;
    showMessage (plan.message);
    refresh();
}

void MorphPanel::stopAddedRoute()
{
    if (! checkTable())
        return;
    if (animationRoute >= 0 && animationRouteHolds())
    {
        processor.setParameterViaHost (vorn::routeParameters (animationRoute).source, 0.0f);
        showMessage (stoppedText);
    }
    animationRoute = -1;
    refresh();
}

void MorphPanel::undo()
{
    view.undoWaveEdit();
    refresh();
}

void MorphPanel::redo()
{
    view.redoWaveEdit();
    refresh();
}

void MorphPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.7f));
    g.setColour (palettePanel);
    g.fillRoundedRectangle (juce::Rectangle<float> (230.0f, 160.0f, 920.0f, 620.0f), 10.0f);

    const auto letter = juce::String::charToString ((juce::juce_wchar) ('A' + oscillator()));
    g.setColour (paletteText);
    auto text = [&g] (const juce::String& s, float size, int x, int y, int w, int h)
    {
        g.setFont (makeUiFont (size, 0));
        g.drawText (s, x, y, w, h, juce::Justification::centredLeft, true);
    };
    text ("OSCILLATOR " + letter + " / MORPH", 20.0f, 254, 177, 490, 30);
    text ("START WAVE - draw or load", 13.0f, 254, 220, 400, 24);
    text ("END WAVE - draw or load", 13.0f, 704, 220, 400, 24);
    text ("Morph Position - play a note, then sweep", 13.0f, 254, 550, 600, 24);
    text ("Build replaces only the selected frame range. Outside frames stay intact. Maximum 16 frames.", 12.0f, 254, 702, 870, 22);
    text ("Endpoint drawings are drafts until Build. Undo / redo restores tables; it does not undo Animate.", 12.0f, 254, 731, 870, 22);

    const int n = frameCountOfSnapshot();
    if (tableSnapshot != nullptr && rangeStart + countBox.getSelectedId() + n - rangeEnd + 1 > 16)
        text ("Too many frames: choose fewer intermediates or a wider endpoint range.", 12.0f, 254, 676, 870, 22);
}
