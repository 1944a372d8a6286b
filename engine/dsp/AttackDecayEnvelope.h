#pragma once

namespace vantrix
{

/** A two-stage envelope stepped once per 44.1 kHz tick: a linear rise by `attackStep` until the
    value passes 0.99, then an exponential fall by `decayCoefficient` per tick. Any stage other
    than 0 or 1 holds the value (voices start at stage -1 so they stay silent until a hit). */
struct AttackDecayEnvelope
{
    static constexpr int kAttack = 0;
    static constexpr int kDecay = 1;
    static constexpr int kHold = -1;
    /** Value above which the rise ends. */
    static constexpr float kAttackEnd = 0.99f;

    int stage = kHold;
    float value = 0.0f;
    float attackStep = 0.0f;
    float decayCoefficient = 0.0f;
    /** Flipping anti-denormal offset added in the decay stage. */
    float offset = 1e-8f;

    /** Restarts the rise from 0 (a new hit). */
    void Restart() noexcept
    {
        stage = kAttack;
        value = 0.0f;
    }
};

/** Steps the envelope once and returns its new value. Audio thread; no allocation. */
inline float EnvelopeStep(AttackDecayEnvelope& envelope) noexcept
{
    if (envelope.stage == AttackDecayEnvelope::kAttack)
    {
        envelope.value += envelope.attackStep;
        if (envelope.value > AttackDecayEnvelope::kAttackEnd)
            envelope.stage = AttackDecayEnvelope::kDecay;
    }
    else if (envelope.stage == AttackDecayEnvelope::kDecay)
    {
        const float v = envelope.value + envelope.offset;
        envelope.offset = -envelope.offset;
        envelope.value = v * (1.0f - envelope.decayCoefficient);
    }
    return envelope.value;
}

} // namespace vantrix
