#pragma once

#include <JuceHeader.h>

// Sound data: banks, tables, contours and their hand-over to the audio thread.
#include "engine/banks/Bank.h"
#include "engine/sounddata/Breakpoints.h"
#include "engine/sounddata/ContourSlot.h"
#include "engine/sounddata/RetireList.h"
#include "engine/sounddata/StepTable.h"

#include "engine/parameters/ParameterTable.h"
#include "engine/routes/RouteHistory.h"
#include "engine/state/StateBlobWriter.h"

#include "engine/CompareStore.h"
#include "engine/exchange/OnScreenKeyboardLink.h"

// Engine layers, effects and the audio block.
#include "engine/layer/EngineLayer.h"
#include "engine/effects/FxChain.h"
#include "engine/layer/OutputFrame.h"
#include "engine/layer/UnisonLayers.h"
#include "engine/layer/UnisonMixState.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace vorn { struct FactoryPreset; }

// The instrument: the one audio processor that the VST3 module and the standalone program host.
// It owns every piece of sound data; the editor and the other subsystems hold a reference to it.
class VornProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numParameters = vorn::parameterCount;
    static constexpr int analyzerCapacity = 16384;
    static constexpr int latencySamples = 32;

    VornProcessor();
    ~VornProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock; // the double-precision version keeps JUCE's default
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // The diagnostics text that the settings page copies to the clipboard.
    juce::String buildSystemInfo() const;

    // Parameters
    juce::AudioProcessorValueTreeState parameters;
    std::array<std::atomic<float>*, numParameters> rawParameters {};
    std::array<juce::RangedAudioParameter*, numParameters> parameterObjects {};
    std::array<float, numParameters> paramSnapshot {};

    // Effects tail flags, copied from the effects chain after every block.
    std::atomic<bool> delayTailActive { false };
    std::atomic<bool> reverbTailActive { false };

    // The on-screen keyboard's keys (message thread only) and their way to and from the audio thread.
    juce::MidiKeyboardState keyboardState;
    vorn::OnScreenKeyboardLink keyboardLink { keyboardState };

    // The audio thread raises audioCallbacksActive on entry to a block; at its end it first raises
    // audioBlockCounter, then lowers audioCallbacksActive. The retire lists rely on this order.
    std::atomic<int> audioCallbacksActive { 0 };
    std::atomic<std::uint64_t> audioBlockCounter { 0 };

    // Revisions: content changes (installs, loads, restores) and loads.
    std::atomic<int> stateRevision { 0 };
    std::atomic<int> loadRevision { 0 };
    std::atomic<int> seenStateRevision { 0 };
    std::atomic<int> seenLoadRevision { 0 };

    //==============================================================================================
    // Engine and audio block (engine/VornProcessorAudioBlock.cpp, engine/VornProcessorMidiLearn.cpp).
    // Layer 0 always plays; layers 1-6 are the unison copies. The layers, the mix record and the
    // effects chain belong to the audio thread (prepareToPlay never runs during a block).
    static constexpr int numEngineLayers = 7;
    std::array<vorn::EngineLayer, numEngineLayers> engineLayers;
    vorn::UnisonMixState unisonState;
    // What each layer's runs gather while its values glide: large, so made here on the heap.
    std::unique_ptr<vorn::UnisonGlidingRuns> glidingRuns = std::make_unique<vorn::UnisonGlidingRuns>();
    vorn::FxChain fxChain;
    /** Blocks rendered at once because nothing could sound (audio thread; read by tests between blocks). */
    std::int64_t silentBlocksRendered = 0;
    // The events that the current block handles, in storage reserved at construction (so that a block
    // before prepareToPlay finds it too). An event takes 6 bytes besides its own (at most 3). The host's
    // events fill it up to blockEventBytes - keyboardEventBytes; what is beyond is dropped and counted
    // in midiEventsDropped, and the rest is kept for keys pressed on screen.
    juce::MidiBuffer blockEvents;
    static constexpr int blockEventBytes = 65536;
    static constexpr int keyboardEventBytes = 1024 * 9;
    std::atomic<std::uint64_t> midiEventsDropped { 0 };
    //==============================================================================================

    //==============================================================================================
    // Sound data and its hand-over to the audio thread (engine/VornProcessorSoundData.cpp).
    // Banks and tables are replaced whole under `lock` and published as raw pointers for the audio
    // thread; replaced objects wait on the retire lists until no audio block can still use them.
    // Contours pass through sequence-counted slots. Every install and contour write raises
    // stateRevision.
    static constexpr int numBankSlots = 6;
    static constexpr int numTableSlots = 4;
    static constexpr int numContourSlots = 3;

    std::array<std::shared_ptr<const vorn::Bank>, numBankSlots> banks;          // atomic_load/atomic_store only
    std::array<std::atomic<const vorn::Bank*>, numBankSlots> bankPointers {};   // read by the audio thread
    std::array<std::shared_ptr<const vorn::StepTable>, numTableSlots> tables;   // atomic_load/atomic_store only
    std::array<std::atomic<const vorn::StepTable*>, numTableSlots> tablePointers {};
    std::array<vorn::ContourSlot, numContourSlots> contourSlots;
    vorn::RetireList retiredBanks;
    vorn::RetireList retiredTables;
    juce::CriticalSection lock; // message-thread writers of banks, tables and contours only

    // Message thread. The caller guarantees a complete bank; a slot outside 0-5 or a null bank is ignored.
    void installBank (int slot, std::shared_ptr<const vorn::Bank> bank);
    // Message thread. Copies the values into a new shared table; a slot outside 0-3 is ignored.
    void installTable (const vorn::StepTable& values, int slot);
    // Message thread. Writes a valid contour into slot 0-2 and raises stateRevision; otherwise nothing.
    void setContour (int slot, const vorn::Breakpoints& contour);
    // Message thread. A consistent copy of contour slot 0-2 (the default contour for other slots).
    vorn::Breakpoints readContour (int slot) const;
    // Message thread. Imports a WAV/AIFF wavetable into oscillator slot 0-5; empty on success, else
    // the status text, with the slot unchanged (a slot outside 0-5 gives "Cannot read audio file.").
    juce::String importWavetableFile (int slot, const juce::File& file, int frameSize);

    // Audio thread, inside a vorn::AudioBlockScope. Lock-free, allocation-free.
    // The bank of oscillator slot 0-5 for this block (null only for a slot outside 0-5).
    const vorn::Bank* getPublishedBank (int slot) const noexcept;
    // Copies table slot 0-3 into dest; false (dest untouched) for a slot outside 0-3.
    bool copyPublishedTable (int slot, vorn::StepTable& dest) const noexcept;
    // Takes contour slot 0-2 into layerContour when no write is in progress and none happened during
    // the copy; otherwise leaves layerContour (the previous block's copy) untouched and returns false.
    bool pickUpContour (int slot, vorn::Breakpoints& layerContour) const noexcept;
    //==============================================================================================

    //==============================================================================================
    // Saved state (engine/VornProcessorState.cpp, engine/StateBlobReader.*, engine/StateBlobWriter.*).
    // Message thread only. A restore checks the whole blob before it changes anything; a refused blob
    // changes nothing at all. Success shows only in the counters: a taken blob raises stateRevision
    // 13 times (three contours, six banks, four tables) and then loadRevision once.

    // Checks a state blob (versions 1-11) and applies it when every check passes. The instance
    // settings (uiScale, maxPolyphony, pitchBendRange, the MIDI controller map) are always checked
    // but applied only when includeInstanceSettings is true.
    void restoreState (const void* data, int sizeInBytes, bool includeInstanceSettings);
    // The sound state: the state blob without the instance settings and the MIDI controller map.
    // Returns what had to be left out to keep the blob within 2 MiB (see writeState).
    vorn::StateContent getPresetState (juce::MemoryBlock& destData);
    // restoreState without the instance settings: patch files, user presets, the A/B store.
    void loadPresetState (const void* data, int sizeInBytes);
    // Writes the state blob, with or without the instance settings, replacing destData's content.
    // The blob always stays within the 2 MiB that every reader accepts: when it would not, foreign
    // content that an earlier restore brought along (and, if still needed, the sound identity) is
    // left out, and the result says what.
    vorn::StateContent writeState (juce::MemoryBlock& destData, bool includeInstanceSettings);
    // Set by getStateInformation: whether the last host save had to leave content out.
    std::atomic<bool> lastStateTrimmed { false };
    // Guards the sound identity properties of the live parameter tree: their writers (a factory load,
    // the user preset identity) and the state writer's copy of the tree take it, so a host saving on
    // its own thread never copies a half-written identity. Held only for a copy or a few writes.
    std::mutex identityLock;
    //==============================================================================================

    //==============================================================================================
    // Factory sounds (engine/VornProcessorFactoryPreset.cpp). Message thread only.

    // Applies factory entry 0-447 (0-5 the initial sounds, i >= 6 library record i - 6): contours,
    // banks, all parameters through the host without a gesture, tables and the identity properties.
    // loadRevision rises once, stateRevision once per contour write and install. An entry outside
    // 0 to library size + 5 changes nothing.
    void loadFactoryPreset (int entry);
    // The library steps of a load with a given record standing at entry (6 or more; smaller entries
    // change nothing). loadFactoryPreset uses it for every library entry.
    void loadFactoryRecord (int entry, const vorn::FactoryPreset& record);
    //==============================================================================================

    //==============================================================================================
    // Modulation routes (engine/VornProcessorRoutes.cpp). Message thread only. Every route parameter
    // is written through the host inside a route edit (begin, host gestures, commit), so that each
    // user change of routing is one step of the route history.

    // Joins `ModSource` source (1-14) to route target parameter `target`: the route that already joins
    // them (nothing written), else the first free route, set up with depth 0.15. Returns the route
    // 0-11, -1 when all 12 routes are in use, -2 for an invalid source or target or the rate of an LFO
    // that runs clock-synced.
    int connectRoute (int source, int target);
    // Turns route `route`'s source off when it still joins source to target and revision is still the
    // content revision; false (nothing changed) otherwise.
    bool disconnectRoute (int route, int source, int target, int revision);
    // True exactly when route is 0-11, source is above 0, revision equals stateRevision and the route's
    // live source code and effective target are source and target.
    bool routeMatches (int route, int source, int target, int revision) const;
    // Opens a route edit about one route parameter, or about whole routes with -1; commits an open
    // edit first.
    void beginRouteEdit (int parameter);
    // Closes the open route edit; nothing when none is open.
    void commitRouteEdit();
    // Sets parameter `parameter` (a table index) to value in its own unit inside one host gesture.
    void setParameterViaHost (int parameter, float value);
    // One route parameter set as a single route edit; ignored for other parameters and for values that
    // are not finite or outside the parameter's range.
    void setRouteParameter (int parameter, float value);
    // The depth (-1..1) or the mute of a route that still matches what the caller displayed
    // (routeMatches), as one route edit; false and nothing changed otherwise.
    bool setRouteAmount (int route, float amount, int source, int target, int revision);
    bool setRouteMuted (int route, bool muted, int source, int target, int revision);

    // Route history. Closing an edit records one step {before, after}; a change from anywhere else
    // (automation, a loaded sound, a restored state, an install) clears the history instead.
    // Undo and redo refuse while an edit is open; canUndo/canRedo may clear the history as a side
    // effect of the synchronisation.
    bool undoRouteEdit();
    bool redoRouteEdit();
    bool canUndoRouteEdit();
    bool canRedoRouteEdit();
    vorn::RouteSnapshot readRouteSnapshot() const;
    // Brings the history in line with the live routes; false (nothing done) while an edit is open.
    bool syncRouteHistory();
    // Sets the live routes to a snapshot, a differing route turned off first and its source set last.
    void applyRouteSnapshot (const vorn::RouteSnapshot& target);

    std::vector<vorn::RouteEdit> routeUndo; // oldest first, at most routeHistoryLimit
    std::vector<vorn::RouteEdit> routeRedo; // oldest first; undo and redo together at most the limit
    vorn::RouteSnapshot routeBaseline {};
    vorn::RouteSnapshot routePending {};
    int routeHistoryRevision = -1;
    bool routeEditOpen = false;
    int routePendingParameter = -1;
    //==============================================================================================

    // MIDI learn and instance settings.
    std::array<std::atomic<int>, numParameters> midiCcMap;
    std::atomic<int> midiLearnArmed { -1 };
    std::atomic<int> lastLearnedParameter { -1 };
    std::atomic<int> uiScale { 100 };
    std::atomic<int> maxPolyphony { 8 };
    std::atomic<int> pitchBendRange { 2 };
    std::atomic<bool> resetRequested { false };

    // Values published by the audio thread.
    std::atomic<double> currentSampleRate { 0.0 };
    std::atomic<float> cpuLoad { 0.0f };
    std::atomic<int> activeVoiceCount { 0 };
    std::atomic<int> lastBlockSize { 0 };

    // Metering and the spectrum view's sample queue, fed only while analysisEnabled is set.
    std::atomic<bool> analysisEnabled { false };
    juce::AbstractFifo analyzerFifo { analyzerCapacity };
    std::array<std::atomic<float>, 2> peakLevels;
    std::atomic<int> clipFlags { 0 };

    // Display values for the editor and the workshops.
    std::array<std::atomic<float>, numParameters> modulationDisplay;
    std::array<std::atomic<float>, 3> lfoDisplayValues;
    std::atomic<float> sequencerDisplayValue { 0.0f };
    std::atomic<int> sequencerDisplayStep { 0 };
    std::array<std::atomic<float>, 7> sourceDisplayPhases;
    std::array<std::atomic<float>, 2> envelopeDisplayLevels;

    // The A/B comparison of the sound.
    vorn::CompareStore compareStore { *this };

    const std::vector<float>& getAnalyzerBuffer (int channel) const { return analyzerBuffers[(size_t) channel]; }

private:
    // The steps every factory load shares: the load counter, default contours, default C-F banks and
    // the user identity removed (at the start); "factoryIndex" and "factoryRevision" (at the end).
    void beginFactoryLoad();
    void writeFactoryIdentity (int entry);

    //==============================================================================================
    // Steps of the audio block (engine/VornProcessorAudioBlock.cpp). Audio thread only.

    // Contours, tables and the C-F banks into layer 0; the banks of oscillators A and B for the block.
    void pickUpSoundData (const vorn::Bank*& bankA, const vorn::Bank*& bankB) noexcept;
    // Tempo and position of the host's play head into layer 0.
    void readPlayHead() noexcept;
    // Every layer in use takes paramSnapshot as its targets, with its unison detune added.
    void syncLayerParameters() noexcept;
    // Layer count, parameter hand-over and shared block state of the layers in use; at block start
    // and before every MIDI event.
    void updateEngineLayers() noexcept;
    // The block's events: the host's channel messages and the on-screen keyboard's, into blockEvents.
    void takeBlockEvents (juce::MidiBuffer& midi, int numSamples);
    // Panic: silences every layer and the effects at once, drops the block's MIDI.
    void servePanic() noexcept;
    // One MIDI event (a channel message) at its sample: MIDI learn, then every layer in use.
    void dispatchMidiEvent (const juce::MidiMessageMetadata& event);
    // Up to numSamples output samples of the layers in use, mixed to stereo into out; returns how many.
    int mixEngineLayerRun (const vorn::Bank* bankA, const vorn::Bank* bankB, int numSamples, vorn::StereoSample* out) noexcept;
    /** Renders the block's layers at once when none can sound (no event, no voice, settled parameters
        and mix, no layer tail), then the effects sample by sample on their constant output (nothing
        when they are off without a tail): the state ends where running every sample would put it.
        Returns false, having changed nothing the sample loop would not, when the block must run. */
    bool renderSilentBlock (float* const* channels, int numChannels, int numSamples) noexcept;
    // Meters and the analyzer queue (only while analysisEnabled), then the display values.
    void publishMeters (const juce::AudioBuffer<float>& buffer) noexcept;
    void publishDisplayValues() noexcept;
    void publishLoad (juce::int64 startTicks, int numSamples) noexcept;

    // MIDI learn (engine/VornProcessorMidiLearn.cpp): an armed learn takes the controller; every
    // parameter mapped to the controller takes its value through the host and in paramSnapshot.
    void applyMidiLearn (const juce::MidiMessage& message);
    //==============================================================================================

    // Fills paramSnapshot from the live values: non-finite values become the default, others are
    // clamped to the parameter's range.
    void snapshotParameters() noexcept;

    // Construction steps that install the default banks, tables and contours.
    void installDefaultSoundData();

    std::array<std::vector<float>, 2> analyzerBuffers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornProcessor)
};
