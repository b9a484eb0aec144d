/*
 * Steps an envelope through its stages as a linear level, from which the shaped output is made. A
 * note enters by startFromZero or restartAttack, advance or advanceRun moves it on, and release
 * fixes the slope and scale of the final fall. A looping envelope follows loopClock instead of the
 * level, and its looping flag outlasts the loop so that the release takes its own path.
 */
#include "engine/modulation/EnvelopeState.h"

#include <algorithm>
#include <cmath>

namespace vorn
{

float shapeCurve (float x, float curve) noexcept
{
    // Ordered so that a NaN fails the first comparison and becomes 0 instead of reaching pow.
    x = x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
    if (curve == 0.0f)
        return x;
    // 0 and 1 map to themselves at any curve, so shaped segments still meet at their ends.
    return std::pow (x, std::exp2 (2.0f * curve));
}

float EnvelopeState::advance (float attack, float decay, float sustain, double rate,
                              float attackCurve, float decayCurve, float releaseCurve,
                              bool loop, float loopStart, float loopEnd) noexcept
{
    // The stage test lets a released or idle envelope past the loop even while the switch is on.
    if (loop && stage >= attackStage && stage <= sustainStage)
        return advanceLoop (attack, decay, sustain, rate, attackCurve, decayCurve, loopStart, loopEnd);

    if (looping && stage == releaseStage)
        return advanceReleaseAfterLoop (releaseCurve);

    // stepSegment uses only the step of the present stage, so the other is passed as 0 and its
    // division saved. An attack of 0.01 s at 48000 Hz gives 1/480 per step.
    stepSegment (stage == attackStage ? 1.0f / (float) ((double) attack * rate) : 0.0f,
                 stage == decayStage ? (1.0f - sustain) / (float) ((double) decay * rate) : 0.0f, sustain);

    float out = level;
    if (attackCurve != 0.0f || decayCurve != 0.0f || releaseCurve != 0.0f)
    {
        // The stage is the one after the step. Decay shapes the part above the sustain: level
        // 0.75, sustain 0.5 and curve 0.5 give 0.5 squared, 0.25, and so 0.625. Release scales to
        // the output it began from, which may differ from the level.
        if (stage == attackStage)
            out = shapeCurve (level, attackCurve);
        else if (stage == decayStage)
            out = shapeCurve ((level - sustain) / std::max (1.0f - sustain, 1.0e-9f), decayCurve) * (1.0f - sustain) + sustain;
        else if (stage == releaseStage)
            out = releaseStartLevel > 0.0f ? shapeCurve (level / releaseStartLevel, releaseCurve) * releaseStartOutput : 0.0f;
    }
    output = out;
    updateDisplayPosition (attack, decay, sustain);
    return out;
}

int EnvelopeState::advanceRun (float attack, float decay, float sustain, double rate,
                               float attackCurve, float decayCurve, float releaseCurve,
                               bool loop, float loopStart, float loopEnd, float* out, int count, bool stopWhenIdle) noexcept
{
    // Loops and curves step by step; straight segments with their steps worked out once (the same
    // expressions, hence the same floats) and the display position from the last step.
    const bool loops = (loop && stage >= attackStage && stage <= sustainStage) || (looping && stage == releaseStage);
    // One test serves the whole run, since stepping never enters a loop or a release by itself.
    if (loops || attackCurve != 0.0f || decayCurve != 0.0f || releaseCurve != 0.0f)
    {
        for (int i = 0; i < count; ++i)
        {
            out[i] = advance (attack, decay, sustain, rate, attackCurve, decayCurve, releaseCurve, loop, loopStart, loopEnd);
            if (stopWhenIdle && stage == idle)
                return i + 1;
        }
        return count;
    }
    // An empty run must leave output and display position as they are.
    if (count <= 0)
        return 0;

    // Both steps are needed, as a run can cross from attack into decay.
    const float attackStep = 1.0f / (float) ((double) attack * rate);
    const float decayStep = (1.0f - sustain) / (float) ((double) decay * rate);
    int i = 0;
    while (i < count)
    {
        stepSegment (attackStep, decayStep, sustain);
        out[i++] = level;
        if (stopWhenIdle && stage == idle)
            break;
    }
    output = level;
    updateDisplayPosition (attack, decay, sustain);
    return i;
}

void EnvelopeState::stepSegment (float attackStep, float decayStep, float sustain) noexcept
{
    switch (stage)
    {
        case attackStage:
            level += attackStep;
            // The overshoot is dropped and the decay starts with the next step: steps of 0.3 give
            // 0.3, 0.6, 0.9, 1.0.
            if (level >= 1.0f)
            {
                level = 1.0f;
                stage = decayStage;
            }
            break;

        case decayStage:
            level -= decayStep;
            if (level <= sustain)
            {
                level = sustain;
                stage = sustainStage;
            }
            break;

        case sustainStage:
            // A changed sustain value is taken at once, without a ramp.
            level = sustain;
            break;

        case releaseStage:
            level -= releaseStep;
            if (level <= 0.0f)
            {
                level = 0.0f;
                stage = idle;
            }
            break;

        default:
            break;
    }
}

void EnvelopeState::updateDisplayPosition (float attack, float decay, float sustain) noexcept
{
    // Attack and decay share 0 to 1 in proportion to their times, sustain is 2, release runs from
    // 3 to 4. With attack 1, decay 3, sustain 0.5 and level 0.75 the decay gives (1.5 + 1) / 4 =
    // 0.625.
    switch (stage)
    {
        case attackStage:  displayPosition = attack * level / (attack + decay); break;
        case decayStage:   displayPosition = ((1.0f - level) * decay / std::max (1.0f - sustain, 1.0e-9f) + attack) / (attack + decay); break;
        case sustainStage: displayPosition = 2.0f; break;
        case releaseStage: displayPosition = 3.0f + (releaseStartLevel > 0.0f ? 1.0f - level / releaseStartLevel : 1.0f); break;
        default:           displayPosition = 4.0f; break;
    }
}

float EnvelopeState::advanceLoop (float attack, float decay, float sustain, double rate,
                                  float attackCurve, float decayCurve, float loopStart, float loopEnd) noexcept
{
    const double ls = (double) std::clamp (loopStart, 0.0f, 0.99f);
    const double le = (double) std::clamp (loopEnd, 0.01f, 1.0f);
    const double total = (double) attack + (double) decay;
    const double windowStart = total * ls;
    // Keeps the window at least a thousandth of the course long when the end lies at or before the
    // start, so that fmod has a divisor above 0.
    const double windowEnd = std::max (total * le, windowStart + total * 0.001);

    loopClock += 1.0 / rate;
    // The clock starts at 0, so the part before the window plays once. The wrap keeps the
    // overshoot: in a window from 0.5 to 1.5 s, 1.6 becomes 0.6.
    if (loopClock >= windowEnd)
        loopClock = std::fmod (loopClock - windowStart, windowEnd - windowStart) + windowStart;

    float out;
    if (loopClock < (double) attack)
    {
        out = shapeCurve ((float) (loopClock / (double) attack), attackCurve);
        stage = attackStage;
    }
    else
    {
        out = shapeCurve ((float) (1.0 - (loopClock - (double) attack) / (double) decay), decayCurve) * (1.0f - sustain) + sustain;
        stage = decayStage;
    }

    looping = true;
    output = out;
    // Stepping goes on from this level if the loop is switched off while the note is held.
    level = out;
    displayPosition = (float) (loopClock / total);
    return out;
}

float EnvelopeState::advanceReleaseAfterLoop (float releaseCurve) noexcept
{
    level = std::max (level - releaseStep, 0.0f);
    const float out = releaseStartLevel > 0.0f ? shapeCurve (level / releaseStartLevel, releaseCurve) * releaseStartOutput : 0.0f;
    output = out;
    displayPosition = 3.0f + (releaseStartLevel > 0.0f ? 1.0f - level / releaseStartLevel : 1.0f);
    // The exact comparison works because max returns 0 itself once the fall would pass it.
    if (level == 0.0f)
        stage = idle;
    return out;
}

void EnvelopeState::startFromZero() noexcept
{
    *this = EnvelopeState {};
    // Has to follow the reset, which leaves the stage idle.
    stage = attackStage;
}

void EnvelopeState::restartAttack (bool clearLoop) noexcept
{
    stage = attackStage;
    if (clearLoop)
    {
        loopClock = 0.0;
        looping = false;
    }
}

void EnvelopeState::release (float releaseSeconds, double rate) noexcept
{
    // A second release would work out a flatter slope from the lower level and stretch the fall.
    if (stage == idle || stage == releaseStage)
        return;

    if (looping)
        level = output;

    releaseStartOutput = output;
    stage = releaseStage;
    releaseStartLevel = level;
    // The slope depends on the starting level, so the fall takes the same time from any height:
    // 0.6 over 0.1 s at 48000 Hz is 0.6 / 4800 = 0.000125 per step.
    releaseStep = level / (float) ((double) releaseSeconds * rate);
}

} // namespace vorn
