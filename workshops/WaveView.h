#pragma once

#include <JuceHeader.h>

#include "workshops/WaveEditSession.h"

#include <array>
#include <functional>
#include <vector>

class VornProcessor;

/** The edit sessions of one kind of source: oscillators 0-5, or motion sources 1-4 (layer -1..-4). */
using WaveEditSessions = std::vector<WaveEditSession>;

/** The drawing surface of one wave source: oscillator A-F (layer 0-5), LFO 1-3 (-1..-3) or the
    sequencer (-4). It shows the source (raw or with the oscillator's shaping) and edits it only by
    installing whole new banks and tables through the edit session of the source it shows. */
class WaveView : public juce::Component
{
public:
    WaveView (VornProcessor& processor, int layerIndex);
    /** A view that edits through the given sessions (those of another view of the same kind of
        source, whose history it then shares). */
    WaveView (VornProcessor& processor, int layerIndex, std::shared_ptr<WaveEditSessions> sessions);
    ~WaveView() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** The part of the view that strokes and curves use. */
    juce::Rectangle<float> getDrawingArea() const;
    /** Frame count of the oscillator's current bank; 0 for a motion layer. */
    int getFrameCount() const;
    /** The frame the scan parameter points at; 0 for a motion layer. */
    int getSelectedFrame() const;
    /** Moves the scan parameter to a frame, as one host gesture; nothing for a motion layer. */
    void setSelectedFrame (int frame);

    /** Loads built-in shape 0-9 into the current source; true when a shape was installed. */
    bool loadShape (int shape);

    // Frame edits of an oscillator view; each is one undo step and returns true when it installed.
    /** Adds a frame after the selected one (a copy of it, or one sine period) and selects it. */
    bool insertFrame (bool duplicate);
    /** Deletes the selected frame; the next frame (or the new last one) is selected. */
    bool deleteFrame();
    /** Inserts count generated frames between the selected frame and the next one. */
    bool insertMorphFrames (int count, int style, bool matchRms);
    /** Replaces frames first..last by startWave, count generated frames and endWave. */
    bool buildMorph (int first, int last, const float* startWave, const float* endWave, int count, int style,
                     bool matchRms);

    /** Installs a bank read from a file into oscillator slot 0-5 as one undo step of that slot's
        history (also when the view shows another oscillator by now); the scan parameter stays.
        False, with nothing done, on a motion view, for another slot or without a bank. */
    bool commitImportedBank (int slot, std::shared_ptr<const vorn::Bank> bank, const juce::String& status);

    // Edits of the shown source.
    /** The edit session of a source of this view's kind (oscillator 0-5, motion -1..-4). */
    WaveEditSession& editSession (int layer);
    /** The sessions this view edits through, for another view to share. */
    std::shared_ptr<WaveEditSessions> sharedSessions() const noexcept { return sessions; }
    /** Installs a bank as one undo step of the shown oscillator, selects frame and reports status. */
    void commitBank (std::shared_ptr<vorn::Bank> bank, int frame, const juce::String& status);
    void undoWaveEdit();
    void redoWaveEdit();
    bool canUndo() const;
    bool canRedo() const;

    bool isMotionLayer() const noexcept { return layerIndex < 0; }
    bool isLfoLayer() const noexcept { return layerIndex <= -1 && layerIndex >= -3; }
    /** True for an LFO whose breakpoint contour is enabled (it is then edited as breakpoints). */
    bool isContourMode() const;
    /** Cells of the sequencer: seqSteps truncated and kept within 1-32. */
    int getSequenceCellCount() const;

    /** The source shown: oscillator 0-5, LFO 1-3 (-1..-3) or the sequencer (-4). */
    int layer() const noexcept { return layerIndex; }
    /** Shows another source of the same kind (the page's oscillator or motion source). */
    void showLayer (int layer) noexcept { layerIndex = layer; }

    VornProcessor& getProcessor() const noexcept { return processor; }

    /** An oscillator shown with its shaping (warped) or raw; repaints on a change. */
    void setShowWarped (bool warped);
    bool showsWarped() const noexcept { return showWarped; }

    /** Told the status text of every edit, refusal and cancelled stroke. */
    void setStatusCallback (std::function<void (const juce::String&)> callback) { onStatus = std::move (callback); }
    /** Tells the status callback a text (a second view of the same source reports through this one). */
    void reportStatus (const juce::String& text);

    /** True from a stroke's press to its release; while it holds the source it captured at the press. */
    bool isStrokeActive() const noexcept { return strokeActive; }
    bool holdsStrokeCapture() const noexcept { return capturedBank != nullptr || capturedTable != nullptr; }

private:
    VornProcessor& processor;
    int layerIndex = 0;
    bool showWarped = true;
    std::function<void (const juce::String&)> onStatus;

    bool strokeActive = false;
    int strokeLayer = 0;
    int lastIndex = -1;
    int strokeFrame = 0;
    std::array<float, 1024> drawBuffer {};
    std::array<float, 32> motionBuffer {};
    std::shared_ptr<const vorn::Bank> capturedBank;
    std::shared_ptr<const vorn::StepTable> capturedTable;

    WaveEditSession& currentSession();
    const WaveEditSession& currentSession() const;
    float scanValue() const;
    void showEdit (const juce::String& status);
    void drawStrokePoint (juce::Point<float> position);
    void endStroke();
    std::shared_ptr<const vorn::Bank> currentBank() const;

    /** A frame operation's new bank (null: nothing to install), the frame to select and the status. */
    struct FrameEditResult
    {
        std::shared_ptr<vorn::Bank> bank;
        int frame = 0;
        juce::String status;
    };
    /** Runs a frame operation on an oscillator view that is not in a stroke and has a bank: build gets
        the current bank and the selected frame; a bank it returns is committed as one undo step. */
    bool applyFrameEdit (const std::function<FrameEditResult (const vorn::Bank& current, int selected)>& build);

    std::shared_ptr<WaveEditSessions> sessions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveView)
};
