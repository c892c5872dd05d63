#pragma once

#include "engine/render/Model.h"
#include "engine/render/Renderable.h"

namespace vm {

class Sprite;

/// Draws a model of built-in shapes. All shapes of one kind that a camera sees take one draw call.
class MeshRenderer : public Renderable {
public:
    Model Shapes;

    void Submit(WorldQueue& queue) const override;
};

/// Draws a picture in the world, unlit.
class SpriteRenderer : public Renderable {
public:
    Asset<vm::Sprite> Sprite;
    /// Its height in world units; the width follows from the picture.
    float Size = 1;
    /// Faces the camera; otherwise it lies level, its top towards +z.
    bool Billboard = true;

    void Submit(WorldQueue& queue) const override;
};

}  // namespace vm
