#pragma once

#include <string_view>

namespace vm {

/// A curve from 0 at 0 to 1 at 1. The back and elastic ones overshoot on the way.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InQuint,
    OutQuint,
    InBack,
    OutBack,
    OutElastic,
    OutBounce,
};

/// `t` is not clamped.
float Eased(Ease ease, float t);

/// One of the curves that content and the match server know by name, with its slope.
class EasingFunction {
public:
    constexpr EasingFunction(std::string_view typeName, Ease ease, float (*slope)(float))
        : typeName(typeName), ease(ease), slope(slope) {}

    std::string_view Type() const { return typeName; }
    float Interpolate(float t) const { return Eased(ease, t); }
    float InterpolateDerivative(float t) const { return slope(t); }

private:
    std::string_view typeName;
    Ease ease;
    float (*slope)(float);
};

namespace EasingFunctionFactory {

/// "linear", "ease-in-sine", "ease-out-sine", "ease-in-quad" or "ease-out-quad". Any other name throws.
EasingFunction Create(std::string_view name);

}  // namespace EasingFunctionFactory
}  // namespace vm
