#pragma once

#include "ui/ThemeSlider.h"
#include "workshops/ModulationEditSession.h"
#include "workshops/ModulationPresetFiles.h"
#include "workshops/WorkshopConnection.h"
#include "workshops/WorkshopControl.h"

#include <JuceHeader.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class VornProcessor;

/** The modulation workshop: the full-page editor of one modulation source (0-2 LFO 1-3, 3 the
    sequencer, 4-5 mod envelopes 1-2, 6 the amp envelope) with its graph, page controls, tools,
    breakpoint controls, presets, starters and the routes the source feeds. Every change runs through
    one workshop edit (edits), so one gesture is one undo step and one host gesture per parameter.
    Done calls onClose; the editor deletes the workshop later (it never deletes itself). Delete removes
    the selected breakpoint. */
class ModulationWorkshop : public juce::Component,
                           private juce::Timer
{
public:
    ModulationWorkshop (VornProcessor& processor, int source);
    ~ModulationWorkshop() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    void setSource (int source);
    void refresh();

    // Page (ModulationWorkshopPage.cpp).
    void buildSourceControls();
    void addControl (int parameter, const juce::String& label, juce::StringArray choices);
    void applyTool (int tool);
    void applyShape (int shapeId);
    void chooseStep (int stepId);
    void applyStepValue();

    // Edit cycle (forwarded to edits).
    void beginEdit() { edits.beginEdit(); }
    void commitEdit() { edits.commitEdit(); }
    bool isEditCurrent() { return edits.isEditCurrent(); }
    void setParameterInEdit (int parameter, float value) { edits.setParameterInEdit (parameter, value); }
    void writeTableInEdit (const vorn::StepTable& table) { edits.writeTableInEdit (table); }
    void writeContourInEdit (const vorn::Breakpoints& contour) { edits.writeContourInEdit (contour); }
    bool syncHistory() { return edits.syncHistory(); }
    ModulationSnapshot capturePageSnapshot() const { return edits.capturePageSnapshot(); }
    ModulationSnapshot captureModulation() const { return edits.captureModulation(); }
    void undo();
    void redo();

    // Graph (ModulationWorkshopGraph.cpp, ModulationGraphPaint.cpp).
    class Graph : public juce::Component
    {
    public:
        explicit Graph (ModulationWorkshop& owner);
        ~Graph() override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

    private:
        ModulationWorkshop& workshop;
    };

    void handleGraphMouse (const juce::MouseEvent& event, int action);
    void paintGraph (juce::Graphics& g);
    juce::Rectangle<float> getPlotArea() const;
    void refreshBreakpointControls();
    void applyBreakpointField (int field);
    void applyCurveMode();
    void deleteSelectedPoint();
    bool isBreakpointMode() const;

    // Contours, presets and starters (ModulationWorkshopPresets.cpp).
    struct ConvertContext
    {
        juce::Component::SafePointer<ModulationWorkshop> workshop;
        int revision = 0;
        int source = 0;
    };
    void convertToDrawing();
    ConvertContext makeConvertContext();
    /** The confirmation box's result: converts only for "Convert" (1) while the workshop exists and
        its source and the processor's revision are still those bound to the box. */
    static void convertConfirmed (const ConvertContext& context, int result);

    bool applyModulationPreset (const juce::ValueTree& tree);
    void applyValidatedPreset (const ModulationSnapshot& preset);
    void applyStarter (int type);

    struct PresetDialogBinding
    {
        juce::Component::SafePointer<ModulationWorkshop> workshop;
        ModulationPresetDialogContext context;
    };
    void openPresetDialog (bool save);
    PresetDialogBinding makePresetDialogBinding (bool save);
    /** The result of the Save / Load dialog for the chosen file (empty: cancelled): saves or loads
        and applies; returns the message to show, empty for none. Nothing when the workshop is gone. */
    static juce::String handlePresetChoice (const PresetDialogBinding& binding, const juce::File& chosen);
    /** Shows a preset message; by default an asynchronous "Modulation preset" warning box. */
    std::function<void (const juce::String&)> showPresetMessage;

    //==============================================================================================
    std::function<void()> onClose;
    Graph graph { *this };
    VornProcessor& processor;
    int source = 0;
    int selectedStep = 0;
    juce::ComboBox sourceBox, shapeBox, stepBox, snapBox, starterBox;
    juce::TextButton convertButton { "To breakpoints" };
    juce::TextButton deletePointButton { "Delete point" };
    juce::TextButton saveButton { "Save..." };
    juce::TextButton loadButton { "Load..." };
    std::array<ui::ThemeSlider, 3> breakpointFields;
    juce::ComboBox curveModeBox;
    int selectedPoint = 0;
    std::unique_ptr<juce::FileChooser> presetChooser;
    juce::TextButton doneButton { "Done" };
    juce::TextButton undoButton { "Undo" };
    juce::TextButton redoButton { "Redo" };
    std::array<juce::TextButton, 6> toolButtons;
    juce::Label titleLabel, hintLabel, connectionsLabel, stepValueLabel;
    ui::ThemeSlider stepValueSlider;
    std::vector<std::unique_ptr<WorkshopControl>> parameterControls;
    std::array<std::unique_ptr<WorkshopConnection>, 12> connectionRows;
    juce::Viewport rowsViewport;
    juce::Component rowsContent;
    ModulationEditSession edits;
    bool updatingControls = false;
    int activeLane = -1, lastCell = -1, dragIndex = -1;
    float lastValue = 0.0f, tieValue = 0.0f;
    double previewSpan = 1.0;
    std::array<float, 4> dragEnvelope {};

private:
    void timerCallback() override { refresh(); }
    void resetDragState();
    /** The steps the drawing, sequencer and envelope graphs share: a release (action 2) commits the
        edit, forgets the drag and rebuilds the page's controls, and answers false; a press (0) opens an
        edit and forgets the last cell. The caller then goes on only while isEditCurrent (which commits
        an edit that a change from elsewhere made stale). */
    bool startGraphGesture (int action);
    void handleBreakpointMouse (const juce::MouseEvent& event, int action);
    void handleDrawingMouse (const juce::MouseEvent& event, int action);
    void handleSequencerMouse (const juce::MouseEvent& event, int action);
    void handleEnvelopeMouse (const juce::MouseEvent& event, int action);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationWorkshop)
};
