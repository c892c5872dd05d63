#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace vm {

class Camera;
class DrawList;
class WorldQueue;

/// Anything that cameras draw while it is enabled.
class Drawable : public Component {
public:
    ~Drawable() override;

    /// Adds what the queue's camera would see of it. Changes nothing that the game can observe.
    virtual void Submit(WorldQueue& queue) const = 0;

    /// Those that are enabled, in an order that repeats from run to run, with nulls where some have left.
    static const std::vector<Drawable*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void CloseGapsIfMany();
    void Leave();

    std::optional<size_t> slot;
};

/// A renderer of meshes, sprites, particles, lines or trails. Each has one material, with values of its own.
class Renderable : public Drawable {
public:
    // First, so that the common values at its end share cache lines with the fields below and the drawing
    // subclass's own, which are all read in every frame.
    ShaderValues Values;
    vm::Material Material = Material::Lit;
    // These two multiply all its colours; they are what clips and tweens change.
    Color Tint = kWhite;
    float Opacity = 1;
    /// Off for one that keeps its own colours whatever "_TintColor" says, as fire does.
    bool Tintable = true;

    void SetColor(std::string_view name, Color color) { Values.SetColor(name, color); }
    void SetFloat(std::string_view name, float number) { Values.SetFloat(name, number); }
    /// White when it was never set.
    Color GetColor(std::string_view name) const { return Values.GetColor(name); }
    float GetFloat(std::string_view name) const { return Values.GetFloat(name); }

protected:
    /// Everything that multiplies its colours.
    Color OverallTint() const;
};

/// Flat drawing placed in the world, such as a health bar. It is drawn over the world, far ones first.
class CanvasRenderable : public Drawable {
public:
    /// The list's transforms lead to world coordinates. Its state is restored afterwards.
    virtual void Draw(DrawList& list, const Camera& camera) = 0;

private:
    void Submit(WorldQueue& queue) const final;
};

}  // namespace vm
