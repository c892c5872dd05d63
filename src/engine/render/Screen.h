#pragma once

#include "engine/render/Rect.h"

/// What is drawn on, in pixels from its lower left corner. It has a size without a window too.
namespace vm::Screen {

/// The size that everything is laid out for, and the screen's own until it is set.
constexpr Vec2 kReferenceSize{540, 960};

Vec2 Size();
int Width();
int Height();
/// At least one pixel each way. It belongs to the window, so it outlasts a process-state reset.
void SetSize(int width, int height);

}  // namespace vm::Screen
