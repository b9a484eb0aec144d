#pragma once

#include <cstdint>

namespace vorn
{

/** x clamped to [0, 1] and, when curve is not 0, raised to the power 2^(2 curve): curve 1 gives x^4,
    0.5 gives x^2, -0.5 the square root, -1 the fourth root. A non-number x counts as 0. */
float shapeCurve (float x, float curve) noexcept;

/** One attack-decay-sustain-release envelope with a curve per segment; the modulation envelopes can
    loop a window of their attack-decay course while the note is held.

    `level` is the linear course, `output` the shaped value delivered. Stages: 0 idle, 1 attack,
    2 decay, 3 sustain, 4 release. The all-zero record is the idle state. */
struct EnvelopeState
{
    static constexpr std::int32_t idle = 0;
    static constexpr std::int32_t attackStage = 1;
    static constexpr std::int32_t decayStage = 2;
    static constexpr std::int32_t sustainStage = 3;
    static constexpr std::int32_t releaseStage = 4;

    float level = 0.0f;
    float releaseStep = 0.0f;
    float output = 0.0f;
    float releaseStartLevel = 0.0f;
    float releaseStartOutput = 0.0f;
    std::int32_t stage = idle;
    double loopClock = 0.0;
    float displayPosition = 0.0f;
    bool looping = false;

    /** One sub-sample step at the sub-sample rate `rate`; returns the new output. Times in seconds,
        curves -1..1 (0 linear). */
    float advance (float attack, float decay, float sustain, double rate,
                   float attackCurve, float decayCurve, float releaseCurve,
                   bool loop, float loopStart, float loopEnd) noexcept;

    /** count steps of advance with the same settings, their outputs into out, bit for bit; with
        stopWhenIdle it stops after the step that ends the envelope. Returns the steps taken. */
    int advanceRun (float attack, float decay, float sustain, double rate,
                    float attackCurve, float decayCurve, float releaseCurve,
                    bool loop, float loopStart, float loopEnd, float* out, int count, bool stopWhenIdle) noexcept;

    /** A fresh start: every field 0 and the attack entered from level 0 (a poly note-on). */
    void startFromZero() noexcept;

    /** Enters the attack from the present level (a mono retrigger). clearLoop also restarts the loop
        clock, for a modulation envelope whose loop switch is on. */
    void restartAttack (bool clearLoop) noexcept;

    /** Enters the release unless idle or already releasing: a looping envelope first takes its
        output as its level; the level then falls linearly to 0 within releaseSeconds. */
    void release (float releaseSeconds, double rate) noexcept;

    bool isActive() const noexcept { return stage != idle; }

private:
    float advanceLoop (float attack, float decay, float sustain, double rate,
                       float attackCurve, float decayCurve, float loopStart, float loopEnd) noexcept;
    float advanceReleaseAfterLoop (float releaseCurve) noexcept;
    // One step of a straight segment: attack, decay to the sustain, sustain, release.
    void stepSegment (float attackStep, float decayStep, float sustain) noexcept;
    void updateDisplayPosition (float attack, float decay, float sustain) noexcept;
};

} // namespace vorn
