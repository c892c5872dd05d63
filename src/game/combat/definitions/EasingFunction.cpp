/*
 * Holds the sine curves with their slopes and the factory that turns a curve's type id into a new
 * object. An unknown name throws, so a caller gets either a curve or an error.
 */
#include "game/combat/definitions/EasingFunction.h"

#include <cmath>

#include "core/Describe.h"

namespace vm {
namespace {

// Scales t from 0 to 1 onto a quarter turn: at 0.5, EaseInSine gives about 0.29 and EaseOutSine
// about 0.71.
constexpr float kQuarterTurn = kPi / 2;

}  // namespace

VM_DESCRIBE(EasingFunction, Object) {}
VM_DESCRIBE(Linear, EasingFunction) {}
VM_DESCRIBE(EaseInSine, EasingFunction) {}
VM_DESCRIBE(EaseOutSine, EasingFunction) {}
VM_DESCRIBE(EaseInQuad, EasingFunction) {}
VM_DESCRIBE(EaseOutQuad, EasingFunction) {}

float EaseInSine::Interpolate(float t) const {
    return 1 - std::cos(t * kQuarterTurn);
}

// The chain rule brings in the second factor, so the slope at t = 1 is about 1.57.
float EaseInSine::InterpolateDerivative(float t) const {
    return std::sin(t * kQuarterTurn) * kQuarterTurn;
}

float EaseOutSine::Interpolate(float t) const {
    return std::sin(t * kQuarterTurn);
}

float EaseOutSine::InterpolateDerivative(float t) const {
    return std::cos(t * kQuarterTurn) * kQuarterTurn;
}

Ptr<EasingFunction> EasingFunctionFactory::Create(std::string_view name) {
    if (name == Linear::kType) return New<Linear>();
    if (name == EaseInSine::kType) return New<EaseInSine>();
    if (name == EaseOutSine::kType) return New<EaseOutSine>();
    if (name == EaseInQuad::kType) return New<EaseInQuad>();
    if (name == EaseOutQuad::kType) return New<EaseOutQuad>();
    throw Error("No easing function with name {}", name);
}

}  // namespace vm
