#pragma once

#include "core/Ref.h"
#include "engine/render/Rect.h"

namespace vm {

class Camera;
class Canvas;
class RectTransform;

/// Where UI rectangles are. The camera is none for those on a screen canvas. The screen's right and top edges
/// do not count as on it.
namespace RendererExtensions {

int CountCornersVisibleFrom(const RectTransform& rect, const Ref<Camera>& camera);
bool IsFullyVisibleFrom(const RectTransform& rect, const Ref<Camera>& camera);
/// Its pivot or one of its corners is on screen.
bool IsVisibleFrom(const RectTransform& rect, const Ref<Camera>& camera);
/// In screen pixels.
Rect GetRectFrom(const RectTransform& rect, const Ref<Camera>& camera);
/// In the canvas's own space.
Rect GetRectFrom(const RectTransform& rect, const Canvas& canvas);
/// How far up to move a rectangle so that it lies inside an area, y up: 0 when it already does. One taller
/// than the area meets its bottom.
float OffsetInto(const Rect& rect, const Rect& area);

}  // namespace RendererExtensions
}  // namespace vm
