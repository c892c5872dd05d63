/*
 * Registers the fields of the room markers, and writes a LocationTag's tags into its object's
 * name.
 */
#include "game/combat/presentation/dungeon/Markers.h"

#include <fmt/ranges.h>

namespace vm {

VM_DESCRIBE(Powerup, PCGBehaviour) {
    VM_FIELDS(x, y, type, invasion);
}

VM_DESCRIBE(Obstacle, PCGBehaviour) {
    VM_FIELDS(IsWater, Size);
}

VM_DESCRIBE(LocationTag, Component) {
    VM_FIELDS(tags);
    VM_ACTIONS(UpdateLabel);
}

void LocationTag::UpdateLabel() {
    if (tags.empty()) throw Error("{} has no tags", Name());
    // An older label is cut off first, so labels don't pile up: with tags a and b, "Door(x)"
    // becomes "Door(a,b)". A name that starts with a bracket is kept whole.
    const size_t bracket = Name().find('(');
    const std::string stem = bracket == 0 ? Name() : Name().substr(0, bracket);
    GetObject()->SetName(fmt::format("{}({})", stem, fmt::join(tags, ",")));
}

}  // namespace vm
