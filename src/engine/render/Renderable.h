#pragma once

#include "engine/scene/Component.h"

namespace vm {

class Camera;
class DrawList;
class WorldQueue;

/// Anything that cameras draw while it is enabled.
class Renderable : public Component {
public:
    /// Adds what the queue's camera would see of it. Changes nothing that the game can observe.
    virtual void Submit(WorldQueue& queue) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Flat drawing placed in the world, such as a health bar. It is drawn over the world, far ones first.
class CanvasRenderable : public Renderable {
public:
    /// The list's transforms lead to world coordinates. Its state is restored afterwards.
    virtual void Draw(DrawList& list, const Camera& camera) = 0;

private:
    void Submit(WorldQueue& queue) final;
};

}  // namespace vm
