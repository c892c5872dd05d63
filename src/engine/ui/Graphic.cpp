/*
 * Adds pictures, rounded boxes and camera views to the draw list, inside the rectangle they are
 * given. A panel is built from up to three layered boxes: a body with outline and shadow, a face
 * raised above the lip, and a gloss. Their default shades are derived from one colour by
 * Lightened.
 */
#include "engine/ui/Graphic.h"

#include "core/Describe.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"

namespace vm {

VM_DESCRIBE(Graphic, UiComponent) {
    VM_FIELDS(Color, BlocksTouches, Bleeds);
    VM_ACTIONS(SetColor, SetAlpha);
}
VM_DESCRIBE(Image, Graphic) {
    VM_FIELDS(Sprite, PreserveAspect, Fill, FillAmount);
    VM_ACTIONS(SetSprite);
}
VM_DESCRIBE(Panel, Graphic) {
    VM_FIELDS(Radius, Gradient, BottomColor, Outline, OutlineColor, Depth, Gloss, Shadow);
}
VM_DESCRIBE(CameraView, Graphic) {
    VM_FIELDS(Camera);
}

namespace {

/// Towards white for a positive amount; for a negative one towards a deep blue, which keeps shades lively.
Color Lightened(Color color, float amount) {
    constexpr Color kShade{0.08f, 0.03f, 0.25f};
    // The target takes the colour's own alpha, so that shading never changes opacity.
    return Lerp(color, (amount > 0 ? kWhite : kShade).WithAlpha(color.a), std::abs(amount));
}

void AddGloss(DrawList& list, const Rect& face, float radius, float opacity) {
    constexpr float kInset = 3;
    BoxStyle gloss;
    gloss.Fill = kWhite.WithAlpha(opacity);
    gloss.FillEnd = kWhite.WithAlpha(opacity * 0.4f);
    gloss.Radius = std::max(radius - kInset, 0.f);
    // Y grows upwards, so this is the upper half, 3 units in from the sides and top; a face too
    // small for that gets no gloss.
    const Rect area{{face.Min.x + kInset, face.Center().y}, face.Max - kInset};
    if (!area.IsEmpty()) list.AddBox(area, gloss);
}

}  // namespace

void Image::Draw(DrawList& list, const Rect& area) {
    if (!Sprite || area.IsEmpty()) return;
    const ShaderValues::Common& material = Values.GetCommon();
    const vm::Color tint = Color * material.Tint * kWhite.WithAlpha(material.Intensity);
    list.AddSprite(area, *Sprite, {tint, PreserveAspect, {FillAmount, Fill}});
}

bool Panel::IsVisible() const {
    return Color.a > 0 || (Outline > 0 && OutlineColor && OutlineColor->a > 0);
}

void Panel::Draw(DrawList& list, const Rect& area) {
    if (area.IsEmpty()) return;
    BoxStyle face;
    // A Gradient of 0.3 lightens the top by 0.3 but darkens the bottom by only 0.1. With a
    // BottomColor the top is Color itself.
    face.Fill = BottomColor ? Color : Lightened(Color, Gradient);
    face.FillEnd = BottomColor.value_or(Lightened(Color, -Gradient / 3));
    face.Radius = std::max(Radius - Outline, 0.f);

    BoxStyle body = face;
    body.Radius = Radius;
    body.OutlineWidth = Outline;
    body.Outline = OutlineColor.value_or(Lightened(Color, -0.75f));
    // With a Depth the body is seen only as the lip, so it takes one dark shade and the face is
    // drawn over it as a second box.
    if (Depth > 0) body.FillEnd = body.Fill = Lightened(BottomColor.value_or(Color), -0.35f);
    if (Shadow > 0) {
        body.Shadow = kBlack.WithAlpha(0.3f * Color.a);
        body.ShadowOffset = {0, -Shadow};
        body.ShadowBlur = Shadow;
    }
    list.AddBox(area, body);

    // An Outline of 2 and a Depth of 6 leave 8 units free at the bottom and 2 on the other sides.
    const Rect faceArea = Insets{Outline, Outline, Outline, Outline + Depth}.Shrink(area);
    if (Depth > 0 && !faceArea.IsEmpty()) list.AddBox(faceArea, face);
    if (Gloss > 0) AddGloss(list, faceArea, face.Radius, Gloss * Color.a);
}

void CameraView::Draw(DrawList& list, const Rect& area) {
    if (Camera && Camera->IsActiveAndEnabled() && !area.IsEmpty()) list.AddView(area, *Camera, Color);
}

}  // namespace vm
