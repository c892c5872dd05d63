#pragma once

#include "engine/scene/Component.h"

namespace vm {

/// A half-line. Its direction has length 1.
struct Ray {
    Vec3 Origin{0};
    Vec3 Direction = kForward;

    Vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
    /// Where it meets the level plane at that height, if it does.
    std::optional<Vec3> HitGround(float height = 0) const;
};

/// Looks along its object's forward axis. Screen points are pixels from the lower left corner, and their z is
/// the distance ahead of the camera (negative behind it).
class Camera : public Component {
public:
    /// Vertical, in degrees.
    float FieldOfView = 60;
    bool Orthographic = false;
    /// Half the height that an orthographic camera sees.
    float OrthographicSize = 5;
    float Near = 0.3f;
    float Far = 200;
    /// The layers that it shows; all when empty.
    std::vector<std::string> Layers;
    std::vector<std::string> HiddenLayers;
    /// A background that is not opaque shows what was drawn before.
    Color Background = kBlack;
    /// Cameras draw in rising order.
    int Depth = 0;
    /// Draws only where a DrawList shows its view, as for a model inside a menu.
    bool Offscreen = false;

    /// The enabled camera tagged "MainCamera", or else the first that draws on the screen. May be none.
    static Ref<Camera> Main();
    /// The enabled cameras that draw on the screen, in drawing order.
    static std::vector<Ref<Camera>> OnScreen();

    bool Shows(const std::string& layer) const;
    /// Whether it shows every layer, so that what is drawn need not tell its own.
    bool ShowsEveryLayer() const { return Layers.empty() && HiddenLayers.empty(); }
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// As on the screen, with x and y from 0 to 1.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    /// Half the height that it sees at that distance.
    float HalfHeightAt(float distance) const;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vm
