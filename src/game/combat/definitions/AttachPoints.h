#pragma once

#include <map>

#include "core/Ref.h"

namespace vm {

class GameObject;

/// The places on a pawn where effects, statuses and cosmetics attach.
enum class AttachPointReferenceLocation {
    None,
    LeftHand,
    RightHand,
    Weapon,
    Body,
    Status,
    Feet,
    Butt,
    HPBar
};

/// The object at each of the places that one pawn has.
using AttachPointMap = std::map<AttachPointReferenceLocation, Ref<GameObject>>;

}  // namespace vm
