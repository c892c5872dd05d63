/*
 * Evaluates easing curves, and offers five of them by name together with their slopes. Most of the
 * Out curves are their In curve turned about the centre, 1 - f(1 - t), so a change to one side
 * carries over to the other.
 */
#include "engine/animation/Easing.h"

namespace vm {

VM_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InQuint,
        OutQuint, InBack, OutBack, OutElastic, OutBounce);

namespace {

/// Makes the back eases overshoot by a tenth.
constexpr float kOvershoot = 1.70158f;

/// A fall and three ever smaller hops, all parabolas of one steepness.
float Bounce(float t) {
    // The fall is 1 wide and the hops 1, 0.5 and 0.25, which makes 2.75 in all.
    const float x = t * 2.75f;
    if (x < 1) return x * x;
    const float middle = x < 2 ? 1.5f : x < 2.5f ? 2.25f : 2.625f;
    const float halfWidth = x < 2 ? 0.5f : x < 2.5f ? 0.25f : 0.125f;
    // Each hop meets 1 at both edges and dips by its half width squared: at x = 1.5 the value is
    // 0.75.
    return 1 - halfWidth * halfWidth + (x - middle) * (x - middle);
}

// Each slope is the derivative of the Eased case beside it, so the two must change together.
constexpr EasingFunction kNamedCurves[] = {
    {"linear", Ease::Linear, [](float) { return 1.f; }},
    {"ease-in-sine", Ease::InSine, [](float t) { return std::sin(t * kPi / 2) * kPi / 2; }},
    {"ease-out-sine", Ease::OutSine, [](float t) { return std::cos(t * kPi / 2) * kPi / 2; }},
    {"ease-in-quad", Ease::InQuad, [](float t) { return 2 * t; }},
    {"ease-out-quad", Ease::OutQuad, [](float t) { return 2 * (1 - t); }},
};

}  // namespace

float Eased(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: break;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return (1 - std::cos(t * kPi)) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - Eased(Ease::InCubic, 1 - t);
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return 1 - Eased(Ease::InQuint, 1 - t);
        // Below zero until t is about 0.63; at 0.5 it gives about -0.088.
        case Ease::InBack: return t * t * (t + kOvershoot * (t - 1));
        case Ease::OutBack: return 1 - Eased(Ease::InBack, 1 - t);
        // The formula alone would end near 1.0005, so the end is set to exactly 1.
        case Ease::OutElastic: return t >= 1 ? 1 : 1 - std::exp2(-10 * t) * std::cos(t * 20 * kPi / 3);
        case Ease::OutBounce: return Bounce(t);
    }
    return t;
}

EasingFunction EasingFunctionFactory::Create(std::string_view name) {
    for (const EasingFunction& curve : kNamedCurves) {
        if (curve.Type() == name) return curve;
    }
    throw Error("No easing function with name {}", name);
}

}  // namespace vm
