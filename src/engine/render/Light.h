#pragma once

#include "engine/scene/Component.h"

namespace vm {

class Camera;

/// One sun, and the light that comes from all around.
struct Lighting {
    /// The way the sun's light travels.
    Vec3 Direction{0.45f, -0.8f, 0.4f};
    Color Sun{0.52f, 0.47f, 0.38f};
    /// The ambient light on faces that look up, and on those that look down.
    Color Sky{0.56f, 0.58f, 0.68f};
    Color Ground{0.4f, 0.36f, 0.5f};
};

/// Lights the cameras that show its layer, along its object's forward axis. Without one, a camera has the
/// default Lighting.
class Light : public Component {
public:
    Color Sun = Lighting().Sun;
    Color Sky = Lighting().Sky;
    Color Ground = Lighting().Ground;

    /// Of the light that was enabled last.
    static Lighting For(const Camera& camera);

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vm
