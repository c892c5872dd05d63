#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"

namespace vm {

/// Something that is drawn in its object's rectangle. By itself it is invisible, but may stop touches.
class Graphic : public UiComponent {
public:
    vm::Color Color;
    /// Whether touches stop here. Panels do by default; controls take touches whatever they look like.
    bool BlocksTouches = false;
    /// Reaches past the column to the sides of a wide window: for backdrops and scrims.
    bool Bleeds = false;

    void SetColor(vm::Color color) { Color = color; }
    void SetAlpha(float alpha) { Color.a = alpha; }
    /// Whether drawing it would show anything; a clear one is passed over.
    virtual bool IsVisible() const { return Color.a > 0; }
    /// `area` is in its own space; the list has its transform, clip and opacity already.
    virtual void Draw(DrawList& list, const Rect& area) {}
};

/// A picture, tinted by Color. Without a sprite it draws nothing.
class Image final : public Graphic {
public:
    Asset<vm::Sprite> Sprite;
    bool PreserveAspect = true;
    FillMethod Fill = FillMethod::Left;
    float FillAmount = 1;
    /// Its material's values, of which "_TintColor" and "_Shell_Intensity" show.
    ShaderValues Values;

    void SetSprite(Asset<vm::Sprite> sprite) { Sprite = std::move(sprite); }
    void Draw(DrawList& list, const Rect& area) override;
};

/// A rounded box. All its shades follow from Color, so one colour restyles it.
class Panel final : public Graphic {
public:
    Panel() { BlocksTouches = true; }

    /// At most half the shorter side, so a large one makes a pill or a disc.
    float Radius = 0;
    /// How much lighter the top is than the bottom, from -1 to 1.
    float Gradient = 0;
    /// The colour at the bottom, in place of the Gradient.
    std::optional<vm::Color> BottomColor;
    float Outline = 0;
    /// By default a dark shade of Color.
    std::optional<vm::Color> OutlineColor;
    /// The height of the darker lip along the bottom, inside the rectangle.
    float Depth = 0;
    /// The opacity of a highlight over the upper half.
    float Gloss = 0;
    /// How far a soft shadow falls below it.
    float Shadow = 0;

    /// A clear one still shows an outline of its own colour, as a ring around what lies beneath.
    bool IsVisible() const override;
    void Draw(DrawList& list, const Rect& area) override;
};

/// Shows what a camera sees, such as a character inside a menu.
class CameraView final : public Graphic {
public:
    Ref<vm::Camera> Camera;

    void Draw(DrawList& list, const Rect& area) override;
};

}  // namespace vm
