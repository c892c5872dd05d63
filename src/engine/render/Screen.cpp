/*
 * Holds one shared size in whole pixels, kept as floats, so the casts to int lose nothing.
 */
#include "engine/render/Screen.h"

namespace vm::Screen {
namespace {

Vec2 size = kReferenceSize;

}  // namespace

Vec2 Size() {
    return size;
}

int Width() {
    return static_cast<int>(size.x);
}

int Height() {
    return static_cast<int>(size.y);
}

void SetSize(int width, int height) {
    size = {std::max(width, 1), std::max(height, 1)};
}

}  // namespace vm::Screen
