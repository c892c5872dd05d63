#pragma once

#include "engine/render/Bitmap.h"

namespace vm {

/// Turns a shape's opacity into the distance from its edge: a half on the edge, rising inwards, and 0 at
/// `reach` pixels outside. Such a picture stays sharp at any scale, and can be grown into an outline.
Bitmap ToDistanceField(const Bitmap& shape, float reach);

}  // namespace vm
