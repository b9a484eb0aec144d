#pragma once

#include "ui/CloseRequest.h"
#include "ui/ThemeSlider.h"
#include "workshops/ModulationEditSession.h"
#include "workshops/ModulationGraph.h"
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
    Done commits the edit in progress and tells the owner, who deletes the workshop later. Delete
    removes the selected breakpoint. */
class ModulationWorkshop : public juce::Component,
                           public ui::CloseRequest,
                           private WorkshopControl::Listener,
                           private juce::Timer
{
public:
    ModulationWorkshop (VornProcessor& processor, int source);
    ~ModulationWorkshop() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    /** Shows source 0-6 (clamped): commits the edit in progress and starts a fresh history. */
    void setSource (int source);
    int getSource() const noexcept { return source; }
    /** Brings the controls, rows and history in line with the processor (the 24 Hz tick). */
    void refresh();

    /** One step back or forward in the source's history. */
    void undo();
    void redo();
    /** Commits the edit in progress and asks the owner to close the workshop, as Done does; the
        owner deletes it later (it never deletes itself). */
    void close();
    /** Shows a preset message; by default an asynchronous "Modulation preset" warning box. */
    void setPresetMessageHandler (std::function<void (const juce::String&)> handler) { showPresetMessage = std::move (handler); }

    /** The graph's plot in the graph's coordinates. */
    juce::Rectangle<float> getPlotArea() const;
    /** The sequencer step and the breakpoint the controls edit. */
    int getSelectedStep() const noexcept { return selection.step; }
    int getSelectedPoint() const noexcept { return selection.point; }
    /** The steps Undo and Redo hold, and whether an edit (a drag) is in progress. */
    size_t undoSteps() const noexcept { return edits.undoSteps(); }
    size_t redoSteps() const noexcept { return edits.redoSteps(); }
    bool isEditOpen() const noexcept { return edits.isEditOpen(); }
    /** The source's page values, table and contour; with its preset list. */
    ModulationSnapshot capturePageSnapshot() const { return edits.capturePageSnapshot(); }
    ModulationSnapshot captureModulation() const { return edits.captureModulation(); }

    /** What the confirmation of a conversion to drawing is bound to. */
    struct ConvertContext
    {
        juce::Component::SafePointer<ModulationWorkshop> workshop;
        int revision = 0;
        int source = 0;
    };
    ConvertContext makeConvertContext();
    /** The confirmation box's result: converts only for "Convert" (1) while the workshop exists and
        its source and the processor's revision are still those bound to the box. */
    static void convertConfirmed (const ConvertContext& context, int result);

    /** What the Save / Load dialog is bound to. */
    struct PresetDialogBinding
    {
        juce::Component::SafePointer<ModulationWorkshop> workshop;
        ModulationPresetDialogContext context;
    };
    PresetDialogBinding makePresetDialogBinding (bool save);
    /** The result of the Save / Load dialog for the chosen file (empty: cancelled): saves or loads
        and applies; returns the message to show, empty for none. Nothing when the workshop is gone. */
    static juce::String handlePresetChoice (const PresetDialogBinding& binding, const juce::File& chosen);

private:
    // Edit cycle (forwarded to edits).
    void beginEdit() { edits.beginEdit(); }
    void commitEdit() { edits.commitEdit(); }
    bool isEditCurrent() { return edits.isEditCurrent(); }
    void setParameterInEdit (int parameter, float value) { edits.setParameterInEdit (parameter, value); }
    void writeTableInEdit (const vorn::StepTable& table) { edits.writeTableInEdit (table); }
    void writeContourInEdit (const vorn::Breakpoints& contour) { edits.writeContourInEdit (contour); }
    void syncHistory() { edits.syncHistory(); }

    // The page controls tell their edits here.
    void controlEditStarted() override { beginEdit(); }
    void controlValueChanged (int parameter, float value) override { setParameterInEdit (parameter, value); }
    void controlEditEnded() override { commitEdit(); }

    // Page (ModulationWorkshopPage.cpp).
    void buildSourceControls();
    void addControl (int parameter, const juce::String& label, juce::StringArray choices);
    void applyTool (int tool);
    void applyShape (int shapeId);
    void chooseStep (int stepId);
    void applyStepValue();

    // Breakpoint controls (ModulationWorkshopBreakpoints.cpp).
    void refreshBreakpointControls();
    void applyBreakpointField (int field);
    void applyCurveMode();
    void deleteSelectedPoint();
    bool isBreakpointMode() const;

    // Contours, presets and starters (ModulationWorkshopPresets.cpp).
    void convertToDrawing();
    bool applyModulationPreset (const juce::ValueTree& tree);
    void applyValidatedPreset (const ModulationSnapshot& preset);
    void applyStarter (int type);
    void openPresetDialog (bool save);

    void timerCallback() override { refresh(); }
    std::function<void (const juce::String&)> showPresetMessage;
    VornProcessor& processor;
    int source = 0;
    juce::ComboBox sourceBox, shapeBox, stepBox, snapBox, starterBox;
    juce::TextButton convertButton { "To breakpoints" };
    juce::TextButton deletePointButton { "Delete point" };
    juce::TextButton saveButton { "Save..." };
    juce::TextButton loadButton { "Load..." };
    std::array<ui::ThemeSlider, 3> breakpointFields;
    juce::ComboBox curveModeBox;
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
    ModulationGraphSelection selection;
    ModulationGraph graph { processor, edits, selection, [this] { return snapBox.getSelectedId(); } };
    bool updatingControls = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationWorkshop)
};
