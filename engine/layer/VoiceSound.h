#pragma once

#include "engine/banks/Bank.h"
#include "engine/layer/EngineLayer.h"
#include "engine/layer/HeldVoiceRun.h"
#include "engine/voice/VoiceOscillators.h"

#include <cstdint>

namespace vorn
{

struct EngineLayer;
struct Voice;

// The per-sub-sample renderVoiceSound forms are the tests' reference (oracle) for the block path:
// renderVoiceSoundRun, which the layer's render takes, is tested against them sub-sample for
// sub-sample. No block render calls them.

/** Reference (tests' oracle; VoiceBench's single step). One sub-sample of an active voice after its
    modulation sources have run: glide and oscillators, the filter section, then the amplifier
    (ampEnvelopeOutput x velocity) with the voice declick. values are the voice's modulated parameter
    values. Draws the voice's noise from the layer's stream. Returns the voice's output, which the
    caller adds to the layer's sub-sample sum. */
float renderVoiceSound (EngineLayer& layer, Voice& voice, const float* values,
                        const Bank& bankA, const Bank& bankB, float ampEnvelopeOutput) noexcept;

/** Reference (tests' oracle). The same with the voice's draw of the layer's noise stream already
    taken (drawLayerNoise). */
float renderVoiceSound (const EngineLayer& layer, Voice& voice, const float* values,
                        const Bank& bankA, const Bank& bankB, float ampEnvelopeOutput, float noise) noexcept;

/** Reference (tests' oracle). The same with the oscillator settings of values already made
    (makeOscillatorSettings); frequenciesHold as for renderVoiceOscillators. */
float renderVoiceSound (const EngineLayer& layer, Voice& voice, const OscillatorSettings& settings, const float* values,
                        const Bank& bankA, const Bank& bankB, float ampEnvelopeOutput, float noise,
                        bool frequenciesHold = false) noexcept;

/** A voice's parameter values at each sub-sample of a run: at (i) gives sub-sample i's (the same
    storage may serve every call, so a pointer stays good only until the next call). */
struct RunValues
{
    virtual const float* at (int subSample) noexcept = 0;

    /** The values of the count parameters from first on through the run as columns: sub-sample i's
        value of parameter first + j at columns[j][i x strides[j]] (stride 0 where it holds), read
        without at. False (nothing written) where the values offer no columns (then read them
        through at). */
    virtual bool columns (int first, int count, const float** columns, int* strides) noexcept
    {
        (void) first;
        (void) count;
        (void) columns;
        (void) strides;
        return false;
    }

    /** columns for count parameters each on its own (parameter parameters[c] into columns[c]), all or
        none: false where the values offer no columns. One call for a scattered set (the oscillator
        settings' values) instead of one per parameter. */
    virtual bool valueColumns (const int* parameters, int count, ValueColumn* columns) noexcept
    {
        for (int c = 0; c < count; ++c)
            if (! this->columns (parameters[c], 1, &columns[c].values, &columns[c].stride))
                return false;
        return true;
    }

    /** Where the moving runs of oscillators A-F keep their settled chunks (six) from one voice's run to
        the next, or null where none are kept. */
    virtual MovingChunk* keptMovingChunks() noexcept { return nullptr; }

    /** A stamp that other values of the layer's voices share only where they are the same as these
        bit for bit over the run (0: none), so that what a kept chunk settled for them serves these
        without comparing them. */
    virtual std::uint64_t valuesStamp() noexcept { return 0; }

    /** From now on the caller reads only the parameters that reads names from at: the others may
        keep the values of any earlier call. */
    virtual void narrowTo (bool (*reads) (int parameter)) noexcept { (void) reads; }

protected:
    ~RunValues() = default;
};

/** Which of a voice's stages have their values hold through a run: the oscillators (every value
    they read, oscillatorsRead), the values their settings take (oscillatorSettingsTake; while only
    shaping values move, the oscillators still render over the run) and the filter section
    (filtersRead); the semitone values of A and B may move while the other settings hold.
    settingsMove says that values the oscillator settings take may change from
    sub-sample to sub-sample somewhere in the layer's run. */
struct RunHolds
{
    bool oscillators = true;
    bool oscillatorSettings = true; // apart from the semitone values of A and B
    bool semitones = true;
    bool filters = true;
    bool settingsMove = false;
    std::uint8_t shapingGroups = allShapingGroups; // the oscillators whose shaping values may move (shapingGroupBit)
};

/** Whether the voice's filter section reads the parameter. */
bool filtersRead (int parameter) noexcept;

/** renderVoiceSound over n sub-samples (at most EngineLayer::maxRunSubSamples): out[i] is what the
    i-th of n calls gives, bit for bit but for the oscillators' rounding (renderVoiceOscillatorRun),
    with values.at (i), ampEnvelopeOutputs[i] and noise[i] its
    inputs, settings made from values.at (0) (and remade at every sub-sample where they move while
    the oscillators' values move). Stage by stage over the run: the oscillators
    (renderVoiceOscillatorRun, with each sub-sample's shaping rows where those move and each
    sub-sample's settings where those move but choose alike), the filter section (filterVoiceRun
    where its values and the pitch hold), then the amplifier; a stage whose values move otherwise goes
    sub-sample by sub-sample. frequenciesHold is for the first sub-sample. Only the shaping rows of
    holds.shapingGroups are gathered; the other oscillators read their values as they hold.
    This form, one voice on its own, serves the tests; the layer's render takes the next. */
void renderVoiceSoundRun (const EngineLayer& layer, Voice& voice, OscillatorSettings& settings, RunValues& values,
                          const RunHolds& holds, const Bank& bankA, const Bank& bankB, const float* ampEnvelopeOutputs,
                          const float* noise, int n, bool frequenciesHold, float* out) noexcept;

/** renderVoiceSoundRun for the voices of a layer one after another: a run whose filter values or pitch
    move is held until as many such runs as filterLaneCount() have come, then their filter sections
    step side by side and their sounds are written. finishHeldVoiceRun writes the sounds of the runs
    still held (call it after the layer's last voice). Each voice's sound is what renderVoiceSoundRun
    gives, bit for bit. */
void renderVoiceSoundRun (const EngineLayer& layer, Voice& voice, OscillatorSettings& settings, RunValues& values,
                          const RunHolds& holds, const Bank& bankA, const Bank& bankB, const float* ampEnvelopeOutputs,
                          const float* noise, int n, bool frequenciesHold, float* out, HeldVoiceRun& held) noexcept;

void finishHeldVoiceRun (HeldVoiceRun& held) noexcept;

} // namespace vorn
