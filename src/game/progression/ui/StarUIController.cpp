/*
 * Switches on as many leading stars as the rarity: 3 of 5 lights indices 0 to 2.
 */
#include "game/progression/ui/StarUIController.h"

namespace vm {

VM_DESCRIBE(StarUIController, PCGBehaviour) {
    VM_REQUIRED(StarObjects);
}

void StarUIController::SetValue(int rarity) {
    for (int index = 0; index < std::ssize(StarObjects); ++index)
        StarObjects[index]->SetActive(index < rarity);
}

}  // namespace vm
