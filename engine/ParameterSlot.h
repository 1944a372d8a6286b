#pragma once

namespace vantrix
{

/** The live value of one engine parameter.

    `target` is what every reader uses; `current` is the smoothed value, moved toward the target
    once per output sample for the two smoothed parameters (master volume and master tune). */
struct ParameterSlot
{
    float target = 0.0f;
    float current = 0.0f;
    float coefficient = 0.01f;
};

} // namespace vantrix
