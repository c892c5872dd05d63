#pragma once

#include "core/Ptr.h"
#include "game/combat/definitions/Kind.h"

namespace vm {

/// A named curve from (0, 0) to (1, 1). Its name travels with each projectile, so it must never change.
class EasingFunction : public Object {
public:
    virtual std::string_view Type() const = 0;
    virtual float Interpolate(float t) const = 0;
    virtual float InterpolateDerivative(float t) const = 0;
};

/// Constant speed.
class Linear : public Kind<"linear", EasingFunction> {
public:
    float Interpolate(float t) const override { return t; }
    float InterpolateDerivative(float) const override { return 1; }
};

/// Starts gently.
class EaseInSine : public Kind<"ease-in-sine", EasingFunction> {
public:
    float Interpolate(float t) const override;
    float InterpolateDerivative(float t) const override;
};

/// Ends gently.
class EaseOutSine : public Kind<"ease-out-sine", EasingFunction> {
public:
    float Interpolate(float t) const override;
    float InterpolateDerivative(float t) const override;
};

/// Speeds up evenly from rest.
class EaseInQuad : public Kind<"ease-in-quad", EasingFunction> {
public:
    float Interpolate(float t) const override { return t * t; }
    float InterpolateDerivative(float t) const override { return 2 * t; }
};

/// Slows down evenly to rest.
class EaseOutQuad : public Kind<"ease-out-quad", EasingFunction> {
public:
    float Interpolate(float t) const override { return 1 - (1 - t) * (1 - t); }
    float InterpolateDerivative(float t) const override { return 2 * (1 - t); }
};

namespace EasingFunctionFactory {

/// Throws for a name that no curve has.
Ptr<EasingFunction> Create(std::string_view name);

}  // namespace EasingFunctionFactory
}  // namespace vm
